#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, testing and running polmea need,
# when they are missing. As root it runs apt-get itself; otherwise it prints the
# exact command and stops, so nothing is installed behind the user's back.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-tools-dev qt6-l10n-tools
  libturbojpeg0-dev
  libsdl2-dev
  libsndfile1-dev
  libdeflate-dev libfontconfig-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic
  # the Latin font of half-width translation packs (the English demo's)
  fonts-dejavu-core
  xvfb xdotool imagemagick x11-utils
  espeak-ng python3
  # self-voicing (libspeechd; the tests start their own daemon) and
  # translation packs (libgettextpo; msgfmt --check on what the tools write)
  libspeechd-dev speech-dispatcher libgettextpo-dev gettext
  # the accessibility bus the window's screen-reader test reads (its own
  # D-Bus session and AT-SPI bus, a pyatspi client)
  at-spi2-core dbus-daemon python3-pyatspi
  # make test-sanitize and make fuzz (clang with its sanitizer and libFuzzer
  # runtimes), make valgrind
  clang libclang-rt-14-dev valgrind
  # the icons drawn from their SVG; the packages, their checks and the
  # manual pages' check
  librsvg2-bin dpkg-dev lintian appstream desktop-file-utils man-db
  # the peak memory of bench/events_memory.sh
  time
  # bench/x_present.sh's X client (Xlib, shared memory, RENDER)
  libx11-dev libxext-dev libxrender-dev
  # the route explorer's story graph (dot to SVG) and the look at it (SVG to PNG)
  graphviz
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "polmea needs these Debian packages: ${missing[*]}" >&2
  echo "Install them with:" >&2
  echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${missing[@]}"

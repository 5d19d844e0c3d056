#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian packages as a distribution builds them: configured with
# dpkg-buildflags' hardened flags and without the test libraries, made by
# `cpack -G DEB`, accepted by lintian with neither error nor warning; then
# unpacked into a root of their own, where the installed polmea plays its
# demo headless.
# usage: deb.sh SOURCE_DIR WORK_DIR   (WORK_DIR is kept between runs)
set -euo pipefail
src=$(cd "$1" && pwd)
mkdir -p "$2"; work=$(cd "$2" && pwd)
fail() { echo "package: $*" >&2; exit 1; }
for tool in dpkg-buildflags dpkg-deb lintian cpack; do
  command -v $tool >/dev/null || fail "$tool is missing: scripts/setup.sh installs it"
done

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$src" log -1 --format=%ct 2>/dev/null || echo 1798416000)}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cd "$src"
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
cmake -S "$src" -B "$work/build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr -DBUILD_TESTING=OFF \
  -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" \
  -DCMAKE_STRIP="$src/packaging/strip.sh" \
  >"$work/configure.log" || fail "configure: $(tail -20 "$work/configure.log")"
grep -q "^\(GTest\|benchmark\)_DIR" "$work/build/CMakeCache.txt" && fail "a build without tests looked for GoogleTest or Google Benchmark"
cmake --build "$work/build" -j "${JOBS:-4}" >"$work/build.log" 2>&1 || fail "build: $(tail -30 "$work/build.log")"
rm -f "$work/build"/*.deb
(cd "$work/build" && cpack -G DEB >"$work/cpack.log" 2>&1) || fail "cpack: $(tail -30 "$work/cpack.log")"
debs=("$work/build"/*.deb)
[ ${#debs[@]} = 3 ] || fail "cpack made ${#debs[@]} packages, not polmea, polmea-tool and polmea-demo"
for d in "${debs[@]}"; do echo "== $(basename "$d")"; dpkg-deb --field "$d"; done

lintian --fail-on error,warning --info --display-info --tag-display-limit 0 "${debs[@]}" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log" >&2; fail "lintian found errors or warnings"; }
echo "== lintian"; cat "$work/lintian.log"
grep -q '^[EW]:' "$work/lintian.log" && fail "lintian: errors or warnings"

# Unpacked into a root of its own, the packaged polmea finds its demo and
# its window module beside itself and plays; nothing is written under the root.
root=$work/root
rm -rf "$root"; mkdir -p "$root"
for d in "${debs[@]}"; do dpkg-deb -x "$d" "$root"; done
grep -q 'fonts-ipafont-gothic' <(dpkg-deb -f "$work/build"/polmea_*.deb Depends) || fail "polmea does not depend on a Japanese font"
# libgettextpo is opened, not linked: only the declared dependency brings it.
for p in polmea polmea-tool; do
  grep -q 'libgettextpo' <(dpkg-deb -f "$work/build/${p}"_*.deb Depends) || fail "$p does not depend on libgettextpo"
done
before=$(cd "$root" && find . -printf '%p %s %T@\n' | sort | sha256sum)
home=$(mktemp -d); trap 'rm -rf "$home"' EXIT
printf 'until task 9011 3000\nmouse 510 176\nticks 3\nclick 510 176\nuntil task 3011 3000\nstate %s/state.json\n' \
  "$home" >"$home/play.events"
(cd "$home" && env -u XDG_DATA_HOME HOME="$home" QT_QPA_PLATFORM=offscreen "$root/usr/games/polmea" --headless \
   --events play.events 2>"$home/run.err") || fail "the packaged demo did not play: $(cat "$home/run.err")"
grep -q '"TaskNo": *3011' "$home/state.json" || fail "the packaged demo did not reach its first message"
[ "$(cd "$root" && find . -printf '%p %s %T@\n' | sort | sha256sum)" = "$before" ] || fail "the play wrote under the root"
"$root/usr/bin/polmea-tool" --version | grep -q '^polmea-tool ' || fail "the packaged polmea-tool does not run"
echo "package: ${#debs[@]} packages built, lintian clean, demo played"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# cmake --install into a temporary prefix: the programs, the demo game, the
# desktop entry, its icons and metadata and the manual pages land where a
# Linux desktop looks for them, and pass the desktop's own checks; the
# installed polmea plays the installed demo and never writes under its
# prefix, as root or as another user; --help and --version follow the GNU
# conventions.
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
fail() { echo "install: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || fail "cmake --install failed: $(cat "$tmp/install.log")"
(cd "$prefix" && find . -type f | sort) >"$tmp/files"
echo "installed files:"
sed 's/^/  /' "$tmp/files"
polmea=$prefix/games/polmea
icons=share/icons/hicolor
for f in games/polmea bin/polmea-tool share/applications/org.polmea.polmea.desktop \
         share/metainfo/org.polmea.polmea.metainfo.xml $icons/scalable/apps/polmea.svg \
         share/man/man6/polmea.6.gz share/man/man1/polmea-tool.1.gz share/doc/polmea/copyright \
         share/doc/polmea/changelog.gz share/polmea/demo/DATA.IFC share/polmea/demo/SCRIPT.DAT \
         share/polmea/demo/MESSAGE.HED share/polmea/demo/MESSAGE.DAT share/polmea/demo/Sound/M01.wav; do
  grep -qx "./$f" "$tmp/files" || fail "$f is not installed"
done
[ "$(grep -c '/polmea/polmea-desktop.so$' "$tmp/files")" = 1 ] || fail "the desktop module is not installed once"
grep -q '^\./share/polmea/demo/Save' "$tmp/files" && fail "saves of a local play were installed"
[ -x "$polmea" ] || fail "polmea is not executable"
desktop=$prefix/share/applications/org.polmea.polmea.desktop
grep -qx 'Exec=polmea' "$desktop" || fail "the desktop entry does not start polmea"
grep -qx 'Icon=polmea' "$desktop" || fail "the desktop entry has no icon"
grep -q '^Keywords=' "$desktop" || fail "the desktop entry has no keywords"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/org.polmea.polmea.metainfo.xml" ||
  fail "appstreamcli rejects the metainfo"
python3 - "$prefix/$icons" <<'PY' || fail "an icon is not a PNG of its folder's size"
import struct, sys
for n in (48, 64, 128, 256):
    b = open(f"{sys.argv[1]}/{n}x{n}/apps/polmea.png", "rb").read(24)
    assert b[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", b[16:24]) == (n, n), n
PY

# GNU conventions: --help and --version on standard output, status 0;
# a wrong option says so on standard error, points at --help, status 2.
for prog in "$polmea" "$prefix/bin/polmea-tool"; do
  name=$(basename "$prog")
  "$prog" --version >"$tmp/version" 2>"$tmp/version.err" || fail "$name --version gave status $?"
  head -n1 "$tmp/version" | grep -Eq "^$name [0-9]+\.[0-9]+\.[0-9]+$" || fail "$name --version: $(head -n1 "$tmp/version")"
  grep -q '^Copyright (C) [0-9]\{4\} ' "$tmp/version" || fail "$name --version has no copyright line"
  grep -q 'GPL-3.0-or-later' "$tmp/version" || fail "$name --version names no licence"
  [ -s "$tmp/version.err" ] && fail "$name --version wrote to standard error"
done
"$polmea" --help >"$tmp/help" 2>"$tmp/help.err" || fail "--help gave status $?"
[ -s "$tmp/help.err" ] && fail "--help wrote to standard error"
grep -q '^usage: polmea ' "$tmp/help" || fail "--help shows no usage"
for opt in --game --tick-ms --scale --headless --events --help --version; do
  grep -q -- "$opt" "$tmp/help" || fail "--help does not mention $opt"
done
status=0
"$polmea" --frobnicate >"$tmp/bad.out" 2>"$tmp/bad.err" || status=$?
[ $status -eq 2 ] || fail "an unknown option gave status $status"
grep -q -- "--frobnicate" "$tmp/bad.err" && grep -q -- "polmea --help" "$tmp/bad.err" || fail "unknown option: $(cat "$tmp/bad.err")"
[ -s "$tmp/bad.out" ] && fail "an unknown option wrote to standard output"
status=0
"$polmea" --headless >/dev/null 2>"$tmp/noevents.err" || status=$?
[ $status -eq 2 ] && grep -q -- '--events' "$tmp/noevents.err" || fail "--headless alone: status $status, $(cat "$tmp/noevents.err")"

# The installed program, with no game named, plays the installed demo and
# writes nothing under its prefix: not as the user who installed it, not as
# another. Its saves go to the user's data folder, one per game folder.
printf 'until task 9011 3000\nmouse 510 176\nticks 3\nclick 510 176\nuntil task 3011 3000\n' >"$tmp/title.events"
snapshot() { (cd "$prefix" && find . -printf '%p %s %T@ %m\n' | sort); }
snapshot >"$tmp/before"
as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
mkdir -p "$tmp/root-home" "$tmp/user-home" "$tmp/start"
chown 65534:65534 "$tmp/user-home" "$tmp/start"
(cd "$tmp/start" && env -u XDG_DATA_HOME HOME="$tmp/root-home" "$polmea" --headless --events "$tmp/title.events" \
   2>"$tmp/run.err") || fail "the installed demo did not reach its first message as root: $(cat "$tmp/run.err")"
(cd "$tmp/start" && as_user env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$tmp/user-home" "$polmea" --headless \
   --events "$tmp/title.events" 2>"$tmp/run.err") ||
  fail "the installed demo did not reach its first message as another user: $(cat "$tmp/run.err")"
snapshot | diff "$tmp/before" - >&2 || fail "a play wrote under the prefix"
for home in root-home user-home; do
  saves=("$tmp/$home"/.local/share/polmea/demo-*)
  [ ${#saves[@]} = 1 ] && [ -f "${saves[0]}/Save00.dat" ] && [ -f "${saves[0]}/Save16.dat" ] ||
    fail "no per-user save folder in $home: $(ls -R "$tmp/$home")"
done

# Two games in folders of the same name keep their saves apart; a relative
# --save-dir is where polmea was started, not inside the game.
mkdir -p "$tmp/a" "$tmp/b"
cp -r "$prefix/share/polmea/demo" "$tmp/a/demo"; cp -r "$prefix/share/polmea/demo" "$tmp/b/demo"
for g in a b; do
  (cd "$tmp/start" && as_user env XDG_DATA_HOME="$tmp/user-home/data" "$polmea" --headless --game "$tmp/$g/demo" \
     --events "$tmp/title.events" 2>"$tmp/run.err") || fail "the copy in $g did not play: $(cat "$tmp/run.err")"
done
saves=("$tmp/user-home/data/polmea"/demo-*)
[ ${#saves[@]} = 2 ] || fail "two games named demo share one save folder: ${saves[*]}"
(cd "$tmp/start" && as_user env HOME="$tmp/user-home" "$polmea" --headless --game "$tmp/a/demo" --save-dir mine \
   --events "$tmp/title.events" 2>"$tmp/run.err") || fail "a play with --save-dir failed: $(cat "$tmp/run.err")"
[ -f "$tmp/start/mine/Save00.dat" ] || fail "a relative --save-dir is not where polmea was started"
[ -e "$tmp/a/demo/mine" ] && fail "a relative --save-dir went into the game folder"
ls "$tmp/a/demo" | grep -qi '^save' && fail "a play wrote saves into another user's game folder"

# Without HOME the home folder is the password database's, never the shared
# temporary folder (nobody's is /nonexistent, so saving is said to fail).
status=0
(cd "$tmp/start" && as_user env -u HOME -u XDG_DATA_HOME "$polmea" --headless --game "$tmp/b/demo" \
   --events "$tmp/title.events" >/dev/null 2>"$tmp/nohome.err") || status=$?
grep -q '/nonexistent/.local/share/polmea/demo-' "$tmp/nohome.err" || fail "HOME unset: $(cat "$tmp/nohome.err")"
[ -e /tmp/.local/share/polmea ] && find /tmp/.local/share/polmea -newer "$tmp/before" | grep -q . &&
  fail "HOME unset wrote saves into /tmp"

# The installed program opens its window (from the installed desktop module)
# and runs until it is stopped.
mkdir -p "$tmp/sock"
status=0
(cd "$tmp" && TMPDIR=$tmp/sock QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy HOME="$tmp/root-home" timeout 3 \
   "$polmea" 2>"$tmp/window.err") || status=$?
[ $status -eq 124 ] || fail "the installed window program ended with status $status: $(cat "$tmp/window.err")"
grep -q "cannot open the window" "$tmp/window.err" && fail "the installed program found no desktop module"
snapshot | diff "$tmp/before" - >&2 || fail "the window wrote under the prefix"
exit 0

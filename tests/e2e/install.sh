#!/usr/bin/env bash
# cmake --install into a temporary prefix: the programs, the demo game, the
# desktop entry with its icon and the manual pages land where a Linux
# desktop looks for them; the installed polmea plays the installed demo;
# --help and --version follow the GNU conventions.
set -euo pipefail
build=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || fail "cmake --install failed: $(cat "$tmp/install.log")"
(cd "$prefix" && find . -type f | sort) >"$tmp/files"
echo "installed files:"
sed 's/^/  /' "$tmp/files"
for f in bin/polmea bin/polmea-tool share/applications/polmea.desktop share/icons/hicolor/256x256/apps/polmea.png \
         share/man/man6/polmea.6 share/man/man1/polmea-tool.1 share/polmea/demo/DATA.IFC share/polmea/demo/SCRIPT.DAT \
         share/polmea/demo/MESSAGE.HED share/polmea/demo/MESSAGE.DAT share/polmea/demo/Sound/M01.wav; do
  grep -qx "./$f" "$tmp/files" || fail "$f is not installed"
done
[ "$(grep -c '/polmea/polmea-desktop.so$' "$tmp/files")" = 1 ] || fail "the desktop module is not installed once"
grep -q '^\./share/polmea/demo/Save' "$tmp/files" && fail "saves of a local play were installed"
[ -x "$prefix/bin/polmea" ] || fail "polmea is not executable"
grep -qx 'Exec=polmea' "$prefix/share/applications/polmea.desktop" || fail "the desktop entry does not start polmea"
grep -qx 'Icon=polmea' "$prefix/share/applications/polmea.desktop" || fail "the desktop entry has no icon"
python3 - "$prefix/share/icons/hicolor/256x256/apps/polmea.png" <<'PY' || fail "the icon is not a 256x256 PNG"
import struct, sys
b = open(sys.argv[1], "rb").read(24)
assert b[:8] == b"\x89PNG\r\n\x1a\n" and struct.unpack(">II", b[16:24]) == (256, 256)
PY

# GNU conventions: --help and --version on standard output, status 0;
# a wrong option says so on standard error, points at --help, status 2.
"$prefix/bin/polmea" --help >"$tmp/help" 2>"$tmp/help.err" || fail "--help gave status $?"
[ -s "$tmp/help.err" ] && fail "--help wrote to standard error"
grep -q '^usage: polmea ' "$tmp/help" || fail "--help shows no usage"
for opt in --game --tick-ms --scale --headless --events --help --version; do
  grep -q -- "$opt" "$tmp/help" || fail "--help does not mention $opt"
done
"$prefix/bin/polmea" --version >"$tmp/version" || fail "--version gave status $?"
head -n1 "$tmp/version" | grep -Eq '^polmea [0-9]+\.[0-9]+\.[0-9]+$' || fail "--version's first line: $(head -n1 "$tmp/version")"
status=0
"$prefix/bin/polmea" --frobnicate >"$tmp/bad.out" 2>"$tmp/bad.err" || status=$?
[ $status -eq 2 ] || fail "an unknown option gave status $status"
grep -q -- "--frobnicate" "$tmp/bad.err" && grep -q -- "polmea --help" "$tmp/bad.err" || fail "unknown option: $(cat "$tmp/bad.err")"
[ -s "$tmp/bad.out" ] && fail "an unknown option wrote to standard output"

# The manual pages are well-formed roff.
if command -v man >/dev/null; then
  for page in man6/polmea.6 man1/polmea-tool.1; do
    MANWIDTH=80 man -l "$prefix/share/man/$page" 2>"$tmp/man.err" | grep -q NAME || fail "$page does not format"
  done
fi

# The installed program, with no game named, plays the installed demo (a
# copy, since the installed folder need not be writable).
cp -r "$prefix" "$tmp/copy"
printf 'until task 9011 3000\nmouse 510 176\nticks 3\nclick 510 176\nuntil task 3011 3000\n' >"$tmp/title.events"
(cd "$tmp" && "$tmp/copy/bin/polmea" --headless --events title.events 2>"$tmp/run.err") ||
  fail "the installed demo did not reach its first message: $(cat "$tmp/run.err")"

# The installed program opens its window (from the installed desktop module)
# and runs until it is stopped.
mkdir -p "$tmp/sock"
status=0
(cd "$tmp" && TMPDIR=$tmp/sock QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy timeout 3 "$tmp/copy/bin/polmea" \
   --game "$tmp/copy/share/polmea/demo" 2>"$tmp/window.err") || status=$?
[ $status -eq 124 ] || fail "the installed window program ended with status $status: $(cat "$tmp/window.err")"
grep -q "cannot open the window" "$tmp/window.err" && fail "the installed program found no desktop module"
exit 0

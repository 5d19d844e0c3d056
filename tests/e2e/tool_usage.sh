#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# polmea-tool has one usage text: --help prints it and exits 0, a wrong call
# prints it to standard error and exits 2, each subcommand's --help prints its
# own lines of it, and the README shows it as it stands.
set -euo pipefail
build=$1
src=$2
tool="$build/polmea-tool"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

env -u QT_QPA_PLATFORM "$tool" --help >"$tmp/help" 2>"$tmp/err"
[ -s "$tmp/help" ] || { echo "--help printed nothing"; exit 1; }
[ ! -s "$tmp/err" ] || { echo "--help wrote to standard error:"; cat "$tmp/err"; exit 1; }
head -1 "$tmp/help" | grep -q '^usage: polmea-tool ' || { echo "no usage line"; exit 1; }

# The README's block is the text indented by four spaces.
sed 's/^/    /' "$tmp/help" >"$tmp/indented"
python3 - "$tmp/indented" "$src/README.md" <<'PY'
import sys
want, readme = open(sys.argv[1]).read(), open(sys.argv[2]).read()
sys.exit(0 if want in readme else "the README does not show polmea-tool --help as it prints")
PY

for call in "" "bogus" "script" "script frob x" "pictures" "messages build"; do
  set +e
  # shellcheck disable=SC2086
  "$tool" $call >"$tmp/out" 2>"$tmp/err"
  rc=$?
  set -e
  [ $rc -eq 2 ] || { echo "'polmea-tool $call' exited $rc, not 2"; exit 1; }
  [ ! -s "$tmp/out" ] || { echo "'polmea-tool $call' wrote to standard output"; exit 1; }
  head -1 "$tmp/err" | grep -q '^usage: polmea-tool ' || { echo "'polmea-tool $call' gave no usage"; exit 1; }
done

for sub in script pictures messages save check; do
  "$tool" $sub --help >"$tmp/sub"
  # Its lines, with the first one's "usage:" as a continuation, are lines of the whole text.
  sed '1s/^usage: /       /' "$tmp/sub" | while IFS= read -r line; do
    grep -qxF -- "$line" <(sed '1s/^usage: /       /' "$tmp/help") || { echo "$sub --help: '$line' is not in the whole text"; exit 1; }
  done
  "$tool" $sub 2>"$tmp/err" >/dev/null && exit 1
  cmp -s "$tmp/sub" "$tmp/err" || { echo "$sub: a wrong call prints another text than --help"; exit 1; }
done
echo "tool usage: ok"

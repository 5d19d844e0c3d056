#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The manual pages format without a warning in the C locale and in UTF-8,
# have the sections a packager looks for, and describe every option of
# polmea --help and every subcommand of polmea-tool --help: a new option
# without its page fails here.
set -euo pipefail
build=$(cd "$1" && pwd); src=$(cd "$2" && pwd)
man6=$src/docs/man/polmea.6; man1=$src/docs/man/polmea-tool.1
tmp=$(mktemp -d); trap 'rm -rf "$tmp"' EXIT
fail() { echo "manpages: $*" >&2; exit 1; }
command -v man >/dev/null || fail "man is missing: scripts/setup.sh installs man-db"

for page in "$man6" "$man1"; do
  for loc in C C.UTF-8; do
    LC_ALL=$loc MANWIDTH=80 man --warnings -l "$page" >/dev/null 2>"$tmp/warn"
    [ -s "$tmp/warn" ] && fail "$(basename "$page") in $loc: $(cat "$tmp/warn")"
  done
  name=$(sed -n '/^\.SH NAME/{n;p;q}' "$page")
  LC_ALL=C grep -q '[^ -~]' <<<"$name" && fail "$(basename "$page"): the NAME line is not ASCII: $name"
done
render() { LC_ALL=C MANWIDTH=200 man -l "$1" 2>/dev/null | col -b; }
render "$man6" >"$tmp/polmea.txt"; render "$man1" >"$tmp/tool.txt"
section() { awk -v s="$2" '/^[A-Z]/{on = ($0 == s)} on' "$1"; }
for s in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS"; do
  grep -qx "$s" "$tmp/polmea.txt" || fail "polmea(6) has no $s section"
done
for s in NAME SYNOPSIS DESCRIPTION "EXIT STATUS"; do
  grep -qx "$s" "$tmp/tool.txt" || fail "polmea-tool(1) has no $s section"
done
for v in HOME XDG_DATA_HOME XDG_CONFIG_HOME SDL_AUDIODRIVER QT_QPA_PLATFORM; do
  section "$tmp/polmea.txt" ENVIRONMENT | grep -qw "$v" || fail "polmea(6) ENVIRONMENT does not name $v"
done
for f in Save00.dat Save16.dat polmea.conf read/ XDG_PICTURES_DIR; do
  section "$tmp/polmea.txt" FILES | grep -qF "$f" || fail "polmea(6) FILES does not name $f"
done

# The options of --help and those the page describes are the same set.
"$build/polmea" --help | grep -o -- '--[a-z][a-z-]*' | sort -u >"$tmp/help.opts"
section "$tmp/polmea.txt" OPTIONS | grep -o -- '--[a-z][a-z-]*' | sort -u >"$tmp/man.opts"
section "$tmp/polmea.txt" SYNOPSIS | grep -o -- '--[a-z][a-z-]*' | sort -u >"$tmp/synopsis.opts"
diff "$tmp/help.opts" "$tmp/man.opts" >&2 || fail "polmea --help and the OPTIONS of polmea(6) differ (< help, > page)"
diff "$tmp/help.opts" "$tmp/synopsis.opts" >&2 || fail "polmea --help and the SYNOPSIS of polmea(6) differ (< help, > page)"

# Every usage line of polmea-tool is a line of the page's synopsis.
"$build/polmea-tool" --help | sed -e 's/^usage: *//' -e 's/^ *//' | grep '^polmea-tool ' >"$tmp/usage"
[ -s "$tmp/usage" ] || fail "polmea-tool --help shows no usage"
section "$tmp/tool.txt" SYNOPSIS | sed 's/^ *//' >"$tmp/tool.synopsis"
while read -r line; do
  grep -qxF -- "$line" "$tmp/tool.synopsis" || fail "polmea-tool(1) lacks: $line"
done <"$tmp/usage"
for opt in --help --version; do grep -qF -- "$opt" "$tmp/tool.synopsis" || fail "polmea-tool(1) lacks $opt"; done

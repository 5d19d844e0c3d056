#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts an SPDX-License-Identifier line at the top of every source file that
# has none (after a #! line), and leaves the others as they are; run again,
# it changes nothing. With --check it changes nothing and names the files
# without one (status 1).
# The code is GPL-3.0-or-later; the demo game's story, messages and voices
# are CC-BY-SA-4.0 (see LICENSE).
# usage: spdx.sh [--check] [SOURCE_DIR]
set -euo pipefail
check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
cd "${1:-$(dirname "$0")/..}"

# The source files: code, build files, scripts and the demo's content.
list() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -co --exclude-standard
  else
    find . -type f -not -path './.git/*' -not -path './build*' | sed 's|^\./||'
  fi | grep -E '^((src|tests|bench|demo|fuzz|scripts)/.*\.(cpp|h|sh|py|cmake|supp)|(.*/)?CMakeLists\.txt|packaging/.*\.cmake|Makefile|\.ci/run|demo/(story|messages|voices))$' |
    while read -r f; do [ -f "$f" ] && echo "$f"; done
}

licence() { case $1 in demo/story | demo/messages | demo/voices) echo CC-BY-SA-4.0 ;; *) echo GPL-3.0-or-later ;; esac; }
comment() { case $1 in *.cpp | *.h) echo "// $2" ;; *) echo "# $2" ;; esac; }

missing=0
while read -r f; do
  head -n 3 "$f" | grep -q 'SPDX-License-Identifier:' && continue
  if [ $check = 1 ]; then echo "no SPDX-License-Identifier line: $f"; missing=1; continue; fi
  line=$(comment "$f" "SPDX-License-Identifier: $(licence "$f")")
  if head -n 1 "$f" | grep -q '^#!'; then
    { head -n 1 "$f"; echo "$line"; tail -n +2 "$f"; } >"$f.spdx"
  else
    { echo "$line"; cat "$f"; } >"$f.spdx"
  fi
  chmod --reference="$f" "$f.spdx"
  mv "$f.spdx" "$f"
done < <(list)
exit $missing

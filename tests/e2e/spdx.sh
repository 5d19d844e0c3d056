#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file names its licence in an SPDX-License-Identifier line
# near its top (scripts/spdx.sh puts it where it is missing).
set -euo pipefail
src=$(cd "$2" && pwd)
bash "$src/scripts/spdx.sh" --check "$src"

#!/usr/bin/env bash
# Checks that every C++ source is formatted as .clang-format says (Debian's clang-format 14,
# installed by install-deps.sh, so every machine formats alike).
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files '*.cpp' '*.hpp' '*.h' '*.c' | xargs clang-format-14 --dry-run --Werror
echo "format: every source follows .clang-format"

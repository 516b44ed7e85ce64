#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every C++ file of the project is formatted as the committed .clang-format says
# (Debian 12's clang-format 14; other versions format some constructs differently). Lists the
# files that differ and exits non-zero; `clang-format -i FILE` formats one.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMAT=$(command -v clang-format-14 || command -v clang-format)
# The files git knows and new ones it does not ignore; a copy without git checks the sources
# outside the build folders.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -d '' listed < <(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h')
else
    mapfile -d '' listed < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) \
        -type f -print0)
fi
files=()
for f in "${listed[@]}"; do
    [ -f "$f" ] && files+=("$f") # a file deleted but not yet committed is not checked
done
if ! report=$("$FORMAT" --dry-run -Werror --ferror-limit=1 "${files[@]}" 2>&1); then
    bad=$(grep -oP '^[^:\s]+(?=:\d+:\d+: error: code should be clang-formatted)' <<<"$report" |
        sort -u || true)
    if [ -z "$bad" ]; then # clang-format itself failed (a bad .clang-format, say)
        head -n 20 <<<"$report" >&2
        exit 1
    fi
    echo "check-format: these files differ from .clang-format ($("$FORMAT" --version)):" >&2
    sed 's/^/  /' <<<"$bad" >&2
    echo "check-format: run clang-format -i on them" >&2
    exit 1
fi
echo "check-format: ${#files[@]} C++ files follow .clang-format"

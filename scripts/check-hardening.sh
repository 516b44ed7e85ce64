#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that a program was built with Debian's full hardening. From the ELF file itself:
# position-independent, stack protector, relocations read-only (RELRO) and bound at start
# (BIND_NOW). From the build folder's compile_commands.json: every file compiled with
# fortified functions and the strong stack protector (a program whose buffers the compiler
# cannot size imports no fortified function, so the binary alone cannot tell).
# Usage: bash scripts/check-hardening.sh EXECUTABLE BUILD_DIR
set -euo pipefail
bin="${1:?usage: check-hardening.sh EXECUTABLE BUILD_DIR}"
commands="${2:?usage: check-hardening.sh EXECUTABLE BUILD_DIR}/compile_commands.json"
command -v readelf > /dev/null || { echo "SKIP: readelf is not installed (binutils)"; exit 77; }
[ -f "$commands" ] || { echo "FAIL: $commands is missing"; exit 1; }

failures=0
check() {
    if eval "$2"; then
        echo "hardening: $1"
    else
        echo "FAIL: $bin is not hardened: $1 is missing"
        failures=$((failures + 1))
    fi
}
header="$(readelf -hW "$bin")"
dynamic="$(readelf -dW "$bin")"
segments="$(readelf -lW "$bin")"
imports="$(readelf --dyn-syms -W "$bin" | awk '$7 == "UND" { print $8 }')"
compiles="$(grep '"command"' "$commands")"
every_compile() { ! grep -v -e "$1" <<< "$compiles" > /dev/null; }
check "position-independent executable" \
    'grep -q "Type: *DYN" <<< "$header" && grep -q "FLAGS_1.*PIE" <<< "$dynamic"'
check "stack protector" \
    'grep -q "^__stack_chk_fail" <<< "$imports" && every_compile -fstack-protector-strong'
check "fortified functions" 'every_compile "-D_FORTIFY_SOURCE=[23]" && every_compile " -O[23s]"'
check "read-only relocations (RELRO)" 'grep -q "GNU_RELRO" <<< "$segments"'
check "immediate binding (BIND_NOW)" 'grep -q "BIND_NOW\|FLAGS_1:.* NOW" <<< "$dynamic"'
[ "$failures" -eq 0 ] || exit 1

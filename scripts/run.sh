#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up, Release build of the program, then start Vantrel with the arguments given (e.g. a log file).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release
# The program alone: the tests and benchmarks are built by the test command.
cmake --build "$top/build/release" -j"$(nproc)" --target vantrel
exec "$top/build/release/vantrel" "$@"

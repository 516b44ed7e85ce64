#!/usr/bin/env bash
# Set-up, Release build, then start Vantrel with the arguments given (e.g. a log file).
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release
cmake --build "$top/build/release" -j"$(nproc)"
exec "$top/build/release/vantrel" "$@"

#!/usr/bin/env bash
# Set-up, configure, build (warnings as errors) and run the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build/test}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug -DVANTREL_WERROR=ON
cmake --build "$BUILD_DIR" -j"$(nproc)"
cd "$BUILD_DIR"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" "$@"

# Fuzz targets of the parsers of hand-edited text, once the suite has passed: a clang build in
# build/fuzz, then each target for a fixed 20 s (scripts/fuzz.sh).
(cd "$(git rev-parse --show-toplevel)" && bash scripts/fuzz.sh 20)

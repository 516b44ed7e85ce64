#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Set-up, then everything CI holds: the C++ files' formatting against the committed
# .clang-format, the Debug build with warnings as errors and the whole test suite, then the test
# suite once more built with AddressSanitizer and UndefinedBehaviorSanitizer.
# Arguments go to both ctest runs (e.g. -R tst_rtf); VANTREL_SANITIZE=OFF in the environment
# leaves out the sanitizer pass.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
BUILD_DIR=${BUILD_DIR:-build/test}
JOBS=$(nproc)
# ccache shares objects between checkouts at different paths (CI's clean checkout included):
# paths under the checkout are hashed relative to it, and the build folder's path is not hashed.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
step() { echo "test.sh: $1 (at ${SECONDS}s)"; }

step "formatting"
bash scripts/check-format.sh

step "build in $BUILD_DIR, warnings as errors"
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug -DVANTREL_WERROR=ON
cmake --build "$BUILD_DIR" -j"$JOBS"
step "tests"
(cd "$BUILD_DIR" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$JOBS" "$@")

if [ "${VANTREL_SANITIZE:-ON}" != OFF ]; then
    # A build folder of its own (ccache keeps its objects apart from the plain build's). The
    # tests of what is installed check packaging, not code, and ran above.
    step "build in $BUILD_DIR-sanitize with AddressSanitizer and UBSan"
    cmake -S . -B "$BUILD_DIR-sanitize" -DCMAKE_BUILD_TYPE=Debug -DVANTREL_WERROR=ON \
        -DVANTREL_SANITIZE=ON
    cmake --build "$BUILD_DIR-sanitize" -j"$JOBS"
    step "tests under the sanitizers"
    (cd "$BUILD_DIR-sanitize" &&
        QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$JOBS" -LE install "$@")
fi
step "fuzz targets"
# Fuzz targets of the parsers of hand-edited text, once the suites have passed: a clang build in
# build/fuzz, then each target for a fixed 20 s (scripts/fuzz.sh).
bash scripts/fuzz.sh 20
step "done"

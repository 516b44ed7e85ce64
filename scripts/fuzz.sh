#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets under fuzz/ with clang (AddressSanitizer and
# UndefinedBehaviorSanitizer on) and runs each for a fixed time, starting from the seed corpus
# in fuzz/corpus/<name>/. New inputs go to the build folder, never to the seed corpus.
# Usage: bash scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 25)
# A broken property stops its target: the input is kept under <build>/fuzz-work/<name>/ and
# the target replays it when given its path (build/fuzz/fuzz_<name> FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
DURATION=${1:-25}
BUILD_DIR=${FUZZ_BUILD_DIR:-build/fuzz}
TARGETS=(fuzz_commatext fuzz_linesplitter fuzz_profilestrings)

cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DVANTREL_FUZZ=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target "${TARGETS[@]}"

failed=0
for target in "${TARGETS[@]}"; do
    name=${target#fuzz_}
    work="$BUILD_DIR/fuzz-work/$name"
    mkdir -p "$work/corpus" "$work/artifacts"
    log="$work/fuzz.log"
    if "$BUILD_DIR/$target" "$work/corpus" "fuzz/corpus/$name" -max_total_time="$DURATION" \
        -max_len=4096 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$work/artifacts/" \
        -print_final_stats=1 >"$log" 2>&1; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
        echo "fuzz: $target: ${runs:-?} inputs in ${DURATION} s, every property held"
    else
        echo "fuzz: $target FAILED; its log ends:"
        tail -n 40 "$log"
        ls "$work/artifacts/"
        failed=1
    fi
done
exit $failed

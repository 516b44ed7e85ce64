#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a benchmark of this checkout beside the same benchmark built on another revision (the
# reference, main unless given), both built in Release and run one after the other in one real
# window session under Xvfb with a window manager, so that the two sets of figures are taken
# on the same machine at the same time. The reference is built from `git archive REF` with this
# checkout's bench/ sources laid over it, so both sides measure with the same code.
# Usage: bash scripts/bench-compare.sh [--ref REF] [--display N] BENCH [ARGS...]
#   e.g. bash scripts/bench-compare.sh --ref main bench_limit --only full
set -euo pipefail
cd "$(dirname "$0")/.."
REF=main
DISPLAY_ARG=(-a)
while [ $# -gt 0 ]; do
    case "$1" in
    --ref) REF=$2; shift 2 ;;
    --display) DISPLAY_ARG=(-n "$2"); shift 2 ;;
    *) break ;;
    esac
done
[ $# -ge 1 ] || { echo "usage: $0 [--ref REF] [--display N] BENCH [ARGS...]" >&2; exit 2; }
BENCH=$1
shift
bash scripts/setup.sh
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
JOBS=$(nproc)

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release -j"$JOBS" --target "$BENCH"

REFDIR=build/reference
rm -rf "$REFDIR/src"
mkdir -p "$REFDIR/src"
git archive "$REF" | tar -x -C "$REFDIR/src"
cp bench/*.cpp "$REFDIR/src/bench/"
cmake -S "$REFDIR/src" -B "$REFDIR/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$REFDIR/build" -j"$JOBS" --target "$BENCH"

ARGS=$(printf ' %q' "$@")
xvfb-run "${DISPLAY_ARG[@]}" -s "-screen 0 1280x1024x24" bash -c "
    openbox >/dev/null 2>&1 & WM=\$!
    sleep 1
    echo '== reference ($REF): $BENCH$ARGS'
    '$REFDIR/build/$BENCH'$ARGS
    echo '== this checkout ($(git rev-parse --short HEAD)): $BENCH$ARGS'
    'build/release/$BENCH'$ARGS
    kill \$WM
"

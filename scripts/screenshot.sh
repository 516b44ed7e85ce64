#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/screenshot.png: the real program under Xvfb, following a log that receives lines
# with keywords, so the lower pane shows the keyword lines. Needs xvfb-run and ImageMagick.
# Usage: bash scripts/screenshot.sh [path to the vantrel binary]
set -euo pipefail
cd "$(dirname "$0")/.."
BIN=${1:-build/dev/vantrel}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$BIN" "$WORK/vantrel"
# Settings beside the program: line numbers and time stamps, two highlight keywords.
cat > "$WORK/vantrel.ini" <<'INI'
[Tail]
OutCounter=1
OutDateTime=1
CheckFileSize=1
SleepTime=200
UseKeyword=1
Keywords=ERROR,警告
KeywordFlags=1,1
Priority=3
[Keyword]
Color=255
Bold=1
[Editor]
FontName=ＭＳ ゴシック
INI
LOG="$WORK/app.log"
echo "old content that is skipped" > "$LOG"
export LC_ALL=C.UTF-8
(
    sleep 2
    for i in $(seq 1 14); do
        case $((i % 5)) in
        0) echo "ERROR connection to db-01 refused (attempt $i)" ;;
        3) echo "警告: ディスク使用率が 91% に達しました" ;;
        *) echo "INFO request $i served in $((i * 7)) ms" ;;
        esac >> "$LOG"
        sleep 0.15
    done
) &
WRITER=$!
xvfb-run -a -s "-screen 0 1024x768x24" bash -c "
    '$WORK/vantrel' '$LOG' & APP=\$!
    sleep 6
    import -window root '$WORK/root.png'
    kill \$APP
"
wait "$WRITER" || true
mkdir -p docs
# Without a window manager the window is the only thing on the black screen: cut it out by
# trimming the black around it, whatever its size and place.
convert "$WORK/root.png" -bordercolor black -border 1 -trim +repage docs/screenshot.png
echo "docs/screenshot.png written"

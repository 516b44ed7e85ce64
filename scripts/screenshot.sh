#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/screenshot.png: the real program under Xvfb, following a log that receives lines
# with keywords, so the lower pane shows the keyword lines. Needs xvfb-run and ImageMagick.
# With --dark it takes docs/screenshot-dark.png instead: the same under a dark desktop theme
# (qt6ct's "darker" colours, as a desktop without Plasma sets Qt's palette), under openbox,
# with a line typed and one selected and copied, so that every tool bar image is enabled.
# SCREENSHOT_DISPLAY=N runs Xvfb on display :N instead of the first free one.
# Usage: bash scripts/screenshot.sh [--dark] [path to the vantrel binary]
set -euo pipefail
cd "$(dirname "$0")/.."
DARK=0
if [ "${1:-}" = --dark ]; then
    DARK=1
    shift
fi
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
XVFB=(xvfb-run -a)
[ -n "${SCREENSHOT_DISPLAY:-}" ] && XVFB=(xvfb-run -n "$SCREENSHOT_DISPLAY")
mkdir -p docs
if [ "$DARK" = 0 ]; then
    "${XVFB[@]}" -s "-screen 0 1024x768x24" bash -c "
        '$WORK/vantrel' '$LOG' & APP=\$!
        sleep 6
        import -window root '$WORK/root.png'
        kill \$APP
    "
    wait "$WRITER" || true
    # Without a window manager the window is the only thing on the black screen: cut it out
    # by trimming the black around it, whatever its size and place.
    convert "$WORK/root.png" -bordercolor black -border 1 -trim +repage docs/screenshot.png
    echo "docs/screenshot.png written"
    exit 0
fi
for TOOL in openbox xdotool; do
    command -v "$TOOL" >/dev/null || { echo "screenshot.sh: --dark needs $TOOL" >&2; exit 1; }
done
[ -f /usr/share/qt6ct/colors/darker.conf ] ||
    { echo "screenshot.sh: --dark needs qt6ct (apt-get install qt6ct)" >&2; exit 1; }
mkdir -p "$WORK/config/qt6ct"
cat > "$WORK/config/qt6ct/qt6ct.conf" <<'CONF'
[Appearance]
color_scheme_path=/usr/share/qt6ct/colors/darker.conf
custom_palette=true
style=Fusion
CONF
"${XVFB[@]}" -s "-screen 0 1024x768x24" bash -c "
    openbox & WM=\$!
    sleep 1
    XDG_CONFIG_HOME='$WORK/config' QT_QPA_PLATFORMTHEME=qt6ct '$WORK/vantrel' '$LOG' & APP=\$!
    sleep 6
    WIN=\$(xdotool search --sync --name 'app.log - Vantrel' | head -1)
    xdotool windowactivate --sync \$WIN
    # A line typed at the end (undo), the line above selected (cut, copy) and copied (paste).
    xdotool key --window \$WIN ctrl+End
    xdotool type --window \$WIN 'note'
    xdotool key --window \$WIN shift+Up ctrl+c
    sleep 1
    import -window \$WIN '$WORK/window.png'
    kill \$APP \$WM
"
wait "$WRITER" || true
cp "$WORK/window.png" docs/screenshot-dark.png
echo "docs/screenshot-dark.png written"

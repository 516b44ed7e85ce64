#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the RTF Vantrel saves opens right in another reader: builds reader_sample, which
# saves a sample document through the main window (Japanese, bold, colour, sizes, alignment,
# bullets, "¥", half-width kana, a form feed), has LibreOffice's headless writer convert it to
# PDF, text and flat ODT, and checks the PDF's text (the form feed a page break) with pdftotext,
# the text export, and the font name and formatting that the flat ODT records. Installs LibreOffice's writer from Debian when it
# is missing. Exits non-zero on the first difference.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
if ! command -v soffice >/dev/null 2>&1; then
    echo "check-readers: installing LibreOffice's headless writer"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    $SUDO apt-get install -y -q --no-install-recommends libreoffice-writer-nogui
fi

BUILD_DIR=${BUILD_DIR:-build/test}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug -DVANTREL_WERROR=ON >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target reader_sample >/dev/null

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/reader_sample" "$WORK/sample.rtf" 2>/dev/null

# A profile of its own, so that no user's LibreOffice settings are read or changed.
convert() {
    soffice -env:UserInstallation="file://$WORK/profile" --headless --convert-to "$1" \
        --outdir "$WORK" "$WORK/sample.rtf" >/dev/null 2>&1
}
convert pdf
convert "txt:Text (encoded):UTF8"
convert fodt

failures=0
fail() {
    echo "check-readers: $1" >&2
    failures=$((failures + 1))
}

pdftotext -layout -enc UTF-8 "$WORK/sample.pdf" "$WORK/pdf.txt"
LINES=(
    "ログ確認レポート"
    "2026/12/12 12:00:00 > ERROR ディスクがいっぱいです"
    "料金: ¥1,000 (税込)"
    "半角ｶﾀｶﾅ と ASCII"
    "右寄せの行"
    "改ページの前"
    "改ページの後"
    "箇条書き一つ目"
    "箇条書き二つ目"
)
for source in pdf.txt sample.txt; do
    for line in "${LINES[@]}"; do
        grep -qF -- "$line" "$WORK/$source" || fail "$source lacks \"$line\""
    done
    # Each bullet item stands after a bullet; the code page byte B7 read as "ｷ" must not show.
    [ "$(grep -c '•.*箇条書き' "$WORK/$source")" -eq 2 ] || fail "$source lacks the two bullets"
    ! grep -qF "ｷ" "$WORK/$source" || fail "$source shows the bullet as ｷ"
done

# The form feed starts a new page: pdftotext puts a form feed between the pages' texts.
sed -n '/改ページの前/,/改ページの後/p' "$WORK/pdf.txt" | grep -q $'\f' ||
    fail "the form feed made no page break"

# The flat ODT on one line, so that a style and the text using it can be found by grep.
ODT=$(tr -d '\n' <"$WORK/sample.fodt")
style_of() { # the properties of the text style of the span holding $1
    local name
    name=$(grep -oP "<text:span text:style-name=\"\K[^\"]+(?=\">\Q$1\E)" <<<"$ODT" | head -n1)
    grep -oP "<style:style style:name=\"$name\" style:family=\"text\">.*?</style:style>" \
        <<<"$ODT" | head -n1
}
para_of() { # the properties of the paragraph style of the paragraph holding $1
    local name
    name=$(grep -oP "<text:p text:style-name=\"\K[^\"]+(?=\"><text:span[^>]*>\Q$1\E)" \
        <<<"$ODT" | head -n1)
    grep -oP "<style:style style:name=\"$name\" style:family=\"paragraph\".*?</style:style>" \
        <<<"$ODT" | head -n1
}
expect() { # $1 what, $2 text, $3 properties, $4 pattern
    grep -qF -- "$4" <<<"$3" || fail "$1 of \"$2\" lacks $4"
}
grep -qF 'style:font-face style:name="ＭＳ ゴシック"' <<<"$ODT" ||
    fail "the font table lost the face ＭＳ ゴシック"
! grep -qF 'style:font-face style:name="0"' <<<"$ODT" || fail "a face is named \"0\""
TITLE=$(style_of "ログ確認レポート")
expect style "ログ確認レポート" "$TITLE" 'fo:font-size="18pt"'
expect style "ログ確認レポート" "$TITLE" 'fo:font-weight="bold"'
expect style "ログ確認レポート" "$TITLE" 'style:font-name="ＭＳ ゴシック"'
expect paragraph "ログ確認レポート" "$(para_of "ログ確認レポート")" 'fo:text-align="center"'
ERROR=$(style_of "ERROR")
expect style ERROR "$ERROR" 'fo:color="#ff0000"'
expect style ERROR "$ERROR" 'fo:font-weight="bold"'
expect style "¥1,000" "$(style_of "¥1,000")" 'fo:font-style="italic"'
expect style "半角ｶﾀｶﾅ" "$(style_of "半角ｶﾀｶﾅ")" 'fo:font-size="14pt"'
expect paragraph "右寄せの行" "$(para_of "右寄せの行")" 'fo:text-align="end"'

if [ "$failures" -ne 0 ]; then
    echo "check-readers: $failures difference(s); the sample is $WORK/sample.rtf" >&2
    trap - EXIT
    exit 1
fi
echo "check-readers: LibreOffice $(soffice --version 2>/dev/null | awk '{print $2}') reads the sample right (PDF, text, formatting)"

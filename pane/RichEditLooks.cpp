// SPDX-License-Identifier: GPL-3.0-or-later
// The formats of a followed line: the colours its log's escape sequences gave it, and its
// keywords' looks over them.

#include "gui/Colors.h"
#include "pane/RichEdit.h"

#include <QPalette>
#include <algorithm>
#include <array>

namespace {

// The sixteen named colours: as a background, and as text on a light and on a dark pane. A
// text colour that would hardly read on the pane (yellow or white on white, black on black)
// takes a darker or lighter shade; backgrounds keep theirs.
constexpr std::array<QRgb, 16> Named = {0x2E3436, 0xCC0000, 0x4E9A06, 0xC4A000, 0x3465A4, 0x75507B,
                                        0x06989A, 0xD3D7CF, 0x555753, 0xEF2929, 0x8AE234, 0xFCE94F,
                                        0x729FCF, 0xAD7FA8, 0x34E2E2, 0xEEEEEC};
constexpr std::array<QRgb, 16> TextOnLight = {
    0x000000, 0xCC0000, 0x3D7A00, 0x8F6F00, 0x3465A4, 0x75507B, 0x05787A, 0x767676,
    0x555753, 0xD01B1B, 0x4A8F00, 0xA07C00, 0x2F6DB5, 0x9A4F96, 0x078A8A, 0x5E5E5E};
constexpr std::array<QRgb, 16> TextOnDark = {
    0x8A8A8A, 0xEF4B4B, 0x73C936, 0xE0C12E, 0x6F9FE0, 0xB98BB4, 0x2EC5C7, 0xD3D7CF,
    0xA0A29D, 0xFF6B6B, 0x9EEA5A, 0xFCE94F, 0x8DB6E8, 0xD0A4CB, 0x5DF0F0, 0xFFFFFF};

QColor IndexedColor(std::uint32_t Index, bool Text, bool Dark) {
    if (Index < 16)
        return QColor::fromRgb(Text ? (Dark ? TextOnDark : TextOnLight)[Index] : Named[Index]);
    if (Index < 232) {
        // The 6 x 6 x 6 cube.
        static constexpr int Levels[] = {0, 95, 135, 175, 215, 255};
        const std::uint32_t N = Index - 16;
        return QColor(Levels[N / 36], Levels[(N / 6) % 6], Levels[N % 6]);
    }
    const int Grey = 8 + 10 * static_cast<int>(Index - 232);
    return QColor(Grey, Grey, Grey);
}

} // namespace

QTextCharFormat TRichEdit::LookFormat(const TKeywordLook& Look) {
    QTextCharFormat Format = MarkFormat(Look.Color, Look.Style);
    if (Look.Background != clNone)
        Format.setBackground(ColorToQColor(Look.Background));
    return Format;
}

QColor TRichEdit::AnsiColor(const TAnsiColor& Color, bool Text) const {
    const bool Dark = palette().color(QPalette::Base).lightness() < 128;
    switch (Color.Kind) {
    case TAnsiColor::TKind::Indexed:
        return IndexedColor(Color.Value, Text, Dark);
    case TAnsiColor::TKind::Rgb:
        return QColor::fromRgb(Color.Value);
    case TAnsiColor::TKind::Default:
        break;
    }
    return palette().color(Text ? QPalette::Text : QPalette::Base);
}

QList<TPaneSpan> TRichEdit::LineSpans(const QList<TAnsiRun>& Colors,
                                      const QList<TKeywordSpan>& Marks) const {
    QList<TPaneSpan> Spans;
    if (Colors.isEmpty()) {
        for (const TKeywordSpan& Mark : Marks)
            Spans.append({Mark.Start, Mark.Length, LookFormat(Mark.Look)});
        return Spans;
    }
    auto AnsiFormat = [this](const TAnsiStyle& Style) {
        QTextCharFormat Format = MarkFormat(clWindowText, Style.Style);
        TAnsiColor Fore = Style.Fore;
        TAnsiColor Back = Style.Back;
        if (Style.Reverse) {
            // Reversed: the text takes the background's colour (the pane's own when none was
            // given) and the background the text's.
            Format.setForeground(AnsiColor(Back, false));
            Format.setBackground(AnsiColor(Fore, true));
            return Format;
        }
        if (Fore.Kind != TAnsiColor::TKind::Default)
            Format.setForeground(AnsiColor(Fore, true));
        if (Back.Kind != TAnsiColor::TKind::Default)
            Format.setBackground(AnsiColor(Back, false));
        return Format;
    };
    // The line is cut where a run or a mark begins or ends; a mark's look wins over the log's
    // colours and styles, and the log's background shows where the look has none.
    QList<int> Cuts;
    for (const TAnsiRun& Run : Colors)
        Cuts << Run.Start << Run.Start + Run.Length;
    for (const TKeywordSpan& Mark : Marks)
        Cuts << Mark.Start << Mark.Start + Mark.Length;
    std::sort(Cuts.begin(), Cuts.end());
    Cuts.erase(std::unique(Cuts.begin(), Cuts.end()), Cuts.end());
    qsizetype R = 0;
    qsizetype M = 0;
    for (qsizetype I = 0; I + 1 < Cuts.size(); ++I) {
        const int Start = Cuts.at(I);
        const int End = Cuts.at(I + 1);
        while (R < Colors.size() && Colors.at(R).Start + Colors.at(R).Length <= Start)
            ++R;
        while (M < Marks.size() && Marks.at(M).Start + Marks.at(M).Length <= Start)
            ++M;
        const TAnsiRun* Run =
            R < Colors.size() && Colors.at(R).Start <= Start ? &Colors.at(R) : nullptr;
        const TKeywordSpan* Mark =
            M < Marks.size() && Marks.at(M).Start <= Start ? &Marks.at(M) : nullptr;
        if (!Run && !Mark)
            continue;
        QTextCharFormat Format;
        if (Mark) {
            Format = LookFormat(Mark->Look);
            if (Run && Mark->Look.Background == clNone) {
                const QTextCharFormat Below = AnsiFormat(Run->Style);
                if (Below.hasProperty(QTextFormat::BackgroundBrush))
                    Format.setBackground(Below.background());
            }
        } else {
            Format = AnsiFormat(Run->Style);
        }
        if (!Spans.isEmpty() && Spans.last().Start + Spans.last().Length == Start &&
            Spans.last().Format == Format)
            Spans.last().Length += End - Start;
        else
            Spans.append({Start, End - Start, Format});
    }
    return Spans;
}

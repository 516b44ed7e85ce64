// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/AnsiParser.h"

#include <QStringList>

namespace {

constexpr char16_t Esc = 0x1B;
constexpr char16_t Bel = 0x07;

// Where a sequence that starts at the ESC at I ends (the index after it), or one of these.
constexpr qsizetype Cut = -1;       // the line ends inside it
constexpr qsizetype Malformed = -2; // it breaks off: only its ESC is dropped

// Inclusive range test on the UTF-16 code unit, used to classify parameter, intermediate and final
// bytes.
bool In(QChar C, char16_t Low, char16_t High) {
    return C.unicode() >= Low && C.unicode() <= High;
}

// A control string (OSC, DCS, SOS, PM, APC) runs to ST (ESC \) or, for OSC, BEL.
qsizetype StringEnd(const QString& Line, qsizetype From) {
    for (qsizetype J = From; J < Line.size(); ++J) {
        if (Line.at(J) == Bel)
            return J + 1;
        // An ESC inside a control string has to be followed by a backslash to end it; any other
        // follower is Malformed. An ESC that is the line's last character gives Cut, so the string
        // can wait for the next piece.
        if (Line.at(J) == Esc)
            return J + 1 < Line.size() ? (Line.at(J + 1) == u'\\' ? J + 2 : Malformed) : Cut;
    }
    return Cut;
}

// The end of the sequence at I, and for an SGR sequence its parameters.
qsizetype SequenceEnd(const QString& Line, qsizetype I, QStringView& Sgr) {
    const qsizetype N = Line.size();
    // A lone ESC at the very end is Cut, not Malformed, so an unfinished line can hold it.
    if (I + 1 >= N)
        return Cut;
    const QChar Kind = Line.at(I + 1);
    if (Kind == u'[') {
        qsizetype J = I + 2;
        // A CSI has parameter bytes (0x30–0x3F), then intermediates (0x20–0x2F), then one final
        // byte (0x40–0x7E). For "ESC[1;31m", J stops at 'm' and the parameters are "1;31".
        while (J < N && In(Line.at(J), 0x30, 0x3F))
            ++J;
        const qsizetype Intermediates = J;
        while (J < N && In(Line.at(J), 0x20, 0x2F))
            ++J;
        if (J >= N)
            return Cut;
        if (!In(Line.at(J), 0x40, 0x7E))
            return Malformed;
        // Only 'm' with no intermediates is SGR; "ESC[1 m" is skipped like any other CSI. An empty
        // "ESC[m" still yields a non-null empty view.
        if (Line.at(J) == u'm' && J == Intermediates)
            Sgr = QStringView(Line).mid(I + 2, J - I - 2);
        return J + 1;
    }
    if (Kind == u']' || Kind == u'P' || Kind == u'X' || Kind == u'^' || Kind == u'_')
        return StringEnd(Line, I + 2);
    // Intermediates and then a final byte, so "ESC ( B" spans three characters.
    if (In(Kind, 0x20, 0x2F)) {
        qsizetype J = I + 1;
        while (J < N && In(Line.at(J), 0x20, 0x2F))
            ++J;
        if (J >= N)
            return Cut;
        return In(Line.at(J), 0x30, 0x7E) ? J + 1 : Malformed;
    }
    // Two-character escapes such as "ESC 7" end right after their kind.
    if (In(Kind, 0x30, 0x7E))
        return I + 2;
    return Malformed;
}

int Number(QStringView Text, bool& Ok) {
    // An empty parameter counts as 0, so "ESC[m" resets the style and "ESC[;1m" resets it and then
    // sets bold.
    if (Text.isEmpty()) {
        Ok = true;
        return 0;
    }
    const int Value = Text.toInt(&Ok);
    return Ok ? Value : 0;
}

// An extended colour (38/48) from its parameters: "5", index, or "2", red, green, blue.
bool ExtendedColor(const QList<QStringView>& Parameters, TAnsiColor& Color) {
    bool Ok = false;
    // "5", "208" gives indexed colour 208; an index outside 0–255 leaves Color unchanged and
    // returns false.
    if (Parameters.size() >= 2 && Parameters.at(0) == u"5") {
        const int Index = Number(Parameters.at(1), Ok);
        if (!Ok || Index < 0 || Index > 255)
            return false;
        Color = {TAnsiColor::TKind::Indexed, std::uint32_t(Index)};
        return true;
    }
    if (Parameters.size() >= 4 && Parameters.at(0) == u"2") {
        // The colon form may name a colour space first (38:2::r:g:b): the last three count.
        std::uint32_t Rgb = 0;
        // Only the last three parameters are used. From "38:2::255:128:0" the parts are "2", "",
        // "255", "128", "0", and the loop builds 0xFF8000.
        for (qsizetype K = Parameters.size() - 3; K < Parameters.size(); ++K) {
            const int Part = Number(Parameters.at(K), Ok);
            if (!Ok || Part < 0 || Part > 255)
                return false;
            Rgb = (Rgb << 8) | std::uint32_t(Part);
        }
        Color = {TAnsiColor::TKind::Rgb, Rgb};
        return true;
    }
    return false;
}

} // namespace

void TAnsiParser::Reset() {
    FStyle = TAnsiStyle();
    FHeld.clear();
}

QString TAnsiParser::Take(const QString& Input, bool Unfinished, QList<TAnsiRun>* Runs) {
    // With nothing held and no ESC, the input is returned as is. When a style is in effect, it
    // forms one run covering the whole input.
    if (FHeld.isEmpty() && !Input.contains(QChar(Esc))) {
        if (Runs && !FStyle.IsPlain() && !Input.isEmpty())
            Runs->append({0, int(Input.size()), FStyle});
        return Input;
    }
    // A held sequence goes in front of the input. Run offsets therefore refer to Out, the text
    // with all sequences removed.
    const QString Line = FHeld.isEmpty() ? Input : FHeld + Input;
    FHeld.clear();
    QString Out;
    Out.reserve(Line.size());
    qsizetype RunStart = 0;
    // Closes the text written since RunStart in the style that applied before the next SGR changes
    // it. Plain or empty stretches add no run.
    auto EndRun = [&] {
        if (Runs && !FStyle.IsPlain() && Out.size() > RunStart)
            Runs->append({int(RunStart), int(Out.size() - RunStart), FStyle});
        RunStart = Out.size();
    };
    qsizetype I = 0;
    while (I < Line.size()) {
        const qsizetype Next = Line.indexOf(QChar(Esc), I);
        if (Next < 0) {
            Out += QStringView(Line).mid(I);
            break;
        }
        Out += QStringView(Line).mid(I, Next - I);
        QStringView Sgr;
        const qsizetype End = SequenceEnd(Line, Next, Sgr);
        // The text before the ESC is already in Out; from the ESC on, everything waits for the
        // next call. On a finished line, Cut falls through to the malformed case.
        if (End == Cut && Unfinished) {
            FHeld = Line.mid(Next);
            break;
        }
        if (End < 0) {
            I = Next + 1; // malformed: the ESC goes, the rest is text
            continue;
        }
        // Non-SGR sequences are dropped without splitting the current run.
        if (!Sgr.isNull()) {
            EndRun();
            ApplySgr(Sgr);
        }
        I = End;
    }
    // FStyle is kept after the call, so the next line starts in it.
    EndRun();
    return Out;
}

void TAnsiParser::ApplySgr(QStringView Parameters) {
    // "1;38;5;208" splits into the codes "1", "38", "5", "208"; colon sub-parameters are split
    // next.
    const QList<QStringView> Codes = Parameters.split(u';');
    for (qsizetype K = 0; K < Codes.size(); ++K) {
        const QList<QStringView> Parts = Codes.at(K).split(u':');
        bool Ok = false;
        // A code that is not a number is skipped and the following codes still apply.
        const int Code = Number(Parts.first(), Ok);
        if (!Ok)
            continue;
        switch (Code) {
        case 0:
            FStyle = TAnsiStyle();
            break;
        case 1:
            FStyle.Style |= fsBold;
            break;
        case 3:
            FStyle.Style |= fsItalic;
            break;
        case 4:
            // 4:0 is no underline; 4:1 … 4:5 are kinds of underline.
            if (Parts.size() > 1 && Parts.at(1) == u"0")
                FStyle.Style &= ~fsUnderline;
            else
                FStyle.Style |= fsUnderline;
            break;
        case 7:
            FStyle.Reverse = true;
            break;
        case 9:
            FStyle.Style |= fsStrikeOut;
            break;
        case 21:
            FStyle.Style |= fsUnderline;
            break; // double underline
        case 22:
            FStyle.Style &= ~fsBold;
            break;
        case 23:
            FStyle.Style &= ~fsItalic;
            break;
        case 24:
            FStyle.Style &= ~fsUnderline;
            break;
        case 27:
            FStyle.Reverse = false;
            break;
        case 29:
            FStyle.Style &= ~fsStrikeOut;
            break;
        case 39:
            FStyle.Fore = TAnsiColor();
            break;
        case 49:
            FStyle.Back = TAnsiColor();
            break;
        case 38:
        case 48: {
            TAnsiColor& Target = Code == 38 ? FStyle.Fore : FStyle.Back;
            // In the colon form, all of the colour's parameters follow in the same code, for
            // example "38:5:208".
            if (Parts.size() > 1) {
                ExtendedColor(Parts.mid(1), Target);
            } else {
                // The semicolon form takes the next parameters: 5;n or 2;r;g;b.
                const QList<QStringView> Rest = Codes.mid(K + 1);
                // In "38;5;208;1", K moves onto "208". The loop's ++K then reaches "1", so bold
                // still applies.
                if (ExtendedColor(Rest, Target))
                    K += Rest.at(0) == u"5" ? 2 : 4;
                else
                    K = Codes.size(); // the rest cannot be told apart from the colour
            }
            break;
        }
        default:
            // 31 gives index 1 and 91 gives index 9, since the bright colours are indexes 8–15.
            if (Code >= 30 && Code <= 37)
                FStyle.Fore = {TAnsiColor::TKind::Indexed, std::uint32_t(Code - 30)};
            else if (Code >= 40 && Code <= 47)
                FStyle.Back = {TAnsiColor::TKind::Indexed, std::uint32_t(Code - 40)};
            else if (Code >= 90 && Code <= 97)
                FStyle.Fore = {TAnsiColor::TKind::Indexed, std::uint32_t(Code - 90 + 8)};
            else if (Code >= 100 && Code <= 107)
                FStyle.Back = {TAnsiColor::TKind::Indexed, std::uint32_t(Code - 100 + 8)};
            break; // others (faint, blink, conceal, fonts …) change nothing shown
        }
    }
}

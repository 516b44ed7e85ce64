// SPDX-License-Identifier: GPL-3.0-or-later
#include "pane/RtfWriter.h"

#include <QColor>
#include <QList>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>

namespace platform {

int PixelsToTwips(qreal Pixels) {
    return static_cast<int>(std::lround(Pixels * 1440.0 / 96.0));
}

namespace {

// The code page 932 bytes of Text, or nothing when a character has none. Each string gets an
// encoder of its own: Qt 6.4's resetState() leaves the error flag of an earlier string set, so
// one character outside the code page would spoil every string encoded after it.
QByteArray Cp932Bytes(QStringView Text) {
    QStringEncoder Encoder("windows-31j");
    const QByteArray Bytes = Encoder.encode(Text);
    return Encoder.hasError() ? QByteArray() : Bytes;
}

// Builds the font and colour tables while the body is written, then puts them in front.
class TRtfBuilder {
public:
    TRtfBuilder(const QTextDocument& Document, const QTextCharFormat& Default);
    QByteArray Build();

private:
    void WriteBlock(const QTextBlock& Block);
    void WriteFragment(const QTextFragment& Fragment);
    void WriteText(QStringView Text);
    void WriteName(const QString& Name);
    int FontIndex(const QString& Family);
    int ColorIndex(const QColor& Color);
    QString FamilyOf(const QTextCharFormat& Format) const;
    qreal PointSizeOf(const QTextCharFormat& Format) const;

    const QTextDocument& FDocument;
    QTextCharFormat FDefault;
    QStringList FFonts;
    QList<QColor> FColors;
    int FSymbolFont = -1;
    QByteArray FBody;
    QByteArray* FOut = nullptr; // where WriteText and WriteName write
};

TRtfBuilder::TRtfBuilder(const QTextDocument& Document, const QTextCharFormat& Default)
    : FDocument(Document), FDefault(Default) {
    // The pane's default face is font 0, the one \deff names.
    FontIndex(FamilyOf(QTextCharFormat()));
}

QString TRtfBuilder::FamilyOf(const QTextCharFormat& Format) const {
    const QStringList Families = Format.fontFamilies().toStringList();
    if (!Families.isEmpty() && !Families.first().isEmpty())
        return Families.first();
    const QStringList DefaultFamilies = FDefault.fontFamilies().toStringList();
    if (!DefaultFamilies.isEmpty() && !DefaultFamilies.first().isEmpty())
        return DefaultFamilies.first();
    return FDocument.defaultFont().family();
}

qreal TRtfBuilder::PointSizeOf(const QTextCharFormat& Format) const {
    for (const QTextCharFormat* F : {&Format, &FDefault}) {
        if (F->hasProperty(QTextFormat::FontPointSize) && F->fontPointSize() > 0)
            return F->fontPointSize();
        if (F->hasProperty(QTextFormat::FontPixelSize) &&
            F->intProperty(QTextFormat::FontPixelSize) > 0)
            return F->intProperty(QTextFormat::FontPixelSize) * 0.75;
    }
    const QFont Font = FDocument.defaultFont();
    if (Font.pointSizeF() > 0)
        return Font.pointSizeF();
    if (Font.pixelSize() > 0)
        return Font.pixelSize() * 0.75;
    return 12;
}

int TRtfBuilder::FontIndex(const QString& Family) {
    const qsizetype I = FFonts.indexOf(Family);
    if (I >= 0)
        return static_cast<int>(I);
    FFonts.append(Family);
    return static_cast<int>(FFonts.size() - 1);
}

int TRtfBuilder::ColorIndex(const QColor& Color) {
    const QColor Rgb = Color.toRgb();
    for (qsizetype I = 0; I < FColors.size(); ++I)
        if (FColors[I].rgb() == Rgb.rgb())
            return static_cast<int>(I + 1); // entry 0 is the automatic colour
    FColors.append(Rgb);
    return static_cast<int>(FColors.size());
}

// Plain ASCII as it is (with RTF's three special characters escaped), a tab, line break or form
// feed as its control word, another control character as a hex escape; anything else as a
// Unicode escape. Each escape skips one fallback character: the code page 932 byte where the
// character has a single-byte form, "?" otherwise. A one-byte fallback is what every reader
// skips correctly (some ignore \ucN and always skip one), and a run of escapes is put in a
// group of its own so that no reader can take the text after it for part of the fallback.
void TRtfBuilder::WriteText(QStringView Text) {
    QByteArray& Out = *FOut;
    bool InEscapes = false;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const char16_t C = Text[I].unicode();
        const bool Escaped = C >= 0x80 && C != QChar::ObjectReplacementCharacter;
        if (InEscapes && !Escaped) {
            Out += '}';
            InEscapes = false;
        }
        if (C == '\\' || C == '{' || C == '}') {
            Out += '\\';
            Out += static_cast<char>(C);
        } else if (C == '\t') {
            Out += "\\tab ";
        } else if (C == QChar::LineSeparator || C == '\n' || C == '\r') {
            Out += "\\line ";
        } else if (C == '\f') {
            Out += "\\page ";
        } else if (C < 0x20) {
            // Other control characters (ESC of a colour sequence, VT) stay in the text, as in
            // the plain-text save: a byte of the code page, which is the character's own code.
            Out += "\\'" + QByteArray::number(C, 16).rightJustified(2, '0');
        } else if (!Escaped) {
            // Embedded objects have no text form.
            if (C < 0x80)
                Out += static_cast<char>(C);
        } else {
            if (!InEscapes) {
                Out += '{';
                InEscapes = true;
            }
            const QByteArray Bytes =
                QChar::isSurrogate(C) ? QByteArray() : Cp932Bytes(Text.mid(I, 1));
            Out += "\\u" + QByteArray::number(static_cast<qint16>(C));
            if (Bytes.size() == 1 && static_cast<unsigned char>(Bytes[0]) >= 0x80)
                Out += "\\'" + QByteArray::number(static_cast<unsigned char>(Bytes[0]), 16);
            else
                Out += '?';
        }
    }
    if (InEscapes)
        Out += '}';
}

// Font names are written as their code page 932 bytes, the form every reader takes in the
// font table; a character without such bytes falls back to a Unicode escape.
void TRtfBuilder::WriteName(const QString& Name) {
    QByteArray& Out = *FOut;
    for (qsizetype I = 0; I < Name.size(); ++I) {
        const QChar C = Name[I];
        if (C.unicode() < 0x80) {
            if (C == u'\\' || C == u'{' || C == u'}' || C == u';')
                continue; // cannot stand in a font table entry
            Out += static_cast<char>(C.unicode());
            continue;
        }
        const QByteArray Bytes = Cp932Bytes(QStringView(Name).mid(I, 1));
        if (Bytes.isEmpty()) {
            WriteText(QStringView(Name).mid(I, 1));
            continue;
        }
        for (const char B : Bytes)
            Out += "\\'" +
                   QByteArray::number(static_cast<unsigned char>(B), 16).rightJustified(2, '0');
    }
}

void TRtfBuilder::WriteFragment(const QTextFragment& Fragment) {
    QTextCharFormat Format = FDefault;
    Format.merge(Fragment.charFormat());
    QByteArray& Out = FBody;
    Out += "{\\f" + QByteArray::number(FontIndex(FamilyOf(Fragment.charFormat())));
    Out += "\\fs" + QByteArray::number(qRound(PointSizeOf(Fragment.charFormat()) * 2));
    if (Format.fontWeight() >= QFont::DemiBold)
        Out += "\\b";
    if (Format.fontItalic())
        Out += "\\i";
    if (Format.fontUnderline() || Format.underlineStyle() != QTextCharFormat::NoUnderline)
        Out += "\\ul";
    if (Format.fontStrikeOut())
        Out += "\\strike";
    const QBrush Foreground = Format.foreground();
    if (Foreground.style() != Qt::NoBrush && Foreground.color().isValid())
        Out += "\\cf" + QByteArray::number(ColorIndex(Foreground.color()));
    Out += ' ';
    WriteText(Fragment.text());
    Out += '}';
}

void TRtfBuilder::WriteBlock(const QTextBlock& Block) {
    const QTextBlockFormat Format = Block.blockFormat();
    QByteArray& Out = FBody;
    Out += "\\pard";
    const Qt::Alignment Align = Format.alignment() & Qt::AlignHorizontal_Mask;
    if (Align & Qt::AlignHCenter)
        Out += "\\qc";
    else if (Align & (Qt::AlignRight | Qt::AlignTrailing))
        Out += "\\qr";
    else if (Align & Qt::AlignJustify)
        Out += "\\qj";
    else
        Out += "\\ql";

    const qreal IndentWidth = FDocument.indentWidth();
    qreal Left = Format.leftMargin() + Format.indent() * IndentWidth;
    QTextList* List = Block.textList();
    if (List)
        Left += List->format().indent() * IndentWidth;
    if (Format.textIndent() != 0)
        Out += "\\fi" + QByteArray::number(PixelsToTwips(Format.textIndent()));
    if (Left != 0)
        Out += "\\li" + QByteArray::number(PixelsToTwips(Left));
    if (Format.rightMargin() != 0)
        Out += "\\ri" + QByteArray::number(PixelsToTwips(Format.rightMargin()));

    if (List) {
        // Every list is written as a bulleted paragraph, the one kind of list the panes make;
        // the \pntext group gives readers without bullet support the bullet as text. The
        // bullet is U+2022 as a Unicode escape: a reader of the document's code page 932 takes
        // a bare byte B7 for the half-width katakana KI. Its one-byte fallback, B7, is the
        // bullet of the Symbol set for readers that know no Unicode escapes.
        if (FSymbolFont < 0)
            FSymbolFont = FontIndex(QStringLiteral("Symbol"));
        const QByteArray F = QByteArray::number(FSymbolFont);
        const QByteArray Bullet = "\\u8226\\'b7";
        Out += "{\\pntext\\f" + F + Bullet + "\\tab}{\\*\\pn\\pnlvlblt\\pnf" + F +
               "\\pnindent0{\\pntxtb" + Bullet + "}}";
    }
    Out += ' ';
    for (auto It = Block.begin(); !It.atEnd(); ++It) {
        const QTextFragment Fragment = It.fragment();
        if (Fragment.isValid())
            WriteFragment(Fragment);
    }
}

QByteArray TRtfBuilder::Build() {
    FOut = &FBody;
    for (QTextBlock Block = FDocument.begin(); Block.isValid(); Block = Block.next()) {
        WriteBlock(Block);
        if (Block.next().isValid())
            FBody += "\\par\r\n";
    }

    QByteArray Head = "{\\rtf1\\ansi\\ansicpg932\\deff0\\deflang1041";
    FOut = &Head;
    Head += "{\\fonttbl";
    for (qsizetype I = 0; I < FFonts.size(); ++I) {
        const QString& Name = FFonts[I];
        // Japanese faces are declared with the Shift-JIS character set so that old readers
        // take the fallback bytes right; the bullet font is the symbol set.
        int Charset = 1;
        if (static_cast<int>(I) == FSymbolFont)
            Charset = 2;
        else if (Name.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive) ||
                 Name.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive) ||
                 std::any_of(Name.begin(), Name.end(), [](QChar C) { return C.unicode() >= 0x80; }))
            Charset = 128;
        Head += "{\\f" + QByteArray::number(I) + (Charset == 2 ? "\\ftech" : "\\fnil") +
                "\\fcharset" + QByteArray::number(Charset) + ' ';
        WriteName(Name);
        Head += ";}";
    }
    Head += "}\r\n{\\colortbl ;";
    for (const QColor& Color : FColors)
        Head += "\\red" + QByteArray::number(Color.red()) + "\\green" +
                QByteArray::number(Color.green()) + "\\blue" + QByteArray::number(Color.blue()) +
                ';';
    Head += "}\r\n\\viewkind4\\uc1 ";
    return Head + FBody + "\r\n}\r\n";
}

} // namespace

QByteArray DocumentToRtf(const QTextDocument& Document, const QTextCharFormat& Default) {
    return TRtfBuilder(Document, Default).Build();
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
// Character and paragraph attributes of the rich-text pane: the selection's and the default
// text's font, styles, size, colour, character set and pitch; paragraph indents, alignment
// and bullets; the pane's background colour and formatting rectangle.

#include "gui/Colors.h"
#include "pane/RichEdit.h"

#include <QApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>

namespace {

// Exact indents in whole points, kept beside the pixel margins that lay the text out, so that
// reading gives back what was written without a rounding trip through pixels.
constexpr int PropFirstIndent = QTextFormat::UserProperty + 0x56;
constexpr int PropLeftIndent = QTextFormat::UserProperty + 0x57;
constexpr int PropRightIndent = QTextFormat::UserProperty + 0x58;
// Character set of a run; Qt fonts have none, so it travels as a property of its own.
constexpr int PropCharset = QTextFormat::UserProperty + 0x59;

// Pane properties holding the default text's colour and character set.
constexpr const char* DefColorProperty = "vantrelDefColor";
constexpr const char* DefCharsetProperty = "vantrelDefCharset";

// Longest face name the pane keeps.
constexpr int MaxFaceName = 31;

// Sizes are limited to what the pane can lay out: at least 1 point (a zero or negative size
// would make the text vanish), at most a 16-bit twip value.
constexpr int MinPoints = 1;
constexpr int MaxPoints = 1638;

// The ruler and the text layout both use 4/3 pixel per point.
qreal PointsToPixels(int Points) {
    return Points * 4.0 / 3.0;
}

int PixelsToPoints(qreal Pixels) {
    // Round to whole twips first so that 13.333.. pixels reads back as 10 points, then drop
    // the fraction of a point toward zero.
    const long Twips = std::lround(Pixels * 0.75 * 20.0);
    return static_cast<int>(Twips / 20);
}

// Size of a resolved font in whole points, also when the font was given in pixels.
int FontPoints(const QFont& Font, const QWidget* Widget) {
    qreal Points = Font.pointSizeF();
    if (Points <= 0 && Font.pixelSize() > 0) {
        const int Dpi = Widget->logicalDpiY() > 0 ? Widget->logicalDpiY() : 96;
        Points = Font.pixelSize() * 72.0 / Dpi;
    }
    const long Twips = std::lround(std::trunc(Points * 20.0 + 1e-6));
    return static_cast<int>(Twips / 20);
}

TFontStyles StylesOf(const QFont& Font) {
    TFontStyles Style = 0;
    if (Font.weight() >= QFont::Bold)
        Style |= fsBold;
    if (Font.italic())
        Style |= fsItalic;
    if (Font.underline())
        Style |= fsUnderline;
    if (Font.strikeOut())
        Style |= fsStrikeOut;
    return Style;
}

// A face name followed by the faces of the pane's own font, so that a face this machine lacks
// falls back to the pane's face rather than to whatever the system picks. No name at all is
// the pane's face: the system would make of it a face of its own choosing, often a serif one.
QStringList FamiliesWithFallback(const QString& Name, const QWidget* Pane) {
    QStringList Families;
    if (!Name.isEmpty())
        Families << Name.left(MaxFaceName);
    QStringList Fallback = Pane->font().families();
    if (Fallback.isEmpty())
        Fallback << Pane->font().family();
    for (const QString& Family : Fallback) {
        if (!Families.contains(Family))
            Families << Family;
    }
    return Families;
}

// The character format a font dialog's font stands for.
QTextCharFormat FormatOfFont(const QFont& Font, const QWidget* Pane) {
    QTextCharFormat Format;
    Format.setFontFamilies(FamiliesWithFallback(Font.family(), Pane));
    Format.setFontPointSize(
        std::clamp(Font.pointSize() > 0 ? Font.pointSize() : MinPoints, MinPoints, MaxPoints));
    Format.setFontWeight(Font.bold() ? QFont::Bold : QFont::Normal);
    Format.setFontItalic(Font.italic());
    Format.setFontUnderline(Font.underline());
    Format.setFontStrikeOut(Font.strikeOut());
    Format.setFontFixedPitch(Font.fixedPitch());
    return Format;
}

// The blocks touched by a cursor's selection (the caret's block when nothing is selected).
QList<QTextBlock> TouchedBlocks(const QTextCursor& Cursor) {
    QTextDocument* Document = Cursor.document();
    QTextBlock Block = Document->findBlock(Cursor.selectionStart());
    const QTextBlock Last = Document->findBlock(Cursor.selectionEnd());
    QList<QTextBlock> Blocks;
    while (Block.isValid()) {
        Blocks.append(Block);
        if (Block == Last)
            break;
        Block = Block.next();
    }
    return Blocks;
}

struct TIndents {
    int First;
    int Left; // relative to First
    int Right;
};

TIndents IndentsOf(const QTextBlockFormat& Format) {
    TIndents Indents;
    Indents.First = Format.hasProperty(PropFirstIndent)
                        ? Format.intProperty(PropFirstIndent)
                        : PixelsToPoints(Format.leftMargin() + Format.textIndent());
    Indents.Left = Format.hasProperty(PropLeftIndent) ? Format.intProperty(PropLeftIndent)
                                                      : PixelsToPoints(-Format.textIndent());
    Indents.Right = Format.hasProperty(PropRightIndent) ? Format.intProperty(PropRightIndent)
                                                        : PixelsToPoints(Format.rightMargin());
    return Indents;
}

// Block format that lays out the given indents: the other lines stand at First + Left, the
// first line Left before them. In a bulleted paragraph the bullet takes the first line's
// place and the first line's text starts with the others.
QTextBlockFormat FormatOfIndents(const TIndents& Indents, bool Bulleted) {
    QTextBlockFormat Format;
    Format.setProperty(PropFirstIndent, Indents.First);
    Format.setProperty(PropLeftIndent, Indents.Left);
    Format.setProperty(PropRightIndent, Indents.Right);
    Format.setLeftMargin(PointsToPixels(Indents.First + Indents.Left));
    Format.setTextIndent(Bulleted ? 0.0 : -PointsToPixels(Indents.Left));
    Format.setRightMargin(PointsToPixels(Indents.Right));
    return Format;
}

// Lays a block out again after its indents or its bullet changed.
void ApplyIndents(const QTextBlock& Block, const TIndents& Indents) {
    QTextCursor BlockCursor(Block);
    BlockCursor.mergeBlockFormat(FormatOfIndents(Indents, Block.textList() != nullptr));
}

} // namespace

// ---- Character attributes ----

QTextCharFormat TTextAttributes::Read() const {
    QTextCharFormat Format;
    if (FTarget == TTarget::Selection) {
        QTextCursor Cursor = FPane->textCursor();
        if (Cursor.hasSelection()) {
            // The first character of the selection speaks for it.
            QTextCursor First(FPane->document());
            First.setPosition(std::min(Cursor.selectionStart() + 1, Cursor.selectionEnd()));
            Format = First.charFormat();
        } else {
            Format = FPane->currentCharFormat();
        }
    }
    return Format;
}

void TTextAttributes::Write(const QTextCharFormat& Changes) {
    if (FTarget == TTarget::Selection) {
        FPane->mergeCurrentCharFormat(Changes);
        return;
    }
    // The default text: the document's default font and the pane's text colour carry it, so
    // text without a format of its own follows; typing at the caret gets it too.
    QTextDocument* Document = FPane->document();
    QTextCharFormat FontChanges = Changes;
    FontChanges.clearForeground();
    FontChanges.clearProperty(PropCharset);
    QFont Font = FontChanges.font().resolve(Document->defaultFont());
    Document->setDefaultFont(Font);
    if (Changes.hasProperty(QTextFormat::ForegroundBrush)) {
        const TColor Color = QColorToColor(Changes.foreground().color());
        FPane->setProperty(DefColorProperty, Color);
        FPane->ApplyColors();
    }
    if (Changes.hasProperty(PropCharset))
        FPane->setProperty(DefCharsetProperty, Changes.intProperty(PropCharset));
    if (!FPane->textCursor().hasSelection())
        FPane->mergeCurrentCharFormat(Changes);
}

QFont TTextAttributes::Font() const {
    const QTextCharFormat Format = Read();
    QFont Resolved = Format.font().resolve(FPane->document()->defaultFont());
    // Sizes are handed out in points, also for a face given in pixels.
    if (Resolved.pointSize() <= 0)
        Resolved.setPointSize(std::max(MinPoints, FontPoints(Resolved, FPane)));
    return Resolved;
}

TFontStyles TTextAttributes::Style() const {
    return StylesOf(Font());
}

void TTextAttributes::SetStyle(TFontStyles Style) {
    QTextCharFormat Changes;
    Changes.setFontWeight((Style & fsBold) ? QFont::Bold : QFont::Normal);
    Changes.setFontItalic((Style & fsItalic) != 0);
    Changes.setFontUnderline((Style & fsUnderline) != 0);
    Changes.setFontStrikeOut((Style & fsStrikeOut) != 0);
    Write(Changes);
}

int TTextAttributes::Size() const {
    return FontPoints(Font(), FPane);
}

void TTextAttributes::SetSize(int Points) {
    QTextCharFormat Changes;
    Changes.setFontPointSize(std::clamp(Points, MinPoints, MaxPoints));
    Write(Changes);
}

QString TTextAttributes::Name() const {
    const QFont Resolved = Font();
    return Resolved.families().value(0, Resolved.family());
}

void TTextAttributes::SetName(const QString& Name) {
    QTextCharFormat Changes;
    Changes.setFontFamilies(FamiliesWithFallback(Name, FPane));
    Write(Changes);
}

TColor TTextAttributes::Color() const {
    const QTextCharFormat Format = Read();
    if (Format.hasProperty(QTextFormat::ForegroundBrush))
        return QColorToColor(Format.foreground().color());
    const QVariant Default = FPane->property(DefColorProperty);
    return Default.isValid() ? Default.toInt() : clWindowText;
}

void TTextAttributes::SetColor(TColor Color) {
    if (FTarget == TTarget::Default && Color != clWindowText && (Color & 0x80000000) != 0) {
        // A system colour for the default text stays that system colour.
        FPane->setProperty(DefColorProperty, Color);
        FPane->ApplyColors();
        return;
    }
    if (Color == clWindowText || (Color & 0x80000000) != 0) {
        // The automatic colour: the pane's own text colour.
        if (FTarget == TTarget::Default) {
            FPane->setProperty(DefColorProperty, QVariant());
            FPane->ApplyColors();
        } else {
            QTextCursor Cursor = FPane->textCursor();
            if (Cursor.hasSelection()) {
                // Clearing a property needs a full set per run, so walk the fragments.
                Cursor.beginEditBlock();
                for (QTextBlock Block = FPane->document()->findBlock(Cursor.selectionStart());
                     Block.isValid() && Block.position() <= Cursor.selectionEnd();
                     Block = Block.next()) {
                    for (auto It = Block.begin(); !It.atEnd(); ++It) {
                        const QTextFragment Fragment = It.fragment();
                        const int From = std::max(Fragment.position(), Cursor.selectionStart());
                        const int To = std::min(Fragment.position() + Fragment.length(),
                                                Cursor.selectionEnd());
                        if (From >= To)
                            continue;
                        QTextCharFormat Plain = Fragment.charFormat();
                        Plain.clearForeground();
                        QTextCursor Run(FPane->document());
                        Run.setPosition(From);
                        Run.setPosition(To, QTextCursor::KeepAnchor);
                        Run.setCharFormat(Plain);
                    }
                }
                Cursor.endEditBlock();
            } else {
                QTextCharFormat Plain = FPane->currentCharFormat();
                Plain.clearForeground();
                FPane->setCurrentCharFormat(Plain);
            }
        }
        return;
    }
    QTextCharFormat Changes;
    Changes.setForeground(ColorToQColor(Color));
    Write(Changes);
}

int TTextAttributes::Charset() const {
    const QTextCharFormat Format = Read();
    if (Format.hasProperty(PropCharset))
        return Format.intProperty(PropCharset);
    const QVariant Default = FPane->property(DefCharsetProperty);
    return Default.isValid() ? Default.toInt() : DEFAULT_CHARSET;
}

void TTextAttributes::SetCharset(int Charset) {
    QTextCharFormat Changes;
    Changes.setProperty(PropCharset, Charset);
    Write(Changes);
}

TFontPitch TTextAttributes::Pitch() const {
    const QTextCharFormat Format = Read();
    if (Format.hasProperty(QTextFormat::FontFixedPitch))
        return Format.fontFixedPitch() ? TFontPitch::Fixed : TFontPitch::Variable;
    const QFont Default = FPane->document()->defaultFont();
    if (Default.resolveMask() & QFont::FixedPitchResolved)
        return Default.fixedPitch() ? TFontPitch::Fixed : TFontPitch::Variable;
    return TFontPitch::Default;
}

void TTextAttributes::SetPitch(TFontPitch Pitch) {
    QTextCharFormat Changes;
    if (Pitch == TFontPitch::Default) {
        Changes.setFontFixedPitch(false);
    } else {
        Changes.setFontFixedPitch(Pitch == TFontPitch::Fixed);
    }
    Write(Changes);
}

void TTextAttributes::Assign(const QFont& Font, TColor Color) {
    QTextCharFormat Changes = FormatOfFont(Font, FPane);
    Write(Changes);
    SetColor(Color);
}

// ---- Paragraph attributes ----

namespace {

// Sets one indent field in every block the selection touches, keeping each block's others.
void WriteIndent(TRichEdit* Pane, int TIndents::*Field, int Points) {
    QTextCursor Cursor = Pane->textCursor();
    Cursor.beginEditBlock();
    for (const QTextBlock& Block : TouchedBlocks(Cursor)) {
        TIndents Indents = IndentsOf(Block.blockFormat());
        Indents.*Field = Points;
        ApplyIndents(Block, Indents);
    }
    Cursor.endEditBlock();
}

QTextBlock FirstTouched(TRichEdit* Pane) {
    return Pane->document()->findBlock(Pane->textCursor().selectionStart());
}

} // namespace

int TParaAttributes::FirstIndent() const {
    return IndentsOf(FirstTouched(FPane).blockFormat()).First;
}

void TParaAttributes::SetFirstIndent(int Points) {
    WriteIndent(FPane, &TIndents::First, Points);
}

int TParaAttributes::LeftIndent() const {
    return IndentsOf(FirstTouched(FPane).blockFormat()).Left;
}

void TParaAttributes::SetLeftIndent(int Points) {
    WriteIndent(FPane, &TIndents::Left, Points);
}

int TParaAttributes::RightIndent() const {
    return IndentsOf(FirstTouched(FPane).blockFormat()).Right;
}

void TParaAttributes::SetRightIndent(int Points) {
    WriteIndent(FPane, &TIndents::Right, Points);
}

TAlignment TParaAttributes::Alignment() const {
    const Qt::Alignment Align =
        FirstTouched(FPane).blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    if (Align & Qt::AlignJustify)
        return TAlignment::Justify;
    if (Align & Qt::AlignHCenter)
        return TAlignment::Center;
    if (Align & Qt::AlignRight)
        return TAlignment::RightJustify;
    return TAlignment::LeftJustify;
}

void TParaAttributes::SetAlignment(TAlignment Alignment) {
    QTextBlockFormat Changes;
    switch (Alignment) {
    case TAlignment::LeftJustify:
        Changes.setAlignment(Qt::AlignLeft);
        break;
    case TAlignment::RightJustify:
        Changes.setAlignment(Qt::AlignRight);
        break;
    case TAlignment::Center:
        Changes.setAlignment(Qt::AlignHCenter);
        break;
    case TAlignment::Justify:
        Changes.setAlignment(Qt::AlignJustify);
        break;
    }
    FPane->textCursor().mergeBlockFormat(Changes);
}

TNumberingStyle TParaAttributes::Numbering() const {
    const QTextList* List = FirstTouched(FPane).textList();
    if (!List)
        return TNumberingStyle::None;
    switch (List->format().style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return TNumberingStyle::Bullet;
    default:
        return TNumberingStyle::None;
    }
}

void TParaAttributes::SetNumbering(TNumberingStyle Numbering) {
    QTextCursor Cursor = FPane->textCursor();
    const QList<QTextBlock> Blocks = TouchedBlocks(Cursor);
    Cursor.beginEditBlock();
    if (Numbering == TNumberingStyle::Bullet) {
        // The bullet hangs in the paragraph's own indent; the list adds none of its own so
        // that the ruler keeps telling where the text stands.
        QTextList* List = nullptr;
        for (const QTextBlock& Block : Blocks) {
            if (Block.textList()) {
                List = Block.textList();
                break;
            }
        }
        if (!List) {
            QTextListFormat Format;
            Format.setStyle(QTextListFormat::ListDisc);
            Format.setIndent(0);
            List = Cursor.createList(Format);
        }
        for (const QTextBlock& Block : Blocks) {
            if (Block.textList() != List) {
                if (Block.textList())
                    Block.textList()->remove(Block);
                List->add(Block);
            }
        }
    } else {
        for (const QTextBlock& Block : Blocks) {
            if (QTextList* List = Block.textList())
                List->remove(Block);
        }
    }
    for (const QTextBlock& Block : Blocks)
        ApplyIndents(Block, IndentsOf(Block.blockFormat()));
    Cursor.endEditBlock();
}

// ---- Pane accessors ----

TTextAttributes TRichEdit::SelAttributes() {
    return TTextAttributes(this, TTextAttributes::TTarget::Selection);
}

TTextAttributes TRichEdit::DefAttributes() {
    return TTextAttributes(this, TTextAttributes::TTarget::Default);
}

TParaAttributes TRichEdit::Paragraph() {
    return TParaAttributes(this);
}

void TRichEdit::SetBGColor(TColor Color) {
    FBGColor = Color;
    ApplyColors();
}

void TRichEdit::ApplyColors() {
    // Only colours that were chosen are fixed on the pane; the window colour and the automatic
    // text colour are left to the theme, so they follow it, also when it changes. The
    // automatic colour is the theme's text colour only where that can be read on the pane's
    // background (dark text on a dark background chosen under a light theme); elsewhere it is
    // black or white, whichever reads.
    QPalette Palette;
    if (FBGColor != clWindow)
        Palette.setColor(QPalette::Base, ColorToQColor(FBGColor));
    const QVariant Text = property(DefColorProperty);
    if (Text.isValid())
        Palette.setColor(QPalette::Text, ColorToQColor(Text.toInt()));
    else if (!IsReadable(Palette.color(QPalette::Text), Palette.color(QPalette::Base)))
        Palette.setColor(QPalette::Text, ReadableTextOn(Palette.color(QPalette::Base)));
    FApplyingColors = true;
    setPalette(Palette);
    FApplyingColors = false;
}

void TRichEdit::changeEvent(QEvent* Event) {
    QTextEdit::changeEvent(Event);
    // A new theme reaches the pane as a change of its palette: the automatic colour is weighed
    // against the background again, and system colours take the theme's values.
    if (Event->type() == QEvent::PaletteChange && !FApplyingColors)
        ApplyColors();
}

QRect TRichEdit::ClientRect() const {
    const QMargins Margins = viewportMargins();
    const QSize Inner = viewport()->size();
    return QRect(0, 0, Inner.width() + Margins.left() + Margins.right(),
                 Inner.height() + Margins.top() + Margins.bottom());
}

void TRichEdit::SetRect(const QRect& Rect) {
    const QRect Client = ClientRect();
    const int Left = std::max(0, Rect.left());
    const int Top = std::max(0, Rect.top());
    const int Right = std::max(0, Client.width() - (Rect.left() + Rect.width()));
    const int Bottom = std::max(0, Client.height() - (Rect.top() + Rect.height()));
    // The margins show the pane's own background, not the window's.
    if (backgroundRole() != QPalette::Base)
        setBackgroundRole(QPalette::Base);
    if (!autoFillBackground())
        setAutoFillBackground(true);
    // Called on every paint of the window: only a real change lays the pane out again.
    if (viewportMargins() != QMargins(Left, Top, Right, Bottom))
        setViewportMargins(Left, Top, Right, Bottom);
}

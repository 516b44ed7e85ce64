// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing the paragraphs a paint exposes: each one's background, selections, bullet, text in
// its runs' formats, and the caret.

#include "pane/PaneLayout.h"

#include "gui/Colors.h"

#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>

namespace {
// Text stands out from its background at least this much (Colors.h).
constexpr double ReadableContrast = 3.0;
} // namespace

void TPaneLayout::draw(QPainter* Painter, const PaintContext& Context) {
    const QRectF Clip =
        Context.clip.isValid() ? Context.clip : QRectF(QPointF(0, 0), documentSize());
    // Measuring a paragraph while drawing may move those below it; they are drawn where they
    // stand after it, and the editor hears of the new size once the paint is over.
    FDrawing = true;
    QTextBlock Block = BlockAt(Clip.top());
    qreal Top = BlockTop(Block);
    qsizetype Count = 0;
    while (Block.isValid() && Top <= Clip.bottom()) {
        if (Block.isVisible())
            DrawBlock(Painter, Context, Block, Lines(Block), QPointF(FMargin, Top));
        Top += BlockHeight(Block);
        Block = Block.next();
        ++Count;
    }
    FCapacity = std::max(FCapacity, 4 * Count);
    FDrawing = false;
    if (FSizePending) {
        FSizePending = false;
        QMetaObject::invokeMethod(
            this, [this] { SizeMayHaveChanged(); }, Qt::QueuedConnection);
    }
}

void TPaneLayout::DrawBlock(QPainter* Painter, const PaintContext& Context, const QTextBlock& Block,
                            const QTextLayout* Layout, const QPointF& Origin) const {
    const int Position = Block.position();
    const int Length = Block.length();
    const QTextBlockFormat Format = Block.blockFormat();
    // The text area: the page less the document's margins, or as wide as the widest line.
    const qreal Width = std::max(ContentWidth(), FContentRight - 2 * FMargin);
    const QRectF Area(Origin, QSizeF(Width, BlockHeight(Block)));
    if (Format.background() != Qt::NoBrush)
        Painter->fillRect(Area, Format.background());

    // Coloured text that would not stand out from the background it is drawn on (a keyword
    // colour under a theme or background that hides it) is drawn lighter or darker, its hue
    // kept; the text keeps its colour, as a save writes it. Selections are laid over these.
    QList<QTextLayout::FormatRange> Selections;
    const QColor Background = Format.background() != Qt::NoBrush
                                  ? Format.background().color()
                                  : Context.palette.color(QPalette::Base);
    for (auto It = Block.begin(); !It.atEnd(); ++It) {
        const QTextFragment Fragment = It.fragment();
        const QTextCharFormat Char = Fragment.charFormat();
        if (Char.foreground().style() == Qt::NoBrush)
            continue;
        const QColor Color = Char.foreground().color();
        if (ContrastRatio(Color, Background) >= ReadableContrast)
            continue;
        QTextCharFormat Readable;
        Readable.setForeground(StandingOut(Color, Background, ReadableContrast));
        Selections.append({Fragment.position() - Position, Fragment.length(), Readable});
    }
    // The selections that touch the paragraph, in its own offsets; a selection that starts
    // before it covers its bullet too.
    const QTextCharFormat* BulletSelected = nullptr;
    for (const Selection& Range : Context.selections) {
        const int Start = Range.cursor.selectionStart() - Position;
        const int End = Range.cursor.selectionEnd() - Position;
        if (Start < Length && End > 0 && End > Start) {
            Selections.append({Start, End - Start, Range.format});
        } else if (!Range.cursor.hasSelection() &&
                   Range.format.hasProperty(QTextFormat::FullWidthSelection) &&
                   Block.contains(Range.cursor.position())) {
            // A full-width selection needs no selected text: it marks the caret's line.
            const QTextLine Line = Layout->lineForTextPosition(Range.cursor.position() - Position);
            QTextLayout::FormatRange Whole{Line.textStart(), Line.textLength(), Range.format};
            if (Whole.start + Whole.length == Length - 1)
                ++Whole.length;
            Selections.append(Whole);
        }
        if (Start < 0 && End >= 1)
            BulletSelected = &Range.format;
    }

    if (Block.textList())
        DrawBullet(Painter, Context, Block, Layout, Origin, BulletSelected);

    const QPen Pen = Painter->pen();
    Painter->setPen(Context.palette.color(QPalette::Text));
    const QRectF TextClip = Context.clip.isValid() ? Context.clip & Area : Area;
    Layout->draw(Painter, Origin, Selections, TextClip);

    // The caret, or the input method's caret inside the text it is composing.
    const int Caret = Context.cursorPosition;
    if ((Caret >= Position && Caret < Position + Length) ||
        (Caret < -1 && !Layout->preeditAreaText().isEmpty())) {
        const int At = Caret < -1 ? Layout->preeditAreaPosition() - (Caret + 2) : Caret - Position;
        bool Ok = false;
        int CaretWidth = property("cursorWidth").toInt(&Ok);
        if (!Ok)
            CaretWidth = 1;
        Layout->drawCursor(Painter, Origin, At, CaretWidth);
    }
    Painter->setPen(Pen);
}

void TPaneLayout::DrawBullet(QPainter* Painter, const PaintContext& Context,
                             const QTextBlock& Block, const QTextLayout* Layout,
                             const QPointF& Origin, const QTextCharFormat* Selected) const {
    const QTextList* List = Block.textList();
    const QTextBlockFormat Format = Block.blockFormat();
    int Style = List->format().style();
    if (Format.hasProperty(QTextFormat::ListStyle))
        Style = Format.intProperty(QTextFormat::ListStyle);
    if (Layout->lineCount() == 0 || Style == QTextListFormat::ListStyleUndefined)
        return;
    // The bullet takes the look of the paragraph's first character, and hangs a space before
    // the first line's text, centred on its height.
    const QTextCharFormat Char = QTextCursor(Block).charFormat();
    const QFont Font = Char.font();
    const QFontMetrics Metrics(Font);
    const Qt::LayoutDirection Direction = Block.textDirection();
    const QRectF FirstLine = Layout->lineAt(0).naturalTextRect();
    QPointF At = Origin.toPoint() + FirstLine.topLeft().toPoint();
    if (Direction == Qt::RightToLeft)
        At.rx() += FirstLine.width();
    QString Number;
    QSizeF Size;
    switch (Style) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        Size = QSizeF(Metrics.lineSpacing() / 3, Metrics.lineSpacing() / 3);
        break;
    default:
        Number = List->itemText(Block);
        Size = QSizeF(Metrics.horizontalAdvance(Number), Metrics.height());
        break;
    }
    QRectF Mark(At, Size);
    const qreal Space = Metrics.horizontalAdvance(QLatin1Char(' '));
    const qreal Shift = Direction == Qt::LeftToRight ? -Space - Size.width() : Space;
    Mark.translate(Shift, Metrics.height() / 2 - Size.height() / 2);

    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing);
    if (Selected) {
        Painter->setPen(QPen(Selected->foreground(), 0));
        Painter->fillRect(Mark, Selected->background());
    } else {
        const QBrush Foreground = Char.foreground();
        Painter->setPen(QPen(Foreground == Qt::NoBrush ? Context.palette.text() : Foreground, 0));
    }
    const QBrush Text = Context.palette.brush(QPalette::Text);
    switch (Style) {
    case QTextListFormat::ListSquare:
        Painter->fillRect(Mark, Text);
        break;
    case QTextListFormat::ListCircle:
        Painter->setPen(QPen(Text, 0));
        Painter->drawEllipse(Mark.translated(0.5, 0.5));
        break;
    case QTextListFormat::ListDisc:
        Painter->setBrush(Text);
        Painter->setPen(Qt::NoPen);
        Painter->drawEllipse(Mark);
        break;
    default: {
        QTextLayout NumberLayout(Number, Font);
        QTextOption Option(Qt::AlignLeft | Qt::AlignAbsolute);
        Option.setTextDirection(Direction);
        NumberLayout.setTextOption(Option);
        NumberLayout.beginLayout();
        QTextLine Line = NumberLayout.createLine();
        if (Line.isValid())
            Line.setLeadingIncluded(true);
        NumberLayout.endLayout();
        NumberLayout.draw(Painter, QPointF(Mark.left(), At.y()));
        break;
    }
    }
    Painter->restore();
}

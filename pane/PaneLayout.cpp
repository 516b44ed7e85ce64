// SPDX-License-Identifier: GPL-3.0-or-later
// The panes' document layout: heights kept in the document's block tree, estimates until a
// paragraph is measured, a bounded cache of measured paragraphs, hit testing and the geometry
// the editor asks for. Drawing is PaneLayoutDraw.cpp.

#include "pane/PaneLayout.h"

#include <QFontMetricsF>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QtMath>
#include <algorithm>
#include <vector>

namespace {

// A paragraph's height is kept to this many pixels at most, so that the sum of millions of
// them stays within the block tree's counters.
constexpr int MaxBlockHeight = 1 << 22;
// Paragraphs kept measured at least; the cache grows to several times what one paint draws.
constexpr qsizetype MinCapacity = 512;

// The alignment a paragraph is laid out with: a horizontal one always, and left and right
// taken as they stand on the page (for a right-to-left paragraph, "left" means its end).
Qt::Alignment VisualAlignment(Qt::LayoutDirection Direction, Qt::Alignment Align) {
    if (!(Align & Qt::AlignHorizontal_Mask))
        Align |= Qt::AlignLeft;
    if (!(Align & Qt::AlignAbsolute) && (Align & (Qt::AlignLeft | Qt::AlignRight))) {
        if (Direction == Qt::RightToLeft)
            Align ^= (Qt::AlignLeft | Qt::AlignRight);
        Align |= Qt::AlignAbsolute;
    }
    return Align;
}

} // namespace

TPaneLayout::TPaneLayout(QTextDocument* Document)
    : QAbstractTextDocumentLayout(Document), FCapacity(MinCapacity) {}

TPaneLayout::~TPaneLayout() = default;

// ---- Settings of the whole document ----

qreal TPaneLayout::ContentWidth() const {
    return std::max<qreal>(0, FPageWidth - 2 * FMargin);
}

bool TPaneLayout::Wraps() const {
    return FWrapMode != QTextOption::NoWrap && FWrapMode != QTextOption::ManualWrap &&
           FPageWidth > 0;
}

bool TPaneLayout::ReadSettings() {
    const QTextDocument* Doc = document();
    const qreal PageWidth = Doc->pageSize().width();
    const QFont Font = Doc->defaultFont();
    const QTextOption::WrapMode WrapMode = Doc->defaultTextOption().wrapMode();
    const bool Wrapping = WrapMode != QTextOption::NoWrap && WrapMode != QTextOption::ManualWrap;
    // Heights depend on the font, on the wrapping, and on the width of wrapped text.
    const bool Heights = FFirstRead || Font != FFont || WrapMode != FWrapMode ||
                         (Wrapping && PageWidth != FPageWidth);
    FPageWidth = PageWidth;
    FMargin = Doc->documentMargin();
    FWrapMode = WrapMode;
    if (FFirstRead || Font != FFont) {
        FFont = Font;
        // One line of plain text in the document's font, laid out as a paragraph is.
        QTextLayout Probe(QStringLiteral("0"), Font);
        Probe.beginLayout();
        QTextLine Line = Probe.createLine();
        Line.setLeadingIncluded(true);
        Line.setLineWidth(1000);
        Probe.endLayout();
        FLineAdvance = std::max(1, qCeil(Line.ascent() + Line.descent() + Line.leading()));
        FCharWidth = std::max<qreal>(1, QFontMetricsF(Font).averageCharWidth());
    }
    FFirstRead = false;
    return Heights;
}

void TPaneLayout::ForgetMeasured(bool Estimate) {
    // The paragraphs' own layouts that were laid out are cleared, so that the text cursor asks
    // for them again. (A block that has gone has no layout left to clear, and its node is not
    // used by another block unless a change put that block in, which forgot the entry.)
    for (auto& [Node, Measured] : FMeasured) {
        if (Measured.Own)
            Measured.Block.clearLayout();
    }
    FMeasured.clear();
    if (!Estimate)
        return;
    FContentRight = 0;
    // Every paragraph's height again, from its length: the only pass over the whole document,
    // when the font, the wrapping or the width of wrapped text changes.
    for (QTextBlock Block = document()->begin(); Block.isValid(); Block = Block.next())
        SetHeight(Block, EstimateHeight(Block));
}

// ---- Heights ----

int TPaneLayout::EstimateHeight(const QTextBlock& Block) const {
    if (!Block.isVisible())
        return 0;
    const int Characters = Block.length() - 1;
    int Lines = 1;
    if (Wraps() && Characters > 0) {
        const QTextBlockFormat Format = Block.blockFormat();
        const qreal Width =
            ContentWidth() - Format.leftMargin() - Format.rightMargin() - Format.textIndent();
        const qreal PerLine = std::max<qreal>(1, std::floor(Width / FCharWidth));
        Lines = static_cast<int>(std::min<qreal>(MaxBlockHeight, std::ceil(Characters / PerLine)));
    } else if (Characters > 0) {
        // An unwrapped line widens the document as far as its characters reach.
        FContentRight = std::max(FContentRight, 2 * FMargin + Characters * FCharWidth);
    }
    return static_cast<int>(std::min<qint64>(MaxBlockHeight, qint64(Lines) * FLineAdvance));
}

bool TPaneLayout::SetHeight(const QTextBlock& Block, int Height) const {
    if (Block.lineCount() == Height)
        return false;
    QTextBlock(Block).setLineCount(Height);
    return true;
}

qreal TPaneLayout::BlockTop(const QTextBlock& Block) const {
    return Block.isValid() ? FMargin + Block.firstLineNumber() : FMargin;
}

int TPaneLayout::BlockHeight(const QTextBlock& Block) const {
    return Block.isValid() ? Block.lineCount() : 0;
}

QPointF TPaneLayout::BlockOrigin(const QTextBlock& Block) const {
    return QPointF(FMargin, BlockTop(Block));
}

QTextBlock TPaneLayout::BlockAt(qreal Y) const {
    const QTextDocument* Doc = document();
    const qreal Offset = Y - FMargin;
    if (Offset < 0)
        return Doc->firstBlock();
    const QTextBlock Block = Doc->findBlockByLineNumber(static_cast<int>(std::floor(Offset)));
    return Block.isValid() ? Block : Doc->lastBlock();
}

QSizeF TPaneLayout::documentSize() const {
    const qreal Height = 2 * FMargin + document()->lineCount();
    return QSizeF(std::max(FContentRight, FPageWidth), Height);
}

QRectF TPaneLayout::frameBoundingRect(QTextFrame*) const {
    return QRectF(QPointF(0, 0), documentSize());
}

void TPaneLayout::SizeMayHaveChanged() const {
    if (FDrawing || FChanging) {
        // The editor's scroll bars are not to change in the middle of a paint, nor before
        // every paragraph a change touched has been seen to.
        FSizePending = true;
        return;
    }
    const QSizeF Size = documentSize();
    if (Size == FReportedSize)
        return;
    FReportedSize = Size;
    emit const_cast<TPaneLayout*>(this)->documentSizeChanged(Size);
}

// ---- Measured paragraphs ----

TPaneLayout::TMeasured* TPaneLayout::Entry(const QTextBlock& Block) const {
    const auto It = FMeasured.find(Block.fragmentIndex());
    if (It == FMeasured.end())
        return nullptr;
    // A change of format clears the lines of the paragraphs' own layouts at once.
    if (It->second.Own && Block.layout()->lineCount() == 0) {
        FMeasured.erase(It);
        return nullptr;
    }
    It->second.Used = ++FClock;
    return &It->second;
}

void TPaneLayout::Forget(const QTextBlock& Block) const {
    // The lines of the paragraph's own layout go too, so that the text cursor asks for them
    // again; the layout itself stays with the block (the document owns it).
    QTextBlock(Block).clearLayout();
    FMeasured.erase(Block.fragmentIndex());
}

TPaneLayout::TMeasured* TPaneLayout::MeasureBlock(const QTextBlock& Block, bool Own) const {
    Forget(Block);
    TMeasured& Measured = FMeasured[Block.fragmentIndex()];
    Measured.Block = Block;
    Measured.Own = Own;
    Measured.Used = ++FClock;
    // Only the paragraph's own layout is the document's; the others are kept here.
    QTextLayout* Layout = nullptr;
    if (Own) {
        Layout = Block.layout();
    } else {
        Measured.Layout = std::make_unique<QTextLayout>(Block);
        Layout = Measured.Layout.get();
    }
    const int OldHeight = BlockHeight(Block);
    const int Height = LayOutBlock(Block, Layout);
    const qreal RightBefore = FContentRight;
    const qreal RightMargin = Block.blockFormat().rightMargin();
    for (int I = 0; I < Layout->lineCount(); ++I) {
        const QTextLine Line = Layout->lineAt(I);
        FContentRight =
            std::max(FContentRight, 2 * FMargin + Line.x() + Line.naturalTextWidth() + RightMargin);
    }
    const bool Resized = SetHeight(Block, Height);
    if (Resized || FContentRight > RightBefore)
        SizeMayHaveChanged();
    if (Resized && !FChanging && !FDrawing)
        emit const_cast<TPaneLayout*>(this)->BlockResized(BlockTop(Block), OldHeight, Height);
    Trim();
    return &Measured;
}

void TPaneLayout::Trim() const {
    if (qsizetype(FMeasured.size()) <= FCapacity)
        return;
    // The quarter used longest ago goes.
    std::vector<quint64> Uses;
    Uses.reserve(FMeasured.size());
    for (const auto& [Node, Measured] : FMeasured)
        Uses.push_back(Measured.Used);
    const auto Cut = Uses.begin() + qsizetype(Uses.size()) / 4;
    std::nth_element(Uses.begin(), Cut, Uses.end());
    const quint64 Oldest = *Cut;
    for (auto It = FMeasured.begin(); It != FMeasured.end();) {
        if (It->second.Used < Oldest) {
            if (It->second.Own)
                It->second.Block.clearLayout();
            It = FMeasured.erase(It);
        } else {
            ++It;
        }
    }
}

bool TPaneLayout::IsMeasured(const QTextBlock& Block) const {
    return Entry(Block) != nullptr;
}

const QTextLayout* TPaneLayout::Lines(const QTextBlock& Block) const {
    if (!Block.isValid())
        return nullptr;
    TMeasured* Measured = Entry(Block);
    if (!Measured)
        Measured = MeasureBlock(Block, false);
    return Measured->Own ? Block.layout() : Measured->Layout.get();
}

int TPaneLayout::LineCount(const QTextBlock& Block) const {
    if (const TMeasured* Measured = Entry(Block))
        return (Measured->Own ? Block.layout() : Measured->Layout.get())->lineCount();
    return std::max(1, qRound(qreal(BlockHeight(Block)) / FLineAdvance));
}

void TPaneLayout::Measure(qreal Top, qreal Bottom) {
    // Measuring a paragraph moves those below it, so the next one is found from the one
    // before, not from the height.
    QTextBlock Block = BlockAt(Top);
    qreal Y = BlockTop(Block);
    qsizetype Count = 0;
    while (Block.isValid() && Y <= Bottom) {
        Lines(Block);
        Y += BlockHeight(Block);
        Block = Block.next();
        ++Count;
    }
    FCapacity = std::max(FCapacity, 4 * Count);
}

void TPaneLayout::MeasureEnd(qreal Height) {
    qreal Measured = 0;
    qsizetype Count = 0;
    for (QTextBlock Block = document()->lastBlock(); Block.isValid() && Measured < Height;
         Block = Block.previous()) {
        Lines(Block);
        Measured += BlockHeight(Block);
        ++Count;
    }
    FCapacity = std::max(FCapacity, 4 * Count);
}

// ---- Laying a paragraph out ----

int TPaneLayout::LayOutBlock(const QTextBlock& Block, QTextLayout* Layout) const {
    const QTextDocument* Doc = document();
    const QTextBlockFormat Format = Block.blockFormat();
    const Qt::LayoutDirection Direction = Block.textDirection();
    QTextOption Option = Doc->defaultTextOption();
    Option.setTextDirection(Direction);
    Option.setTabs(Format.tabPositions());
    Qt::Alignment Align = Option.alignment();
    if (Format.hasProperty(QTextFormat::BlockAlignment))
        Align = Format.alignment();
    Option.setAlignment(VisualAlignment(Direction, Align));
    if (Format.nonBreakableLines() || FPageWidth < 0)
        Option.setWrapMode(QTextOption::ManualWrap);
    Layout->setTextOption(Option);

    // Horizontal places in 64ths of a pixel, each value cut toward zero as text layouts store
    // them, so that lines stand exactly where Qt's rich-text layout puts them: the text area
    // inside the document's margins, the paragraph's margins and indent (its own steps and its
    // list's) within it, never beyond its edges, and the first line moved by its indent.
    const auto Fixed = [](qreal Pixels) { return qint64(Pixels * 64); };
    const qint64 AreaLeft = Fixed(FMargin);
    const qint64 AreaRight = Fixed(std::max<qreal>(0, FPageWidth)) - Fixed(FMargin);
    qreal Steps = Format.indent();
    if (const QTextList* List = Block.textList())
        Steps += List->format().indent();
    const qint64 Indent = Fixed(Steps * Doc->indentWidth());
    const bool LeftToRight = Direction != Qt::RightToLeft;
    const qint64 Left =
        std::max(AreaLeft, AreaLeft + Fixed(Format.leftMargin()) + (LeftToRight ? Indent : 0));
    const qint64 Right =
        std::min(AreaRight, AreaRight - Fixed(Format.rightMargin()) - (LeftToRight ? 0 : Indent));
    const bool WordOrAnywhere = Option.wrapMode() == QTextOption::WrapAtWordBoundaryOrAnywhere;

    qreal Y = 0;
    qreal Bottom = 0;
    Layout->beginLayout();
    for (bool First = true;; First = false) {
        QTextLine Line = Layout->createLine();
        if (!Line.isValid())
            break;
        Line.setLeadingIncluded(true);
        qint64 LineLeft = Left;
        qint64 LineRight = Right;
        if (First) {
            if (LeftToRight)
                LineLeft += Fixed(Format.textIndent());
            else
                LineRight -= Fixed(Format.textIndent());
        }
        const qreal Width = (LineRight - LineLeft) / 64.0;
        Line.setLineWidth(Width);
        if (Fixed(Line.naturalTextWidth()) > LineRight - LineLeft) {
            // Text wider than the line (a line that does not wrap, or a character wider than
            // the text area): the line is as wide as its text, so that an alignment never
            // moves its start before the text area's.
            if (WordOrAnywhere) {
                Option.setWrapMode(QTextOption::WrapAnywhere);
                Layout->setTextOption(Option);
            }
            Line.setLineWidth(std::max(Line.naturalTextWidth(), Width));
            if (WordOrAnywhere) {
                Option.setWrapMode(QTextOption::WordWrap);
                Layout->setTextOption(Option);
            }
        }
        Line.setPosition(QPointF((LineLeft - AreaLeft) / 64.0, Y));
        // Lines stand on whole pixels; the last one may reach lower than its advance.
        Bottom = Y + Line.height();
        Y += qCeil(Line.ascent() + Line.descent() + Line.leading());
    }
    Layout->endLayout();
    if (!Block.isVisible())
        return 0;
    return std::clamp(qCeil(std::max(Y, Bottom)), 1, MaxBlockHeight);
}

// ---- Changes ----

void TPaneLayout::documentChanged(int From, int CharsRemoved, int CharsAdded) {
    QTextDocument* Doc = document();
    if (From == 0 && CharsRemoved == 0 && CharsAdded >= Doc->characterCount()) {
        // The whole document is reported when its page size, font, text options or margin
        // change: what was measured is measured again, estimates only when heights may differ.
        ForgetMeasured(ReadSettings());
        emit update();
        SizeMayHaveChanged();
        return;
    }
    if (Doc->blockCount() == 1 && CharsRemoved > 0) {
        // Emptied, perhaps by clearing the document, which makes its block tree anew: no
        // handle to a block of before may be used.
        FMeasured.clear();
        FContentRight = 0;
    }
    // The paragraphs from the change's start to the first one after it (which a line break
    // put in may have made). All of them are forgotten before any is measured again: a new
    // paragraph may have taken the node of one that went.
    const QTextBlock First = Doc->findBlock(From);
    const QTextBlock Last = Doc->findBlock(std::min(From + CharsAdded, Doc->characterCount() - 1));
    FChanging = true;
    std::vector<std::pair<QTextBlock, bool>> Shown;
    for (QTextBlock Block = First; Block.isValid(); Block = Block.next()) {
        if (const TMeasured* Was = Entry(Block))
            Shown.emplace_back(Block, Was->Own);
        Forget(Block);
        if (Block == Last)
            break;
    }
    // A paragraph that was measured (shown, or asked about by the editor, as the one with an
    // input method's text is) is measured again at once; the others are estimated.
    bool Moved = false;
    auto Again = Shown.begin();
    for (QTextBlock Block = First; Block.isValid(); Block = Block.next()) {
        const int HeightBefore = BlockHeight(Block);
        if (Again != Shown.end() && Again->first == Block) {
            MeasureBlock(Block, Again->second);
            ++Again;
        } else {
            SetHeight(Block, EstimateHeight(Block));
        }
        Moved = Moved || BlockHeight(Block) != HeightBefore;
        if (Block == Last)
            break;
    }
    FChanging = false;
    // What is below the change moved when heights changed or paragraphs came or went.
    const qreal Top = BlockTop(First);
    if (Moved || CharsRemoved != CharsAdded || First != Last)
        emit update(QRectF(0, Top, qreal(INT_MAX), qreal(INT_MAX)));
    else
        emit update(QRectF(0, Top, qreal(INT_MAX), BlockHeight(First)));
    FSizePending = false;
    SizeMayHaveChanged();
}

// ---- What the editor asks ----

QRectF TPaneLayout::blockBoundingRect(const QTextBlock& Block) const {
    if (!Block.isValid())
        return QRectF();
    const TMeasured* Measured = Entry(Block);
    if (!Measured || !Measured->Own)
        MeasureBlock(Block, true);
    const QTextLayout* Layout = Block.layout();
    const qreal Width = std::max<qreal>(0, Layout->boundingRect().right());
    return QRectF(BlockOrigin(Block), QSizeF(Width, BlockHeight(Block)));
}

int TPaneLayout::hitTest(const QPointF& Point, Qt::HitTestAccuracy Accuracy) const {
    const QTextDocument* Doc = document();
    const QTextBlock Block = BlockAt(Point.y());
    if (!Block.isValid())
        return Accuracy == Qt::ExactHit ? -1 : 0;
    const QTextLayout* Layout = Lines(Block);
    const QPointF At = Point - BlockOrigin(Block);
    const int End = Doc->characterCount() - 1 + Layout->preeditAreaText().size();
    // Above the first paragraph: its start; below a paragraph's lines: the start of the next
    // one (the document's end below the last).
    if (At.y() < 0)
        return Accuracy == Qt::ExactHit ? -1 : Block.position();
    if (At.y() > Layout->boundingRect().bottom())
        return Accuracy == Qt::ExactHit ? -1 : std::min(End, Block.position() + Block.length());
    // The line whose text the point is on; between lines (where one line's advance is taller
    // than its text), the start of the next. Only a point on a line's text is an exact hit.
    int Offset = 0;
    for (int I = 0; I < Layout->lineCount(); ++I) {
        const QTextLine Line = Layout->lineAt(I);
        const QRectF Text = Line.naturalTextRect();
        if (Text.top() > At.y()) {
            Offset = std::min(Offset, Line.textStart());
        } else if (Text.bottom() <= At.y()) {
            Offset = std::max(Offset, Line.textStart() + Line.textLength());
        } else {
            const bool Inside = Text.left() <= At.x() && At.x() <= Text.right();
            if (Accuracy == Qt::ExactHit && !Inside)
                return -1;
            // An exact hit (a link, or the start of a drag) means the character under it.
            Offset = Line.xToCursor(At.x(), Accuracy == Qt::ExactHit
                                                ? QTextLine::CursorOnCharacter
                                                : QTextLine::CursorBetweenCharacters);
            return std::clamp(Block.position() + Offset, 0, End);
        }
    }
    return Accuracy == Qt::ExactHit ? -1 : std::clamp(Block.position() + Offset, 0, End);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The panes' document layout. A pane holds up to millions of log lines, of which a few dozen
// are in view, so a paragraph is laid out only when it is drawn or its geometry is asked for;
// until then its height is estimated from its length and the pane's font (exact for a line of
// plain text that does not wrap, which most log lines are).
//
// Each paragraph's height, in whole pixels, is kept in the document's own block tree (the
// block's "line count"), which sums the heights above any paragraph and finds the paragraph at
// a height in logarithmic time, however the document is edited. No paragraph stores an
// absolute position, so appending lines, filling lines in above or dropping the oldest lines
// costs the same whatever the pane holds.
//
// Paragraphs are laid out the way Qt's rich-text layout lays them out, so a pane looks as it
// always did: the document margin, each paragraph's left and right margins and first-line
// indent, its alignment, a bullet hanging before the first line, every run in its own font,
// colour, underline, strike-out and background. The layouts that draw and hit-test paragraphs
// are the layout's own, kept in a bounded cache of the paragraphs recently shown, so memory per
// line does not grow with what the reader has scrolled through. A paragraph's own layout
// (QTextBlock::layout(), which the text cursor and the editor read) is laid out only when the
// editor asks for the paragraph's bounding rectangle: the caret's paragraph, the ends of a
// selection.

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextBlock>
#include <QTextOption>
#include <memory>
#include <unordered_map>

class QTextLayout;

class TPaneLayout : public QAbstractTextDocumentLayout {
    Q_OBJECT
public:
    explicit TPaneLayout(QTextDocument* Document);
    ~TPaneLayout() override;

    // ---- What the editor asks of a document layout ----
    void draw(QPainter* Painter, const PaintContext& Context) override;
    int hitTest(const QPointF& Point, Qt::HitTestAccuracy Accuracy) const override;
    int pageCount() const override { return 1; }
    QSizeF documentSize() const override;
    QRectF frameBoundingRect(QTextFrame* Frame) const override;
    // Lays out the paragraph's own layout, which the caller reads next.
    QRectF blockBoundingRect(const QTextBlock& Block) const override;

    // ---- Geometry without the paragraph's own layout ----
    // The paragraph's top in document coordinates, from the heights of those above it.
    qreal BlockTop(const QTextBlock& Block) const;
    // The paragraph's height: exact once it has been measured, estimated before.
    int BlockHeight(const QTextBlock& Block) const;
    // The paragraph at document height Y: the first one above the text, the last below it.
    QTextBlock BlockAt(qreal Y) const;
    // Where the paragraph's lines are placed from: its left edge and its top.
    QPointF BlockOrigin(const QTextBlock& Block) const;
    // The paragraph laid out (measured now when it was not), lines relative to BlockOrigin.
    const QTextLayout* Lines(const QTextBlock& Block) const;
    // How many lines the paragraph has: exact once measured, estimated before.
    int LineCount(const QTextBlock& Block) const;
    bool IsMeasured(const QTextBlock& Block) const;
    // Measures every paragraph that lies at least in part between document heights Top and
    // Bottom, so that what is shown there stands where it is drawn.
    void Measure(qreal Top, qreal Bottom);
    // Measures the last paragraphs until at least Height pixels of them are exact, so that the
    // end of the document is where it is drawn.
    void MeasureEnd(qreal Height);
    // The height of one line of plain text in the document's font (a paragraph's estimate).
    int LineAdvance() const { return FLineAdvance; }

signals:
    // A paragraph laid out (not changed: an edit moves what follows as it always did) turned
    // out taller or shorter than the height it had: everything below Top moved. A view that
    // shows text below it can move with that text.
    void BlockResized(qreal Top, int OldHeight, int NewHeight);

protected:
    void documentChanged(int From, int CharsRemoved, int CharsAdded) override;

private:
    // A measured paragraph: the layout that draws it (its own when the editor asked for it,
    // else one of this layout's), and when it was last used.
    struct TMeasured {
        QTextBlock Block;
        std::unique_ptr<QTextLayout> Layout;
        bool Own = false;
        quint64 Used = 0;
    };

    // The entry of a measured paragraph, or null.
    TMeasured* Entry(const QTextBlock& Block) const;
    // Measures Block into a new entry (or into its own layout when Own), storing its height.
    TMeasured* MeasureBlock(const QTextBlock& Block, bool Own) const;
    // Lays Block out into Layout as the paragraph is shown; returns its height in pixels.
    int LayOutBlock(const QTextBlock& Block, QTextLayout* Layout) const;
    // The estimated height of a paragraph not measured yet.
    int EstimateHeight(const QTextBlock& Block) const;
    // Stores a paragraph's height in the block tree; true when it changed.
    bool SetHeight(const QTextBlock& Block, int Height) const;
    // Forgets what was measured of Block: its entry, and the lines of its own layout.
    void Forget(const QTextBlock& Block) const;
    // Every paragraph measured so far is to be measured again (the width, font or wrapping
    // changed); with Estimate, every paragraph's height is estimated again too.
    void ForgetMeasured(bool Estimate);
    // Drops the entries used longest ago when there are more than the cache holds.
    void Trim() const;
    // The settings of the whole document that the layout depends on, read again; true when
    // heights may have changed.
    bool ReadSettings();
    // Tells the editor that the document's size changed, now or, while drawing, once the paint
    // is over.
    void SizeMayHaveChanged() const;
    qreal ContentWidth() const;
    bool Wraps() const;

    // Drawing one paragraph at Origin (PaneLayoutDraw.cpp).
    void DrawBlock(QPainter* Painter, const PaintContext& Context, const QTextBlock& Block,
                   const QTextLayout* Layout, const QPointF& Origin) const;
    void DrawBullet(QPainter* Painter, const PaintContext& Context, const QTextBlock& Block,
                    const QTextLayout* Layout, const QPointF& Origin,
                    const QTextCharFormat* Selected) const;

    // By the block's node in the document's block tree. A change forgets the entries of every
    // block it touched or made, so a node that a new block reuses carries no old entry.
    mutable std::unordered_map<int, TMeasured> FMeasured;
    mutable quint64 FClock = 0;
    mutable qsizetype FCapacity;
    // The document's settings as last read.
    bool FFirstRead = true;
    qreal FPageWidth = -1;
    qreal FMargin = 0;
    QFont FFont;
    QTextOption::WrapMode FWrapMode = QTextOption::NoWrap;
    int FLineAdvance = 1;
    qreal FCharWidth = 1;
    // The widest line seen or estimated, with the document margins; never narrower than the
    // page.
    mutable qreal FContentRight = 0;
    mutable QSizeF FReportedSize;
    mutable bool FDrawing = false;
    bool FChanging = false;
    mutable bool FSizePending = false;
};

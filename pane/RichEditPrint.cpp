// SPDX-License-Identifier: GPL-3.0-or-later
// Printing the pane as a document: margins, the text laid out at the size the pane shows it,
// and a footer with the document's name and the page number on every page.

#include "pane/RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <algorithm>
#include <memory>

namespace {

// Margins on every side: LibreOffice's default, above the 15 mm a printed page needs so that
// no printer cuts the text and the sheet can be filed.
constexpr qreal MarginMm = 20;
// Space between the last line of text and the footer.
constexpr qreal FooterGapMm = 4;
constexpr qreal FooterPoints = 9;

// The pages to print, 0-based, in printing order: the range and page order chosen in the
// print dialog, and each copy that the printer does not make by itself.
QList<int> PrintSequence(const QPrinter& Printer, int PageCount) {
    int From = 1;
    int To = PageCount;
    if (Printer.printRange() == QPrinter::PageRange && Printer.fromPage() > 0) {
        From = std::clamp(Printer.fromPage(), 1, PageCount);
        To = std::clamp(Printer.toPage() > 0 ? Printer.toPage() : PageCount, From, PageCount);
    }
    QList<int> Pages;
    for (int Page = From; Page <= To; ++Page)
        Pages << Page - 1;
    if (Printer.pageOrder() == QPrinter::LastPageFirst)
        std::reverse(Pages.begin(), Pages.end());
    const int Copies = Printer.supportsMultipleCopies() ? 1 : std::max(1, Printer.copyCount());
    QList<int> Sequence;
    if (Printer.collateCopies()) {
        for (int Copy = 0; Copy < Copies; ++Copy)
            Sequence << Pages;
    } else {
        for (int Page : Pages)
            for (int Copy = 0; Copy < Copies; ++Copy)
                Sequence << Page;
    }
    return Sequence;
}

// Splits the blocks of Document at the given positions (each the start of a line), so that
// each piece is a block of its own. The pieces keep their paragraph's look but not its first-line
// indent or list bullet, which belong to the paragraph's first line.
void SplitBlocksAt(QTextDocument& Document, const QList<int>& Positions) {
    QTextCursor Cursor(&Document);
    for (auto It = Positions.rbegin(); It != Positions.rend(); ++It) {
        Cursor.setPosition(*It);
        QTextBlockFormat Format = Cursor.blockFormat();
        Format.setTextIndent(0);
        Cursor.insertBlock(Format, Cursor.charFormat());
        if (QTextList* List = Cursor.block().textList())
            List->remove(Cursor.block());
    }
}

// Where each page starts in Document, laid out without pages, for pages PageHeight high. A
// paragraph that does not fit in what is left of a page starts the next one, so that no page
// break cuts it; one taller than a page is split into blocks at the line that starts each
// further page. The layout draws a block whole or not at all (clipping hides what lies outside
// a page but would leave it in a PDF as invisible text), so pages end between blocks only.
QList<qreal> PaginateByBlocks(QTextDocument& Document, qreal PageHeight) {
    for (;;) {
        const QAbstractTextDocumentLayout* Layout = Document.documentLayout();
        QList<qreal> Starts{0};
        QList<int> Splits;
        for (QTextBlock Block = Document.begin(); Block.isValid(); Block = Block.next()) {
            const QRectF Rect = Layout->blockBoundingRect(Block);
            if (Rect.bottom() - Starts.last() <= PageHeight)
                continue;
            if (Rect.height() <= PageHeight) {
                if (Rect.top() > Starts.last())
                    Starts << Rect.top();
                continue;
            }
            const QTextLayout* Lines = Block.layout();
            for (int I = 0; I < Lines->lineCount(); ++I) {
                const QTextLine Line = Lines->lineAt(I);
                const qreal Top = Rect.top() + Line.y();
                if (Top + Line.height() - Starts.last() > PageHeight && Top > Starts.last()) {
                    Starts << Top;
                    if (I > 0)
                        Splits << Block.position() + Line.textStart();
                }
            }
        }
        if (Splits.isEmpty())
            return Starts;
        SplitBlocksAt(Document, Splits);
    }
}

} // namespace

bool TRichEdit::Print(QPrinter& Printer, const QString& DocName) const {
    Printer.setDocName(DocName);
    // The document is always printed whole, whatever is selected in the pane.
    if (Printer.printRange() == QPrinter::Selection)
        Printer.setPrintRange(QPrinter::AllPages);
    QPainter Painter;
    if (!Painter.begin(&Printer))
        return false;

    // Geometry in device pixels. The painter's origin is the corner of the printable area, so
    // a rectangle on the paper is moved by that corner's offset.
    const qreal Resolution = Printer.resolution();
    const auto Mm = [Resolution](qreal Millimetres) { return Millimetres * Resolution / 25.4; };
    const QRectF Paper = Printer.paperRect(QPrinter::DevicePixel);
    const QRectF Printable = Printer.pageRect(QPrinter::DevicePixel);
    const QMarginsF Margins(std::max(Mm(MarginMm), Printable.left() - Paper.left()),
                            std::max(Mm(MarginMm), Printable.top() - Paper.top()),
                            std::max(Mm(MarginMm), Paper.right() - Printable.right()),
                            std::max(Mm(MarginMm), Paper.bottom() - Printable.bottom()));
    const QRectF Box =
        Paper.marginsRemoved(Margins).translated(Paper.topLeft() - Printable.topLeft());

    QFont FooterFont = font();
    FooterFont.setPointSizeF(FooterPoints);
    const QFontMetricsF FooterMetrics(FooterFont, &Printer);
    const QRectF Footer(Box.left(), Box.bottom() - FooterMetrics.height(), Box.width(),
                        FooterMetrics.height());
    const QRectF Body(Box.topLeft(), QPointF(Box.right(), Footer.top() - Mm(FooterGapMm)));

    // A copy laid out in screen units over the body's width, scaled onto the printer, so that
    // text sized in pixels prints at the size the pane shows it.
    const QScreen* Screen = QGuiApplication::primaryScreen();
    const qreal Scale = Resolution / (Screen ? Screen->logicalDotsPerInch() : 96.0);
    std::unique_ptr<QTextDocument> Copy(document()->clone());
    Copy->setDocumentMargin(0);
    // The pane may show long lines unwrapped (scrolled sideways); paper has no scroll bar.
    QTextOption Wrap = Copy->defaultTextOption();
    Wrap.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Copy->setDefaultTextOption(Wrap);
    Copy->setTextWidth(Body.width() / Scale);
    const qreal PageHeight = Body.height() / Scale;
    const QList<qreal> Starts = PaginateByBlocks(*Copy, PageHeight);
    const int PageCount = int(Starts.size());

    const QString Name = QFileInfo(DocName).fileName();
    const QList<int> Sequence = PrintSequence(Printer, PageCount);
    for (qsizetype I = 0; I < Sequence.size(); ++I) {
        const int Page = Sequence[I];
        if (I > 0)
            Printer.newPage();
        Painter.save();
        Painter.translate(Body.topLeft());
        Painter.scale(Scale, Scale);
        const qreal Top = Starts[Page];
        const qreal Bottom = Page + 1 < PageCount ? Starts[Page + 1] : Top + PageHeight;
        const QRectF View(0, Top, Copy->textWidth(), Bottom - Top);
        Painter.translate(0, -Top);
        Painter.setClipRect(View);
        // Half a pixel in from the page's ends, the blocks that end where it starts and those
        // that start where it ends are left out.
        QAbstractTextDocumentLayout::PaintContext Context;
        Context.clip = View.adjusted(0, 0.5, 0, -0.5);
        // Text without a colour of its own is black on paper, whatever the screen's theme.
        Context.palette.setColor(QPalette::Text, Qt::black);
        Copy->documentLayout()->draw(&Painter, Context);
        Painter.restore();

        Painter.setFont(FooterFont);
        Painter.setPen(Qt::black);
        const QString Number = QStringLiteral("%1 / %2").arg(Page + 1).arg(PageCount);
        const qreal NumberWidth = FooterMetrics.horizontalAdvance(Number);
        Painter.drawText(Footer, Qt::AlignRight | Qt::AlignVCenter, Number);
        const QString Shown =
            FooterMetrics.elidedText(Name, Qt::ElideMiddle, Footer.width() - NumberWidth - Mm(10));
        Painter.drawText(Footer, Qt::AlignLeft | Qt::AlignVCenter, Shown);
    }
    return Painter.end();
}

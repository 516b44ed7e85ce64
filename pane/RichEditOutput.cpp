#include "pane/RichEdit.h"

#include "gui/Colors.h"
#include "pane/RtfWriter.h"
#include "platform/CodePage.h"

#include <QGuiApplication>
#include <QPrinter>
#include <QScreen>
#include <QTextDocument>
#include <memory>

QByteArray TRichEdit::StreamOutRtf() const {
    // Text without a colour of its own takes the pane's default colour when one is set;
    // otherwise it stays the reader's automatic colour.
    QTextCharFormat Default;
    const TColor Color = const_cast<TRichEdit*>(this)->DefAttributes().Color();
    if (Color != clWindowText && (Color & 0x80000000) == 0)
        Default.setForeground(ColorToQColor(Color));
    return platform::DocumentToRtf(*document(), Default);
}

QByteArray TRichEdit::StreamOutText() const {
    const QStringList All = Lines();
    if (All.isEmpty())
        return QByteArray();
    // The whole text is converted at once rather than line by line.
    return platform::DisplayToAnsi(All.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

void TRichEdit::Print(QPrinter& Printer, const QString& DocName) const {
    Printer.setDocName(DocName);
    // The document is always printed whole, whatever is selected in the pane.
    if (Printer.printRange() == QPrinter::Selection)
        Printer.setPrintRange(QPrinter::AllPages);
    // A copy laid out in screen units over the whole printable area (no margins of our own;
    // long lines wrap at the page's edge instead of being cut off), scaled onto the printer,
    // so that text sized in pixels prints at the size the pane shows it.
    const QScreen* Screen = QGuiApplication::primaryScreen();
    const qreal Dpi = Screen ? Screen->logicalDotsPerInch() : 96.0;
    const QRectF Area = Printer.pageRect(QPrinter::Inch);
    std::unique_ptr<QTextDocument> Copy(document()->clone());
    Copy->setDocumentMargin(0);
    Copy->setPageSize(QSizeF(Area.width() * Dpi, Area.height() * Dpi));
    Copy->print(&Printer);
}

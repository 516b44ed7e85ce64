#include "platform/RichEdit.h"
#include "platform/RtfWriter.h"

#include <QPrinter>
#include <QTextDocument>

QByteArray TRichEdit::StreamOutRtf() const {
    return platform::DocumentToRtf(*document());
}

void TRichEdit::Print(QPrinter& Printer, const QString& DocName) const {
    Printer.setDocName(DocName);
    // The document is always printed whole, whatever is selected in the pane.
    if (Printer.printRange() == QPrinter::Selection)
        Printer.setPrintRange(QPrinter::AllPages);
    QTextEdit::print(&Printer);
}

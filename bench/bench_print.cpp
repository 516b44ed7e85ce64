// SPDX-License-Identifier: GPL-3.0-or-later
// Printing a large pane to PDF: the time to lay the copy out in pages and draw them, per line,
// and the size of the PDF. Prints figures; --small for a quick run.

#include "pane/RichEdit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    const bool Small = Application.arguments().contains(QStringLiteral("--small"));
    const int LineCount = Small ? 2000 : 100000;

    TRichEdit Pane;
    Pane.resize(800, 600);
    QStringList Lines;
    Lines.reserve(LineCount);
    for (int I = 0; I < LineCount; ++I) {
        Lines << QStringLiteral("[%1] 2026/12/12 12:00:00.000 > 処理 %2 を実行しました status=ok")
                     .arg(I, 5, 10, QLatin1Char('0'))
                     .arg(I);
        // Every hundredth line wraps over a few printed lines.
        if (I % 100 == 99)
            Lines.last() += QStringLiteral(" detail").repeated(40);
    }
    Pane.setPlainText(Lines.join(QLatin1Char('\n')));

    QTemporaryDir Dir;
    const QString Pdf = Dir.filePath(QStringLiteral("bench.pdf"));
    QPrinter Printer(QPrinter::HighResolution);
    Printer.setOutputFormat(QPrinter::PdfFormat);
    Printer.setOutputFileName(Pdf);
    QElapsedTimer Timer;
    Timer.start();
    const bool Printed = Pane.Print(Printer, QStringLiteral("bench.log"));
    const double Ms = Timer.nsecsElapsed() / 1e6;
    if (!Printed) {
        std::fprintf(stderr, "printing to %s failed\n", qPrintable(Pdf));
        return 1;
    }
    std::printf("print %d lines to PDF: %.0f ms, %.3f ms per line, %.1f MiB\n", LineCount, Ms,
                Ms / LineCount, QFileInfo(Pdf).size() / 1048576.0);
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the sample document that scripts/check-readers.sh hands to other readers: the upper
// pane of a main window holding Japanese text, bold, colour, sizes, alignment, bullets, "¥",
// half-width kana and a form feed, saved by the window's own save routine under the name given.

#include "gui/Application.h"
#include "mainform/MainForm.h"
#include "tests/support/WindowControls.h"

#include <cstdio>

namespace {

// Gives the characters From .. From + Length of the pane's last line the formatting Apply sets.
template <typename TApply> void FormatSpan(TRichEdit* Pane, int From, int Length, TApply Apply) {
    Pane->SetSelStart(Pane->LineIndex(Pane->LineCount() - 1) + From);
    Pane->SetSelLength(Length);
    TTextAttributes Selection = Pane->SelAttributes();
    Apply(Selection);
}

// Puts the caret on the pane's last line, whose paragraph the next paragraph command changes
// (appending a line leaves the caret where it was).
void ToLastLine(TRichEdit* Pane) {
    Pane->SetSelStart(Pane->LineIndex(Pane->LineCount() - 1));
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    if (argc != 2) {
        std::fprintf(stderr, "usage: reader_sample FILE.rtf\n");
        return 2;
    }
    const QString Name = QString::fromLocal8Bit(argv[1]);
    return RunGuarded([&] {
        TMainForm Form;
        TRichEdit* Pane = MainEditorOf(Form);

        Pane->AppendLine(QStringLiteral("ログ確認レポート"));
        FormatSpan(Pane, 0, 8, [](TTextAttributes& A) {
            A.SetSize(18);
            A.SetStyle(fsBold);
        });
        ToLastLine(Pane);
        Pane->Paragraph().SetAlignment(TAlignment::Center);

        Pane->AppendLine(QStringLiteral("2026/12/12 12:00:00 > ERROR ディスクがいっぱいです"));
        FormatSpan(Pane, 22, 5, [](TTextAttributes& A) {
            A.SetColor(0x0000FF); // red, as 0x00BBGGRR
            A.SetStyle(fsBold);
        });

        Pane->AppendLine(QStringLiteral("料金: ¥1,000 (税込)"));
        FormatSpan(Pane, 4, 6, [](TTextAttributes& A) { A.SetStyle(fsItalic); });

        Pane->AppendLine(QStringLiteral("半角ｶﾀｶﾅ と ASCII"));
        FormatSpan(Pane, 0, 6, [](TTextAttributes& A) { A.SetSize(14); });

        // A form feed in a log line is a page break in the RTF, as in the text save.
        Pane->AppendLine(QStringLiteral("改ページの前\f改ページの後"));

        Pane->AppendLine(QStringLiteral("右寄せの行"));
        ToLastLine(Pane);
        Pane->Paragraph().SetAlignment(TAlignment::RightJustify);

        for (const QString& Item :
             {QStringLiteral("箇条書き一つ目"), QStringLiteral("箇条書き二つ目")}) {
            Pane->AppendLine(Item);
            ToLastLine(Pane);
            Pane->Paragraph().SetLeftIndent(10);
            Pane->Paragraph().SetNumbering(TNumberingStyle::Bullet);
        }
        Form.SaveDocument(Name);
    })
               ? 0
               : 1;
}

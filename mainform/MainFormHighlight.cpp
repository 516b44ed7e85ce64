// SPDX-License-Identifier: GPL-3.0-or-later
// Highlight rules in the window: 表示 → ANSI カラーを表示, the moves between keyword lines of
// the upper pane (F4, Shift+F4), the lower pane's way back to the line it copied (its pop-up
// command, Ctrl+G, a double-click with Ctrl), and the status note that names the entries
// whose pattern cannot be used.

#include "mainform/MainForm.h"
#include "widgets/StatusBar.h"

#include <QMenu>

namespace {

// Panel 4 carries the notes of these commands and of the options.
constexpr int NotePanel = 4;

const QString NoNextKeyword = QStringLiteral("これより後にキーワード行はありません。");
const QString NoPrevKeyword = QStringLiteral("これより前にキーワード行はありません。");
const QString NotACopy = QStringLiteral("この行は追尾で写された行ではありません。");
const QString SourceGone = QStringLiteral("元の行は上のペインから削除されています。");

bool IsKeywordTag(int Tag) {
    return (Tag & 1) != 0;
}

} // namespace

#define HANDLER(Method) [this](QObject* Sender) { Method(Sender); }

void TMainForm::CreateHighlightActions() {
    SearchNextKeyword =
        NewAction(ActionList3, QStringLiteral("SearchNextKeyword"), QString(),
                  QStringLiteral("次のキーワード行(&K)"), QKeySequence(Qt::Key_F4), -1,
                  QStringLiteral("次のキーワード行|上のペインで次のキーワード行へ移動します。"),
                  HANDLER(SearchNextKeywordExecute));
    SearchPrevKeyword =
        NewAction(ActionList3, QStringLiteral("SearchPrevKeyword"), QString(),
                  QStringLiteral("前のキーワード行(&J)"), QKeySequence(Qt::SHIFT | Qt::Key_F4), -1,
                  QStringLiteral("前のキーワード行|上のペインで前のキーワード行へ移動します。"),
                  HANDLER(SearchPrevKeywordExecute));
    GoToSourceLine = NewAction(
        ActionList3, QStringLiteral("GoToSourceLine"), QString(),
        QStringLiteral("元の行へ移動(&G)"), QKeySequence(Qt::CTRL | Qt::Key_G), -1,
        QStringLiteral("元の行へ移動|下のペインの行が写された上のペインの行へ移動します。"),
        HANDLER(GoToSourceLineExecute));
}

void TMainForm::CreateHighlightMenus(QMenu* ViewMenu) {
    miAnsiColors = NewItem(ViewMenu, QStringLiteral("miAnsiColors"), nullptr);
    miAnsiColors->SetCaption(QStringLiteral("ANSI カラーを表示(&A)"));
    miAnsiColors->SetHint(QStringLiteral(
        "ANSI カラーを表示|ログのエスケープシーケンスが付けた色と書式を表示します。"));
    miAnsiColors->OnExecute = HANDLER(miAnsiColorsClick);
    miAnsiColors->setCheckable(true);
    miAnsiColors->setChecked(FSession.TailOptions().AnsiColors);

    NewSeparator(Find, QStringLiteral("N23"));
    miNextKeyword = NewItem(Find, QStringLiteral("miNextKeyword"), SearchNextKeyword);
    miPrevKeyword = NewItem(Find, QStringLiteral("miPrevKeyword"), SearchPrevKeyword);
    miGoToSourceLine = NewItem(Find, QStringLiteral("miGoToSourceLine"), GoToSourceLine);

    NewSeparator(PopupMenu, QStringLiteral("N12"));
    pmGoToSourceLine = NewItem(PopupMenu, QStringLiteral("pmGoToSourceLine"), GoToSourceLine);
    // The pop-up menu is both panes'; its way back belongs to the lower pane's lines.
    connect(PopupMenu, &QMenu::aboutToShow, this,
            [this] { pmGoToSourceLine->setVisible(SubEditor->hasFocus()); });
}

void TMainForm::ShowHighlightOptions() {
    const TTailOptions& Options = FSession.TailOptions();
    if (miAnsiColors)
        miAnsiColors->setChecked(Options.AnsiColors);
    // An entry whose pattern does not compile is skipped, and said so (the options dialog
    // refuses such a pattern; a settings file may still hold one).
    const QStringList Bad = LineRulesFrom(Options).BadPatterns;
    ShowNote(Bad.isEmpty() ? QString()
                           : QStringLiteral("使えないパターンを飛ばしています: ") +
                                 Bad.join(QStringLiteral("; ")));
}

void TMainForm::ShowNote(const QString& Text) {
    StatusBar->SetPanelText(NotePanel, Text);
    StatusBar->setToolTip(Text);
}

void TMainForm::miAnsiColorsClick(QObject* /*Sender*/) {
    TTailOptions Options = FSession.TailOptions();
    Options.AnsiColors = !Options.AnsiColors;
    SetTailOptions(Options);
}

void TMainForm::MoveToKeywordLine(int Step) {
    const int Caret = MainEditor->textCursor().blockNumber();
    const int Line = MainEditor->FindLine(Caret + Step, Step, IsKeywordTag);
    if (Line < 0) {
        ShowNote(Step > 0 ? NoNextKeyword : NoPrevKeyword);
        return;
    }
    ShowNote(QString());
    MainEditor->setFocus();
    MainEditor->SelectLine(Line);
}

void TMainForm::SearchNextKeywordExecute(QObject* /*Sender*/) {
    MoveToKeywordLine(1);
}

void TMainForm::SearchPrevKeywordExecute(QObject* /*Sender*/) {
    MoveToKeywordLine(-1);
}

void TMainForm::GoToSourceLineExecute(QObject* /*Sender*/) {
    // The lower pane's line at its caret leads to the upper pane's line with the same tag: the
    // newest such line, whatever either pane dropped since, also without line numbers.
    const int Tag = SubEditor->LineTag(SubEditor->textCursor().blockNumber());
    if (Tag < 0) {
        ShowNote(NotACopy);
        return;
    }
    const int Line = MainEditor->FindLine(MainEditor->LineCount() - 1, -1,
                                          [Tag](int Other) { return Other == Tag; });
    if (Line < 0) {
        ShowNote(SourceGone);
        return;
    }
    ShowNote(QString());
    MainEditor->setFocus();
    MainEditor->SelectLine(Line);
}

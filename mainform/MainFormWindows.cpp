// SPDX-License-Identifier: GPL-3.0-or-later
// Several logs: new windows, following a command's output, 最近使ったファイル, the ウィンドウ
// menu, and the window's place and view as the next start restores them.

#include "dialogs/CommandDialog.h"
#include "gui/Application.h"
#include "gui/CenterOnScreen.h"
#include "mainform/MainForm.h"
#include "mainform/WindowList.h"
#include "platform/PipeStream.h"
#include "tail/FollowSource.h"
#include "tail/SshAddress.h"
#include "widgets/Ruler.h"
#include "widgets/Splitter.h"
#include "widgets/StatusBar.h"

#include <QActionGroup>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace {

// What 最近使ったファイル shows for an entry.
QString RecentCaption(int Index, const QString& Entry) {
    // EntryCommand gives the command of a command entry and is empty for a file or address, so
    // commands show with a "$ " prefix. The accelerator digit is (Index + 1) % 10: index 0 gets 1,
    // index 9 gets 0, and index 10 gets 1 again.
    const QString Command = TProgramSettings::EntryCommand(Entry);
    QString Text = Command.isEmpty() ? Entry : QStringLiteral("$ ") + Command;
    // A single & would mark the next character as an accelerator; doubled, it shows as a literal
    // ampersand.
    Text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    // The first nine get their digit as the accelerator, the tenth 0.
    return QStringLiteral("&%1 %2").arg((Index + 1) % 10).arg(Text);
}

} // namespace

// Creates the ファイル actions and submenu and the ウィンドウ menu; the final FillWindowMenu gives that
// menu its entries before it is first opened, and aboutToShow rebuilds them on every later
// opening.
void TMainForm::CreateWindowCommands() {
    // ファイル: 新しいウィンドウ and コマンドの出力を追尾… after the open command, then the recent
    // entries.
    FileNewWindowItem = new TAction(QStringLiteral("FileNewWindowItem"), FileMenu);
    FileNewWindowItem->SetCaption(QStringLiteral("新しいウィンドウ(&W)"));
    FileNewWindowItem->SetShortCut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    FileNewWindowItem->SetHint(
        QStringLiteral("新しいウィンドウ|別のログを追尾する新しいウィンドウを開きます。"));
    FileNewWindowItem->OnExecute = [this](QObject* Sender) { FileNewWindowClick(Sender); };
    FileCommandItem = new TAction(QStringLiteral("FileCommandItem"), FileMenu);
    FileCommandItem->SetCaption(QStringLiteral("コマンドの出力を追尾(&M)..."));
    FileCommandItem->SetHint(
        QStringLiteral("コマンドの出力を追尾|コマンドを実行して、その出力を追尾します。"));
    FileCommandItem->OnExecute = [this](QObject* Sender) { FileCommandClick(Sender); };
    RecentMenu = new QMenu(QStringLiteral("最近使ったファイル(&R)"), FileMenu);
    RecentMenu->setObjectName(QStringLiteral("RecentMenu"));
    RecentMenu->menuAction()->setObjectName(QStringLiteral("RecentMenu"));
    // The new-window item goes above the open command, while the command item and the recent
    // submenu go above the save command.
    QAction* Before = FileSaveItem;
    FileMenu->insertAction(FileOpenItem, FileNewWindowItem);
    FileMenu->insertAction(Before, FileCommandItem);
    FileMenu->insertMenu(Before, RecentMenu);

    // ウィンドウ: the open windows by caption, before ヘルプ.
    WindowMenu = new QMenu(QStringLiteral("ウィンドウ(&W)"), MainMenu);
    WindowMenu->setObjectName(QStringLiteral("WindowMenu"));
    WindowMenu->menuAction()->setObjectName(QStringLiteral("WindowMenu"));
    MainMenu->insertMenu(HelpMenu->menuAction(), WindowMenu);
    connect(WindowMenu, &QMenu::aboutToShow, this, &TMainForm::FillWindowMenu);
    for (QMenu* M : {RecentMenu, WindowMenu}) {
        // Hovering an item shows its status tip as the hint, and closing the menu clears it.
        connect(M, &QMenu::hovered, this, [this](QAction* Item) { ShowHint(Item->statusTip()); });
        connect(M, &QMenu::aboutToHide, this, [this] { ShowHint(QString()); });
    }
    FillWindowMenu();
}

// Rebuilds the submenu from the program's recent list each time it is called, so the items follow
// that list's current order.
void TMainForm::FillRecentMenu() {
    RecentMenu->clear();
    const QStringList& Recent = FProgram->Recent();
    for (int I = 0; I < Recent.size(); ++I) {
        QAction* Item = RecentMenu->addAction(RecentCaption(I, Recent.at(I)));
        Item->setObjectName(QStringLiteral("miRecent%1").arg(I + 1));
        const QString Entry = Recent.at(I);
        // Each item keeps its own copy of the entry, so it opens the same entry even if the list
        // changes afterwards, for example when OpenRecent removes a missing file.
        connect(Item, &QAction::triggered, this,
                [this, Entry] { RunGuarded([&] { OpenRecent(Entry); }); });
    }
    // An empty list leaves the submenu disabled rather than empty.
    RecentMenu->setEnabled(!Recent.isEmpty());
}

void TMainForm::FillWindowMenu() {
    WindowMenu->clear();
    // Without a window list, only this window is listed.
    const QList<TMainForm*> Windows = FWindows ? FWindows->Windows() : QList<TMainForm*>{this};
    // The group makes the check marks exclusive, and only this window's item starts checked.
    auto* Group = new QActionGroup(WindowMenu);
    for (int I = 0; I < Windows.size(); ++I) {
        TMainForm* Window = Windows.at(I);
        QString Caption = Window->windowTitle();
        Caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* Item =
            WindowMenu->addAction(QStringLiteral("&%1 %2").arg((I + 1) % 10).arg(Caption));
        Item->setObjectName(QStringLiteral("miWindow%1").arg(I + 1));
        Item->setCheckable(true);
        Item->setChecked(Window == this);
        Group->addAction(Item);
        // The guarded pointer turns null if that window is destroyed while the menu is up, and the
        // item then does nothing.
        const QPointer<TMainForm> Target(Window);
        connect(Item, &QAction::triggered, this, [Target] {
            if (!Target)
                return;
            // A minimized window is restored first, because raising it alone would leave it
            // minimized.
            if (Target->isMinimized())
                Target->showNormal();
            Target->raise();
            Target->activateWindow();
        });
    }
}

void TMainForm::FileNewWindowClick(QObject* /*Sender*/) {
    if (FWindows)
        FWindows->Open();
}

void TMainForm::FileCommandClick(QObject* /*Sender*/) {
    dlgCommand->SetRecent(FProgram->Commands());
    // A cancelled dialog or an empty command starts nothing.
    if (dlgCommand->ShowModal() != QDialog::Accepted || dlgCommand->Command().isEmpty())
        return;
    FollowCommand(dlgCommand->Command());
}

void TMainForm::FollowCommand(const QString& Command) {
    // As opening another file: the panes start empty, without a save question.
    FSession.OpenCommand(Command);
    // Unlike OpenFile, which takes the open dialog's read-only choice, a command's output is
    // always left editable.
    MainEditor->setReadOnly(false);
}

void TMainForm::OpenRecent(const QString& Entry) {
    const QString Command = TProgramSettings::EntryCommand(Entry);
    if (!Command.isEmpty()) {
        FollowCommand(Command);
        return;
    }
    // Command entries are handled first. Ssh addresses are not checked on this machine; a missing
    // local file is dropped from the list with a warning instead of being opened.
    if (!IsSshAddress(Entry) && TailSourceOf(Entry) == TTailSource::Missing) {
        FProgram->RemoveRecent(Entry);
        ShowWarning(QStringLiteral("%1 は存在しません。最近使ったファイルの一覧から削除しました。")
                        .arg(Entry));
        return;
    }
    OpenFile(Entry);
}

TWindowPlace TMainForm::Place() const {
    TWindowPlace Place;
    const bool Maximized = isMaximized();
    // A maximized window records its normal geometry, so a restore gets back the size it had
    // before maximizing.
    const QRect Normal = Maximized ? normalGeometry() : geometry();
    const QRect Frame = frameGeometry();
    // The frame's corner, where move() puts it back; a maximized window keeps its normal place.
    const QPoint Corner = Maximized ? Normal.topLeft() : Frame.topLeft();
    Place.Left = Corner.x();
    Place.Top = Corner.y();
    Place.Width = Normal.width();
    Place.Height = Normal.height();
    Place.Maximized = Maximized;
    Place.SubHeight = FSubHeight;
    Place.WordWrap = miWordWarp->isChecked();
    Place.TopMost = miTopMost->isChecked();
    return Place;
}

// The primary screen's area comes first in the list, then the others. The stored size is raised to
// at least 200 by 150 (a width of 100 becomes 200) before OntoScreens places the frame.
void TMainForm::ApplyPlace(const TWindowPlace& Place) {
    QList<QRect> Areas;
    if (const QScreen* Primary = QGuiApplication::primaryScreen())
        Areas << Primary->availableGeometry();
    for (const QScreen* Screen : QGuiApplication::screens())
        if (Screen != QGuiApplication::primaryScreen())
            Areas << Screen->availableGeometry();
    const QRect Frame = OntoScreens(
        QRect(Place.Left, Place.Top, std::max(Place.Width, 200), std::max(Place.Height, 150)),
        Areas);
    resize(Frame.size());
    move(Frame.topLeft());
    if (Place.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    FPlaced = true;
    // A negative stored height becomes 0.
    FSubHeight = std::max(Place.SubHeight, 0);
    FitLowerPane();
    const bool Wrap = Place.WordWrap;
    for (TRichEdit* Pane : {MainEditor, SubEditor})
        Pane->setLineWrapMode(Wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    miWordWarp->setChecked(Wrap);
    // miTopMostClick toggles the setting, so it is called only when the stored value differs from
    // the menu's current check.
    if (Place.TopMost != miTopMost->isChecked())
        miTopMostClick(this);
}

// For example, if the bands leave 401 pixels for the panes, Limit is 401 / 2 - 1 = 199, so a
// chosen height of 250 shows as 199 while 117 stays 117. FSubHeight itself is kept, so the pane
// grows back when the window does.
void TMainForm::FitLowerPane() {
    // The panes share what the tool bar, ruler, splitter and status bar leave; the upper pane
    // stays the larger one, and the lower one returns to its height when there is room.
    const QWidget* Central = centralWidget();
    if (!Central)
        return;
    const int Panes = Central->height() - StandardToolBar->height() - Ruler->height() -
                      Splitter1->height() - StatusBar->height();
    // The - 1 keeps the lower pane strictly smaller than the upper one. A very short window, such
    // as Panes = 1, gives -1, which is clamped to 0.
    const int Limit = std::max(0, Panes / 2 - 1);
    SubEditor->setFixedHeight(std::min(FSubHeight, Limit));
}

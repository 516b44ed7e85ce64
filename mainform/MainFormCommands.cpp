// SPDX-License-Identifier: GPL-3.0-or-later
// The command table: actions, main menu, pop-up menu and the enabling of the edit commands.
// The shortcut keys are routed by TShortcutRouter, built here from the menus and action lists.

#include "commands/ShortcutRouter.h"
#include "gui/Application.h"
#include "mainform/MainForm.h"
#include "widgets/Ruler.h"
#include "widgets/UpDown.h"

#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <QToolButton>

// Creates a command owned by the form and fills in its caption, shortcut, hint and handler. It
// appends the command to List, so UpdateActions and the shortcut router both reach it. An Image
// below zero leaves the command without a toolbar image, as the -1 passed for FileExitCmd does.
TAction* TMainForm::NewAction(TActionList& List, const QString& Name, const QString& Category,
                              const QString& Caption, const QKeySequence& Key, int Image,
                              const QString& Hint, TAction::THandler Handler) {
    auto* Action = new TAction(Name, this);
    Action->Category = Category;
    Action->SetCaption(Caption);
    Action->SetShortCut(Key);
    if (Image >= 0)
        Action->SetImageIndex(Image, ToolbarImages.value(Image));
    Action->SetHint(Hint);
    Action->OnExecute = std::move(Handler);
    List.Add(Action);
    return Action;
}

// Makes a menu item owned by Menu that follows Link through SetLink. NewOwnItem passes a null
// Link, and such an item carries only what the caller sets on it afterwards.
TAction* TMainForm::NewItem(QMenu* Menu, const QString& Name, TAction* Link) {
    auto* Item = new TAction(Name, Menu);
    Item->SetLink(Link);
    Menu->addAction(Item);
    return Item;
}

// Copies Command's caption, image, shortcut, hint and handler onto an unlinked item once, when it
// is built. Command must be non-null, since it is dereferenced at once. Changes made to Command
// after this call are not carried over by this method.
TAction* TMainForm::NewOwnItem(QMenu* Menu, const QString& Name, const TAction* Command) {
    TAction* Item = NewItem(Menu, Name, nullptr);
    Item->SetCaption(Command->Caption());
    if (Command->ImageIndex() >= 0)
        Item->SetImageIndex(Command->ImageIndex(), ToolbarImages.value(Command->ImageIndex()));
    Item->SetShortCut(Command->ShortCut());
    Item->SetHint(Command->Hint());
    Item->OnExecute = Command->OnExecute;
    return Item;
}

// Adds a top-level menu to MainMenu, which CreateMenus must already have created. Both the menu
// and the action that opens it in the bar carry Name.
QMenu* TMainForm::AddMenu(const QString& Name, const QString& Caption) {
    QMenu* M = MainMenu->addMenu(Caption);
    M->setObjectName(Name);
    M->menuAction()->setObjectName(Name);
    // Edit states are brought up to date just before a menu opens.
    connect(M, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);
    return M;
}

// Separators also get a name and are owned by Menu, like ordinary items.
void TMainForm::NewSeparator(QMenu* Menu, const QString& Name) {
    auto* Item = new TAction(Name, Menu);
    Item->setSeparator(true);
    Menu->addAction(Item);
}

// Binds a member handler taking the sender.
#define HANDLER(Method) [this](QObject* Sender) { Method(Sender); }

// Builds the commands in groups: file commands in ActionList1, edit commands in ActionList2
// together with its update hook, and search commands in ActionList3. The highlight and format
// builders then add their own commands. CreateMenus dereferences the edit command pointers through
// NewOwnItem, so this must run before it.
void TMainForm::CreateActions() {
    const QString File = QStringLiteral("File"), Edit = QStringLiteral("Edit");
    // Turns a key into a Ctrl chord; for example, Ctrl(Qt::Key_N) gives Ctrl+N.
    const auto Ctrl = [](Qt::Key K) { return QKeySequence(Qt::CTRL | K); };
    FileNewCmd = NewAction(ActionList1, QStringLiteral("FileNewCmd"), File,
                           QStringLiteral("新規作成(&N)"), Ctrl(Qt::Key_N), 0,
                           QStringLiteral("新規作成|新規ファイルを開きます。"), HANDLER(FileNew));
    FileOpenCmd = NewAction(ActionList1, QStringLiteral("FileOpenCmd"), File,
                            QStringLiteral("ファイルを開く(&O)"), Ctrl(Qt::Key_O), 1,
                            QStringLiteral("ファイルを開く|ファイルを開いて追尾を開始します。"),
                            HANDLER(FileOpen));
    FileSaveCmd =
        NewAction(ActionList1, QStringLiteral("FileSaveCmd"), File, QStringLiteral("保存(&S)"),
                  Ctrl(Qt::Key_S), 2, QStringLiteral("上書き保存|ファイルを上書き保存します。"),
                  HANDLER(FileSave));
    FilePrintCmd =
        NewAction(ActionList1, QStringLiteral("FilePrintCmd"), File, QStringLiteral("印刷(&P)"),
                  Ctrl(Qt::Key_P), 3, QStringLiteral("印刷|現在のファイルを印刷します。"),
                  HANDLER(FilePrint));
    // Exit is bound to Alt+X rather than a Ctrl chord, and its image index of -1 leaves it off the
    // toolbar images.
    FileExitCmd =
        NewAction(ActionList1, QStringLiteral("FileExitCmd"), File, QStringLiteral("終了(&X)"),
                  QKeySequence(Qt::ALT | Qt::Key_X), -1,
                  QStringLiteral("終了|アプリケーションを終了します。"), HANDLER(FileExit));
    // An empty key sequence means the command has no shortcut.
    FileSaveAsCmd = NewAction(ActionList1, QStringLiteral("FileSaveAsCmd"), File,
                              QStringLiteral("名前をつけて保存(&A)"), {}, -1,
                              QStringLiteral("名前をつけて保存|ファイルに名前をつけて保存します。"),
                              HANDLER(FileSaveAs));
    TailStartCmd = NewAction(
        ActionList1, QStringLiteral("TailStartCmd"), File, QStringLiteral("追尾を再開する(&T)"), {},
        -1, QStringLiteral("追尾開始|ファイル追尾を開始します。"), HANDLER(TailStartCmdExecute));
    TailEndCmd = NewAction(
        ActionList1, QStringLiteral("TailEndCmd"), File, QStringLiteral("追尾を停止する(&E)"), {},
        -1, QStringLiteral("追尾停止|ファイル追尾を停止します。"), HANDLER(TailEndCmdExecute));

    EditUndoCmd = NewAction(ActionList2, QStringLiteral("EditUndoCmd"), Edit,
                            QStringLiteral("元に戻す(&U)"), Ctrl(Qt::Key_Z), 4,
                            QStringLiteral("元に戻す|編集を元に戻します。"), HANDLER(EditUndo));
    EditCutCmd =
        NewAction(ActionList2, QStringLiteral("EditCutCmd"), Edit, QStringLiteral("切り取り(&T)"),
                  Ctrl(Qt::Key_X), 5, QStringLiteral("切り取り|選択された領域を切り取ります。"),
                  HANDLER(EditCut));
    EditCopyCmd =
        NewAction(ActionList2, QStringLiteral("EditCopyCmd"), Edit, QStringLiteral("コピー(&C)"),
                  Ctrl(Qt::Key_C), 6, QStringLiteral("コピー|選択された領域をコピーします。"),
                  HANDLER(EditCopy));
    EditPasteCmd = NewAction(ActionList2, QStringLiteral("EditPasteCmd"), Edit,
                             QStringLiteral("貼り付け(&P)"), Ctrl(Qt::Key_V), 7,
                             QStringLiteral("貼り付け|クリップボードの内容を貼り付けます。"),
                             HANDLER(EditPaste));
    EditFontCmd =
        NewAction(ActionList2, QStringLiteral("EditFontCmd"), Edit, QStringLiteral("フォント(&F)"),
                  {}, -1, QStringLiteral("フォント|フォントを変更します。"), HANDLER(SelectFont));
    EditClearCmd = NewAction(
        ActionList2, QStringLiteral("EditClearCmd"), Edit, QStringLiteral("クリア(&D)"), {}, 15,
        QStringLiteral("クリア|表示を全クリアします。"), HANDLER(EditClearCmdExecute));
    // Runs for each command of ActionList2 on every UpdateActions pass. It leaves Handled false,
    // so the check for a missing handler still applies afterwards.
    ActionList2.OnUpdate = [this](TAction* Action, bool& Handled) {
        ActionList2Update(Action, Handled);
    };

    // The search commands are given an empty category, unlike the File and Edit groups.
    SearchFind =
        NewAction(ActionList3, QStringLiteral("SearchFind"), QString(), QStringLiteral("検索(&F)"),
                  Ctrl(Qt::Key_F), -1, QStringLiteral("検索|指定された文字列を検索します。"),
                  HANDLER(SearchFindExecute));
    SearchFindNext = NewAction(ActionList3, QStringLiteral("SearchFindNext"), QString(),
                               QStringLiteral("前方検索(&N)"), QKeySequence(Qt::Key_F3), -1,
                               QStringLiteral("次を検索|直前の検索を繰り返します。"),
                               HANDLER(SearchFindNextExecute));
    SearchFindPrev = NewAction(ActionList3, QStringLiteral("SearchFindPrev"), QString(),
                               QStringLiteral("後方検索(&P)"), QKeySequence(Qt::SHIFT | Qt::Key_F3),
                               -1, QStringLiteral("後方検索|現在位置より後方を検索します。"),
                               HANDLER(SearchFindPrevExecute));
    // The replace command has no handler: the command update disables it.
    SearchReplace =
        NewAction(ActionList3, QStringLiteral("SearchReplace"), QString(),
                  QStringLiteral("置換(&R)"), Ctrl(Qt::Key_R), -1,
                  QStringLiteral("置換|指定した文字列を他の文字列で置き換えます。"), nullptr);
    CreateHighlightActions();

    CreateFormatActions();
}

// Builds the menu bar in display order, then the pop-up menu, and finally hooks status-bar hints
// on every menu. It reads the command pointers set by CreateActions, so it runs after that method.
void TMainForm::CreateMenus() {
    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu"));
    // Routing every top-level menu through AddMenu gives each one the aboutToShow refresh of the
    // edit states.
    const auto Menu = [this](const QString& Name, const QString& Caption) {
        return AddMenu(Name, Caption);
    };
    // An item with its own caption, image, shortcut and hint, not bound to an action.
    auto Own = [this](QMenu* M, const QString& Name, const QString& Caption, int Image,
                      const QKeySequence& Key, const QString& Hint, TAction::THandler Handler) {
        TAction* Item = NewItem(M, Name, nullptr);
        Item->SetCaption(Caption);
        if (Image >= 0)
            Item->SetImageIndex(Image, ToolbarImages.value(Image));
        Item->SetShortCut(Key);
        Item->SetHint(Hint);
        Item->OnExecute = std::move(Handler);
        return Item;
    };

    FileMenu = Menu(QStringLiteral("FileMenu"), QStringLiteral("ファイル(&F)"));
    FileNewItem = NewItem(FileMenu, QStringLiteral("FileNewItem"), FileNewCmd);
    // The New item is built but hidden; FileNewCmd itself stays in ActionList1 with its Ctrl+N
    // shortcut.
    FileNewItem->setVisible(false);
    FileOpenItem = NewItem(FileMenu, QStringLiteral("FileOpenItem"), FileOpenCmd);
    FileSaveItem = NewItem(FileMenu, QStringLiteral("FileSaveItem"), FileSaveCmd);
    FileSaveAsItem = NewItem(FileMenu, QStringLiteral("FileSaveAsItem"), FileSaveAsCmd);
    NewSeparator(FileMenu, QStringLiteral("N6"));
    miTailStart = NewItem(FileMenu, QStringLiteral("miTailStart"), TailStartCmd);
    miTailEnd = NewItem(FileMenu, QStringLiteral("miTailEnd"), TailEndCmd);
    // The stop item starts disabled, while the start item does not.
    miTailEnd->setEnabled(false);
    CreateEncodingMenu();
    NewSeparator(FileMenu, QStringLiteral("N1"));
    FilePrintItem = NewItem(FileMenu, QStringLiteral("FilePrintItem"), FilePrintCmd);
    NewSeparator(FileMenu, QStringLiteral("N4"));
    FileExitItem = NewItem(FileMenu, QStringLiteral("FileExitItem"), FileExitCmd);

    EditMenu = Menu(QStringLiteral("EditMenu"), QStringLiteral("編集(&E)"));
    // The Edit menu's own items are always enabled (not bound to the commands), so the keys
    // reach them wherever the focus is; they look and act as the commands do.
    EditUndoItem = NewOwnItem(EditMenu, QStringLiteral("EditUndoItem"), EditUndoCmd);
    NewSeparator(EditMenu, QStringLiteral("N2"));
    EditCutItem = NewOwnItem(EditMenu, QStringLiteral("EditCutItem"), EditCutCmd);
    EditCopyItem = NewOwnItem(EditMenu, QStringLiteral("EditCopyItem"), EditCopyCmd);
    EditPasteItem = NewOwnItem(EditMenu, QStringLiteral("EditPasteItem"), EditPasteCmd);
    NewSeparator(EditMenu, QStringLiteral("N5"));
    miClear = NewItem(EditMenu, QStringLiteral("miClear"), EditClearCmd);
    NewSeparator(EditMenu, QStringLiteral("N7"));
    Font1 = NewItem(EditMenu, QStringLiteral("Font1"), EditFontCmd);
    miWordWarp = Own(EditMenu, QStringLiteral("miWordWarp"), QStringLiteral("右端で折り返す"), -1,
                     {}, QStringLiteral("右端で折り返す|文字列を右端で折り返します。"),
                     HANDLER(miWordWarpClick));
    // Checkable, so the word-wrap item shows a check mark that flips on each click.
    miWordWarp->setCheckable(true);

    ViewMenu = Menu(QStringLiteral("ViewMenu"), QStringLiteral("表示(&V)"));

    Find = Menu(QStringLiteral("Find"), QStringLiteral("検索(&S)"));
    miFind = NewItem(Find, QStringLiteral("miFind"), SearchFind);
    NewSeparator(Find, QStringLiteral("N21"));
    miFindNext = NewItem(Find, QStringLiteral("miFindNext"), SearchFindNext);
    miFindPrev = NewItem(Find, QStringLiteral("miFindPrev"), SearchFindPrev);
    NewSeparator(Find, QStringLiteral("N22"));
    // SearchReplace has no handler, so each UpdateActions pass leaves that command disabled.
    miReplace = NewItem(Find, QStringLiteral("miReplace"), SearchReplace);

    CreateFormatMenu();

    ToolMenu = Menu(QStringLiteral("ToolMenu"), QStringLiteral("ツール(&T)"));
    miTailOptions =
        Own(ToolMenu, QStringLiteral("miTailOptions"), QStringLiteral("ファイル追尾の設定(&L)"), -1,
            {}, QString(), HANDLER(miTailOptionsClick));
    NewSeparator(ToolMenu, QStringLiteral("N3"));
    B1 = Own(ToolMenu, QStringLiteral("B1"), QStringLiteral("背景色の設定(&B)"), -1, {}, QString(),
             HANDLER(miEditBGClick));
    miTopMost = Own(ToolMenu, QStringLiteral("miTopMost"), QStringLiteral("最前面表示にする(&T)"),
                    -1, {}, QString(), HANDLER(miTopMostClick));
    miTopMost->setCheckable(true);
    // The topmost item is shown only when TopMostSupported accepts the running platform's name.
    miTopMost->setVisible(TopMostSupported(QGuiApplication::platformName()));

    HelpMenu = Menu(QStringLiteral("HelpMenu"), QStringLiteral("ヘルプ(&H)"));
    HelpAboutItem =
        Own(HelpMenu, QStringLiteral("HelpAboutItem"), QStringLiteral("バージョン情報(&A)"), -1, {},
            QStringLiteral("Show program information"), HANDLER(HelpAbout));
    CreateWindowCommands();
    // Hands MainMenu to the main window, which places it at the top.
    setMenuBar(MainMenu);

    // The pop-up menu links the edit commands themselves rather than copies, so its entries take
    // the enabled states computed for the active pane. Those states are refreshed on aboutToShow.
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    connect(PopupMenu, &QMenu::aboutToShow, this, &TMainForm::UpdateActions);
    pmUndo = NewItem(PopupMenu, QStringLiteral("pmUndo"), EditUndoCmd);
    NewSeparator(PopupMenu, QStringLiteral("N10"));
    pmCut = NewItem(PopupMenu, QStringLiteral("pmCut"), EditCutCmd);
    pmCopy = NewItem(PopupMenu, QStringLiteral("pmCopy"), EditCopyCmd);
    pmPaste = NewItem(PopupMenu, QStringLiteral("pmPaste"), EditPasteCmd);
    NewSeparator(PopupMenu, QStringLiteral("N11"));
    pmFont = NewItem(PopupMenu, QStringLiteral("pmFont"), EditFontCmd);
    // ViewMenu gets no items in this method; only CreateHighlightMenus fills it.
    CreateHighlightMenus(ViewMenu);

    // FormatMenu must already have been set by CreateFormatMenu above. PopupMenu is in the list so
    // that hovering its items shows hints too.
    for (QMenu* M :
         {FileMenu, EditMenu, ViewMenu, Find, FormatMenu, ToolMenu, HelpMenu, PopupMenu}) {
        // Highlighting a menu item shows its long hint in the status bar.
        connect(M, &QMenu::hovered, this, [this](QAction* Item) { ShowHint(Item->statusTip()); });
        // Clearing the hint when a menu hides stops the last hovered item's text from staying in
        // the status bar.
        connect(M, &QMenu::aboutToHide, this, [this] { ShowHint(QString()); });
    }
}

// Connects the panes, font controls, ruler and markers to their handlers; most of these calls go
// through RunGuarded. It then sets up the deferred edit-state updates and builds the shortcut
// router. The router reads MainMenu and the action lists, so this must follow CreateMenus.
void TMainForm::BindEvents() {
    connect(MainEditor, &TRichEdit::Change, this, [this] { RichEditChange(MainEditor); });
    connect(MainEditor, &TRichEdit::Enter, this, [this] { MainEditorEnter(MainEditor); });
    connect(MainEditor, &TRichEdit::SelectionChange, this,
            [this] { RunGuarded([this] { SelectionChange(MainEditor); }); });
    connect(SubEditor, &TRichEdit::Change, this,
            [this] { RunGuarded([this] { SubEditorChange(SubEditor); }); });
    connect(SubEditor, &TRichEdit::Enter, this, [this] { SubEditorEnter(SubEditor); });
    connect(SubEditor, &TRichEdit::LineActivated, this,
            [this] { RunGuarded([this] { GoToSourceLineExecute(SubEditor); }); });
    // Pane is captured by value, so each connection passes its own pane to RichEditLinesDropped.
    for (TRichEdit* Pane : {MainEditor, SubEditor})
        connect(Pane, &TRichEdit::LinesDropped, this, [this, Pane] { RichEditLinesDropped(Pane); });

    connect(FontName, &QComboBox::currentTextChanged, this,
            [this] { RunGuarded([this] { FontNameChange(FontName); }); });
    connect(FontSize, &QLineEdit::textChanged, this,
            [this] { RunGuarded([this] { FontSizeChange(FontSize); }); });

    connect(Ruler, &TRulerPanel::Resized, this, [this] {
        // Bevel1 is sized to the ruler before the ruler's handlers run.
        Bevel1->setFixedWidth(Ruler->width());
        RunGuarded([this] { RulerResize(Ruler); });
        // The layout hands the ruler its width after the window's own resize event has
        // run, so the right marker is placed again once that width is known.
        RunGuarded([this] { SelectionChange(Ruler); });
    });
    // The three markers share the down and move handlers, which tell them apart by the Marker
    // argument. Each marker gets its own MouseUp handler below.
    for (TRulerMarker* Marker : {FirstInd, LeftInd, RightInd}) {
        connect(Marker, &TRulerMarker::MouseDown, this,
                [this, Marker](Qt::MouseButton B, Qt::KeyboardModifiers S, int X, int Y) {
                    RunGuarded([&] { RulerItemMouseDown(Marker, B, S, X, Y); });
                });
        connect(Marker, &TRulerMarker::MouseMove, this,
                [this, Marker](Qt::KeyboardModifiers S, int X, int Y) {
                    RunGuarded([&] { RulerItemMouseMove(Marker, S, X, Y); });
                });
    }
    connect(FirstInd, &TRulerMarker::MouseUp, this,
            [this](Qt::MouseButton B, Qt::KeyboardModifiers S, int X, int Y) {
                RunGuarded([&] { FirstIndMouseUp(FirstInd, B, S, X, Y); });
            });
    connect(LeftInd, &TRulerMarker::MouseUp, this,
            [this](Qt::MouseButton B, Qt::KeyboardModifiers S, int X, int Y) {
                RunGuarded([&] { LeftIndMouseUp(LeftInd, B, S, X, Y); });
            });
    connect(RightInd, &TRulerMarker::MouseUp, this,
            [this](Qt::MouseButton B, Qt::KeyboardModifiers S, int X, int Y) {
                RunGuarded([&] { RightIndMouseUp(RightInd, B, S, X, Y); });
            });

    // The edit commands follow the active pane's selection and undo history, the clipboard,
    // and the focus that makes a pane the active one.
    for (TRichEdit* Pane : {MainEditor, SubEditor}) {
        // One edit can fire several of these signals at once; ScheduleActionUpdate folds them into
        // a single pass.
        connect(Pane, &QTextEdit::selectionChanged, this, &TMainForm::ScheduleActionUpdate);
        connect(Pane, &QTextEdit::undoAvailable, this, &TMainForm::ScheduleActionUpdate);
        connect(Pane, &QTextEdit::textChanged, this, &TMainForm::ScheduleActionUpdate);
    }
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &TMainForm::ScheduleActionUpdate);
    connect(qApp, &QApplication::focusChanged, this, &TMainForm::ScheduleActionUpdate);
    // The first idle moment sets the edit commands' states.
    ScheduleActionUpdate();

    // The router gets all four action lists and the menu bar, plus UpdateActions as a callback, so
    // it can bring the command states up to date itself.
    FRouter = new TShortcutRouter(this, MainMenu,
                                  {&ActionList1, &ActionList2, &ActionList3, &ActionList4},
                                  [this] { UpdateActions(); });
}

#undef HANDLER

// Both parameters are ignored: each call sets all four edit states at once, whichever action is
// passed. It therefore runs once per command in ActionList2 (six are added in CreateActions),
// repeating the same work.
void TMainForm::ActionList2Update(TAction* /*Action*/, bool& /*Handled*/) {
    // The edit commands act on the active pane, so their states come from it: a selection in
    // the lower pane enables cut and copy there, one in the upper pane does not.
    const TRichEdit* Pane = FActiveEditor ? FActiveEditor : MainEditor;
    // With FActiveEditor null, MainEditor decides. Copy follows the same rule as cut, so it takes
    // cut's result; for example, a selection length of 0 disables both.
    EditCutCmd->setEnabled(Pane->SelLength() > 0);
    EditCopyCmd->setEnabled(EditCutCmd->isEnabled());
    EditUndoCmd->setEnabled(Pane->CanUndo());
    EditPasteCmd->setEnabled(Pane->CanPaste());
}

// Clears the pending flag first, so a change made during the pass can queue another one. Each
// list's hook runs before the handler check. The check only disables: a handlerless command such
// as SearchReplace, enabled and not handled, is switched off, and nothing here switches it back
// on.
void TMainForm::UpdateActions() {
    FUpdatePending = false;
    for (TActionList* List : {&ActionList1, &ActionList2, &ActionList3, &ActionList4}) {
        for (TAction* Action : List->Actions) {
            bool Handled = false;
            if (List->OnUpdate)
                List->OnUpdate(Action, Handled);
            // A command without a handler is shown disabled.
            if (!Handled && Action->isEnabled() && !Action->HasHandler())
                Action->setEnabled(false);
        }
    }
}

// Coalesces requests. The first call queues UpdateActions on a zero-delay timer that fires when
// control returns to the event loop, and later calls before then return at once. A direct
// UpdateActions call from aboutToShow clears the flag, yet the queued pass still runs afterwards.
void TMainForm::ScheduleActionUpdate() {
    if (FUpdatePending)
        return;
    FUpdatePending = true;
    // Passing this as the timer's context drops the queued call if the form is destroyed before it
    // fires.
    QTimer::singleShot(0, this, &TMainForm::UpdateActions);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main window: two rich-text panes (every followed line above, keyword lines below), the
// tool bar with the formatting controls, the ruler, the status bar and the command table, over
// a tail session (FollowSession.h) whose view it is. It owns its find and options dialogs. Its
// controls and fields are its own: other code and the tests reach it through the commands and
// handlers below, and find a control by its object name, which is the design's name for it.

#include "commands/Actions.h"
#include "dialogs/FileDialog.h"
#include "gui/MessageBox.h"
#include "pane/RichEdit.h"
#include "settings/SettingsValues.h"
#include "tail/FollowSession.h"
#include "tail/ProgramSettings.h"

#include <QMainWindow>

class QActionGroup;
class QColorDialog;
class QComboBox;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPrintDialog;
class QPrinter;
class QToolButton;
class TFontDialog;
class TRulerMarker;
class TRulerPanel;
class TShortcutRouter;
class TSplitter;
class TStatusBar;
class TUpDown;
class TWindowList;
class TdlgCommand;
class TdlgFind;
class TfrmTailOption;

// The document name while no file has been opened or saved.
inline const QString SUntitled = QStringLiteral("(無題)");
// Panel 2 while following once a pane has dropped its oldest lines in the session.
inline const QString STailingDropped = QStringLiteral("ファイル追尾中... 古い行を削除しました");

class TMainForm : public QMainWindow, private TFollowView {
    Q_OBJECT
public:
    // A window that is the whole program: it reads the settings file itself and has no other
    // windows beside it (ファイル → 新しいウィンドウ and drops of several files open none).
    explicit TMainForm(QWidget* Parent = nullptr);
    // One of the program's windows: the options and the settings file are Windows' (shared
    // by every window), and new windows are opened through it.
    explicit TMainForm(TWindowList& Windows);
    ~TMainForm() override;

    // ---- State ----
    // The document's name: the followed file, the name it was last saved under, or "(無題)".
    const QString& FileName() const { return FFileName; }
    // The pane that last had the focus; the edit commands and search act on it.
    TRichEdit* ActiveEditor() const { return FActiveEditor; }
    // The tail session: what is followed, the worker, the options of the next start.
    const TFollowSession& Session() const { return FSession; }
    // The options the next tail session starts with.
    const TTailOptions& TailOptions() const { return FSession.TailOptions(); }
    // Replaces the program's options as the options dialog does, for every window: they apply
    // at once to each window's running session (the lines read from now on) and to its next
    // start.
    void SetTailOptions(const TTailOptions& Options) { FProgram->SetTailOptions(Options); }
    // The program's settings, shared with the other windows.
    TProgramSettings& ProgramSettings() const { return *FProgram; }
    // The running worker; null while no session runs.
    const TTailThread* TailThread() const { return FSession.TailThread(); }
    // Sets the program's command line (none until set), whose first argument FormShow follows.
    void SetCommandLine(const QStringList& Arguments) { FCommandLine = Arguments; }
    // The encoding chosen for the followed file (Auto: detected), and the one a newly opened
    // file starts with (the settings file's "[Tail] Encoding").
    platform::TEncoding EncodingChoice() const { return FSession.EncodingChoice(); }
    platform::TEncoding DefaultEncoding() const { return FSession.DefaultEncoding(); }
    // True while a ruler marker is being dragged.
    bool MarkerDragging() const { return FMarkerDragging; }
    // The sixteen 16 x 16 images shared by the tool bar, the menus and the actions.
    const QList<QIcon>& Images() const { return ToolbarImages; }

    // ---- Lifecycle ----
    void FormCreate();
    void FormShow();
    void SetFileName(const QString& Name);
    void ShowModified(bool Flag);
    void RichEditChange(QObject* Sender);
    void ShowHint(const QString& Hint);
    void MainEditorEnter(QObject* Sender);
    void SubEditorEnter(QObject* Sender);
    void FillRulerTicks();

    // ---- Command table ----
    void ActionList2Update(TAction* Action, bool& Handled);
    // Updates every action as the application does when idle: the list's update handler,
    // then the disabling of enabled actions without a handler.
    void UpdateActions();

    // ---- Tail sessions: thin calls into the session ----
    void FileOpen(QObject* Sender);
    // Files dropped on the window: the first one is opened after the save question.
    void DropFiles(const QStringList& Names);
    void OpenFile(const QString& Name);
    void TailFile(const QString& Name);
    void TailStartCmdExecute(QObject* Sender);
    void TailEndCmdExecute(QObject* Sender);
    void StartTail(bool ClearPanes);
    bool StopTail();
    void ResumeTail();
    // A pane dropped its oldest lines: panel 2 says so, once per session.
    void RichEditLinesDropped(QObject* Sender);
    // 文字コード: the encoding the followed file is read in.
    void miEncodingClick(QObject* Sender);

    // ---- Several logs (MainFormWindows.cpp) ----
    // ファイル → 新しいウィンドウ: an empty window beside this one.
    void FileNewWindowClick(QObject* Sender);
    // ファイル → コマンドの出力を追尾…: asks for a command line and follows its output.
    void FileCommandClick(QObject* Sender);
    // Follows what Command writes (run by /bin/sh -c) in this window, as opening a file does.
    void FollowCommand(const QString& Command);
    // 最近使ったファイル: follows Entry again (a file, FIFO, ssh address or command); a file
    // that is gone is removed from the list with a message.
    void OpenRecent(const QString& Entry);
    // The window's place and view as the settings file keeps them, and taking them up: a place
    // off every screen is brought onto one.
    TWindowPlace Place() const;
    void ApplyPlace(const TWindowPlace& Place);

    // ---- Settings ----
    void LoadSettings();
    // Writes what this window changed in the settings since it read them (SettingsValues.h).
    void SaveSettings();
    // The settings as the window holds them now, as the settings file keeps them.
    TSettingsValues CurrentSettings() const;
    void miTailOptionsClick(QObject* Sender);

    // ---- Highlight rules (MainFormHighlight.cpp) ----
    // 表示 → ANSI カラーを表示: the log's colours shown or not, from the lines read from now on.
    void miAnsiColorsClick(QObject* Sender);
    // F4, Shift+F4: the next or previous keyword line of the upper pane, selected.
    void SearchNextKeywordExecute(QObject* Sender);
    void SearchPrevKeywordExecute(QObject* Sender);
    // The lower pane's line at its caret: its line in the upper pane, selected; the status bar
    // says so when that line is gone.
    void GoToSourceLineExecute(QObject* Sender);

    // ---- Search ----
    void SearchFindExecute(QObject* Sender);
    void SearchFindNextExecute(QObject* Sender);
    void SearchFindPrevExecute(QObject* Sender);

    // ---- Document commands ----
    void FileNew(QObject* Sender);
    // The save question before a dropped file replaces a modified MainEditor; false when the
    // user cancelled (the caller then stops silently).
    bool QuerySaveChanges();
    void FileSave(QObject* Sender);
    void FileSaveAs(QObject* Sender);
    void SaveDocument(const QString& Name);
    void FilePrint(QObject* Sender);
    void FileExit(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void EditClearCmdExecute(QObject* Sender);
    platform::TMsgDlgBtn MessageDlgFocused(const QString& Text, platform::TMsgDlgType Type,
                                           const platform::TMsgDlgButtons& Buttons,
                                           platform::TMsgDlgBtn Focus);

    // ---- Edit and view commands ----
    void EditUndo(QObject* Sender);
    void EditCut(QObject* Sender);
    void EditCopy(QObject* Sender);
    void EditPaste(QObject* Sender);
    void SelectFont(QObject* Sender);
    void miWordWarpClick(QObject* Sender);
    void miEditBGClick(QObject* Sender);
    void miTopMostClick(QObject* Sender);
    void SubEditorChange(QObject* Sender);

    // ---- Formatting, ruler and caret ----
    void SelectionChange(QObject* Sender);
    TTextAttributes FormattingTarget();
    void BoldButtonClick(QObject* Sender);
    void ItalicButtonClick(QObject* Sender);
    void UnderlineButtonClick(QObject* Sender);
    void AlignButtonClick(QObject* Sender);
    void BulletsButtonClick(QObject* Sender);
    void FontNameChange(QObject* Sender);
    void FontSizeChange(QObject* Sender);
    void RulerResize(QObject* Sender);
    void RulerItemMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                            int X, int Y);
    void RulerItemMouseMove(QObject* Sender, Qt::KeyboardModifiers Shift, int X, int Y);
    void FirstIndMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                         int X, int Y);
    void LeftIndMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                        int Y);
    void RightIndMouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift,
                         int X, int Y);
    void ShowCaretPosition();
    void LoadFontNames();
    void FormResize(QObject* Sender);
    void FormPaint(QObject* Sender);

    // ---- About ----
    void HelpAbout(QObject* Sender);

protected:
    bool event(QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    // ---- The session's view ----
    void SourceOpened(const QString& Name, const QString& DocumentName) override;
    void ClearPanes() override;
    void SessionStarting(std::int32_t MaxLines) override;
    void AddLines(const TTailBatch& Batch) override;
    void ShowState(TFollowState State) override;
    // Shows the encoding in use in status panel 3 and checks the chosen item.
    void ShowEncoding(platform::TEncoding InUse, platform::TEncoding Choice) override;
    void ShowWarning(const QString& Text) override;
    void ShowFailure(const QString& Text) override;

    // ---- Building the window ----
    void Construct();
    void CreateControls();
    void CreateWindowCommands();
    void FillRecentMenu();
    void FillWindowMenu();
    // Takes the program's options and look, as another window or the dialog left them.
    void ProgramOptionsChanged();
    void ProgramEditorChanged();
    // Tells the program the panes' look, which every window shares.
    void PublishEditorLook();
    // Keeps the lower pane below half of the panes' height in a short window, and gives it
    // back the height the user chose once the window is tall enough again.
    void FitLowerPane();
    void CreateToolBar();
    void CreateRuler();
    void CreateDialogs();
    void LoadImages();
    void CreateActions();
    void CreateMenus();
    void CreateEncodingMenu();
    void CreateHighlightActions();
    void CreateHighlightMenus(QMenu* ViewMenu);
    // The options' state in the window: the ANSI item's check and the note on patterns that
    // cannot be used.
    void ShowHighlightOptions();
    // A note in the status bar's last panel (empty: none).
    void ShowNote(const QString& Text);
    void MoveToKeywordLine(int Step);
    void BindEvents();
    TAction* NewAction(TActionList& List, const QString& Name, const QString& Category,
                       const QString& Caption, const QKeySequence& Key, int Image,
                       const QString& Hint, TAction::THandler Handler);
    void CreateFormatActions();
    void CreateFormatMenu();
    // A menu of the main menu bar; its items' states are brought up to date as it opens.
    QMenu* AddMenu(const QString& Name, const QString& Caption);
    TAction* NewItem(QMenu* Menu, const QString& Name, TAction* Link);
    // A menu item of its own (not bound to Command, so always enabled) that takes Command's
    // caption, image, shortcut, hint and handler.
    TAction* NewOwnItem(QMenu* Menu, const QString& Name, const TAction* Command);
    void NewSeparator(QMenu* Menu, const QString& Name);

    // ---- Helpers of the commands ----
    // Asks for UpdateActions at the next idle moment of the event loop.
    void ScheduleActionUpdate();
    // True while the document has no name of its own to save under: "(無題)", or standard
    // input's "標準入力", which names no file.
    bool DocumentUnnamed() const;
    void SetTopMost(QWidget* Window, bool TopMost);
    // Gives SubEditor the default text's face, size and colour of MainEditor: the panes share
    // their default text, as the settings file keeps it.
    void ShareDefaultLook();
    void ScrollToEnd(TRichEdit* Pane);
    // Moves the focus to the next (Forward) or previous region of the window: the tool bar,
    // the upper pane, the lower pane while it is shown.
    void FocusNextRegion(bool Forward);
    // Left and Right between the tool bar's buttons, as in a tool bar of the desktop.
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void ApplyTextMargins();

    // ---- Controls ----
    QToolButton* ToolButton1 = nullptr; // new file, hidden
    QToolButton* OpenButton = nullptr;
    QToolButton* SaveButton = nullptr;
    QToolButton* PrintButton = nullptr;
    QToolButton* CutButton = nullptr;
    QToolButton* CopyButton = nullptr;
    QToolButton* PasteButton = nullptr;
    QToolButton* UndoButton = nullptr;
    QToolButton* ClearButton = nullptr;
    QWidget* StandardToolBar = nullptr;
    QComboBox* FontName = nullptr;
    QLineEdit* FontSize = nullptr;
    TUpDown* UpDown1 = nullptr;
    QToolButton* BoldButton = nullptr;
    QToolButton* ItalicButton = nullptr;
    QToolButton* UnderlineButton = nullptr;
    // The formatting buttons show the formatting commands; the three alignment commands are
    // in AlignGroup, which keeps one of them down; an alignment command's data is its
    // alignment (0 left, 1 right, 2 centre).
    QActionGroup* AlignGroup = nullptr;
    QToolButton* LeftAlign = nullptr;
    QToolButton* CenterAlign = nullptr;
    QToolButton* RightAlign = nullptr;
    QToolButton* BulletsButton = nullptr;

    TRulerPanel* Ruler = nullptr;
    QWidget* Bevel1 = nullptr;
    TRulerMarker* FirstInd = nullptr;
    TRulerMarker* LeftInd = nullptr;
    QWidget* RulerLine = nullptr;
    TRulerMarker* RightInd = nullptr;

    TRichEdit* MainEditor = nullptr;
    TSplitter* Splitter1 = nullptr;
    TRichEdit* SubEditor = nullptr;
    TStatusBar* StatusBar = nullptr;

    // Sixteen 16 x 16 images shared by the tool bar, the menus and the actions.
    QList<QIcon> ToolbarImages;

    // ---- Dialogs ----
    TFileDialog OpenDialog{TFileDialog::TKind::Open};
    TFileDialog SaveDialog{TFileDialog::TKind::Save};
    // Created on first use by the print command (printer set-up is slow to build).
    QPrintDialog* PrintDialog = nullptr;
    QPrinter* Printer = nullptr;
    TFontDialog* FontDialog1 = nullptr;
    QColorDialog* ColorDialog1 = nullptr;
    // Created hidden with the window and kept until it closes, so that they keep what they
    // were left with (the find dialog's keyword and history, the options dialog's add boxes
    // and last colour) from one opening to the next.
    TfrmTailOption* frmTailOption = nullptr;
    TdlgFind* dlgFind = nullptr;
    TdlgCommand* dlgCommand = nullptr;

    // ---- Command table ----
    TActionList ActionList1{QStringLiteral("ActionList1")};
    TActionList ActionList2{QStringLiteral("ActionList2")};
    TActionList ActionList3{QStringLiteral("ActionList3")};
    TAction* FileNewCmd = nullptr;
    TAction* FileOpenCmd = nullptr;
    TAction* FileSaveCmd = nullptr;
    TAction* FilePrintCmd = nullptr;
    TAction* FileExitCmd = nullptr;
    TAction* FileSaveAsCmd = nullptr;
    TAction* TailStartCmd = nullptr;
    TAction* TailEndCmd = nullptr;
    TAction* EditUndoCmd = nullptr;
    TAction* EditCutCmd = nullptr;
    TAction* EditCopyCmd = nullptr;
    TAction* EditPasteCmd = nullptr;
    TAction* EditFontCmd = nullptr;
    TAction* EditClearCmd = nullptr;
    TAction* SearchFind = nullptr;
    TAction* SearchFindNext = nullptr;
    TAction* SearchFindPrev = nullptr;
    TAction* SearchReplace = nullptr;
    TAction* SearchNextKeyword = nullptr;
    TAction* SearchPrevKeyword = nullptr;
    TAction* GoToSourceLine = nullptr;
    // Formatting (the tool bar's toggles and the 書式 menu) and the focus keys.
    TActionList ActionList4{QStringLiteral("ActionList4")};
    TAction* FormatBoldCmd = nullptr;
    TAction* FormatItalicCmd = nullptr;
    TAction* FormatUnderlineCmd = nullptr;
    TAction* FormatLeftCmd = nullptr;
    TAction* FormatCenterCmd = nullptr;
    TAction* FormatRightCmd = nullptr;
    TAction* FormatBulletsCmd = nullptr;
    TAction* FocusNextCmd = nullptr;
    TAction* FocusPrevCmd = nullptr;

    // The menus. Separators are named items of their menus (N1 …), never read again.
    QMenuBar* MainMenu = nullptr;
    QMenu* FileMenu = nullptr;
    TAction* FileNewItem = nullptr;
    TAction* FileOpenItem = nullptr;
    TAction* FileSaveItem = nullptr;
    TAction* FileSaveAsItem = nullptr;
    TAction* miTailStart = nullptr;
    TAction* miTailEnd = nullptr;
    // 文字コード: the encoding the followed file is read in, one radio item per choice
    // (EncodingGroup keeps one checked; an item's data is its platform::TEncoding).
    QMenu* EncodingMenu = nullptr;
    QActionGroup* EncodingGroup = nullptr;
    TAction* miEncodingAuto = nullptr;
    TAction* miEncodingUtf8 = nullptr;
    TAction* miEncodingShiftJis = nullptr;
    TAction* miEncodingEucJp = nullptr;
    TAction* miEncodingUtf16LE = nullptr;
    TAction* miEncodingUtf16BE = nullptr;
    TAction* miEncodingSystem = nullptr;
    TAction* FilePrintItem = nullptr;
    TAction* FileExitItem = nullptr;
    TAction* FileNewWindowItem = nullptr;
    TAction* FileCommandItem = nullptr;
    QMenu* RecentMenu = nullptr;
    QMenu* WindowMenu = nullptr;
    QMenu* EditMenu = nullptr;
    TAction* EditUndoItem = nullptr;
    TAction* EditCutItem = nullptr;
    TAction* EditCopyItem = nullptr;
    TAction* EditPasteItem = nullptr;
    TAction* miClear = nullptr;
    TAction* Font1 = nullptr;
    TAction* miWordWarp = nullptr;
    QMenu* Find = nullptr;
    TAction* miFind = nullptr;
    TAction* miFindNext = nullptr;
    TAction* miFindPrev = nullptr;
    TAction* miReplace = nullptr;
    TAction* miNextKeyword = nullptr;
    TAction* miPrevKeyword = nullptr;
    TAction* miGoToSourceLine = nullptr;
    QMenu* ViewMenu = nullptr;
    TAction* miAnsiColors = nullptr;
    QMenu* FormatMenu = nullptr;
    TAction* FormatBoldItem = nullptr;
    TAction* FormatItalicItem = nullptr;
    TAction* FormatUnderlineItem = nullptr;
    TAction* FormatLeftItem = nullptr;
    TAction* FormatCenterItem = nullptr;
    TAction* FormatRightItem = nullptr;
    TAction* FormatBulletsItem = nullptr;
    QMenu* ToolMenu = nullptr;
    TAction* miTailOptions = nullptr;
    TAction* B1 = nullptr;
    TAction* miTopMost = nullptr;
    QMenu* HelpMenu = nullptr;
    TAction* HelpAboutItem = nullptr;

    QMenu* PopupMenu = nullptr;
    TAction* pmUndo = nullptr;
    TAction* pmCut = nullptr;
    TAction* pmCopy = nullptr;
    TAction* pmPaste = nullptr;
    TAction* pmFont = nullptr;
    TAction* pmGoToSourceLine = nullptr;

    // ---- State ----
    // The program's settings: the window's own when it is the whole program, else the list's.
    std::unique_ptr<TProgramSettings> FOwnSettings;
    TProgramSettings* FProgram = nullptr;
    TWindowList* FWindows = nullptr;
    // The place was set (restored or placed beside another window): the first show keeps it.
    bool FPlaced = false;
    // The lower pane's height as the user left it (the splitter or the settings file).
    int FSubHeight = 117;
    // The program's command line (arguments after the program name); FormShow follows the
    // file named by the first one.
    QStringList FCommandLine;
    // The document's name (the caption shows it): the followed file, or the name it was last
    // saved under; the placeholder "(無題)" while there is neither.
    QString FFileName;
    bool FShown = false;
    TRichEdit* FActiveEditor = nullptr;
    // The settings as they stood when this window read the settings file (or last wrote it).
    TSettingsValues FSettingsBaseline;
    // The followed file (set by opening, dropping or the command line, never by saving, so a
    // resume follows the log and not a saved copy), its worker and the options.
    TFollowSession FSession{*this};
    // Panel 2 says that a pane dropped old lines in the running session.
    bool FDropNoted = false;
    // The serial number of the last followed line put into the panes (TPaneLine::Tag).
    int FLineSerial = 0;
    // Formatting tool bar and ruler state.
    bool FRefreshing = false;
    int FMarkerGrabOffset = 0;
    bool FMarkerDragging = false;

    // Routes the shortcut keys through the menus and action lists (ShortcutRouter.h).
    TShortcutRouter* FRouter = nullptr;
    bool FUpdatePending = false;
};

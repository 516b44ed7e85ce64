#pragma once

// The main window: two rich-text panes (every followed line above, keyword lines below), the
// tool bar with the formatting controls, the ruler, the status bar, the command table, and at
// most one tail worker. Its implementation is split by concern over the remain_*.cpp files.

#include "app/Actions.h"
#include "app/FileDialogs.h"
#include "gui/MessageBox.h"
#include "pane/RichEdit.h"
#include "settings/SettingsValues.h"
#include "tail/redefines.h"
#include "tail/retail.h"

#include <QMainWindow>
#include <QPointer>
#include <memory>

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

// The document name while no file has been opened or saved.
inline const QString SUntitled = QStringLiteral("(無題)");
// Panel 2 while following once a pane has dropped its oldest lines in the session.
inline const QString STailingDropped = QStringLiteral("ファイル追尾中... 古い行を削除しました");

class TMainForm : public QMainWindow, public TTailSink {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* Parent = nullptr);
    ~TMainForm() override;

    // ---- Controls (layout: remain_layout.cpp) ----
    QWidget* StandardToolBar = nullptr;
    QToolButton* ToolButton1 = nullptr; // new file, hidden
    QToolButton* OpenButton = nullptr;
    QToolButton* SaveButton = nullptr;
    QToolButton* PrintButton = nullptr;
    QWidget* ToolButton5 = nullptr; // divider
    QToolButton* CutButton = nullptr;
    QToolButton* CopyButton = nullptr;
    QToolButton* PasteButton = nullptr;
    QToolButton* UndoButton = nullptr;
    QWidget* ToolButton4 = nullptr; // divider
    QToolButton* ClearButton = nullptr;
    QWidget* ToolButton10 = nullptr; // blank separator
    QComboBox* FontName = nullptr;
    QWidget* ToolButton11 = nullptr; // blank separator
    QLineEdit* FontSize = nullptr;
    TUpDown* UpDown1 = nullptr;
    QWidget* ToolButton2 = nullptr; // blank separator
    QToolButton* BoldButton = nullptr;
    QToolButton* ItalicButton = nullptr;
    QToolButton* UnderlineButton = nullptr;
    QWidget* ToolButton16 = nullptr; // divider
    // The three alignment buttons show the checkable actions of AlignGroup, which keeps one
    // of them down; an action's data is its alignment (0 left, 1 right, 2 centre).
    QActionGroup* AlignGroup = nullptr;
    QToolButton* LeftAlign = nullptr;
    QToolButton* CenterAlign = nullptr;
    QToolButton* RightAlign = nullptr;
    QWidget* ToolButton20 = nullptr; // divider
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

    // ---- Command table (remain_commands.cpp) ----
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

    QMenuBar* MainMenu = nullptr;
    QMenu* FileMenu = nullptr;
    TAction* FileNewItem = nullptr;
    TAction* FileOpenItem = nullptr;
    TAction* FileSaveItem = nullptr;
    TAction* FileSaveAsItem = nullptr;
    TAction* N6 = nullptr;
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
    TAction* N1 = nullptr;
    TAction* FilePrintItem = nullptr;
    TAction* N4 = nullptr;
    TAction* FileExitItem = nullptr;
    QMenu* EditMenu = nullptr;
    TAction* EditUndoItem = nullptr;
    TAction* N2 = nullptr;
    TAction* EditCutItem = nullptr;
    TAction* EditCopyItem = nullptr;
    TAction* EditPasteItem = nullptr;
    TAction* N5 = nullptr;
    TAction* miClear = nullptr;
    TAction* N7 = nullptr;
    TAction* Font1 = nullptr;
    TAction* miWordWarp = nullptr;
    QMenu* Find = nullptr;
    TAction* miFind = nullptr;
    TAction* N21 = nullptr;
    TAction* miFindNext = nullptr;
    TAction* miFindPrev = nullptr;
    TAction* N22 = nullptr;
    TAction* miReplace = nullptr;
    QMenu* ToolMenu = nullptr;
    TAction* miTailOptions = nullptr;
    TAction* N3 = nullptr;
    TAction* B1 = nullptr;
    TAction* miTopMost = nullptr;
    QMenu* HelpMenu = nullptr;
    TAction* HelpAboutItem = nullptr;

    QMenu* PopupMenu = nullptr;
    TAction* pmUndo = nullptr;
    TAction* N10 = nullptr;
    TAction* pmCut = nullptr;
    TAction* pmCopy = nullptr;
    TAction* pmPaste = nullptr;
    TAction* N11 = nullptr;
    TAction* pmFont = nullptr;

    // ---- State (kept in the private F fields below; read and set through these) ----
    // The document's name: the followed file, the name it was last saved under, or "(無題)".
    const QString& FileName() const { return FFileName; }
    // The pane that last had the focus; the edit commands and search act on it.
    TRichEdit* ActiveEditor() const { return FActiveEditor; }
    // The options the next tail session starts with.
    const TTailOptions& TailOptions() const { return FTailOptions; }
    // Replaces the options as the options dialog does: they take effect at the next start,
    // never in a running worker.
    void SetTailOptions(const TTailOptions& Options) { FTailOptions = Options; }
    // The running worker; null while no session runs.
    const TTailThread* TailThread() const { return FTailThread; }
    // Replaces the program's command line, whose first argument FormShow follows.
    void SetCommandLine(const QStringList& Arguments) { FCommandLine = Arguments; }
    // The encoding chosen for the followed file (Auto: detected), and the one a newly opened
    // file starts with (the settings file's "[Tail] Encoding").
    platform::TEncoding EncodingChoice() const { return FEncodingChoice; }
    platform::TEncoding DefaultEncoding() const { return FDefaultEncoding; }
    // True while a ruler marker is being dragged.
    bool MarkerDragging() const { return FMarkerDragging; }

    // ---- Lifecycle (remain.cpp) ----
    void FormCreate();
    void FormShow();
    void SetFileName(const QString& Name);
    void ShowModified(bool Flag);
    void RichEditChange(QObject* Sender);
    void ShowHint(const QString& Hint);
    void MainEditorEnter(QObject* Sender);
    void SubEditorEnter(QObject* Sender);
    void FillRulerTicks();

    // ---- Command table (remain_commands.cpp) ----
    void ActionList2Update(TAction* Action, bool& Handled);
    // Updates every action as the application does when idle: the list's update handler,
    // then the disabling of enabled actions without a handler.
    void UpdateActions();
    // Asks for UpdateActions at the next idle moment of the event loop.
    void ScheduleActionUpdate();

    // ---- Tail sessions (remain_tail.cpp) ----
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
    // The worker's hand-offs.
    void AddLines(const TTailBatch& Batch) override;
    void ShowWarning(const QString& Text) override;
    void TailEnded(const QString& Failure) override;
    void EncodingChanged() override;

    // ---- Encoding of the followed file (remain_encoding.cpp) ----
    void miEncodingClick(QObject* Sender);
    // Shows the encoding in use in status panel 3 and checks the chosen item.
    void ShowEncoding();

    // ---- Settings (app/remain_settings.cpp) ----
    void LoadSettings();
    // Writes what this window changed in the settings since it read them (SettingsValues.h).
    void SaveSettings();
    // The settings as the window holds them now, as the settings file keeps them.
    TSettingsValues CurrentSettings() const;
    void miTailOptionsClick(QObject* Sender);

    // ---- Search (remain_search.cpp) ----
    void SearchFindExecute(QObject* Sender);
    void SearchFindNextExecute(QObject* Sender);
    void SearchFindPrevExecute(QObject* Sender);

    // ---- Document commands (remain_document.cpp) ----
    void FileNew(QObject* Sender);
    // The save question before a dropped file replaces a modified MainEditor; false when the
    // user cancelled (the caller then stops silently).
    bool QuerySaveChanges();
    void FileSave(QObject* Sender);
    void FileSaveAs(QObject* Sender);
    void SaveDocument(const QString& Name);
    // True when Name is the followed file.
    bool IsFollowedFile(const QString& Name) const;
    // True while the document has no name of its own to save under: "(無題)", or standard
    // input's "標準入力", which names no file.
    bool DocumentUnnamed() const;
    void FilePrint(QObject* Sender);
    void FileExit(QObject* Sender);
    void FormCloseQuery(QObject* Sender, bool& CanClose);
    void EditClearCmdExecute(QObject* Sender);
    platform::TMsgDlgBtn MessageDlgFocused(const QString& Text, platform::TMsgDlgType Type,
                                           const platform::TMsgDlgButtons& Buttons,
                                           platform::TMsgDlgBtn Focus);

    // ---- Edit and view commands (remain_edit.cpp) ----
    void EditUndo(QObject* Sender);
    void EditCut(QObject* Sender);
    void EditCopy(QObject* Sender);
    void EditPaste(QObject* Sender);
    void SelectFont(QObject* Sender);
    void miWordWarpClick(QObject* Sender);
    void miEditBGClick(QObject* Sender);
    void miTopMostClick(QObject* Sender);
    void SetTopMost(QWidget* Window, bool TopMost);
    // Gives SubEditor the default text's face, size and colour of MainEditor: the panes share
    // their default text, as the settings file keeps it.
    void ShareDefaultLook();
    void SubEditorChange(QObject* Sender);
    void ScrollToEnd(TRichEdit* Pane);

    // ---- Formatting, ruler and caret (remain_format.cpp) ----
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
    void ApplyTextMargins();
    void ShowCaretPosition();
    void LoadFontNames();
    void FormResize(QObject* Sender);
    void FormPaint(QObject* Sender);

    // ---- About (remain_about.cpp) ----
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
    // remain_layout.cpp
    void CreateControls();
    void CreateToolBar();
    void CreateRuler();
    void LoadImages();
    // remain_commands.cpp
    void CreateActions();
    void CreateMenus();
    void CreateEncodingMenu();
    void BindEvents();

    TAction* NewAction(TActionList& List, const QString& Name, const QString& Category,
                       const QString& Caption, const QKeySequence& Key, int Image,
                       const QString& Hint, TAction::THandler Handler);
    TAction* NewItem(QMenu* Menu, const QString& Name, TAction* Link);
    TAction* NewSeparator(QMenu* Menu, const QString& Name);

    // ---- State ----
    // The program's command line (arguments after the program name); FormShow follows the
    // file named by the first one.
    QStringList FCommandLine;
    // The document's name (the caption shows it): the followed file, or the name it was last
    // saved under; the placeholder "(無題)" while there is neither.
    QString FFileName;
    // The followed file: set by opening, dropping or the command line, never by saving, so a
    // resume follows the log and not a saved copy. Empty while no file has been opened; "-"
    // for standard input.
    QString FTailFileName;
    // The stream followed (standard input or a FIFO), kept open from one worker to the next
    // while the session's source stays the same, so that a resume reads on where the last
    // worker stopped; null for a file.
    std::shared_ptr<platform::TPipeStream> FStream;
    // The folder of the last file followed, in this run or (through the settings file) an
    // earlier one; the file dialogs start there. Empty while none is known.
    QString FLastFolder;
    bool FShown = false;
    TRichEdit* FActiveEditor = nullptr;
    TTailOptions FTailOptions;
    // The settings as they stood when this window read the settings file (or last wrote it).
    TSettingsValues FSettingsBaseline;
    platform::TEncoding FEncodingChoice = platform::TEncoding::Auto;
    platform::TEncoding FDefaultEncoding = platform::TEncoding::Auto;
    TTailThread* FTailThread = nullptr; // owned; released by StopTail
    // Panel 2 says that a pane dropped old lines in the running session.
    bool FDropNoted = false;
    // Formatting tool bar and ruler state.
    bool FRefreshing = false;
    int FMarkerGrabOffset = 0;
    bool FMarkerDragging = false;

    // Routes the shortcut keys through the menus and action lists (ShortcutRouter.h).
    TShortcutRouter* FRouter = nullptr;
    bool FUpdatePending = false;
};

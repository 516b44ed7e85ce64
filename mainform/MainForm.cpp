// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's lifecycle and shared state: creation, first show, file name and caption,
// the modified mark, hints in the status bar, and the active pane.

#include "mainform/MainForm.h"

#include "commands/ShortcutRouter.h"
#include "dialogs/CommandDialog.h"
#include "dialogs/FindDialog.h"
#include "dialogs/TailOptionDialog.h"
#include "gui/Application.h"
#include "gui/CenterOnScreen.h"
#include "mainform/WindowList.h"
#include "tail/FollowSource.h"
#include "widgets/Ruler.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QStatusTipEvent>

namespace {
const QString Modified = QStringLiteral("変更");
} // namespace

TMainForm::TMainForm(QWidget* Parent) : QMainWindow(Parent) {
    // The settings file of the run, looked up when the settings are read and written.
    FOwnSettings = std::make_unique<TProgramSettings>(QString());
    FProgram = FOwnSettings.get();
    FProgram->Load();
    Construct();
}

TMainForm::TMainForm(TWindowList& Windows) : QMainWindow(nullptr) {
    FProgram = &Windows.Settings();
    FWindows = &Windows;
    // The list hands each window what it follows.
    Construct();
}

void TMainForm::Construct() {
    LoadImages();
    CreateActions();
    CreateMenus();
    CreateControls();
    BindEvents();
    // The designed client area is 739 x 448 under the menu bar (747 x 502 with a frame).
    resize(739, 448 + MainMenu->sizeHint().height());
    FormCreate();
    CreateDialogs();
    // Options confirmed in any window, and the panes' look, are the program's.
    connect(FProgram, &TProgramSettings::OptionsChanged, this, &TMainForm::ProgramOptionsChanged);
    connect(FProgram, &TProgramSettings::EditorChanged, this, &TMainForm::ProgramEditorChanged);
    connect(FProgram, &TProgramSettings::RecentChanged, this, &TMainForm::FillRecentMenu);
    FillRecentMenu();
}

void TMainForm::CreateDialogs() {
    // Hidden until asked for: the options dialog, then the find dialog. No about box is kept:
    // the about command makes a new one for each opening, so its memory figures are fresh.
    frmTailOption = new TfrmTailOption(this);
    dlgFind = new TdlgFind(this);
    dlgCommand = new TdlgCommand(this);
}

TMainForm::~TMainForm() {
    // No key is routed through the menus and actions while they are torn down.
    delete FRouter;
    FRouter = nullptr;
    // Closing the window moves the focus while the base classes are torn down; the
    // application's focus signal must not reach this half-destroyed window then.
    disconnect(qApp, nullptr, this, nullptr);
    // A worker still running is stopped before the panes it writes to go away.
    try {
        StopTail();
    } catch (...) {
    }
    // The print dialog refers to the printer, so it goes first.
    delete PrintDialog;
    delete Printer;
}

void TMainForm::FormCreate() {
    LoadSettings();
    FShown = false;
    // Status tips (the long part of hints) are shown by ShowHint; see event().
    // The file dialogs start where the last followed file was, else in the user's home (the
    // program's own folder is /usr/bin once installed).
    const QString& Last = FSession.LastFolder();
    const QString Start = !Last.isEmpty() && QFileInfo(Last).isDir() ? Last : QDir::homePath();
    OpenDialog.InitialDir = Start;
    SaveDialog.InitialDir = Start;
    SetFileName(SUntitled);
    LoadFontNames();
    FillRulerTicks();
    SelectionChange(MainEditor);
    ShowState(TFollowState::Idle);
    ShowEncoding(FSession.EncodingInUse(), FSession.EncodingChoice());
    FActiveEditor = MainEditor;
}

void TMainForm::FormShow() {
    // A window placed by the program (the last closed window's place, or beside another
    // window) stays there. Any other gets two thirds of the screen, centred, at its first show,
    // and is centred as it is at a later one.
    if (!FPlaced) {
        if (!FShown)
            PlaceFirstWindow(*this);
        else
            CenterOnScreen(*this);
    }
    ShowCaretPosition();
    miWordWarp->setChecked(MainEditor->lineWrapMode() != QTextEdit::NoWrap);
    setAcceptDrops(true);
    RichEditChange(MainEditor);
    MainEditor->setFocus();
    // Only the first argument counts ("-" is standard input). A file not there yet is waited
    // for; a name that cannot be followed is reported with its reason, and the window still
    // finishes showing.
    if (!FCommandLine.isEmpty() && !FCommandLine.first().isEmpty())
        RunGuarded([&] { TailFile(FCommandLine.first()); });
    if (!FShown) {
        MainEditor->SetModified(false);
        ShowModified(false);
    }
    FShown = true;
}

void TMainForm::SetFileName(const QString& Name) {
    FFileName = Name;
    setWindowTitle(
        QStringLiteral("%1 - %2").arg(QFileInfo(Name).fileName(), QApplication::applicationName()));
}

void TMainForm::ShowModified(bool Flag) {
    StatusBar->SetPanelText(1, Flag ? Modified : QString());
}

void TMainForm::RichEditChange(QObject* /*Sender*/) {
    ShowModified(MainEditor->Modified());
}

void TMainForm::ShowHint(const QString& Hint) {
    if (Hint.isEmpty()) {
        StatusBar->SetSimplePanel(false);
    } else {
        StatusBar->SetSimplePanel(true);
        StatusBar->SetSimpleText(Hint);
    }
}

void TMainForm::MainEditorEnter(QObject* /*Sender*/) {
    FActiveEditor = MainEditor;
}

void TMainForm::SubEditorEnter(QObject* /*Sender*/) {
    FActiveEditor = SubEditor;
}

void TMainForm::FillRulerTicks() {
    QString Ticks;
    Ticks.reserve(200);
    for (int I = 0; I < 100; ++I)
        Ticks += QStringLiteral("\t|");
    Ruler->SetCaption(Ticks);
}

bool TMainForm::event(QEvent* Event) {
    // The application's hint handler: the long hint of the control under the pointer.
    if (Event->type() == QEvent::StatusTip) {
        ShowHint(static_cast<QStatusTipEvent*>(Event)->tip());
        return true;
    }
    return QMainWindow::event(Event);
}

void TMainForm::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    if (!Event->spontaneous())
        RunGuarded([this] { FormShow(); });
}

void TMainForm::closeEvent(QCloseEvent* Event) {
    bool CanClose = true;
    RunGuarded([&] { FormCloseQuery(this, CanClose); });
    if (CanClose)
        Event->accept();
    else
        Event->ignore();
}

void TMainForm::resizeEvent(QResizeEvent* Event) {
    QMainWindow::resizeEvent(Event);
    FitLowerPane();
    RunGuarded([this] { FormResize(this); });
}

void TMainForm::paintEvent(QPaintEvent* Event) {
    QMainWindow::paintEvent(Event);
    RunGuarded([this] { FormPaint(this); });
}

void TMainForm::dragEnterEvent(QDragEnterEvent* Event) {
    if (Event->mimeData()->hasUrls())
        Event->acceptProposedAction();
}

void TMainForm::dropEvent(QDropEvent* Event) {
    QStringList Names;
    for (const QUrl& Url : Event->mimeData()->urls())
        if (Url.isLocalFile())
            Names << QDir::toNativeSeparators(Url.toLocalFile());
    Event->acceptProposedAction();
    RunGuarded([&] { DropFiles(Names); });
}

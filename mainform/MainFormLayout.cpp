// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's controls and their bands: tool bar, ruler, upper pane, splitter, lower
// pane and status bar, top to bottom.

#include "dialogs/FontDialog.h"
#include "gui/Fonts.h"
#include "mainform/MainForm.h"
#include "widgets/Ruler.h"
#include "widgets/Splitter.h"
#include "widgets/StatusBar.h"
#include "widgets/UpDown.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using platform::DesignFont;

// A divider (a thin etched line) or a blank separator of the tool bar.
QWidget* MakeSeparator(QWidget* Parent, const QString& Name, int Width, bool Line) {
    QWidget* Result;
    if (Line) {
        auto* Frame = new QFrame(Parent);
        Frame->setFrameShape(QFrame::VLine);
        Frame->setFrameShadow(QFrame::Sunken);
        Result = Frame;
    } else {
        Result = new QWidget(Parent);
    }
    Result->setObjectName(Name);
    Result->setFixedSize(Width, 22);
    return Result;
}

QFont PaneFont() {
    return DesignFont(QStringLiteral("ＭＳ ゴシック"), 15);
}

} // namespace

void TMainForm::CreateControls() {
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Vantrel"));
    setFont(DesignFont(QStringLiteral("Default"), 11));
    setAcceptDrops(false); // turned on by FormShow

    auto* Central = new QWidget(this);
    Central->setBackgroundRole(QPalette::Button);
    auto* Bands = new QVBoxLayout(Central);
    Bands->setContentsMargins(0, 0, 0, 0);
    Bands->setSpacing(0);

    CreateToolBar();
    CreateRuler();

    MainEditor = new TRichEdit(Central);
    MainEditor->setObjectName(QStringLiteral("MainEditor"));
    SubEditor = new TRichEdit(Central);
    SubEditor->setObjectName(QStringLiteral("SubEditor"));
    for (TRichEdit* Pane : {MainEditor, SubEditor}) {
        Pane->setFont(PaneFont());
        Pane->document()->setDefaultFont(PaneFont());
        Pane->SetPopupMenu(PopupMenu);
    }
    // What a screen reader calls the panes and the bar between them.
    MainEditor->setAccessibleName(QStringLiteral("すべての行"));
    MainEditor->setAccessibleDescription(QStringLiteral("追尾しているファイルの行"));
    SubEditor->setAccessibleName(QStringLiteral("キーワードの行"));
    SubEditor->setAccessibleDescription(QStringLiteral("強調キーワードを含む行"));
    MainEditor->setMinimumHeight(0);
    SubEditor->setFixedHeight(117);
    // The lower pane stands still while the user works in it (SubEditorChange follows its
    // newest line while it has no focus).
    SubEditor->SetFollowsWhileFocused(false);

    Splitter1 = new TSplitter(MainEditor, SubEditor, Central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setAccessibleName(QStringLiteral("上下の欄の境界"));
    connect(Splitter1, &TSplitter::Moved, this, [this](int Height) {
        // The user's choice, which a short window shrinks for a while (FitLowerPane).
        FSubHeight = Height;
        SubEditor->setFixedHeight(Height);
    });

    StatusBar = new TStatusBar(Central);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->AddPanel(120, Qt::AlignLeft);
    StatusBar->AddPanel(60, Qt::AlignHCenter);
    // Panel 2 fits the longest tail state (following, with old lines dropped); the encoding in
    // use (panel 3) runs to the right edge.
    StatusBar->AddPanel(StatusBar->fontMetrics().horizontalAdvance(STailingDropped) + 12,
                        Qt::AlignLeft);
    StatusBar->AddPanel(150, Qt::AlignLeft);
    // Notes of the highlight commands and of patterns that cannot be used run to the right edge.
    StatusBar->AddPanel(150, Qt::AlignLeft);

    Bands->addWidget(StandardToolBar);
    Bands->addWidget(Ruler);
    Bands->addWidget(MainEditor, 1);
    Bands->addWidget(Splitter1);
    Bands->addWidget(SubEditor);
    Bands->addWidget(StatusBar);
    setCentralWidget(Central);
    setTabOrder(MainEditor, SubEditor);

    FontDialog1 = new TFontDialog(this);
    FontDialog1->setObjectName(QStringLiteral("FontDialog1"));
    FontDialog1->SetFont(DesignFont(QStringLiteral("MS Sans Serif"), 11));
    ColorDialog1 = new QColorDialog(this);
    ColorDialog1->setObjectName(QStringLiteral("ColorDialog1"));

    OpenDialog.Filter =
        QStringLiteral("Log Files (*.log)|*.log|Text Files (*.txt)|*.txt|All Files(*.*)|*.*");
    SaveDialog.Filter =
        QStringLiteral("Text Files (*.txt)|*.txt|Rich Text Files(*.rtf)|*.rtf|All Files(*.*)|*.*");
}

void TMainForm::CreateToolBar() {
    StandardToolBar = new QFrame(this);
    StandardToolBar->setObjectName(QStringLiteral("StandardToolBar"));
    StandardToolBar->setFixedHeight(32);
    auto* Row = new QHBoxLayout(StandardToolBar);
    Row->setContentsMargins(4, 2, 2, 2);
    Row->setSpacing(0);

    // A tool button shows its command. It takes the focus from the keyboard only (F6, Tab,
    // the arrow keys), never from a click, which leaves the focus in the pane; a screen
    // reader calls it by the command's short hint and reads the long one as its description.
    auto Button = [this, Row](const QString& Name, TAction* Action) {
        auto* B = new QToolButton(StandardToolBar);
        B->setObjectName(Name);
        B->setAutoRaise(true);
        B->setFocusPolicy(Qt::TabFocus);
        B->setFixedSize(23, 22);
        B->setIconSize(QSize(16, 16));
        B->setDefaultAction(Action);
        B->setAccessibleName(GetShortHint(Action->Hint()));
        B->setAccessibleDescription(GetLongHint(Action->Hint()));
        B->installEventFilter(this);
        Row->addWidget(B);
        return B;
    };
    // Dividers and blank separators are named children of the tool bar, never read again.
    auto Separator = [this, Row](const QString& Name, int Width, bool Line) {
        Row->addWidget(MakeSeparator(StandardToolBar, Name, Width, Line));
    };

    ToolButton1 = Button(QStringLiteral("ToolButton1"), FileNewCmd);
    ToolButton1->setVisible(false);
    OpenButton = Button(QStringLiteral("OpenButton"), FileOpenCmd);
    SaveButton = Button(QStringLiteral("SaveButton"), FileSaveCmd);
    PrintButton = Button(QStringLiteral("PrintButton"), FilePrintCmd);
    Separator(QStringLiteral("ToolButton5"), 8, true);
    CutButton = Button(QStringLiteral("CutButton"), EditCutCmd);
    CopyButton = Button(QStringLiteral("CopyButton"), EditCopyCmd);
    PasteButton = Button(QStringLiteral("PasteButton"), EditPasteCmd);
    UndoButton = Button(QStringLiteral("UndoButton"), EditUndoCmd);
    Separator(QStringLiteral("ToolButton4"), 7, true);
    ClearButton = Button(QStringLiteral("ClearButton"), EditClearCmd);
    Separator(QStringLiteral("ToolButton10"), 8, false);

    const QFont BoxFont = DesignFont(QStringLiteral("Default"), 13);
    FontName = new QComboBox(StandardToolBar);
    FontName->setObjectName(QStringLiteral("FontName"));
    FontName->setEditable(true);
    FontName->setFrame(false);
    FontName->setMaxVisibleItems(10);
    FontName->setFixedSize(173, 21);
    FontName->setFont(BoxFont);
    FontName->setInsertPolicy(QComboBox::NoInsert);
    FontName->setToolTip(QStringLiteral("フォント"));
    FontName->setStatusTip(QStringLiteral("フォントを選択します。"));
    // The boxes have no label beside them: their names are their hints' short parts.
    FontName->setAccessibleName(FontName->toolTip());
    FontName->setAccessibleDescription(FontName->statusTip());
    Row->addWidget(FontName);
    Separator(QStringLiteral("ToolButton11"), 8, false);

    FontSize = new QLineEdit(StandardToolBar);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setFixedSize(26, 22);
    FontSize->setFont(BoxFont);
    FontSize->setText(QStringLiteral("0"));
    FontSize->setToolTip(QStringLiteral("フォントサイズ"));
    FontSize->setStatusTip(QStringLiteral("フォントサイズを選択します。"));
    FontSize->setAccessibleName(FontSize->toolTip());
    FontSize->setAccessibleDescription(FontSize->statusTip());
    Row->addWidget(FontSize);
    // Esc in a box goes back to the pane (eventFilter).
    FontName->installEventFilter(this);
    FontSize->installEventFilter(this);
    UpDown1 = new TUpDown(StandardToolBar);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->Min = 0;
    UpDown1->Max = 100;
    UpDown1->Increment = 1;
    UpDown1->SetAssociate(FontSize);
    Row->addWidget(UpDown1);
    Separator(QStringLiteral("ToolButton2"), 8, false);

    BoldButton = Button(QStringLiteral("BoldButton"), FormatBoldCmd);
    ItalicButton = Button(QStringLiteral("ItalicButton"), FormatItalicCmd);
    UnderlineButton = Button(QStringLiteral("UnderlineButton"), FormatUnderlineCmd);
    Separator(QStringLiteral("ToolButton16"), 8, true);
    LeftAlign = Button(QStringLiteral("LeftAlign"), FormatLeftCmd);
    CenterAlign = Button(QStringLiteral("CenterAlign"), FormatCenterCmd);
    RightAlign = Button(QStringLiteral("RightAlign"), FormatRightCmd);
    Separator(QStringLiteral("ToolButton20"), 8, true);
    BulletsButton = Button(QStringLiteral("BulletsButton"), FormatBulletsCmd);
    Row->addStretch(1);
}

void TMainForm::CreateRuler() {
    Ruler = new TRulerPanel(this);
    Ruler->setObjectName(QStringLiteral("Ruler"));
    Ruler->setFixedHeight(22);
    Ruler->setFont(DesignFont(QStringLiteral("Arial"), 9));
    Ruler->SetCaption(QStringLiteral("asdf"));

    auto* Bevel = new QFrame(Ruler);
    Bevel->setFrameShape(QFrame::HLine);
    Bevel->setFrameShadow(QFrame::Sunken);
    Bevel->setGeometry(0, 0, 739, 2);
    Bevel1 = Bevel;
    Bevel1->setObjectName(QStringLiteral("Bevel1"));

    auto* Line = new QFrame(Ruler);
    Line->setObjectName(QStringLiteral("RulerLine"));
    Line->setFrameShape(QFrame::HLine);
    Line->setFrameShadow(QFrame::Plain);
    Line->setGeometry(3, 10, 490, 2);
    RulerLine = Line;

    // The markers are dragged with the mouse; their tooltips and names say which indent each
    // one sets.
    auto Marker = [this](const QString& Name, const QString& Caption, int X, int Y, int W, int H) {
        auto* M = new TRulerMarker(Ruler);
        M->setObjectName(Name);
        M->setToolTip(Caption);
        M->setAccessibleName(Caption);
        M->setGeometry(X, Y, W, H);
        M->setFont(DesignFont(QStringLiteral("Wingdings"), 9));
        return M;
    };
    FirstInd = Marker(QStringLiteral("FirstInd"), QStringLiteral("1 行目のインデント"), 2, 2, 8, 7);
    LeftInd = Marker(QStringLiteral("LeftInd"), QStringLiteral("左インデント"), 2, 10, 8, 9);
    RightInd = Marker(QStringLiteral("RightInd"), QStringLiteral("右インデント"), 487, 12, 9, 10);
}

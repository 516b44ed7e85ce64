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

#include <QActionGroup>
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
    MainEditor->setMinimumHeight(0);
    SubEditor->setFixedHeight(117);
    // The lower pane stands still while the user works in it (SubEditorChange follows its
    // newest line while it has no focus).
    SubEditor->SetFollowsWhileFocused(false);

    Splitter1 = new TSplitter(MainEditor, SubEditor, Central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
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

    auto Button = [this, Row](const QString& Name, TAction* Action) {
        auto* B = new QToolButton(StandardToolBar);
        B->setObjectName(Name);
        B->setAutoRaise(true);
        B->setFocusPolicy(Qt::NoFocus);
        B->setFixedSize(23, 22);
        B->setIconSize(QSize(16, 16));
        if (Action)
            B->setDefaultAction(Action);
        Row->addWidget(B);
        return B;
    };
    auto Toggle = [this, &Button](const QString& Name, int Image, const QString& Hint) {
        QToolButton* B = Button(Name, nullptr);
        B->setCheckable(true);
        B->setIcon(ToolbarImages.value(Image));
        B->setToolTip(GetShortHint(Hint));
        B->setStatusTip(GetLongHint(Hint));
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
    Row->addWidget(FontName);
    Separator(QStringLiteral("ToolButton11"), 8, false);

    FontSize = new QLineEdit(StandardToolBar);
    FontSize->setObjectName(QStringLiteral("FontSize"));
    FontSize->setFixedSize(26, 22);
    FontSize->setFont(BoxFont);
    FontSize->setText(QStringLiteral("0"));
    FontSize->setToolTip(QStringLiteral("フォントサイズ"));
    FontSize->setStatusTip(QStringLiteral("フォントサイズを選択します。"));
    Row->addWidget(FontSize);
    UpDown1 = new TUpDown(StandardToolBar);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    UpDown1->Min = 0;
    UpDown1->Max = 100;
    UpDown1->Increment = 1;
    UpDown1->SetAssociate(FontSize);
    Row->addWidget(UpDown1);
    Separator(QStringLiteral("ToolButton2"), 8, false);

    BoldButton = Toggle(QStringLiteral("BoldButton"), 8, QStringLiteral("太字"));
    ItalicButton = Toggle(QStringLiteral("ItalicButton"), 9, QStringLiteral("斜体"));
    UnderlineButton = Toggle(QStringLiteral("UnderlineButton"), 10, QStringLiteral("下線"));
    Separator(QStringLiteral("ToolButton16"), 8, true);
    // The alignment buttons show the actions of one exclusive group: one of the three is down
    // once any has been pressed, and pressing the one that is down leaves it down. Each
    // action's data is the alignment it sets.
    AlignGroup = new QActionGroup(this);
    AlignGroup->setObjectName(QStringLiteral("AlignGroup"));
    auto Align = [this, &Button](const QString& Name, int Image, const QString& Hint,
                                 TAlignment Alignment) {
        auto* Action = new QAction(ToolbarImages.value(Image), GetShortHint(Hint), AlignGroup);
        Action->setObjectName(Name + QStringLiteral("Action"));
        Action->setCheckable(true);
        Action->setStatusTip(GetLongHint(Hint));
        Action->setData(int(Alignment));
        QToolButton* B = Button(Name, nullptr);
        B->setDefaultAction(Action);
        return B;
    };
    LeftAlign =
        Align(QStringLiteral("LeftAlign"), 11, QStringLiteral("左寄せ"), TAlignment::LeftJustify);
    CenterAlign = Align(QStringLiteral("CenterAlign"), 12, QStringLiteral("センタリング"),
                        TAlignment::Center);
    RightAlign =
        Align(QStringLiteral("RightAlign"), 13, QStringLiteral("右寄せ"), TAlignment::RightJustify);
    Separator(QStringLiteral("ToolButton20"), 8, true);
    BulletsButton = Toggle(QStringLiteral("BulletsButton"), 14,
                           QStringLiteral("箇条書き|箇条書きモードに入ります。"));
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

    auto Marker = [this](const QString& Name, int X, int Y, int W, int H) {
        auto* M = new TRulerMarker(Ruler);
        M->setObjectName(Name);
        M->setGeometry(X, Y, W, H);
        M->setFont(DesignFont(QStringLiteral("Wingdings"), 9));
        return M;
    };
    FirstInd = Marker(QStringLiteral("FirstInd"), 2, 2, 8, 7);
    LeftInd = Marker(QStringLiteral("LeftInd"), 2, 10, 8, 9);
    RightInd = Marker(QStringLiteral("RightInd"), 487, 12, 9, 10);
}

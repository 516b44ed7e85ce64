// SPDX-License-Identifier: GPL-3.0-or-later
// The panes' colours as a person sets them: a background never hides the default text, the
// default text chosen with the font command is both panes' and comes back after a restart,
// system colours stay system colours and follow the theme, and a keyword is drawn in the
// colour the options dialog shows for it.

#include "dialogs/FontDialog.h"
#include "gui/Colors.h"
#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "settings/SettingsFile.h"
#include "tests/support/SettingsFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Themes.h"
#include "tests/support/WindowControls.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

// System colours by index, as the settings file holds them.
constexpr TColor clHighlight = static_cast<TColor>(0x8000000D);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);
constexpr TColor clBtnText = static_cast<TColor>(0x80000012);

// The colour a pane shows its default text in, and its background.
QColor ShownText(const TRichEdit* Pane) {
    return Pane->palette().color(QPalette::Text);
}
QColor ShownBackground(const TRichEdit* Pane) {
    return Pane->palette().color(QPalette::Base);
}

void Retype(QLineEdit* Field, const QString& Text) {
    Field->setFocus();
    Field->selectAll();
    QTest::keyClicks(Field, Text);
}

} // namespace

class TestPaneColours : public QObject {
    Q_OBJECT

    std::optional<testsupport::TSettingsFixture> Settings;

    QString Path() const { return Settings->Path(); }
    QByteArray Contents() const { return Settings->Contents(); }
    std::unique_ptr<TMainForm> Start() const { return Settings->Start(); }
    // Chooses Background with the command 背景色の設定.
    static void ChooseBackground(TMainForm& Form, const QColor& Background) {
        dialoghooks::ColorDialog.Set([Background](QColor& Color) {
            Color = Background;
            return true;
        });
        ControlOf<TAction>(Form, "B1")->trigger();
    }

private slots:
    void initTestCase() { platform::SetAnsiCodePage(platform::TCodePage::Utf8); }
    void init() { Settings.emplace(); }
    void cleanup() { Settings.reset(); }

    // The default text as the settings file gives it, then a background chosen: text that
    // would vanish on it takes black or white; the automatic colour stays automatic and is
    // shown readable.
    void backgroundNeverHidesTheText_data() {
        QTest::addColumn<TColor>("Text");       // the default text colour before
        QTest::addColumn<QColor>("Background"); // chosen
        QTest::addColumn<TColor>("Kept");       // the default text colour after
        QTest::addColumn<QColor>("Shown");      // invalid: the theme's text colour
        const QColor Navy(0, 0, 64);
        const QColor Cream(255, 255, 200);
        const QColor White(255, 255, 255);
        const QColor Black(0, 0, 0);
        QTest::newRow("automatic text, dark background")
            << clWindowText << Navy << clWindowText << White;
        QTest::newRow("automatic text, light background")
            << clWindowText << Cream << clWindowText << QColor();
        QTest::newRow("black text, dark background") << clBlack << Navy << clWhite << White;
        QTest::newRow("white text, dark background") << clWhite << Navy << clWhite << White;
        QTest::newRow("white text, light background") << clWhite << Cream << clBlack << Black;
        QTest::newRow("blue text, blue background")
            << TColor(0xFF0000) << QColor(0, 0, 200) << clWhite << White;
    }
    void backgroundNeverHidesTheText() {
        QFETCH(TColor, Text);
        QFETCH(QColor, Background);
        QFETCH(TColor, Kept);
        QFETCH(QColor, Shown);
        testsupport::WriteFile(Path(), "[Editor]\nForeColor=" + QByteArray::number(Text) + "\n");
        auto Form = Start();
        ChooseBackground(*Form, Background);
        const QColor Expected =
            Shown.isValid() ? Shown : QApplication::palette().color(QPalette::Text);
        for (TRichEdit* Pane : {MainEditorOf(Form), SubEditorOf(Form)}) {
            QCOMPARE(ShownBackground(Pane), Background);
            QCOMPARE(Pane->DefAttributes().Color(), Kept);
            QCOMPARE(ShownText(Pane), Expected);
        }
    }

    // A dark background, then white text and a face chosen with フォント while nothing is
    // selected: both panes take them, and after a restart both panes show them again.
    void defaultTextIsBothPanesAndComesBack() {
        auto Form = Start();
        MainEditorOf(Form)->AppendLine(QStringLiteral("a line"));
        MainEditorOf(Form)->SetSelStart(0);
        ChooseBackground(*Form, QColor(32, 32, 32));
        dialoghooks::FontDialog.Set([](TFontDialog& Dialog) {
            Dialog.show();
            Retype(Dialog.edtFace, QStringLiteral("IPAGothic"));
            Retype(Dialog.edtSize, QStringLiteral("14"));
            Dialog.cmbColor->setFocus();
            QTest::keyClick(Dialog.cmbColor, Qt::Key_End); // white, the list's last colour
            QTest::mouseClick(Dialog.btnOK, Qt::LeftButton);
            return Dialog.result() == QDialog::Accepted;
        });
        ControlOf<TAction>(Form, "EditFontCmd")->Execute();
        auto LooksChosen = [](TMainForm& Window) {
            for (TRichEdit* Pane : {MainEditorOf(Window), SubEditorOf(Window)}) {
                QCOMPARE(Pane->BGColor(), TColor(0x202020));
                QCOMPARE(Pane->DefAttributes().Color(), clWhite);
                QCOMPARE(ShownText(Pane), QColor(255, 255, 255));
                QCOMPARE(Pane->DefAttributes().Name(), QStringLiteral("IPAGothic"));
                QCOMPARE(Pane->DefAttributes().Size(), 14);
            }
        };
        LooksChosen(*Form);
        // Switching word wrap keeps the default text.
        ControlOf<TAction>(Form, "miWordWarp")->trigger();
        LooksChosen(*Form);
        QVERIFY(Form->close());
        QVERIFY2(Contents().contains("\n[Editor]\nBGColor=" + QByteArray::number(0x202020) +
                                     "\nFontSize=14\nFontName=IPAGothic\nForeColor=16777215\n"),
                 Contents().constData());
        LooksChosen(*Start());
    }

    // A system colour in the file is applied as that system colour: the panes show the
    // theme's value and follow a change of theme, and a save keeps it a system colour.
    void systemColoursFollowTheTheme() {
        const testsupport::TPaletteGuard Restore;
        testsupport::WriteFile(Path(), "[Editor]\nBGColor=" + QByteArray::number(clBtnFace) +
                                           "\nForeColor=" + QByteArray::number(clBtnText) + "\n");
        auto Form = Start();
        QPalette Theme = QApplication::palette();
        Theme.setColor(QPalette::Button, QColor(40, 40, 40));
        Theme.setColor(QPalette::ButtonText, QColor(220, 220, 0));
        QApplication::setPalette(Theme);
        for (TRichEdit* Pane : {MainEditorOf(Form), SubEditorOf(Form)}) {
            QCOMPARE(Pane->DefAttributes().Color(), clBtnText);
            QTRY_COMPARE(ShownText(Pane), QColor(220, 220, 0));
            QTRY_COMPARE(ShownBackground(Pane), QColor(40, 40, 40));
        }
        const TSettingsValues Saved = Form->CurrentSettings();
        QCOMPARE(*Saved.Find("Editor", "ForeColor"), QByteArray::number(clBtnText));
        QCOMPARE(*Saved.Find("Editor", "BGColor"), QByteArray::number(clBtnFace));
    }

    // The automatic text colour is the theme's where it reads on the background chosen, and
    // black or white where a new theme's text colour would vanish on it.
    void automaticTextReadableUnderAnyTheme() {
        const testsupport::TPaletteGuard Restore;
        const QPalette Dark = testsupport::ThemeOf(QColor(30, 30, 30), QColor(230, 230, 230));
        QApplication::setPalette(testsupport::ThemeOf(QColor(255, 255, 255), QColor(20, 20, 20)));
        testsupport::WriteFile(Path(), "[Editor]\nBGColor=16777200\n"); // near white
        auto Form = Start();
        QCOMPARE(ShownText(MainEditorOf(Form)), QColor(20, 20, 20));
        QApplication::setPalette(Dark);
        for (TRichEdit* Pane : {MainEditorOf(Form), SubEditorOf(Form)}) {
            QTRY_COMPARE(ShownText(Pane), QColor(0, 0, 0));
            QCOMPARE(Pane->DefAttributes().Color(), clWindowText);
        }
    }

    // A keyword whose colour would vanish on the pane's background (red on a theme's dark or
    // mid grey) is drawn lighter or darker until it stands out; the text keeps
    // its colour, as a save writes it.
    void keywordStandsOutOnAnyBackground_data() {
        QTest::addColumn<QColor>("Background");
        QTest::newRow("white") << QColor(255, 255, 255);
        QTest::newRow("a dark theme's grey") << QColor(61, 61, 61);
        QTest::newRow("mid grey") << QColor(128, 128, 128);
    }
    void keywordStandsOutOnAnyBackground() {
        QFETCH(QColor, Background);
        TRichEdit Pane;
        Pane.resize(400, 80);
        Pane.SetBGColor(QColorToColor(Background));
        Pane.AppendLines({{QStringLiteral("disk ERROR here"), 5, 5}}, clRed, fsBold);
        Pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Pane));
        const QImage Drawn = Pane.viewport()->grab().toImage();
        int Standing = 0; // coloured pixels that stand out
        for (int Y = 0; Y < Drawn.height(); ++Y)
            for (int X = 0; X < Drawn.width(); ++X) {
                const QColor Pixel(Drawn.pixel(X, Y));
                if (Pixel.hslSaturationF() > 0.5 && ContrastRatio(Pixel, Background) >= 3.0)
                    ++Standing;
            }
        QVERIFY2(Standing >= 10, qPrintable(QString::number(Standing)));
        for (auto It = Pane.document()->firstBlock().begin(); !It.atEnd(); ++It)
            if (It.fragment().text() == QStringLiteral("ERROR"))
                QCOMPARE(It.fragment().charFormat().foreground().color(), QColor(255, 0, 0));
    }

    // A keyword's colour is drawn as the options dialog shows it: an RGB colour as it is,
    // another system colour as the theme has it; window text is the pane's own colour.
    void keywordColourAsTheDialogShowsIt_data() {
        QTest::addColumn<TColor>("Color");
        QTest::addColumn<QColor>("Drawn"); // invalid: no colour of its own
        QTest::newRow("red") << clRed << QColor(255, 0, 0);
        QTest::newRow("selection colour")
            << clHighlight << QApplication::palette().color(QPalette::Highlight);
        QTest::newRow("window text") << clWindowText << QColor();
    }
    void keywordColourAsTheDialogShowsIt() {
        QFETCH(TColor, Color);
        QFETCH(QColor, Drawn);
        TRichEdit Pane;
        Pane.AppendLines({{QStringLiteral("disk ERROR here"), 5, 5}}, Color, fsBold);
        const QTextBlock Line = Pane.document()->firstBlock();
        for (auto It = Line.begin(); !It.atEnd(); ++It)
            if (It.fragment().text() == QStringLiteral("ERROR")) {
                const QBrush Foreground = It.fragment().charFormat().foreground();
                QCOMPARE(Foreground.style() != Qt::NoBrush, Drawn.isValid());
                if (Drawn.isValid())
                    QCOMPARE(Foreground.color(), Drawn);
                return;
            }
        QFAIL("the keyword has no span of its own");
    }
};

QTEST_MAIN(TestPaneColours)
#include "tst_pane_colours.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Loading and saving the settings file through the main window: what a hand-edited file loads
// as, what a save leaves in the file, and a save that cannot write.

#include "gui/DialogHooks.h"
#include "gui/MessageBox.h"
#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "settings/SettingsFile.h"
#include "tail/TailSettings.h"
#include "tests/support/DialogHooksGuard.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Themes.h"
#include "tests/support/WindowControls.h"
#include "widgets/StatusBar.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPalette>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace {

QByteArray Repeat(const QByteArray& Entry, int Count) {
    QList<QByteArray> Entries;
    for (int i = 0; i < Count; ++i)
        Entries << Entry;
    return Entries.join(',');
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    std::optional<testsupport::TDialogHooksGuard> Hooks;

    QString Path() const { return FDir.filePath(QStringLiteral("vantrel.ini")); }
    QByteArray Contents() const { return testsupport::ReadFile(Path()); }
    std::unique_ptr<TMainForm> NewForm() const { return std::make_unique<TMainForm>(); }

private slots:
    void initTestCase() { platform::SetAnsiCodePage(platform::TCodePage::Utf8); }
    void init() {
        Hooks.emplace();
        QFile::remove(Path());
        SetSettingsFileName(Path());
    }
    void cleanup() {
        SetSettingsFileName(QString());
        Hooks.reset();
    }

    void settingsFileBesideExecutable() {
        SetSettingsFileName(QString());
        QCOMPARE(SettingsFileName(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/tst_settings.ini"));
    }

    void loadsStoredValues_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<TTailOptions>("expected");

        const TTailOptions Def = DefaultTailOptions();
        QTest::newRow("empty file") << QByteArray() << Def;
        TTailOptions O = Def;
        O.SleepTime = 250;
        QTest::newRow("only SleepTime 250") << QByteArray("[Tail]\nSleepTime=250\n") << O;
        O.SleepTime = 16;
        QTest::newRow("0x10") << QByteArray("[tail]\nsleeptime=0x10\n") << O;
        QTest::newRow("abc is the default") << QByteArray("[Tail]\nSleepTime=abc\n") << Def;
        QTest::newRow("yes is false") << QByteArray("[Tail]\nOutCounter=yes\n") << Def;
        O = Def;
        O.OutCounter = true;
        QTest::newRow("2 is true") << QByteArray("[Tail]\nOutCounter=2\n") << O;
        O = Def;
        O.Priority = 9;
        O.SleepTime = -5;
        QTest::newRow("out of range taken as read")
            << QByteArray("[Tail]\nPriority=9\nSleepTime=-5\n") << O;
        O = Def;
        O.KeywordColor = clWindowText;
        O.KeywordStyle = fsItalic | fsUnderline;
        QTest::newRow("keyword look")
            << QByteArray("[Keyword]\nColor=-2147483640\nBold=0\nItalic=1\nUnderline=1\n") << O;
        QTest::newRow("no colour at all is the default")
            << QByteArray("[Keyword]\nColor=-5\n") << Def;
        O = Def;
        O.MaxLines = 50000;
        QTest::newRow("line limit") << QByteArray("[Tail]\nMaxLines=50000\n") << O;
        O.MaxLines = MinMaxLines;
        QTest::newRow("smallest line limit") << QByteArray("[Tail]\nMaxLines=1000\n") << O;
        O.MaxLines = MaxMaxLines;
        QTest::newRow("largest line limit") << QByteArray("[Tail]\nMaxLines=10000000\n") << O;
        // A limit past either end is that end, as the options dialog shows it.
        O.MaxLines = MinMaxLines;
        QTest::newRow("line limit 500 is the smallest")
            << QByteArray("[Tail]\nMaxLines=500\n") << O;
        O.MaxLines = MaxMaxLines;
        QTest::newRow("line limit 10000001 is the largest")
            << QByteArray("[Tail]\nMaxLines=10000001\n") << O;
        // No limit at all, or no number, is the default.
        for (const char* Bad : {"0", "-5", "many", ""})
            QTest::addRow("line limit %s is the default", Bad)
                << QByteArray("[Tail]\nMaxLines=") + Bad + "\n"
                << Def;
        O = Def;
        O.HideEmptyLines = true;
        QTest::newRow("empty lines hidden") << QByteArray("[Tail]\nHideEmptyLines=1\n") << O;
        O = Def;
        O.Keywords = "error,\"two words\"";
        O.KeywordFlags[0] = true;
        QTest::newRow("flag list shorter than its list")
            << QByteArray("[Tail]\nKeywords=error,\"two words\"\nKeywordFlags=1\n") << O;
        O = Def;
        O.FilterFlags[0] = O.FilterFlags[2] = true;
        QTest::newRow("flag 256 is unchecked, 0x101 and junk")
            << QByteArray("[Tail]\nFilterFlags=1,256,0x101,x\n") << O;
        O = Def;
        O.KeywordFlags.fill(true);
        QTest::newRow("300 flag entries: 256 used")
            << ("[Tail]\nKeywordFlags=" + Repeat("1", 300) + "\n") << O;
        O = Def;
        O.Keywords = Repeat("abcdefgh", 400);
        QTest::newRow("value over 2047 characters kept whole")
            << ("[Tail]\nKeywords=" + O.Keywords + "\n") << O;
        QByteArray Binary;
        for (int Byte = 0; Byte < 256; ++Byte)
            Binary += char(Byte);
        QTest::newRow("overflow and binary bytes read as defaults")
            << ("[Tail]\nSleepTime=99999999999\nPriority=\x01\xFF\xFE\nOutCounter=" + Binary +
                "\n" + Binary + "\n[Keyword]\nColor=0x1FFFFFFFF\nBold=-\n")
            << Def;
    }
    void loadsStoredValues() {
        QFETCH(QByteArray, file);
        QFETCH(TTailOptions, expected);
        testsupport::WriteFile(Path(), file);
        auto Form = NewForm();
        QVERIFY(Form->TailOptions() == expected);
    }

    // A file written under a Shift_JIS locale or on a Windows machine: its font name and
    // keywords read right under a UTF-8 locale, and a save (here of the keys it lacks) writes
    // the whole file in UTF-8.
    void cp932FileReadRight() {
        QStringEncoder Cp932("Shift_JIS");
        testsupport::WriteFile(Path(),
                               Cp932.encode(QStringLiteral("[Tail]\r\nKeywords=エラー,失敗\r\n"
                                                           "KeywordFlags=1,1\r\n[Editor]\r\n"
                                                           "FontName=ＭＳ 明朝\r\n")));
        auto Form = NewForm();
        QCOMPARE(Form->TailOptions().Keywords, QByteArray("エラー,失敗"));
        QCOMPARE(MainEditorOf(Form)->DefAttributes().Name(), QStringLiteral("ＭＳ 明朝"));
        Form->SaveSettings();
        QVERIFY(Contents().contains("\r\nKeywords=エラー,失敗\r\n"));
        QVERIFY(Contents().contains("\r\nFontName=ＭＳ 明朝\r\n"));
        QVERIFY(Contents().contains("\r\nOutCounter=0\r\n"));
    }

    // "[Tail] Encoding" is the encoding a newly opened file starts with; the menu shows it. A
    // save writes it when the file lacks it; a value the window did not change stays as it is
    // (a name a later version may know).
    void defaultEncoding_data() {
        QTest::addColumn<QByteArray>("Stored");
        QTest::addColumn<platform::TEncoding>("Expected");
        QTest::addColumn<QByteArray>("Written");
        QTest::newRow("missing") << QByteArray() << platform::TEncoding::Auto
                                 << QByteArray("Encoding=Auto");
        QTest::newRow("any letter case")
            << QByteArray("Encoding= shift_jis") << platform::TEncoding::ShiftJis
            << QByteArray("Encoding= shift_jis");
        QTest::newRow("the system code page")
            << QByteArray("Encoding=System") << platform::TEncoding::System
            << QByteArray("Encoding=System");
        QTest::newRow("unknown name") << QByteArray("Encoding=Latin-9") << platform::TEncoding::Auto
                                      << QByteArray("Encoding=Latin-9");
    }
    void defaultEncoding() {
        QFETCH(QByteArray, Stored);
        QFETCH(platform::TEncoding, Expected);
        QFETCH(QByteArray, Written);
        testsupport::WriteFile(Path(), "[Tail]\n" + Stored + "\n");
        auto Form = NewForm();
        QCOMPARE(Form->DefaultEncoding(), Expected);
        QCOMPARE(Form->EncodingChoice(), Expected);
        QCOMPARE(ControlOf<QActionGroup>(Form, "EncodingGroup")->checkedAction()->data().toInt(),
                 int(Expected));
        QCOMPARE(StatusBarOf(Form)->PanelText(3), platform::EncodingDisplayName(Expected));
        Form->SaveSettings();
        QVERIFY(Contents().contains("\n" + Written + "\n"));
    }

    void firstRunTakesDefaultsAndKeepsLayout() {
        auto Layout = NewForm(); // with a file that sets nothing for the panes
        QFile::remove(Path());
        auto Form = NewForm();
        QVERIFY(Form->TailOptions() == DefaultTailSettings().Options);
        QVERIFY(!QFile::exists(Path()));
        QCOMPARE(MainEditorOf(Form)->BGColor(), MainEditorOf(Layout)->BGColor());
        QCOMPARE(MainEditorOf(Form)->DefAttributes().Size(),
                 MainEditorOf(Layout)->DefAttributes().Size());
    }

    // A first run shows what an opened log holds at once; a settings file says for itself,
    // and one without the key keeps it off. The first close keeps the first run's choice.
    void showingExistingContent_data() {
        QTest::addColumn<QByteArray>("file"); // null: no settings file
        QTest::addColumn<bool>("shown");
        QTest::newRow("no settings file") << QByteArray() << true;
        QTest::newRow("AllOutput=1") << QByteArray("[Tail]\nAllOutput=1\n") << true;
        QTest::newRow("AllOutput=0") << QByteArray("[Tail]\nAllOutput=0\n") << false;
        QTest::newRow("key absent") << QByteArray("[Tail]\nSleepTime=250\n") << false;
    }
    void showingExistingContent() {
        QFETCH(QByteArray, file);
        QFETCH(bool, shown);
        if (!file.isNull())
            testsupport::WriteFile(Path(), file);
        const QString Log = FDir.filePath(QStringLiteral("quiet.log"));
        testsupport::WriteFile(Log, "first\nlast\n");
        auto Form = NewForm();
        QCOMPARE(Form->TailOptions().AllOutput, shown);
        Form->TailFile(Log);
        QTRY_VERIFY(Form->TailThread()->PollCount() >= 1);
        testsupport::AppendToFile(Log, "new\n");
        const QString First = shown ? QStringLiteral("first") : QStringLiteral("new");
        QTRY_COMPARE(MainEditorOf(Form)->Lines().value(0), First);
        Form->StopTail();
        Form->SaveSettings();
        QVERIFY(Contents().contains(shown ? "AllOutput=1" : "AllOutput=0"));
        QCOMPARE(NewForm()->TailOptions().AllOutput, shown);
    }

    void editorKeysApplyToBothPanes() {
        testsupport::WriteFile(Path(), "[Editor]\nBGColor=255\nFontSize=20\nFontName=Serif\n"
                                       "ForeColor=0xFF0000\n");
        auto Form = NewForm();
        for (TRichEdit* Pane : {MainEditorOf(Form), SubEditorOf(Form)}) {
            QCOMPARE(Pane->BGColor(), clRed);
            QCOMPARE(Pane->DefAttributes().Size(), 20);
            QCOMPARE(Pane->DefAttributes().Name(), QStringLiteral("Serif"));
            QCOMPARE(Pane->DefAttributes().Color(), TColor(0xFF0000));
        }
        // A save keeps them: the window changed none of them.
        Form->SaveSettings();
        QVERIFY2(Contents().startsWith("[Editor]\nBGColor=255\nFontSize=20\nFontName=Serif\n"
                                       "ForeColor=0xFF0000\n[Tail]\n"),
                 Contents().constData());
    }

    // A file without a face name (hand-written, or with the key empty) leaves the panes their
    // own face, the one a first run has, rather than whatever face the system makes of no name;
    // the name box says which it is.
    void missingFaceNameKeepsThePanesFace_data() {
        QTest::addColumn<QByteArray>("Editor");
        QTest::newRow("no key") << QByteArray("[Editor]\nFontSize=12\n");
        QTest::newRow("empty key") << QByteArray("[Editor]\nFontName=\n");
    }
    void missingFaceNameKeepsThePanesFace() {
        QFETCH(QByteArray, Editor);
        QFile::remove(Path());
        auto FirstRun = NewForm();
        const QString Face = MainEditorOf(FirstRun)->DefAttributes().Name();
        QVERIFY(!Face.isEmpty());
        testsupport::WriteFile(Path(), Editor);
        auto Form = NewForm();
        Form->show();
        for (TRichEdit* Pane : {MainEditorOf(Form), SubEditorOf(Form)}) {
            QCOMPARE(Pane->DefAttributes().Name(), Face);
            QCOMPARE(Pane->currentCharFormat().fontFamilies().toStringList().value(0), Face);
        }
        QTRY_COMPARE(ControlOf<QComboBox>(Form, "FontName")->currentText(), Face);
    }

    // The panes' default look is the theme's: the window colour is kept as that system colour
    // (never as the RGB value it had under the theme of the day), so text stays readable when
    // the next start has another theme, and while the theme changes.
    void coloursFollowTheTheme_data() {
        QTest::addColumn<bool>("darkFirst");
        QTest::newRow("light, then dark") << false;
        QTest::newRow("dark, then light") << true;
    }
    void coloursFollowTheTheme() {
        QFETCH(bool, darkFirst);
        const testsupport::TPaletteGuard Restore;
        const QPalette Light = testsupport::ThemeOf(QColor(255, 255, 255), QColor(0, 0, 0));
        const QPalette Dark = testsupport::ThemeOf(QColor(30, 30, 30), QColor(230, 230, 230));
        const QPalette& Before = darkFirst ? Dark : Light;
        const QPalette& After = darkFirst ? Light : Dark;
        const QByteArray WindowColour = "\nBGColor=-2147483643\n";

        QApplication::setPalette(Before);
        NewForm()->SaveSettings(); // the first close, without a settings file

        QApplication::setPalette(After);
        auto Form = NewForm();
        auto LooksLike = [&](const QPalette& Theme) {
            for (TRichEdit* Pane : {MainEditorOf(Form), SubEditorOf(Form)}) {
                // A new theme reaches the widgets through the event loop.
                QTRY_COMPARE(Pane->palette().color(QPalette::Base), Theme.color(QPalette::Base));
                QTRY_COMPARE(Pane->palette().color(QPalette::Text), Theme.color(QPalette::Text));
            }
        };
        LooksLike(After);
        QApplication::setPalette(Before);
        LooksLike(Before);
        Form->SaveSettings();
        QVERIFY2(Contents().contains(WindowColour), Contents().constData());
    }

    void editorColoursThatAreNoColourReadAsDefaults() {
        // A hand-typed -5 would otherwise paint both panes black under black text.
        testsupport::WriteFile(Path(), "[Editor]\nBGColor=-5\nForeColor=0x7F000000\n");
        auto Form = NewForm();
        for (TRichEdit* Pane : {MainEditorOf(Form), SubEditorOf(Form)}) {
            QCOMPARE(Pane->BGColor(), DefBGColor);
            QCOMPARE(Pane->DefAttributes().Color(), DefForeColor);
        }
    }

    void writesFromNothingInOrder() {
        auto Form = NewForm();
        QFile::remove(Path());
        TTailOptions O;
        O.OutCounter = true;
        O.SleepTime = 500;
        O.Keywords = "a,\"b c\",d";
        O.KeywordFlags[1] = true;
        O.Priority = 6;
        O.KeywordColor = 0x00FF00;
        O.KeywordStyle = fsUnderline;
        O.MaxLines = 50000;
        O.HideEmptyLines = true;
        O.KeywordMatch = {TMatchKind{}, TMatchKind{false, true, true}};
        O.KeywordLooks = {TKeywordLook{}, TKeywordLook{true, 0xFF, 0xFFFF, fsItalic}};
        O.AnsiColors = false;
        Form->SetTailOptions(O);
        Form->SaveSettings();
        QCOMPARE(Contents(),
                 QByteArray("[Tail]\nOutCounter=1\nOutDateTime=0\nCheckTimeStamp=0\n"
                            "CheckFileSize=0\nSleepTime=500\nKeywords=a,\"b c\",d\nFilter=\n"
                            "UseKeyword=0\nUseFilter=0\nAllOutput=0\nPriority=6\n"
                            "KeywordFlags=0,1,0\nFilterFlags=\nMaxLines=50000\nHideEmptyLines=1\n"
                            "Encoding=Auto\nKeywordMatch=,iwr\nFilterMatch=\n"
                            "KeywordLooks=,255:65535:i\nAnsiColors=0\n"
                            "[Keyword]\nColor=65280\nBold=0\nUnderline=1\nItalic=0\n"
                            "[Editor]\nBGColor=" +
                            QByteArray::number(MainEditorOf(Form)->BGColor()) +
                            "\nFontSize=11\nFontName=ＭＳ ゴシック\nForeColor=-2147483640\n"));
        auto Again = NewForm();
        QVERIFY(Again->TailOptions() == O);
    }

    void handEditedFileKeepsItsOwnLines() {
        const QByteArray Before = "; my settings\r\n[Tail]\r\nOutCounter=2\r\nMine=keep me\r\n"
                                  "\r\n[Custom]\r\nX=1\r\n[Keyword]\r\n# colour below\r\n"
                                  "Color=0x0000FF\r\n";
        testsupport::WriteFile(Path(), Before);
        auto Form = NewForm();
        Form->SaveSettings();
        // The keys the file lacks are added; those it holds keep their text, as the window
        // changed none of them.
        const QByteArray After = Contents();
        QVERIFY(After.startsWith("; my settings\r\n[Tail]\r\nOutCounter=2\r\nMine=keep me\r\n"));
        QVERIFY(After.contains(
            "\r\nAllOutput=0\r\nPriority=3\r\nKeywordFlags=\r\nFilterFlags=\r\n"
            "MaxLines=200000\r\nHideEmptyLines=0\r\nEncoding=Auto\r\nKeywordMatch=\r\n"
            "FilterMatch=\r\nKeywordLooks=\r\nAnsiColors=1\r\n\r\n[Custom]\r\nX=1\r\n["
            "Keyword]\r\n# colour below\r\n"
            "Color=0x0000FF\r\nBold=1\r\n"));
        QVERIFY(After.endsWith("ForeColor=-2147483640\r\n"));
        QCOMPARE(After.count("\r\n"), After.count('\n')); // new lines follow the file's breaks
    }

    // Line ends from any editor (CR CR LF, a lone CR) end a line: the values load as written,
    // the save succeeds and keeps them.
    void handEditedLineEnds() {
        testsupport::WriteFile(Path(), "[Tail]\r\r\nSleepTime=250\r\r\nKeywords=a,b\r"
                                       "UseKeyword=1\r\r\nPriority=5\r");
        QList<platform::TMessageBoxRequest> Boxes;
        dialoghooks::MessageDlg.Set([&](const platform::TMessageBoxRequest& Box) {
            Boxes << Box;
            return platform::TMsgDlgBtn::OK;
        });
        auto Form = NewForm();
        TTailOptions Expected = DefaultTailOptions();
        Expected.SleepTime = 250;
        Expected.Keywords = "a,b";
        Expected.UseKeyword = true;
        Expected.Priority = 5;
        QVERIFY(Form->TailOptions() == Expected);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        QVERIFY(Form->close());
        QCOMPARE(Boxes.size(), 0);
        QVERIFY(NewForm()->TailOptions() == Expected);
        QVERIFY(Contents().startsWith("[Tail]\r\r\nSleepTime=250\r\r\nKeywords=a,b\r"));
    }

    void flagsWrittenOnePerEntry() {
        auto Form = NewForm();
        QList<QByteArray> Entries;
        for (int i = 0; i < 300; ++i)
            Entries << "k" + QByteArray::number(i);
        TTailOptions Options = Form->TailOptions();
        Options.Keywords = ListToCommaText(Entries);
        Options.KeywordFlags.fill(true);
        Options.Filter = "x";
        Options.FilterFlags[0] = true;
        Form->SetTailOptions(Options);
        Form->SaveSettings();
        QVERIFY(Contents().contains("\nKeywordFlags=" + Repeat("1", 256) + "," + Repeat("0", 44) +
                                    "\nFilterFlags=1\n"));
    }

    // A folder that refuses new files (read-only for the user) with a writable settings file
    // in it: the file is written in place, and closing keeps the new values without a word.
    void readOnlyFolderWithWritableFile() {
        const QString Folder = FDir.filePath(QStringLiteral("installed"));
        QVERIFY(QDir().mkpath(Folder));
        const QString Ini = Folder + QStringLiteral("/vantrel.ini");
        testsupport::WriteFile(Ini, "; mine\n[Tail]\nSleepTime=250\n");
        SetSettingsFileName(Ini);
        QList<platform::TMessageBoxRequest> Boxes;
        dialoghooks::MessageDlg.Set([&](const platform::TMessageBoxRequest& Box) {
            Boxes << Box;
            return platform::TMsgDlgBtn::OK;
        });
        auto Form = NewForm();
        QCOMPARE(Form->TailOptions().SleepTime, 250);
        TTailOptions Options = Form->TailOptions();
        Options.SleepTime = 400;
        Form->SetTailOptions(Options);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        {
            testsupport::TReadOnlyFolder Locked(Folder, Ini);
            if (!Locked.Ready())
                QSKIP("cannot make a folder that refuses new files here");
            QVERIFY(Form->close());
        }
        QCOMPARE(Boxes.size(), 0);
        const QByteArray After = testsupport::ReadFile(Ini);
        QVERIFY2(After.startsWith("; mine\n[Tail]\nSleepTime=400\n"), After.constData());
        // Written whole: every section, up to the closing window's place.
        QVERIFY(After.contains("\nForeColor=-2147483640\n[Window]\n"));
        QVERIFY(After.endsWith("\nTopMost=0\n"));
        QCOMPARE(QDir(Folder).entryList(QDir::Files | QDir::Hidden), QStringList{"vantrel.ini"});
    }

    // The first close of an installed copy writes under ~/.config, which may not hold the
    // settings folder yet.
    void firstCloseMakesTheSettingsFolder() {
        const QString Ini = FDir.filePath(QStringLiteral("config/vantrel/vantrel.ini"));
        SetSettingsFileName(Ini);
        QList<platform::TMessageBoxRequest> Boxes;
        dialoghooks::MessageDlg.Set([&](const platform::TMessageBoxRequest& Box) {
            Boxes << Box;
            return platform::TMsgDlgBtn::OK;
        });
        auto Form = NewForm();
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        QVERIFY(Form->close());
        QCOMPARE(Boxes.size(), 0);
        QVERIFY(testsupport::ReadFile(Ini).startsWith("[Tail]\n"));
    }

    // The open and save dialogs start in the folder of the last file followed, kept from one
    // run to the next, else in the user's home; never in the program's own folder.
    void dialogsStartWhereTheLastFileWas_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("start"); // "<tmp>" stands for the temporary folder
        QTest::newRow("nothing stored") << QByteArray() << QDir::homePath();
        QTest::newRow("stored folder")
            << QByteArray("[Tail]\nLastFolder=<tmp>/logs\n") << QStringLiteral("<tmp>/logs");
        QTest::newRow("stored folder that is gone")
            << QByteArray("[Tail]\nLastFolder=<tmp>/gone\n") << QDir::homePath();
    }
    void dialogsStartWhereTheLastFileWas() {
        QFETCH(QByteArray, file);
        QFETCH(QString, start);
        QVERIFY(QDir().mkpath(FDir.filePath(QStringLiteral("logs"))));
        testsupport::WriteFile(Path(), file.replace("<tmp>", FDir.path().toUtf8()));
        start.replace(QStringLiteral("<tmp>"), FDir.path());
        auto Form = NewForm();
        QStringList Shown;
        dialoghooks::FileDialog.Set([&](TFileDialog& Dialog) {
            Shown << Dialog.InitialDir;
            return false;
        });
        ControlOf<TAction>(Form, "FileOpenCmd")->Execute();
        ControlOf<TAction>(Form, "FileSaveAsCmd")->Execute();
        QCOMPARE(Shown, QStringList({start, start}));
    }

    void followedFolderIsKept() {
        const QString Logs = FDir.filePath(QStringLiteral("logs"));
        QVERIFY(QDir().mkpath(Logs));
        testsupport::WriteFile(Logs + QStringLiteral("/app.log"), "line\n");
        auto Form = NewForm();
        Form->TailFile(Logs + QStringLiteral("/app.log"));
        Form->StopTail();
        QCOMPARE(testsupport::FileDialogOpenedBy(Form.get(), "FileOpenCmd").InitialDir, Logs);
        QCOMPARE(testsupport::FileDialogOpenedBy(Form.get(), "FileSaveAsCmd").InitialDir, Logs);
        Form->SaveSettings();
        QVERIFY2(Contents().contains("\nLastFolder=" + Logs.toUtf8() + "\n"),
                 Contents().constData());
        // A run that follows nothing keeps the folder for the next one.
        NewForm()->SaveSettings();
        QCOMPARE(testsupport::FileDialogOpenedBy(NewForm().get(), "FileOpenCmd").InitialDir, Logs);

        // A folder whose name holds a line break cannot be stored; the save still writes
        // everything else and keeps the folder stored before.
        const QString Odd = FDir.filePath(QStringLiteral("two\nlines"));
        QVERIFY(QDir().mkpath(Odd));
        testsupport::WriteFile(Odd + QStringLiteral("/app.log"), "line\n");
        auto Again = NewForm();
        Again->TailFile(Odd + QStringLiteral("/app.log"));
        Again->StopTail();
        QCOMPARE(testsupport::FileDialogOpenedBy(Again.get(), "FileOpenCmd").InitialDir, Odd);
        Again->SaveSettings();
        QVERIFY2(Contents().contains("\nLastFolder=" + Logs.toUtf8() + "\n"),
                 Contents().constData());
        QVERIFY(Contents().contains("\nForeColor=-2147483640\n"));
        QVERIFY(Contents().endsWith("\n[Recent]\nFile1=" + Logs.toUtf8() + "/app.log\n"));
    }

    void failedSaveWarnsAndStillCloses_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("directory is a file") << QStringLiteral("plain.txt/vantrel.ini");
        QTest::newRow("settings name is a directory") << QStringLiteral("adir");
        // A pipe is no settings file: the window starts with the defaults instead of waiting
        // for a writer, and closing reports the refused write instead of waiting for a reader.
        QTest::newRow("settings name is a named pipe") << QStringLiteral("pipe");
    }
    void failedSaveWarnsAndStillCloses() {
        QFETCH(QString, target);
        testsupport::WriteFile(FDir.filePath(QStringLiteral("plain.txt")), "x");
        QDir(FDir.path()).mkpath(QStringLiteral("adir"));
        const QString Pipe = FDir.filePath(QStringLiteral("pipe"));
        QVERIFY(QFile::exists(Pipe) || ::mkfifo(QFile::encodeName(Pipe).constData(), 0600) == 0);
        const QString Full = FDir.filePath(target);
        SetSettingsFileName(Full);
        QList<platform::TMessageBoxRequest> Boxes;
        dialoghooks::MessageDlg.Set([&](const platform::TMessageBoxRequest& Box) {
            Boxes << Box;
            return platform::TMsgDlgBtn::OK;
        });
        auto Form = NewForm();
        QVERIFY(Form->TailOptions() == DefaultTailSettings().Options);
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
        QVERIFY(Form->close());
        QVERIFY(!Form->isVisible());
        QCOMPARE(Boxes.size(), 1);
        QCOMPARE(Boxes[0].Type, platform::TMsgDlgType::Warning);
        QVERIFY2(Boxes[0].Text.startsWith(Full + QStringLiteral(" に書き込めません")),
                 qPrintable(Boxes[0].Text));
    }
};

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"

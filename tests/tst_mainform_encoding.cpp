// SPDX-License-Identifier: GPL-3.0-or-later
// The followed file's encoding through the main window, under a UTF-8 system code page: logs in
// Japanese encodings shown exactly with their keywords marked, the 文字コード menu and the
// status bar, and the default encoding from the settings file.

#include "mainform/MainForm.h"
#include "settings/SettingsFile.h"
#include "tests/support/TailWindowFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowControls.h"
#include "widgets/StatusBar.h"

#include <QActionGroup>
#include <QMenu>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using platform::TEncoding;

namespace {

QByteArray Encoded(const QByteArray& Converter, const QString& Text) {
    QStringEncoder Encoder(Converter.constData());
    return Encoder.encode(Text);
}

} // namespace

class TstMainFormEncoding : public QObject, private TTailWindowFixture {
    Q_OBJECT

    QTemporaryDir FSettingsDir;

    QString SettingsPath() const { return FSettingsDir.filePath(QStringLiteral("vantrel.ini")); }
    void Follow(const QString& Keyword) {
        TTailOptions Options = Form->TailOptions();
        Options.UseKeyword = true;
        Options.Keywords = Keyword.toUtf8();
        Options.KeywordFlags[0] = true;
        Form->SetTailOptions(Options);
        Form->TailFile(Log);
        WaitUntilFollowing();
    }
    QString Panel() const { return StatusBarOf(Form)->PanelText(3); }

private slots:
    void init() {
        QFile::remove(SettingsPath());
        SetSettingsFileName(SettingsPath());
    }
    void cleanup() {
        TearDownWindow();
        SetSettingsFileName(QString());
    }

    // A log in a Japanese encoding reads right on a UTF-8 desktop without touching a setting,
    // its keyword is marked on its own characters in both panes, and the status bar tells the
    // encoding found.
    void japaneseLogReadsRight_data() {
        QTest::addColumn<QByteArray>("Converter");
        QTest::addColumn<QByteArray>("Mark");
        QTest::addColumn<QString>("Shown");
        QTest::newRow("Shift_JIS")
            << QByteArray("Shift_JIS") << QByteArray() << QStringLiteral("Shift_JIS");
        QTest::newRow("EUC-JP") << QByteArray("EUC-JP") << QByteArray() << QStringLiteral("EUC-JP");
        QTest::newRow("UTF-16LE with a mark")
            << QByteArray("UTF-16LE") << QByteArray("\xFF\xFE") << QStringLiteral("UTF-16LE");
    }
    void japaneseLogReadsRight() {
        QFETCH(QByteArray, Converter);
        QFETCH(QByteArray, Mark);
        QFETCH(QString, Shown);
        SetUpWindow(Mark + Encoded(Converter, QStringLiteral("起動\r\n")), true);
        QCOMPARE(Panel(), QStringLiteral("自動判別"));
        Follow(QStringLiteral("失敗"));
        testsupport::AppendToFile(
            Log, Encoded(Converter, QStringLiteral("INFO 開始\r\n"
                                                   "INFO 接続に失敗しました\r\n")));
        QTRY_COMPARE(MainEditorOf(Form)->LineCount(), 2);
        QCOMPARE(MainEditorOf(Form)->Lines(),
                 (QStringList{"INFO 開始", "INFO 接続に失敗しました"}));
        QCOMPARE(SubEditorOf(Form)->Lines(), QStringList{"INFO 接続に失敗しました"});
        QCOMPARE(MarkedText(MainEditorOf(Form)), QStringLiteral("失敗"));
        QCOMPARE(MarkedText(SubEditorOf(Form)), QStringLiteral("失敗"));
        QTRY_COMPARE(Panel(), Shown);
        QVERIFY(ControlOf<TAction>(Form, "miEncodingAuto")->isChecked());
    }

    // The menu's choice applies to the lines that arrive from then on and shows at once in the
    // status bar; 自動判別 brings back what the file told; another file starts with the default.
    void menuChangesTheEncoding() {
        const auto Euc = [](const QString& Text) { return Encoded("EUC-JP", Text); };
        SetUpWindow(Euc(QStringLiteral("一行目: 接続に失敗しました\n")), true);
        Follow(QStringLiteral("失敗"));
        QTRY_COMPARE(Panel(), QStringLiteral("EUC-JP"));

        ControlOf<TAction>(Form, "miEncodingShiftJis")->trigger();
        QVERIFY(ControlOf<TAction>(Form, "miEncodingShiftJis")->isChecked());
        QVERIFY(!ControlOf<TAction>(Form, "miEncodingAuto")->isChecked());
        QCOMPARE(Panel(), QStringLiteral("Shift_JIS"));
        QCOMPARE(Form->EncodingChoice(), TEncoding::ShiftJis);
        testsupport::AppendToFile(Log, Euc(QStringLiteral("二行目 失敗\n")));
        QTRY_VERIFY(MainEditorOf(Form)->TextLength() > 0);
        QVERIFY(MainEditorOf(Form)->Lines().at(0) != QStringLiteral("二行目 失敗"));
        QCOMPARE(SubEditorOf(Form)->TextLength(), 0); // the keyword is not in the mojibake

        ControlOf<TAction>(Form, "miEncodingAuto")->trigger();
        QCOMPARE(Panel(), QStringLiteral("EUC-JP"));
        testsupport::AppendToFile(Log, Euc(QStringLiteral("三行目 失敗\n")));
        QTRY_COMPARE(MainEditorOf(Form)->LineCount(), 2);
        QCOMPARE(MainEditorOf(Form)->Lines().at(1), QStringLiteral("三行目 失敗"));
        QCOMPARE(MarkedText(SubEditorOf(Form)), QStringLiteral("失敗"));

        // The choice is the file's: a resume keeps it, another file starts with the default.
        ControlOf<TAction>(Form, "miEncodingUtf8")->trigger();
        Form->TailEndCmdExecute(nullptr);
        Form->TailStartCmdExecute(nullptr);
        QCOMPARE(Form->TailThread()->Encoding(), TEncoding::Utf8);
        Form->TailFile(Log);
        QCOMPARE(Form->EncodingChoice(), TEncoding::Auto);
        QVERIFY(ControlOf<TAction>(Form, "miEncodingAuto")->isChecked());
        QTRY_COMPARE(Panel(), QStringLiteral("EUC-JP"));
    }

    // The settings file's default is what a newly opened file is read in; a choice made in the
    // menu is not written back.
    void defaultFromTheSettingsFile() {
        testsupport::WriteFile(SettingsPath(), "[Tail]\nEncoding=Shift_JIS\n");
        SetUpWindow(QByteArray(), true);
        QVERIFY(ControlOf<TAction>(Form, "miEncodingShiftJis")->isChecked());
        Follow(QString());
        QCOMPARE(Form->TailThread()->Encoding(), TEncoding::ShiftJis);
        QCOMPARE(Panel(), QStringLiteral("Shift_JIS"));
        ControlOf<TAction>(Form, "miEncodingEucJp")->trigger();
        Form->SaveSettings();
        QVERIFY(testsupport::ReadFile(SettingsPath()).contains("\nEncoding=Shift_JIS\n"));
    }

    // The submenu sits in the File menu after the tail commands, one radio item per choice,
    // named as the status bar names the encodings.
    void menuItems() {
        SetUpWindow(QByteArray(), false);
        QCOMPARE(ControlOf<QMenu>(Form, "EncodingMenu")->title(), QStringLiteral("文字コード"));
        const QList<QAction*> FileItems = ControlOf<QMenu>(Form, "FileMenu")->actions();
        QCOMPARE(FileItems.indexOf(ControlOf<QMenu>(Form, "EncodingMenu")->menuAction()),
                 FileItems.indexOf(ControlOf<TAction>(Form, "miTailEnd")) + 1);
        QStringList Captions;
        for (QAction* Item : ControlOf<QMenu>(Form, "EncodingMenu")->actions()) {
            QVERIFY(Item->isCheckable());
            QCOMPARE(Item->actionGroup(), ControlOf<QActionGroup>(Form, "EncodingGroup"));
            Captions << Item->text();
        }
        QCOMPARE(Captions, (QStringList{"自動判別", "UTF-8", "Shift_JIS", "EUC-JP", "UTF-16LE",
                                        "UTF-16BE", "システム既定 (UTF-8)"}));
        QVERIFY(ControlOf<QActionGroup>(Form, "EncodingGroup")->isExclusive());
    }
};

QTEST_MAIN(TstMainFormEncoding)
#include "tst_mainform_encoding.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// What people who live in log files throw at the program, driven through the main window with
// real files and a real worker: binary content, bytes that are not valid text, characters that
// a rich-text pane would take for a paragraph end, odd file names and files that go away.

#include "dialogs/FileDialog.h"
#include "gui/DialogHooks.h"
#include "gui/MessageBox.h"
#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "tests/support/TailWindowFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowControls.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBlock>
#include <QtTest>
#include <cerrno>

using platform::TMessageBoxRequest;
using ByteList = QList<QByteArray>;

class TstRobust : public QObject, private TTailWindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void oddLinesShownOneToALine_data();
    void oddLinesShownOneToALine();
    void binaryFileFollowed();
    void fullPaneDropsOldestLines_data();
    void fullPaneDropsOldestLines();
    void unusualNamesFollowed_data();
    void unusualNamesFollowed();
    void unreadablePathsReported_data();
    void unreadablePathsReported();
};

void TstRobust::init() {
    SetUpWindow(QByteArray(), true);
}

void TstRobust::cleanup() {
    TearDownWindow();
}

// Each line of the file is one line of the pane, whatever bytes it holds, and the keyword is
// marked on exactly its own characters.
void TstRobust::oddLinesShownOneToALine_data() {
    QTest::addColumn<int>("CodePage");
    QTest::addColumn<QByteArray>("Line");
    QTest::addColumn<QString>("Shown");

    const int Utf8 = int(platform::TCodePage::Utf8);
    const int Cp932 = int(platform::TCodePage::Cp932);
    const QString Bad = QString(QChar::ReplacementCharacter);
    // Characters that would break the line in the pane are shown as the replacement character.
    QTest::newRow("paragraph separator")
        << Utf8 << QByteArray("a\xE2\x80\xA9 ERR") << QStringLiteral("a%1 ERR").arg(Bad);
    QTest::newRow("line separator")
        << Utf8 << QByteArray("a\xE2\x80\xA8 ERR") << QStringLiteral("a%1 ERR").arg(Bad);
    QTest::newRow("frame marks") << Utf8 << QByteArray("a\xEF\xB7\x90\xEF\xB7\x91 ERR")
                                 << QStringLiteral("a%1%1 ERR").arg(Bad);
    // Bytes that are not valid text are shown as the replacement character.
    QTest::newRow("invalid utf-8")
        << Utf8 << QByteArray("\xFF\xFE\xE3\x81 ERR") << QStringLiteral("%1%1%1%1 ERR").arg(Bad);
    QTest::newRow("cut utf-8 before keyword") << Utf8
                                              << QByteArray("\xE3\x81"
                                                            "ERR")
                                              << QStringLiteral("%1%1ERR").arg(Bad);
    QTest::newRow("invalid cp932")
        << Cp932 << QByteArray("\x81\x20 ERR \xA0\xFD") << QStringLiteral("%1  ERR %1%1").arg(Bad);
    QTest::newRow("control characters") << Utf8 << QByteArray("\x01\x07\x0B\x0C\x1B[31m ERR")
                                        << QStringLiteral("\x01\x07\x0B\x0C\x1B[31m ERR");
}
void TstRobust::oddLinesShownOneToALine() {
    QFETCH(int, CodePage);
    QFETCH(QByteArray, Line);
    QFETCH(QString, Shown);
    platform::SetAnsiCodePage(platform::TCodePage(CodePage));
    FollowWithKeyword(Form->TailOptions());
    // The bytes are read in the system code page, as the user can choose; detection would
    // read some of them in another encoding.
    ControlOf<TAction>(Form, "miEncodingSystem")->trigger();
    testsupport::AppendToFile(Log, Line + "\nnext\n");
    QTRY_COMPARE(MainEditorOf(Form)->LineCount(), 2);
    QCOMPARE(MainEditorOf(Form)->Lines(), QStringList({Shown, QStringLiteral("next")}));
    QCOMPARE(SubEditorOf(Form)->Lines(), QStringList{Shown});
    QCOMPARE(MarkedText(SubEditorOf(Form), 0), QStringLiteral("ERR"));
    QCOMPARE(MarkedText(MainEditorOf(Form), 0), QStringLiteral("ERR"));
}

// Every byte value, NUL included, shown from the start: the session keeps following, and a
// line written after the binary part arrives as it is.
void TstRobust::binaryFileFollowed() {
    QByteArray Binary;
    for (int Round = 0; Round < 64; ++Round)
        for (int Byte = 0; Byte < 256; ++Byte)
            Binary += char((Byte * 7 + Round) & 0xFF);
    testsupport::WriteFile(Log, Binary);
    TTailOptions Options = Form->TailOptions();
    Options.AllOutput = true;
    Form->SetTailOptions(Options);
    Form->TailFile(Log);
    QTRY_COMPARE(Form->TailThread() ? Form->TailThread()->ReadPosition() : -1, Binary.size());
    testsupport::AppendToFile(Log, "\nafter\n");
    QTRY_COMPARE(MainEditorOf(Form)->Lines().value(MainEditorOf(Form)->LineCount() - 1),
                 QStringLiteral("after"));
    QVERIFY(Form->TailThread());
    QCOMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("ファイル追尾中..."));
    QVERIFY(Boxes.isEmpty());
}

// A big burst that fills a pane, by its line limit or by its characters: following goes on,
// the oldest lines go, the newest are all there in order with their keyword marks, and panel 2
// says so for the rest of the session.
void TstRobust::fullPaneDropsOldestLines_data() {
    QTest::addColumn<bool>("Lower");
    QTest::newRow("line limit of both panes") << false;
    QTest::newRow("characters of the lower pane") << true;
}
void TstRobust::fullPaneDropsOldestLines() {
    QFETCH(bool, Lower);
    QByteArray Burst;
    for (int I = 1; I <= 3000; ++I)
        Burst += "line ERR " + QByteArray::number(I) + '\n';
    TTailOptions Options = Form->TailOptions();
    Options.OutCounter = true;
    Options.MaxLines = Lower ? 0 : 500;
    FollowWithKeyword(Options);
    if (Lower)
        SubEditorOf(Form)->SetCapacity(2000);
    testsupport::AppendToFile(Log, Burst);
    QTRY_COMPARE(SubEditorOf(Form)->Lines().value(SubEditorOf(Form)->LineCount() - 1),
                 QStringLiteral("[03000] line ERR 3000"));
    QTRY_COMPARE(MainEditorOf(Form)->LineCount() > 0 &&
                     MainEditorOf(Form)->Lines().last() == QStringLiteral("[03000] line ERR 3000"),
                 true);
    QVERIFY(Form->TailThread());
    QVERIFY(Boxes.isEmpty());
    // The upper pane has the default limit in the second case and keeps every line; a pane
    // over 500 lines keeps 450 (a tenth goes beyond the limit).
    if (Lower)
        QCOMPARE(MainEditorOf(Form)->LineCount(), 3000);
    else
        QVERIFY(MainEditorOf(Form)->LineCount() >= 450 && MainEditorOf(Form)->LineCount() <= 500);
    for (TRichEdit* Pane : {MainEditorOf(Form), SubEditorOf(Form)}) {
        if (Lower && Pane == MainEditorOf(Form))
            continue;
        const QStringList Shown = Pane->Lines();
        QVERIFY(Shown.size() < 3000);
        QVERIFY(Shown.size() <= Pane->MaxLines());
        const int First = 3001 - int(Shown.size());
        for (int I = 0; I < Shown.size(); ++I)
            QCOMPARE(Shown[I], QStringLiteral("[%1] line ERR %2")
                                   .arg(First + I, 5, 10, QLatin1Char('0'))
                                   .arg(First + I));
        QCOMPARE(MarkedText(Pane, 0), QStringLiteral("ERR"));
        QCOMPARE(MarkedText(Pane), QStringLiteral("ERR"));
    }
    QVERIFY(SubEditorOf(Form)->TextLength() <= SubEditorOf(Form)->Capacity());
    QCOMPARE(StatusBarOf(Form)->PanelText(2),
             QStringLiteral("ファイル追尾中... 古い行を削除しました"));
    // The panel shows the note whole.
    const QRect Panel = StatusBarOf(Form)->PanelRect(2);
    QVERIFY(StatusBarOf(Form)->fontMetrics().horizontalAdvance(StatusBarOf(Form)->PanelText(2)) <
            Panel.width());
    // Stopping ends the note with the session.
    Form->StopTail();
    QCOMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("アイドル中..."));
}

void TstRobust::unusualNamesFollowed_data() {
    QTest::addColumn<QString>("Name");
    QTest::newRow("blanks and Japanese") << QStringLiteral("アクセス ログ 2026.log");
    QTest::newRow("quotes and percent") << QStringLiteral("it's \"100%\" %1.log");
    QTest::newRow("leading blank, no extension") << QStringLiteral(" log");
}
void TstRobust::unusualNamesFollowed() {
    QFETCH(QString, Name);
    const QString Path = Dir->filePath(Name);
    testsupport::WriteFile(Path, "old\n");
    Form->TailFile(Path);
    WaitUntilFollowing();
    testsupport::AppendToFile(Path, "new\n");
    QTRY_COMPARE(MainEditorOf(Form)->Lines(), QStringList{QStringLiteral("new")});
    QVERIFY(Form->windowTitle().contains(Name));
    QVERIFY(Boxes.isEmpty());
}

// Names that cannot be followed give the open error with the name and, on a second line, the
// reason; the window stays as it was. (A named pipe is refused before anything stops:
// tst_mainform_tail.)
void TstRobust::unreadablePathsReported_data() {
    QTest::addColumn<QString>("Name");
    QTest::addColumn<QString>("Reason");
    QTest::newRow("path under a regular file")
        << QStringLiteral("plain.txt/app.log") << qt_error_string(ENOTDIR);
    QTest::newRow("directory") << QStringLiteral("folder") << qt_error_string(EISDIR);
    QTest::newRow("folder missing")
        << QStringLiteral("gone/app.log") << QStringLiteral("フォルダ %1 が存在しません");
}
void TstRobust::unreadablePathsReported() {
    QFETCH(QString, Name);
    QFETCH(QString, Reason);
    testsupport::WriteFile(Dir->filePath(QStringLiteral("plain.txt")), "x\n");
    QVERIFY(QDir(Dir->path()).mkdir(QStringLiteral("folder")));
    const QString Path = Dir->filePath(Name);
    if (Reason.contains(QStringLiteral("%1")))
        Reason = Reason.arg(QFileInfo(Path).absolutePath());
    dialoghooks::FileDialog.Set([Path](TFileDialog& Dialog) {
        Dialog.FileName = Path;
        return true;
    });
    ControlOf<TAction>(Form, "FileOpenCmd")->Execute();
    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes[0].Type, platform::TMsgDlgType::Error);
    QCOMPARE(Boxes[0].Text, QStringLiteral("ファイル %1 は開けません\n%2.").arg(Path, Reason));
    QVERIFY(!Form->TailThread());
    QCOMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("アイドル中..."));
    QVERIFY(ControlOf<TAction>(Form, "miTailStart")->isEnabled());
    QCOMPARE(Form->windowTitle(), QStringLiteral("(無題) - Vantrel"));
    QVERIFY(Form->Session().TailFileName().isEmpty());
}

QTEST_MAIN(TstRobust)
#include "tst_robust.moc"

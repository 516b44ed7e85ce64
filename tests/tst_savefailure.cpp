// SPDX-License-Identifier: GPL-3.0-or-later
// Saves that the disk cannot hold, through the window as a person meets them: Ctrl+S of the
// document and the settings written at close. Each one fails loudly, with the file's name and
// the system's reason, and leaves the old file byte for byte (or no file where there was none).
// A size limit on the process's files stands in for a full disk, without any mount.

#include "gui/MessageBox.h"
#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "settings/SettingsFile.h"
#include "tests/support/SettingsFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowControls.h"

#include <QDir>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <memory>
#include <optional>
#include <sys/resource.h>

using platform::TMessageBoxRequest;
using platform::TMsgDlgBtn;
using platform::TMsgDlgType;

namespace {

// While it lives, no file of this process can grow past Bytes: a write beyond fails with
// EFBIG (SIGXFSZ, which would end the process, is ignored meanwhile). The limit and the signal's
// handling are put back at its end, so nothing else in the run is affected.
class TFileSizeLimit {
public:
    explicit TFileSizeLimit(rlim_t Bytes) {
        FReady = ::getrlimit(RLIMIT_FSIZE, &FOld) == 0;
        FOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit Limit = FOld;
        Limit.rlim_cur = Bytes;
        FReady = FReady && ::setrlimit(RLIMIT_FSIZE, &Limit) == 0;
    }
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &FOld);
        std::signal(SIGXFSZ, FOldHandler);
    }
    TFileSizeLimit(const TFileSizeLimit&) = delete;
    TFileSizeLimit& operator=(const TFileSizeLimit&) = delete;
    bool Ready() const { return FReady; }

private:
    rlimit FOld{};
    void (*FOldHandler)(int) = nullptr;
    bool FReady = false;
};

// A document of Lines lines of Width characters each: Lines * (Width + 2) bytes saved as text.
void FillPane(TRichEdit* Pane, int Lines, int Width) {
    QList<TPaneLine> All;
    for (int I = 0; I < Lines; ++I)
        All.append({QString::number(I).rightJustified(Width, u'x')});
    Pane->AppendLines(All);
}

} // namespace

class TestSaveFailure : public QObject {
    Q_OBJECT

    std::optional<testsupport::TSettingsFixture> Settings;

private slots:
    void initTestCase() { platform::SetAnsiCodePage(platform::TCodePage::Utf8); }
    void init() { Settings.emplace(); }
    void cleanup() { Settings.reset(); }

    void saveTheDiskCannotHold_data() {
        QTest::addColumn<bool>("SettingsAtClose"); // else the document
        QTest::addColumn<int>("Lines");            // of the document, 18 characters each
        QTest::addColumn<bool>("OldFile");
        QTest::newRow("20-byte document") << false << 1 << true;
        QTest::newRow("200 KB document") << false << 10240 << true;
        QTest::newRow("document, no old file") << false << 1 << false;
        QTest::newRow("settings at close") << true << 0 << true;
        QTest::newRow("settings at close, no old file") << true << 0 << false;
    }
    void saveTheDiskCannotHold() {
        QFETCH(bool, SettingsAtClose);
        QFETCH(int, Lines);
        QFETCH(bool, OldFile);
        const QString Folder = Settings->Folder();
        const QString Target = Folder + (SettingsAtClose ? QStringLiteral("/vantrel.ini")
                                                         : QStringLiteral("/app.txt"));
        const QByteArray Old = "; mine\n[Tail]\nSleepTime=250\n";
        if (OldFile)
            testsupport::WriteFile(Target, Old);

        const auto Form = Settings->Start();
        TTailOptions Options = Form->TailOptions();
        Options.Keywords = "ERROR";
        Options.KeywordFlags[0] = true;
        Form->SetTailOptions(Options);
        Form->SetFileName(Folder + QStringLiteral("/app.log"));
        QVERIFY(QTest::qWaitForWindowActive(Form.get()));
        FillPane(MainEditorOf(Form), Lines, 18);
        MainEditorOf(Form)->setFocus();

        QString Refused;
        {
            const TFileSizeLimit Limit(10);
            if (!Limit.Ready())
                QSKIP("cannot limit the size of this process's files here");
            if (SettingsAtClose) {
                QVERIFY(Form->close());
                Refused = QStringLiteral("%1 に書き込めません: %2");
            } else {
                Settings->Answers << TMsgDlgBtn::Yes; // to the overwrite warning
                QTest::keyClick(MainEditorOf(Form), Qt::Key_S, Qt::ControlModifier);
                Refused = QStringLiteral(
                    "ファイル保存に失敗しました。\r\nファイル %1 に書き込めません: %2");
            }
        }
        const QList<TMessageBoxRequest>& Boxes = Settings->Boxes;
        QCOMPARE(Boxes.size(), SettingsAtClose ? 1 : 2);
        QCOMPARE(Boxes.last().Type, TMsgDlgType::Warning);
        QCOMPARE(Boxes.last().Text, Refused.arg(Target, qt_error_string(EFBIG)));
        // The old bytes as they were, or still no file; nothing else left in the folder.
        QCOMPARE(testsupport::ReadFile(Target), OldFile ? Old : QByteArray("<missing>"));
        QCOMPARE(QDir(Folder).entryList(QDir::Files | QDir::Hidden),
                 OldFile ? QStringList{QFileInfo(Target).fileName()} : QStringList());
        if (SettingsAtClose) {
            QVERIFY(!Form->isVisible()); // the warning never keeps the window open
        } else {
            QVERIFY(MainEditorOf(Form)->Modified());
            QCOMPARE(Form->FileName(), Folder + QStringLiteral("/app.log"));
        }
    }
};

QTEST_MAIN(TestSaveFailure)
#include "tst_savefailure.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TailWindowFixture.h"

#include "platform/CodePage.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QTextBlock>
#include <QtTest>

// Boxes is cleared so a test sees only its own boxes. The guard is made before the hook is set, so
// TearDownWindow's reset restores the hooks as they were before this set-up. Each box is answered
// with its own Focus button instead of running a modal loop.
void TTailWindowFixture::SetUpWindow(const QByteArray& Content, bool Show) {
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    platform::SetAnsiCodePage(platform::TCodePage::Utf8);
    Boxes.clear();
    Hooks.emplace();
    dialoghooks::MessageDlg.Set([this](const platform::TMessageBoxRequest& Request) {
        Boxes << Request;
        return Request.Focus;
    });
    // Each set-up gets a fresh folder, so one test's log never carries over into the next.
    Dir = std::make_unique<QTemporaryDir>();
    Log = Dir->filePath(QStringLiteral("app.log"));
    testsupport::WriteFile(Log, Content);
    Form = new TMainForm;
    Form->SetCommandLine({});
    TTailOptions Options;
    Options.CheckFileSize = true;
    Options.SleepTime = 5;
    Options.Priority = 3;
    Options.KeywordColor = clRed;
    Options.KeywordStyle = fsBold;
    Form->SetTailOptions(Options);
    if (Show) {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
    }
}

// The window goes first, while the hooks it may call and the folder that holds the log still
// exist. Then the hooks are put back and the folder is deleted.
void TTailWindowFixture::TearDownWindow() {
    delete Form;
    Form = nullptr;
    Hooks.reset();
    Dir.reset();
}

// QTRY_VERIFY keeps the event loop running and checks again until the worker has polled at least
// once, or its timeout runs out.
void TTailWindowFixture::WaitUntilFollowing() {
    QVERIFY(Form->TailThread());
    QTRY_VERIFY(Form->TailThread()->PollCount() > 0);
}

// Options is a copy, so the caller's options stay without the keyword settings.
void TTailWindowFixture::FollowWithKeyword(TTailOptions Options) {
    Options.UseKeyword = true;
    Options.Keywords = "ERR";
    Options.KeywordFlags[0] = true;
    Form->SetTailOptions(Options);
    Form->TailFile(Log);
    WaitUntilFollowing();
}

// A fragment counts only with the exact colour 255,0,0 and a weight of at least Bold. Matching
// fragments of one line are joined in order, so two marked runs "ERR" and "ERR" come back as
// "ERRERR".
QString TTailWindowFixture::MarkedText(TRichEdit* Pane, int Line) {
    const QTextBlock Block =
        Line < 0 ? Pane->document()->lastBlock() : Pane->document()->findBlockByNumber(Line);
    QString Marked;
    for (QTextBlock::iterator It = Block.begin(); !It.atEnd(); ++It) {
        const QTextCharFormat Format = It.fragment().charFormat();
        if (Format.foreground().color() == QColor(255, 0, 0) && Format.fontWeight() >= QFont::Bold)
            Marked += It.fragment().text();
    }
    return Marked;
}

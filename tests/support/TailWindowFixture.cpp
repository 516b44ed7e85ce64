#include "tests/support/TailWindowFixture.h"

#include "platform/CodePage.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QTextBlock>
#include <QtTest>

void TTailWindowFixture::SetUpWindow(const QByteArray& Content, bool Show) {
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    platform::SetAnsiCodePage(platform::TCodePage::Utf8);
    Boxes.clear();
    platform::SetMessageBoxHook([this](const platform::TMessageBoxRequest& Request) {
        Boxes << Request;
        return Request.Focus;
    });
    Dir = std::make_unique<QTemporaryDir>();
    Log = Dir->filePath(QStringLiteral("app.log"));
    testsupport::WriteFile(Log, Content);
    Form = new TMainForm;
    Form->FCommandLine.clear();
    Form->FTailOptions = TTailOptions{};
    Form->FTailOptions.CheckFileSize = true;
    Form->FTailOptions.SleepTime = 5;
    Form->FTailOptions.Priority = 3;
    Form->FTailOptions.KeywordColor = clRed;
    Form->FTailOptions.KeywordStyle = fsBold;
    if (Show) {
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
    }
}

void TTailWindowFixture::TearDownWindow() {
    delete Form;
    Form = nullptr;
    platform::SetMessageBoxHook(nullptr);
    Dir.reset();
}

void TTailWindowFixture::WaitUntilFollowing() {
    QVERIFY(Form->FTailThread);
    QTRY_VERIFY(Form->FTailThread->PollCount() > 0);
}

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

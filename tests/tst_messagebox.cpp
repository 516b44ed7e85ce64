// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes: what a box asks for reaches the hook, and the real box shows the program's
// captions, focused button and answer.

#include "gui/MessageBox.h"
#include "tests/support/DialogHooksGuard.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>

using namespace platform;

// Checks the message box layer two ways: through the hook, where a request's title, text, type,
// buttons and focused button arrive as given and an empty title is replaced by the one for the box
// type, and through the QMessageBox that CreateMessageBox builds, inspected without running it.
// The metatype declarations let the type, button and button-set values be used as QTest data
// columns.
Q_DECLARE_METATYPE(platform::TMsgDlgType)
Q_DECLARE_METATYPE(platform::TMsgDlgBtn)
Q_DECLARE_METATYPE(platform::TMsgDlgButtons)

class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    // What a box asks for reaches the hook: the kind's title unless one is given.
    void messageHook_data() {
        QTest::addColumn<TMsgDlgType>("Type");
        QTest::addColumn<QString>("Title");
        QTest::addColumn<QString>("ExpectedTitle");
        QTest::newRow("warning") << TMsgDlgType::Warning << QString() << QStringLiteral("警告");
        QTest::newRow("error") << TMsgDlgType::Error << QString() << QStringLiteral("エラー");
        QTest::newRow("information")
            << TMsgDlgType::Information << QString() << QStringLiteral("情報");
        QTest::newRow("confirmation")
            << TMsgDlgType::Confirmation << QString() << QStringLiteral("確認");
        QTest::newRow("own title")
            << TMsgDlgType::Error << QStringLiteral("Vantrel") << QStringLiteral("Vantrel");
    }
    void messageHook() {
        QFETCH(TMsgDlgType, Type);
        QFETCH(QString, Title);
        QFETCH(QString, ExpectedTitle);
        testsupport::TDialogHooksGuard Hooks;
        // Seen starts value-initialised, so if the hook were never called the title and text
        // compares would fail.
        TMessageBoxRequest Seen{};
        dialoghooks::MessageDlg.Set([&](const TMessageBoxRequest& Request) {
            Seen = Request;
            return TMsgDlgBtn::No;
        });
        const TMsgDlgButtons Buttons{TMsgDlgBtn::Yes, TMsgDlgBtn::No};
        // The hook answers No although Yes is the focused button, so the result must be the hook's
        // answer passed through.
        QCOMPARE(MessageDlg(QStringLiteral("text"), Type, Buttons, TMsgDlgBtn::Yes, Title),
                 TMsgDlgBtn::No);
        QCOMPARE(Seen.Title, ExpectedTitle);
        QCOMPARE(Seen.Text, QStringLiteral("text"));
        QCOMPARE(Seen.Type, Type);
        QCOMPARE(Seen.Buttons, Buttons);
        QCOMPARE(Seen.Focus, TMsgDlgBtn::Yes);
    }

    // The real box: captions in order, the focused button as default, Esc as the program
    // says, and the answer of the button pressed.
    void messageBox_data() {
        QTest::addColumn<TMsgDlgButtons>("Buttons");
        QTest::addColumn<TMsgDlgBtn>("Focus");
        QTest::addColumn<QStringList>("Captions");
        QTest::addColumn<QString>("Default");
        QTest::addColumn<QString>("Escape");
        QTest::newRow("OK only") << TMsgDlgButtons{TMsgDlgBtn::OK} << TMsgDlgBtn::OK
                                 << QStringList{QStringLiteral("OK")} << QStringLiteral("OK")
                                 << QStringLiteral("OK");
        QTest::newRow("yes, no, cancel")
            << TMsgDlgButtons{TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel}
            << TMsgDlgBtn::Yes
            << QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"),
                           QStringLiteral("キャンセル")}
            << QStringLiteral("はい(&Y)") << QStringLiteral("キャンセル");
        QTest::newRow("focus on no")
            << TMsgDlgButtons{TMsgDlgBtn::Yes, TMsgDlgBtn::No} << TMsgDlgBtn::No
            << QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}
            << QStringLiteral("いいえ(&N)") << QString();
    }
    void messageBox() {
        QFETCH(TMsgDlgButtons, Buttons);
        QFETCH(TMsgDlgBtn, Focus);
        QFETCH(QStringList, Captions);
        QFETCH(QString, Default);
        QFETCH(QString, Escape);
        // The text holds markup; with Qt::PlainText the box shows the tags literally.
        const TMessageBoxRequest Request{QStringLiteral("確認"), QStringLiteral("<b>x</b>"),
                                         TMsgDlgType::Confirmation, Buttons, Focus};
        auto Box = CreateMessageBox(Request);
        QCOMPARE(Box->windowTitle(), QStringLiteral("確認"));
        QCOMPARE(Box->text(), QStringLiteral("<b>x</b>"));
        QCOMPARE(Box->textFormat(), Qt::PlainText);
        QCOMPARE(Box->icon(), QMessageBox::Question);
        QStringList Shown;
        for (QAbstractButton* Button : Box->buttons())
            Shown << Button->text();
        // Both lists are sorted, so the check does not depend on the order in which QMessageBox
        // lays out its buttons.
        Shown.sort();
        QStringList Sorted = Captions;
        Sorted.sort();
        QCOMPARE(Shown, Sorted);
        QVERIFY(Box->defaultButton());
        QCOMPARE(Box->defaultButton()->text(), Default);
        // With no escape button, an empty string is expected, as in the row with only Yes and No.
        QCOMPARE(Box->escapeButton() ? Box->escapeButton()->text() : QString(), Escape);
        Box->show();
        // Clicking the default button and reading the answer must give back the request's focused
        // button.
        Box->defaultButton()->click();
        QCOMPARE(MessageBoxAnswer(*Box), Focus);
    }
};

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"

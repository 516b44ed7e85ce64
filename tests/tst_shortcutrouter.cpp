// SPDX-License-Identifier: GPL-3.0-or-later
// The shortcut router on its own, built from a small window of its own (no main window): a
// pane with a pop-up menu, a text box, a main menu with hidden, disabled and nested items, and
// two action lists. Each case sends the real key to the focused control and checks which
// command ran, whether the key was taken, and whether the control typed it.

#include "commands/Actions.h"
#include "commands/ShortcutRouter.h"
#include "pane/RichEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

// Every test function and data row gets a fresh fixture, because init builds a new window, menus,
// lists and router and cleanup destroys them; no case sees another's commands, states or Ran.
class TstShortcutRouter : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lookupOrder_data();
    void lookupOrder();
    void otherWindowKeepsItsAccelerators_data();
    void otherWindowKeepsItsAccelerators();
    void modalDialogTakesNoKeys();
    void statesAreUpdatedBeforeTheKeyActs();

private:
    // An action of List, or an item of Menu (bound to Link, or with its own Key), that records
    // its name in Ran when it runs.
    TAction* Command(TActionList& List, const QString& Name, const QKeySequence& Key,
                     bool Enabled = true);
    TAction* Item(QMenu* Menu, const QString& Name, TAction* Link,
                  const QKeySequence& Key = QKeySequence());
    // Maps a data row's focus name to a control; any name other than "Pane" or "Inner" gives Box.
    QWidget* Focused(const QString& Name) const;
    // Lets a case tell whether a key was typed by comparing text before and after; anything that
    // is not a QLineEdit is read as the pane.
    static QString TextOf(const QWidget* Control);
    // Gives Control the focus in its active window.
    static void Focus(QWidget* Control);

    // Parent of the pane, box, menu bar, router and every action made by Command, so resetting it
    // destroys them all.
    std::unique_ptr<QWidget> Window;
    TRichEdit* Pane = nullptr;
    QLineEdit* Inner = nullptr; // a control inside the pane
    QLineEdit* Box = nullptr;
    TShortcutRouter* Router = nullptr;
    // Owned here rather than by Window; cleanup destroys the window, and with it the actions the
    // lists hold, before the lists.
    std::unique_ptr<TActionList> List1, List2;
    // Kept so statesAreUpdatedBeforeTheKeyActs can change its state.
    TAction* OpenCmd = nullptr;
    std::function<void()> OnUpdate; // run as the router's UpdateActions
    // Names of the commands, items or buttons that ran, in order; init empties it.
    QStringList Ran;
};

// The lambda copies Name, so each action records its own name however many are made.
TAction* TstShortcutRouter::Command(TActionList& List, const QString& Name, const QKeySequence& Key,
                                    bool Enabled) {
    auto* Action = new TAction(Name, Window.get());
    Action->SetShortCut(Key);
    Action->OnExecute = [this, Name](QObject*) { Ran << Name; };
    Action->setEnabled(Enabled);
    List.Add(Action);
    return Action;
}

// With Link, the item gets no OnExecute of its own, and the data rows expect the linked command's
// name in Ran (pmCopy gives "CopyCmd"); without Link, it records its own name and uses Key.
TAction* TstShortcutRouter::Item(QMenu* Menu, const QString& Name, TAction* Link,
                                 const QKeySequence& Key) {
    auto* Own = new TAction(Name, Menu);
    if (Link) {
        Own->SetLink(Link);
    } else {
        Own->SetShortCut(Key);
        Own->OnExecute = [this, Name](QObject*) { Ran << Name; };
    }
    Menu->addAction(Own);
    return Own;
}

void TstShortcutRouter::init() {
    // With text on the clipboard, a paste by the pane or box would change its text and count as
    // typed, which is what the "never pastes" row rules out.
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    Ran.clear();
    OnUpdate = nullptr;
    Window = std::make_unique<QWidget>();
    auto* Layout = new QVBoxLayout(Window.get());
    auto* Bar = new QMenuBar(Window.get());
    Layout->setMenuBar(Bar);
    Pane = new TRichEdit(Window.get());
    Pane->AppendLine(QStringLiteral("pane"));
    Inner = new QLineEdit(QStringLiteral("inner"), Pane);
    Box = new QLineEdit(QStringLiteral("box"), Window.get());
    Layout->addWidget(Pane);
    Layout->addWidget(Box);

    const auto Ctrl = [](Qt::Key K) { return QKeySequence(Qt::CTRL | K); };
    List1 = std::make_unique<TActionList>(QStringLiteral("List1"));
    List2 = std::make_unique<TActionList>(QStringLiteral("List2"));
    // Ctrl+O is held by OpenCmd here and OpenTooCmd in List2, and Ctrl+Q by a disabled QuitOneCmd
    // here and an enabled QuitTwoCmd there, so the rows can tell which list is asked first.
    TAction* NewCmd = Command(*List1, QStringLiteral("NewCmd"), Ctrl(Qt::Key_N));
    OpenCmd = Command(*List1, QStringLiteral("OpenCmd"), Ctrl(Qt::Key_O));
    TAction* GotoCmd = Command(*List1, QStringLiteral("GotoCmd"), Ctrl(Qt::Key_G), false);
    Command(*List1, QStringLiteral("DupCmd"), Ctrl(Qt::Key_D));
    Command(*List1, QStringLiteral("QuitOneCmd"), Ctrl(Qt::Key_Q), false);
    Command(*List1, QStringLiteral("FindNextCmd"), QKeySequence(Qt::Key_F3));
    Command(*List1, QStringLiteral("ExitCmd"), QKeySequence(Qt::ALT | Qt::Key_X));
    TAction* CopyCmd = Command(*List2, QStringLiteral("CopyCmd"), Ctrl(Qt::Key_C));
    TAction* PasteCmd = Command(*List2, QStringLiteral("PasteCmd"), Ctrl(Qt::Key_V), false);
    Command(*List2, QStringLiteral("OpenTooCmd"), Ctrl(Qt::Key_O));
    Command(*List2, QStringLiteral("QuitTwoCmd"), Ctrl(Qt::Key_Q));
    // Ctrl+W belongs only to a disabled action, so no enabled holder exists anywhere.
    Command(*List2, QStringLiteral("GoneCmd"), Ctrl(Qt::Key_W), false);

    QMenu* FileMenu = Bar->addMenu(QStringLiteral("File"));
    // Hidden items linked to an enabled and to a disabled command; the rows expect hidden items to
    // be found anyway.
    Item(FileMenu, QStringLiteral("NewItem"), NewCmd)->setVisible(false);
    Item(FileMenu, QStringLiteral("OpenItem"), OpenCmd);
    Item(FileMenu, QStringLiteral("GotoItem"), GotoCmd)->setVisible(false);
    // Disabled while DupCmd, on the same key in List1, stays enabled.
    Item(FileMenu, QStringLiteral("DupItem"), nullptr, Ctrl(Qt::Key_D))->setEnabled(false);
    QMenu* Export = FileMenu->addMenu(QStringLiteral("Export"));
    // The sub-menu's own action is disabled while ExportItem inside it stays enabled.
    Export->menuAction()->setEnabled(false);
    Item(Export, QStringLiteral("ExportItem"), nullptr, Ctrl(Qt::Key_E));
    QMenu* EditMenu = Bar->addMenu(QStringLiteral("Edit"));
    Item(EditMenu, QStringLiteral("CopyItem"), nullptr, Ctrl(Qt::Key_C));
    // PasteItem is enabled with its own key, unlike PasteCmd, so Ctrl+V differs between the pane
    // and the box.
    Item(EditMenu, QStringLiteral("PasteItem"), nullptr, Ctrl(Qt::Key_V));
    auto* Popup = new QMenu(Window.get());
    Item(Popup, QStringLiteral("pmCopy"), CopyCmd);
    Item(Popup, QStringLiteral("pmPaste"), PasteCmd);
    Pane->SetPopupMenu(Popup);

    // The lambda forwards to OnUpdate only when it is set, so a test can install its update after
    // the router exists.
    Router = new TShortcutRouter(Window.get(), Bar, {List1.get(), List2.get()}, [this] {
        if (OnUpdate)
            OnUpdate();
    });
    // The window must be shown and active for QTest key events to reach the focused control; if
    // activation fails, init fails the case.
    Window->show();
    QApplication::setActiveWindow(Window.get());
    QVERIFY(QTest::qWaitForWindowActive(Window.get()));
}

void TstShortcutRouter::cleanup() {
    Window.reset();
    List1.reset();
    List2.reset();
}

QWidget* TstShortcutRouter::Focused(const QString& Name) const {
    if (Name == QLatin1String("Pane"))
        return Pane;
    if (Name == QLatin1String("Inner"))
        return Inner;
    return Box;
}

QString TstShortcutRouter::TextOf(const QWidget* Control) {
    if (const auto* Edit = qobject_cast<const QLineEdit*>(Control))
        return Edit->text();
    return static_cast<const TRichEdit*>(Control)->Text();
}

// Focus can arrive only after events are processed, so QTRY_VERIFY retries until the control
// reports it.
void TstShortcutRouter::Focus(QWidget* Control) {
    Control->setFocus();
    QTRY_VERIFY(Control->hasFocus());
}

void TstShortcutRouter::lookupOrder_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("ran"); // the command or item that ran; empty for none
    QTest::addColumn<bool>("taken");  // run or swallowed
    QTest::addColumn<bool>("typed");  // the focused control handled the key itself

    const auto Ctrl = [](Qt::Key K) { return QKeySequence(Qt::CTRL | K); };
    // 1. The pop-up menu of the focused pane, and of the pane around the focused control.
    QTest::newRow("pane: pop-up item before the main menu")
        << "Pane" << Ctrl(Qt::Key_C) << "CopyCmd" << true << false;
    // pmPaste is linked to the disabled PasteCmd: the key is taken yet nothing runs, and the
    // pane's text stays as it was although the clipboard holds "clip".
    QTest::newRow("pane: a disabled pop-up item swallows, the pane never pastes")
        << "Pane" << Ctrl(Qt::Key_V) << "" << true << false;
    // Inner is a child of Pane, so the pane's pop-up menu is consulted for it too.
    QTest::newRow("inside the pane: the pane's pop-up menu")
        << "Inner" << Ctrl(Qt::Key_C) << "CopyCmd" << true << false;
    // 2. The main menu, hidden items included.
    QTest::newRow("box: no pop-up menu, the main menu's item")
        << "Box" << Ctrl(Qt::Key_C) << "CopyItem" << true << false;
    // Box has no pop-up menu, so the enabled PasteItem runs rather than the disabled PasteCmd.
    QTest::newRow("box: the main menu's enabled paste")
        << "Box" << Ctrl(Qt::Key_V) << "PasteItem" << true << false;
    // NewItem is hidden, yet NewCmd, the command it is linked to, runs.
    QTest::newRow("a hidden item takes its action's state")
        << "Pane" << Ctrl(Qt::Key_N) << "NewCmd" << true << false;
    QTest::newRow("a hidden item of a disabled action swallows")
        << "Pane" << Ctrl(Qt::Key_G) << "" << true << false;
    // DupCmd in List1 is enabled but is never reached.
    QTest::newRow("a disabled item swallows before the action lists")
        << "Box" << Ctrl(Qt::Key_D) << "" << true << false;
    QTest::newRow("an item of a disabled sub-menu swallows")
        << "Box" << Ctrl(Qt::Key_E) << "" << true << false;
    // OpenItem is linked to OpenCmd; OpenTooCmd in List2, on the same key, must not run.
    QTest::newRow("the menu before an action with the same key")
        << "Box" << Ctrl(Qt::Key_O) << "OpenCmd" << true << false;
    // 3. The action lists, list by list.
    QTest::newRow("an action in no menu")
        << "Box" << QKeySequence(Qt::Key_F3) << "FindNextCmd" << true << false;
    QTest::newRow("a disabled action leaves the key to the next list")
        << "Box" << Ctrl(Qt::Key_Q) << "QuitTwoCmd" << true << false;
    // FindShortcut returns null here, so taken is false, yet nothing is typed either.
    QTest::newRow("disabled actions only: the key is not taken")
        << "Box" << Ctrl(Qt::Key_W) << "" << false << false;
    QTest::newRow("an Alt shortcut")
        << "Pane" << QKeySequence(Qt::ALT | Qt::Key_X) << "ExitCmd" << true << false;
    // Keys nothing takes.
    QTest::newRow("a letter is typed") << "Box" << QKeySequence(Qt::Key_A) << "" << false << true;
    // No command holds Alt+Q, and the pane must not type the letter.
    QTest::newRow("Alt with a letter is never typed")
        << "Pane" << QKeySequence(Qt::ALT | Qt::Key_Q) << "" << false << false;
}

void TstShortcutRouter::lookupOrder() {
    QFETCH(QString, focus);
    QFETCH(QKeySequence, key);
    QFETCH(QString, ran);
    QFETCH(bool, taken);
    QFETCH(bool, typed);

    QWidget* Target = Focused(focus);
    Focus(Target);
    bool Enabled = false;
    // Asks without running anything; Enabled is filled by the call but not checked here.
    const TAction* Taker = Router->FindShortcut(key, Target, false, Enabled);
    QCOMPARE(Taker != nullptr, taken);
    QVERIFY(Ran.isEmpty()); // looking runs nothing

    const QString Before = TextOf(Target);
    // The real key goes through the application's event handling, so both the router and the
    // control get their chance at it.
    QTest::keySequence(Target, key);
    QCOMPARE(Ran, ran.isEmpty() ? QStringList() : QStringList{ran});
    QCOMPARE(TextOf(Target) != Before, typed);
}

void TstShortcutRouter::otherWindowKeepsItsAccelerators_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("ran");
    QTest::newRow("the main menu") << QKeySequence(Qt::CTRL | Qt::Key_C) << "CopyItem";
    QTest::newRow("the action lists") << QKeySequence(Qt::Key_F3) << "FindNextCmd";
    // Alt+X is both ExitCmd's shortcut and the button's mnemonic; the dialog's button is expected
    // to run, not ExitCmd.
    QTest::newRow("the window's own accelerator wins")
        << QKeySequence(Qt::ALT | Qt::Key_X) << "DialogButton";
    QTest::newRow("nothing") << QKeySequence(Qt::CTRL | Qt::Key_W) << "";
}

void TstShortcutRouter::otherWindowKeepsItsAccelerators() {
    QFETCH(QKeySequence, key);
    QFETCH(QString, ran);
    // A modeless window of the program, as the find dialog is, with a button on Alt+X.
    QDialog Dialog(Window.get());
    auto* Field = new QLineEdit(QStringLiteral("field"), &Dialog);
    // The &X in the label makes Alt+X the button's accelerator.
    auto* Button = new QPushButton(QStringLiteral("閉じる(&X)"), &Dialog);
    connect(Button, &QPushButton::clicked, this, [this] { Ran << QStringLiteral("DialogButton"); });
    auto* Layout = new QVBoxLayout(&Dialog);
    Layout->addWidget(Field);
    Layout->addWidget(Button);
    Dialog.show();
    QApplication::setActiveWindow(&Dialog);
    QVERIFY(QTest::qWaitForWindowActive(&Dialog));
    Focus(Field);
    QTest::keySequence(Field, key);
    // A button's accelerator clicks it after a short animation.
    QTRY_COMPARE(Ran, ran.isEmpty() ? QStringList() : QStringList{ran});
    // No row's key may reach the field as text.
    QCOMPARE(Field->text(), QStringLiteral("field"));
}

void TstShortcutRouter::modalDialogTakesNoKeys() {
    QDialog Dialog(Window.get());
    auto* Field = new QLineEdit(&Dialog);
    (new QVBoxLayout(&Dialog))->addWidget(Field);
    // Ctrl+O and F3 would run OpenCmd and FindNextCmd from a modeless window; application modality
    // must keep both from running.
    Dialog.setWindowModality(Qt::ApplicationModal);
    Dialog.show();
    QApplication::setActiveWindow(&Dialog);
    QVERIFY(QTest::qWaitForWindowActive(&Dialog));
    // Confirms the modality took effect, so the empty Ran below shows the router stayed out.
    QVERIFY(QApplication::activeModalWidget() == &Dialog);
    Focus(Field);
    QTest::keySequence(Field, QKeySequence(Qt::CTRL | Qt::Key_O));
    QTest::keySequence(Field, QKeySequence(Qt::Key_F3));
    QCOMPARE(Ran, QStringList());
}

void TstShortcutRouter::statesAreUpdatedBeforeTheKeyActs() {
    // The action's state is stale (disabled) until the update runs; the key follows the state
    // the update gives it.
    OpenCmd->setEnabled(false);
    // Set after init because the router calls init's wrapper lambda, which reads OnUpdate only
    // when a key arrives.
    OnUpdate = [this] { OpenCmd->setEnabled(true); };
    Focus(Box);
    QTest::keySequence(Box, QKeySequence(Qt::CTRL | Qt::Key_O));
    // OpenCmd runs only if the update ran before the lookup checked its state.
    QCOMPARE(Ran, QStringList{QStringLiteral("OpenCmd")});
}

// QTEST_MAIN creates a QApplication, which the widgets and the clipboard need.
QTEST_MAIN(TstShortcutRouter)
#include "tst_shortcutrouter.moc"

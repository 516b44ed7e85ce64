// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader hears: every control a person can work in the main window and in the
// program's dialogs has a name, as the accessibility interface gives it, and a tool button is
// called by its hint's short part (the tooltip), not by its caption or nothing. The walk takes
// whatever the windows hold, so a control added later is checked too.

#include "dialogs/AboutBox.h"
#include "dialogs/FontDialog.h"
#include "gui/DialogHooks.h"
#include "mainform/MainForm.h"
#include "tests/support/DialogHooksGuard.h"
#include "tests/support/WindowControls.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>
#include <memory>

namespace {

// A control a person works with the keyboard or the mouse. A scroll bar belongs to its view,
// and the editor inside a combo or spin box to the box, which carries the name.
bool Interactive(const QWidget* W) {
    if (qobject_cast<const QScrollBar*>(W))
        return false;
    for (const QWidget* P = W->parentWidget(); P; P = P->parentWidget())
        if (qobject_cast<const QComboBox*>(P) || qobject_cast<const QAbstractSpinBox*>(P))
            return false;
    if (W->focusPolicy() != Qt::NoFocus)
        return true;
    // Controls worked with the mouse alone: buttons, sliders, the ruler's markers, the
    // splitter bar, the colour panel of the options dialog.
    return qobject_cast<const QAbstractButton*>(W) || qobject_cast<const QAbstractSlider*>(W) ||
           qobject_cast<const QComboBox*>(W) || qobject_cast<const QTabBar*>(W) ||
           W->inherits("TRulerMarker") || W->inherits("TSplitter") || W->inherits("TColorPanel");
}

QString NameOf(QWidget* W) {
    QAccessibleInterface* Face = QAccessible::queryAccessibleInterface(W);
    return Face ? Face->text(QAccessible::Name).trimmed() : QString();
}

// The control's class and object name, or its place in its parent when it has no name.
QString Describe(const QWidget* W) {
    QString Where = W->objectName();
    if (Where.isEmpty() && W->parentWidget())
        Where = QStringLiteral("at %1,%2 in %3 %4")
                    .arg(W->x())
                    .arg(W->y())
                    .arg(QString::fromLatin1(W->parentWidget()->metaObject()->className()),
                         W->parentWidget()->objectName());
    return QStringLiteral("%1 %2").arg(QString::fromLatin1(W->metaObject()->className()), Where);
}

// The visible controls of Window without a name, or with a name other than their tooltip
// where they show only an image; each tab page of a page control is walked in turn.
QStringList Faults(QWidget* Window) {
    QStringList Result;
    auto Walk = [&] {
        for (QWidget* W : Window->findChildren<QWidget*>()) {
            if (!W->isVisible() || !Interactive(W))
                continue;
            const QString Name = NameOf(W);
            if (Name.isEmpty())
                Result << Describe(W) + QStringLiteral(": no name");
            auto* Tool = qobject_cast<QToolButton*>(W);
            if (Tool && Tool->toolButtonStyle() == Qt::ToolButtonIconOnly &&
                !Tool->toolTip().isEmpty() && Name != Tool->toolTip())
                Result << Describe(W) +
                              QStringLiteral(": '%1', tooltip '%2'").arg(Name, Tool->toolTip());
        }
    };
    const QList<QTabWidget*> Pages = Window->findChildren<QTabWidget*>();
    if (Pages.isEmpty())
        Walk();
    for (QTabWidget* Page : Pages)
        for (int I = 0; I < Page->count(); ++I) {
            Page->setCurrentIndex(I);
            Walk();
        }
    Result.removeDuplicates();
    return Result;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QApplication::setApplicationName(QStringLiteral("Vantrel"));
        Hooks = std::make_unique<testsupport::TDialogHooksGuard>();
        Form = std::make_unique<TMainForm>();
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form.get()));
    }
    void cleanup() {
        Form.reset();
        Hooks.reset();
    }

    // One row per window: the main window, each dialog it keeps (whatever they are), and the
    // dialogs made anew for each opening.
    void everyControlHasAName_data() {
        QTest::addColumn<QString>("Window");
        QTest::newRow("main window") << QString();
        const TMainForm Probe;
        for (const QDialog* Dialog : Probe.findChildren<QDialog*>())
            QTest::newRow(qPrintable(Dialog->objectName())) << Dialog->objectName();
        QTest::newRow("about box") << QStringLiteral("AboutBox");
    }
    void everyControlHasAName() {
        QFETCH(QString, Window);
        QStringList Found;
        if (Window.isEmpty()) {
            Found = Faults(Form.get());
            QVERIFY(ControlOf<QWidget>(Form, "BoldButton")->isVisible()); // the walk saw them
        } else if (Window == QLatin1String("AboutBox")) {
            bool Shown = false;
            dialoghooks::AboutBox.Set([&](TAboutBox& Box) {
                Box.show();
                Shown = QTest::qWaitForWindowExposed(&Box);
                Found = Faults(&Box);
                return int(QDialog::Rejected);
            });
            ControlOf<TAction>(Form, "HelpAboutItem")->trigger();
            QVERIFY(Shown);
        } else {
            auto* Dialog = ControlOf<QDialog>(Form, qPrintable(Window));
            Dialog->show();
            QVERIFY(QTest::qWaitForWindowExposed(Dialog));
            Found = Faults(Dialog);
            Dialog->hide();
        }
        QVERIFY2(Found.isEmpty(), qPrintable(Found.join(QStringLiteral("\n"))));
    }

private:
    std::unique_ptr<testsupport::TDialogHooksGuard> Hooks;
    std::unique_ptr<TMainForm> Form;
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(QWidget* Parent) : QWidget(Parent) {
    auto* Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    FUp = new QToolButton(this);
    FUp->setArrowType(Qt::UpArrow);
    FDown = new QToolButton(this);
    FDown->setArrowType(Qt::DownArrow);
    for (QToolButton* B : {FUp, FDown}) {
        // Auto-repeat re-emits clicked while a button is held, so holding an arrow keeps stepping.
        B->setAutoRepeat(true);
        // Focus stays in the text box, so typing continues after a click.
        B->setFocusPolicy(Qt::NoFocus);
        B->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        B->setFixedWidth(15);
        Layout->addWidget(B);
    }
    // The arrows show no text: their names say what they do.
    FUp->setAccessibleName(QStringLiteral("増やす"));
    FDown->setAccessibleName(QStringLiteral("減らす"));
    FUp->setToolTip(FUp->accessibleName());
    FDown->setToolTip(FDown->accessibleName());
    connect(FUp, &QToolButton::clicked, this, [this] { Step(1); });
    connect(FDown, &QToolButton::clicked, this, [this] { Step(-1); });
    setFixedSize(15, 22);
}

void TUpDown::SetPosition(int Value) {
    // Clamping requires Min <= Max. With 0..100, a value of 105 becomes 100; there is no
    // wrap-around. Changed is emitted even when the position is unchanged.
    Value = qBound(Min, Value, Max);
    FPosition = Value;
    if (FAssociate && FAssociate->text() != QString::number(Value))
        FAssociate->setText(QString::number(Value));
    emit Changed(Value);
}

void TUpDown::SetAssociate(QLineEdit* Box) {
    // The old box loses the filter, so its arrow keys no longer step this spinner.
    if (FAssociate)
        FAssociate->removeEventFilter(this);
    FAssociate = Box;
    if (Box)
        Box->installEventFilter(this);
}

void TUpDown::Step(int Delta) {
    int Current = FPosition;
    if (FAssociate) {
        bool Ok = false;
        // A number typed in the box overrides FPosition. For example, the text " 7 " with
        // Increment 5 steps up to 12. Text that is not a number falls back to FPosition.
        const int Typed = FAssociate->text().trimmed().toInt(&Ok);
        if (Ok)
            Current = Typed;
    }
    SetPosition(Current + Delta * Increment);
}

bool TUpDown::eventFilter(QObject* Watched, QEvent* Event) {
    if (Watched == FAssociate && Event->type() == QEvent::KeyPress) {
        const int Key = static_cast<QKeyEvent*>(Event)->key();
        if (Key == Qt::Key_Up || Key == Qt::Key_Down) {
            Step(Key == Qt::Key_Up ? 1 : -1);
            // The Up and Down keys are consumed, so the box never receives them.
            return true;
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An up-down spinner attached to a text box: its arrows (and the arrow keys in the box) step
// a position between Min and Max, without wrap-around, and write it into the box as decimal
// text.

#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDown : public QWidget {
    Q_OBJECT
public:
    explicit TUpDown(QWidget* Parent = nullptr);

    int Min = 0;
    int Max = 100;
    int Increment = 1;
    int Position() const { return FPosition; }
    // Sets the position (held within Min..Max) and writes it into the attached box.
    void SetPosition(int Value);
    void SetAssociate(QLineEdit* Box);
    QLineEdit* Associate() const { return FAssociate; }
    // One step up (Delta 1) or down (-1), starting from the number in the box.
    void Step(int Delta);

signals:
    void Changed(int Position);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    int FPosition = 0;
    QLineEdit* FAssociate = nullptr;
    QToolButton* FUp;
    QToolButton* FDown;
};

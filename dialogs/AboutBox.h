// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The about box: the program's icon and name, a notice line, and the machine's total physical
// memory and memory load at the moment the box was created.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* Owner = nullptr);

    QLabel* ProgramIcon;
    QLabel* Label1;
    QLabel* Label2;
    QFrame* Bevel1;
    QLabel* Label3;
    QLabel* PhysMem;
    QLabel* Label4;
    QLabel* FreeRes;
    QPushButton* OKButton;

    // Shows the box modally; tests answer it through dialoghooks::AboutBox instead.
    int ShowModal();

    // Fills PhysMem and FreeRes from the current memory figures.
    void FormCreate();

    // The texts the box shows for a total in bytes and a load in percent.
    static QString FormatPhysMem(quint64 TotalBytes);
    static QString FormatMemoryLoad(int Load);
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: fixed layout, figures filled once at creation.

#include "dialogs/AboutBox.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "gui/CenterOnScreen.h"
#include "gui/DialogHooks.h"
#include "gui/Fonts.h"
#include "platform/MemoryStatus.h"

namespace {

using platform::DesignFont;

QLabel* MakeLabel(QWidget* Parent, const QString& Text, int X, int Y) {
    auto* Label = new QLabel(Text, Parent);
    Label->move(X, Y);
    Label->adjustSize();
    return Label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* Owner) : QDialog(Owner) {
    setWindowTitle(QStringLiteral("About Vantrel"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(357, 179);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    const QString SansSerif = QStringLiteral("MS Sans Serif");
    const QString UiGothic = QStringLiteral("MS UI Gothic");
    setFont(DesignFont(SansSerif, 11));

    // The program's icon: the owner window's, else the application's.
    ProgramIcon = new QLabel(this);
    ProgramIcon->setGeometry(24, 20, 32, 32);
    QIcon Icon = Owner ? Owner->windowIcon() : QIcon();
    if (Icon.isNull())
        Icon = QApplication::windowIcon();
    QPixmap Picture = Icon.pixmap(32, 32);
    if (!Picture.isNull() && Picture.size() != QSize(32, 32))
        Picture = Picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    ProgramIcon->setPixmap(Picture);
    ProgramIcon->setAttribute(Qt::WA_TranslucentBackground);

    Label1 = MakeLabel(this, QStringLiteral("Vantrel"), 81, 22);
    Label1->setFont(DesignFont(SansSerif, 16));
    Label1->adjustSize();
    Label2 = MakeLabel(this, QStringLiteral("Copyright (C) 2026 Vantrel 開発チーム"), 81, 45);
    Label2->setFont(DesignFont(UiGothic, 13));
    Label2->adjustSize();

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(81, 78, 260, 2);

    Label3 = MakeLabel(this, QStringLiteral("Physical Memory Available to Windows:"), 81, 89);
    PhysMem = MakeLabel(this, QStringLiteral("0"), 275, 89);
    Label4 = MakeLabel(this, QStringLiteral("Memory in Use:"), 81, 111);
    FreeRes = MakeLabel(this, QStringLiteral("0"), 276, 111);

    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setGeometry(256, 144, 88, 25);
    OKButton->setFont(DesignFont(UiGothic, 13));
    OKButton->setDefault(true);
    OKButton->setFocus();
    // The one button closes the box as Esc and the close box do.
    connect(OKButton, &QPushButton::clicked, this, &QDialog::reject);

    FormCreate();
}

int TAboutBox::ShowModal() {
    // The box opens in the middle of the screen, wherever the main window stands.
    CenterOnScreen(*this);
    if (const auto Hook = dialoghooks::AboutBox.Answer())
        return Hook(*this);
    return exec();
}

void TAboutBox::FormCreate() {
    const platform::TMemoryStatus Status = platform::GlobalMemoryStatus();
    PhysMem->setText(FormatPhysMem(Status.TotalPhys));
    PhysMem->adjustSize();
    FreeRes->setText(FormatMemoryLoad(Status.MemoryLoad));
    FreeRes->adjustSize();
    // A stand-in face may be wider than the designed one: the figures then move right of
    // their captions, and the box widens rather than letting them overlap or be cut.
    const int Gap = 6;
    PhysMem->move(std::max(275, Label3->geometry().right() + Gap), PhysMem->y());
    FreeRes->move(std::max(276, PhysMem->x() + 1), FreeRes->y());
    const int Needed = std::max(PhysMem->geometry().right(), FreeRes->geometry().right()) + 16;
    if (Needed > width()) {
        setFixedSize(Needed, height());
        OKButton->move(Needed - 357 + 256, OKButton->y());
    }
}

QString TAboutBox::FormatPhysMem(quint64 TotalBytes) {
    // Whole kibibytes, rounded, grouped by thousands with the locale's separator.
    const auto Kilobytes = static_cast<qulonglong>(std::llround(TotalBytes / 1024.0));
    QLocale Locale;
    Locale.setNumberOptions(Locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return Locale.toString(Kilobytes) + QStringLiteral(" KB");
}

QString TAboutBox::FormatMemoryLoad(int Load) {
    return QStringLiteral("%1 %").arg(Load);
}

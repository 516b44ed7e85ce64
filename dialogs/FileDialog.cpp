// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FileDialog.h"

#include "gui/DialogHooks.h"
#include "tail/SshAddress.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

QStringList TFileDialog::NameFilters() const {
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    QStringList Result;
    for (qsizetype I = 0; I + 1 < Parts.size(); I += 2) {
        QString Patterns = Parts[I + 1];
        Patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        if (Patterns.trimmed() == QLatin1String("*.*"))
            Patterns = QStringLiteral("*");
        // The label is shown as written; the trailing "(...)" only carries the patterns.
        Result << Parts[I] + QLatin1String(" (") + Patterns + QLatin1Char(')');
    }
    return Result;
}

void TFileDialog::SetUp(QFileDialog& Dialog) const {
    Dialog.setWindowTitle(Title);
    if (!InitialDir.isEmpty())
        Dialog.setDirectory(InitialDir);
    Dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    Dialog.setAcceptMode(FKind == TKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // The open dialog takes a name typed for a file that does not exist yet: it is waited for.
    Dialog.setFileMode(QFileDialog::AnyFile);
    // A FIFO can be followed, so the open dialog lists it too (Qt counts it among the "system"
    // entries it hides by default, with sockets and devices, which are refused when chosen).
    if (FKind == TKind::Open)
        Dialog.setFilter(Dialog.filter() | QDir::System);
    // The save command asks its own overwrite question, about the name it really writes.
    Dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList Filters = NameFilters();
    Dialog.setNameFilters(Filters);
    if (FilterIndex >= 1 && FilterIndex <= Filters.size())
        Dialog.selectNameFilter(Filters[FilterIndex - 1]);
    if (!FileName.isEmpty())
        Dialog.selectFile(FileName);
}

void TFileDialog::TakeChoice(const QFileDialog& Dialog) {
    FileName = Dialog.selectedFiles().value(0);
    // With the patterns hidden, Qt may hand back the filter as shown: its label alone.
    const QString Chosen = Dialog.selectedNameFilter();
    const QStringList Filters = NameFilters();
    qsizetype Index = Filters.indexOf(Chosen);
    for (qsizetype I = 0; Index < 0 && I < Filters.size(); ++I) {
        const QString Label = Filters[I].left(Filters[I].lastIndexOf(QLatin1String(" (")));
        if (Label.simplified() == Chosen.simplified())
            Index = I;
    }
    FilterIndex = static_cast<int>(Index) + 1;
}

namespace {

// The open dialog takes an ssh:// address typed into its name field as it is, instead of
// looking for a local file of that name.
class TAddressFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;
    QString Address;

    void accept() override {
        const auto* Name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (acceptMode() == QFileDialog::AcceptOpen && Name &&
            IsSshAddress(Name->text().trimmed())) {
            Address = Name->text().trimmed();
            QDialog::accept();
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

bool TFileDialog::Execute(QWidget* Parent) {
    if (const auto Hook = dialoghooks::FileDialog.Answer())
        return Hook(*this);
    TAddressFileDialog Dialog(Parent);
    SetUp(Dialog);
    if (Dialog.exec() != QDialog::Accepted)
        return false;
    if (!Dialog.Address.isEmpty()) {
        FileName = Dialog.Address;
        return true;
    }
    if (Dialog.selectedFiles().isEmpty())
        return false;
    TakeChoice(Dialog);
    return true;
}

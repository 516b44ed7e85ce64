/*
 * Runs a file open or save dialog from a TFileDialog's fields and writes the user's choice back
 * into them. When ExecuteHook is set it replaces the dialog entirely. Otherwise Execute builds a
 * QFileDialog and turns the pipe-separated Filter into Qt name filters through NameFilters. It
 * preselects the 1-based FilterIndex and FileName, and on acceptance stores the chosen file and
 * filter index.
 */
#include "app/FileDialogs.h"

#include <QFileDialog>

std::function<bool(TFileDialog& Dialog)> TFileDialog::ExecuteHook;

QStringList TFileDialog::NameFilters() const {
    const QStringList Parts = Filter.split(QLatin1Char('|'));
    QStringList Result;
    // Filter holds label|patterns pairs. For example, "Text|*.txt;*.log|All|*.*" gives "Text
    // (*.txt *.log)" and "All (*)". A last label without patterns is skipped because I + 1 reaches
    // the size.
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

bool TFileDialog::Execute(QWidget* Parent) {
    if (ExecuteHook)
        return ExecuteHook(*this);
    QFileDialog Dialog(Parent, Title, InitialDir);
    Dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    Dialog.setAcceptMode(FKind == TKind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    Dialog.setFileMode(FKind == TKind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The save command asks its own overwrite question, about the name it really writes.
    Dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QStringList Filters = NameFilters();
    Dialog.setNameFilters(Filters);
    // FilterIndex counts from 1, so 0 or an index past the list leaves Qt's first filter selected.
    if (FilterIndex >= 1 && FilterIndex <= Filters.size())
        Dialog.selectNameFilter(Filters[FilterIndex - 1]);
    if (!FileName.isEmpty())
        Dialog.selectFile(FileName);
    // A cancel returns false and leaves FileName and FilterIndex as they were.
    if (Dialog.exec() != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return false;
    FileName = Dialog.selectedFiles().constFirst();
    // indexOf gives -1 for a filter not in the list, which makes FilterIndex 0.
    FilterIndex = static_cast<int>(Filters.indexOf(Dialog.selectedNameFilter())) + 1;
    return true;
}

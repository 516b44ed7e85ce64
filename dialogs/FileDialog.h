// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The file-open and file-save dialogs of the main window, kept as objects with the settings a
// command reads and writes: filter ("label|pattern|label|pattern..."), 1-based filter index,
// initial folder, title, chosen file name and the read-only flag.

#include <QString>

class QFileDialog;
class QWidget;

class TFileDialog {
public:
    enum class TKind { Open, Save };
    explicit TFileDialog(TKind Kind) : FKind(Kind) {}

    TKind Kind() const { return FKind; }
    QString Filter;
    int FilterIndex = 1;
    QString InitialDir;
    QString Title;
    QString FileName;
    bool ReadOnly = false;

    // Shows the dialog; true when the user confirmed a file (FileName and FilterIndex hold the
    // choice). Tests answer it through dialoghooks::FileDialog.
    bool Execute(QWidget* Parent = nullptr);

    // Qt name filters for Filter: every label keeps its text; "*.*" matches every file.
    QStringList NameFilters() const;

    // Gives Dialog this object's mode, filters, filter index and file name.
    void SetUp(QFileDialog& Dialog) const;
    // Takes the chosen file name and filter index from a confirmed Dialog.
    void TakeChoice(const QFileDialog& Dialog);

private:
    TKind FKind;
};

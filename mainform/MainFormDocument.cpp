// SPDX-License-Identifier: GPL-3.0-or-later
// Document commands on the upper pane: new, save, save as, print, clear, exit, closing, and
// the save question asked before a dropped file replaces the document.

#include "mainform/MainForm.h"

#include "gui/DialogHooks.h"
#include "platform/FileWrite.h"
#include "platform/PipeStream.h"
#include "platform/SysUtils.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

using platform::TMsgDlgBtn;
using platform::TMsgDlgType;

namespace {

// Extension of a name: the file-name part from its last dot on, dot included; empty when the
// file-name part has no dot.
QString ExtractFileExt(const QString& Name) {
    const qsizetype Slash = Name.lastIndexOf(QLatin1Char('/'));
    const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
    return Dot > Slash ? Name.mid(Dot) : QString();
}

QString ChangeFileExt(const QString& Name, const QString& Ext) {
    return Name.left(Name.size() - ExtractFileExt(Name).size()) + Ext;
}

bool IsRtfName(const QString& Name) {
    return ExtractFileExt(Name).compare(QLatin1String(".rtf"), Qt::CaseInsensitive) == 0;
}

// The name a document saved under Name is actually written to: only ".txt" or ".rtf".
QString WrittenName(const QString& Name) {
    return ChangeFileExt(Name, IsRtfName(Name) ? QStringLiteral(".rtf") : QStringLiteral(".txt"));
}

} // namespace

bool TMainForm::DocumentUnnamed() const {
    // Standard input, a command and another machine's file name no file to save over.
    const TFollowSource* Source = FSession.Source();
    return FFileName == SUntitled ||
           (Source && !Source->NamesFile() && FFileName == Source->DocumentName());
}

void TMainForm::FileNew(QObject* /*Sender*/) {
    FSession.Close();
    SetFileName(SUntitled);
    MainEditor->Clear();
    SubEditor->Clear();
    MainEditor->SetModified(false);
    SubEditor->SetModified(false);
    ShowModified(false);
}

bool TMainForm::QuerySaveChanges() {
    if (!MainEditor->Modified())
        return true;
    const TMsgDlgBtn Answer = platform::MessageDlg(
        QStringLiteral("%1 は変更されています。保存しますか？").arg(FFileName),
        TMsgDlgType::Confirmation, {TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel},
        TMsgDlgBtn::Yes, QString(), this);
    if (Answer == TMsgDlgBtn::Cancel)
        return false;
    // The caller goes on whether or not this save took place.
    if (Answer == TMsgDlgBtn::Yes)
        FileSave(this);
    return true;
}

void TMainForm::FileSave(QObject* Sender) {
    try {
        // Without a name, or when the name Save writes is the followed file itself (a log
        // named *.txt), the document needs a name of its own: the log is never replaced.
        if (DocumentUnnamed() || FSession.IsFollowedFile(WrittenName(FFileName))) {
            FileSaveAs(Sender);
            return;
        }
        const QString Warning =
            QStringLiteral("現在のファイルに上書きようとしています。続行しますか？\r\n\r\n注意:\r\n"
                           "大抵の場合、ログファイルはそのままにしておくことが望ましいです。");
        // The focus starts on cancel, so that Enter alone saves nothing.
        switch (MessageDlgFocused(Warning, TMsgDlgType::Warning,
                                  {TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel},
                                  TMsgDlgBtn::Cancel)) {
        case TMsgDlgBtn::Yes:
            SaveDocument(FFileName);
            MainEditor->SetModified(false);
            ShowModified(false);
            break;
        case TMsgDlgBtn::No:
            FileSaveAs(Sender);
            break;
        default:
            break;
        }
    } catch (const std::exception& Failure) {
        // The second line names the file and the system's reason (disk full, name too long).
        platform::MessageDlg(
            QStringLiteral("ファイル保存に失敗しました。\r\n") + ExceptionText(Failure),
            TMsgDlgType::Warning, {TMsgDlgBtn::OK}, TMsgDlgBtn::OK, QString(), this);
    }
}

void TMainForm::FileSaveAs(QObject* /*Sender*/) {
    SaveDialog.Title = QStringLiteral("別名で保存");
    if (!SaveDialog.Execute(this))
        return;
    const QString Chosen = SaveDialog.FileName;
    auto ConfirmOverwrite = [this](const QString& Name) {
        return platform::MessageDlg(QStringLiteral("%1 に上書きしてよろしいですか？")
                                        .arg(QDir::toNativeSeparators(Name)),
                                    TMsgDlgType::Confirmation,
                                    {TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel},
                                    TMsgDlgBtn::Yes, QString(), this) == TMsgDlgBtn::Yes;
    };
    if (QFileInfo::exists(Chosen) && !ConfirmOverwrite(Chosen))
        return;
    QString Target = Chosen;
    if (ExtractFileExt(Target).isEmpty())
        Target += SaveDialog.FilterIndex == 2 ? QStringLiteral(".rtf") : QStringLiteral(".txt");
    // The file actually written can differ from the chosen one (an extension added or
    // changed); it is not replaced without asking either.
    const QString Written = WrittenName(Target);
    if (Written != Chosen && QFileInfo::exists(Written) && !ConfirmOverwrite(Written))
        return;
    SaveDocument(Target);
    // The document is named after the file written, so the caption says where it went and
    // the next save writes the same file.
    SetFileName(Written);
    MainEditor->SetModified(false);
    ShowModified(false);
}

void TMainForm::SaveDocument(const QString& Name) {
    const QByteArray Bytes =
        IsRtfName(Name) ? MainEditor->StreamOutRtf() : MainEditor->StreamOutText();
    platform::WriteWholeFile(WrittenName(Name), Bytes);
}

void TMainForm::FilePrint(QObject* /*Sender*/) {
    if (!Printer)
        Printer = new QPrinter(QPrinter::HighResolution);
    bool Confirmed;
    if (const auto Hook = dialoghooks::PrintDialog.Answer()) {
        Confirmed = Hook(*Printer);
    } else {
        if (!PrintDialog)
            PrintDialog = new QPrintDialog(Printer, this);
        Confirmed = PrintDialog->exec() == QDialog::Accepted;
    }
    if (!Confirmed)
        return;
    // A job the printing system refused is reported rather than taken for printed.
    if (!MainEditor->Print(*Printer, FFileName) || Printer->printerState() == QPrinter::Error)
        throw Exception(QStringLiteral("%1 を印刷できません").arg(FFileName));
}

void TMainForm::FileExit(QObject* /*Sender*/) {
    close();
}

void TMainForm::FormCloseQuery(QObject* /*Sender*/, bool& CanClose) {
    try {
        StopTail();
    } catch (const std::exception& Failure) {
        // The panes cannot go while a worker may still write to them: the window stays, and
        // the user is told why.
        CanClose = false;
        platform::MessageDlg(ExceptionText(Failure), TMsgDlgType::Warning, {TMsgDlgBtn::OK},
                             TMsgDlgBtn::OK, QString(), this);
        return;
    }
    try {
        // The next start's first window takes this one's place and view: the last closed
        // window's.
        FProgram->SetPlace(Place());
        SaveSettings();
    } catch (const std::exception& Failure) {
        // Settings that cannot be written never keep the window open; the user sees why.
        platform::MessageDlg(ExceptionText(Failure), TMsgDlgType::Warning, {TMsgDlgBtn::OK},
                             TMsgDlgBtn::OK, QString(), this);
    }
}

void TMainForm::EditClearCmdExecute(QObject* /*Sender*/) {
    MainEditor->Clear();
    SubEditor->Clear();
    // Both panes are empty and unmodified now; the mark follows.
    ShowModified(MainEditor->Modified());
}

TMsgDlgBtn TMainForm::MessageDlgFocused(const QString& Text, TMsgDlgType Type,
                                        const platform::TMsgDlgButtons& Buttons, TMsgDlgBtn Focus) {
    // Yes-to-all and no-to-all are not focusable by name; cancel takes their place.
    if (Focus == TMsgDlgBtn::YesToAll || Focus == TMsgDlgBtn::NoToAll)
        Focus = TMsgDlgBtn::Cancel;
    return platform::MessageDlg(Text, Type, Buttons, Focus, QString(), this);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Tail sessions: the open and drop commands, the tail commands handed to the session, and
// the window's side of the session: the document taken up with a new source, the panes the
// lines go into, and the state shown in status panel 2 and the tail commands.

#include "gui/Application.h"
#include "mainform/MainForm.h"
#include "mainform/WindowList.h"
#include "platform/PipeStream.h"
#include "tail/SshAddress.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QFileInfo>

namespace {
const QString Idle = QStringLiteral("アイドル中...");
const QString Tailing = QStringLiteral("ファイル追尾中...");
// Panel 2 while the followed name names no file yet.
const QString Waiting = QStringLiteral("ファイルの作成を待っています...");
// Panel 2 once the writer of a followed stream has closed it.
const QString StreamEnded = QStringLiteral("入力が終了しました");

// A followed line as pane text. The pane would take a paragraph separator or a frame mark
// for the end of a line, and shows a line separator as a break, so one line of the file would
// become several lines of the pane; each such character is shown as the replacement
// character instead, one for one, so offsets within the line stay the same.
QString PaneLineText(QString Text) {
    for (QChar& C : Text)
        if (C == QChar::ParagraphSeparator || C == QChar::LineSeparator || C == QChar(0xFDD0) ||
            C == QChar(0xFDD1))
            C = QChar::ReplacementCharacter;
    return Text;
}
} // namespace

void TMainForm::FileOpen(QObject* /*Sender*/) {
    if (OpenDialog.Execute(this))
        OpenFile(OpenDialog.FileName);
}

void TMainForm::DropFiles(const QStringList& Names) {
    // The first dropped file is followed here; each of the others in a window of its own.
    if (Names.isEmpty() || Names.first().isEmpty())
        return;
    if (!QuerySaveChanges())
        return;
    if (FWindows)
        for (const QString& Name : Names.mid(1))
            if (!Name.isEmpty())
                FWindows->Open({TFollowTarget::TKind::Name, Name});
    OpenFile(Names.first());
}

void TMainForm::OpenFile(const QString& Name) {
    TailFile(Name);
    MainEditor->setReadOnly(OpenDialog.ReadOnly);
}

void TMainForm::TailFile(const QString& Name) {
    FSession.Open(Name);
}

void TMainForm::TailStartCmdExecute(QObject* /*Sender*/) {
    ResumeTail();
}

void TMainForm::TailEndCmdExecute(QObject* /*Sender*/) {
    StopTail();
}

void TMainForm::StartTail(bool ClearPanes) {
    FSession.Start(ClearPanes);
}

bool TMainForm::StopTail() {
    return FSession.Stop();
}

void TMainForm::ResumeTail() {
    FSession.Resume();
}

void TMainForm::SourceOpened(const QString& Name, const QString& DocumentName) {
    // The file dialogs start in the folder of the file followed last.
    OpenDialog.InitialDir = FSession.LastFolder();
    SaveDialog.InitialDir = FSession.LastFolder();
    SetFileName(DocumentName);
    // A command or another machine's file is named whole in the caption.
    const TFollowSource* Source = FSession.Source();
    if (Source && Source->NamesFile() == false && Name != platform::StandardInputName())
        setWindowTitle(
            QStringLiteral("%1 - %2").arg(DocumentName, QApplication::applicationName()));
    // The file dialogs of every window start where a file was followed last.
    if (!FSession.LastFolder().isEmpty())
        FProgram->SetLastFolder(FSession.LastFolder());
    // 最近使ったファイル: files by their full path; commands and ssh addresses as given.
    if (Source && Name != platform::StandardInputName()) {
        if (Source->NamesFile())
            FProgram->AddRecent(QFileInfo(Name).absoluteFilePath());
        else if (IsSshAddress(Name))
            FProgram->AddRecent(Name);
        else
            FProgram->AddCommand(Name);
    }
    MainEditor->setFocus();
    MainEditor->SetModified(false);
    ShowModified(false);
}

void TMainForm::ClearPanes() {
    MainEditor->Clear();
    SubEditor->Clear();
}

void TMainForm::SessionStarting(std::int32_t MaxLines) {
    // The line limit is part of the options the session starts with.
    MainEditor->SetMaxLines(MaxLines);
    SubEditor->SetMaxLines(MaxLines);
    // Lines the worker fills in above go above this session's first lines.
    MainEditor->MarkInsertionPoint();
    SubEditor->MarkInsertionPoint();
    FDropNoted = false;
}

void TMainForm::ShowState(TFollowState State) {
    QString Ended = StreamEnded;
    // A command's exit status, or the reason a connection ended.
    if (State == TFollowState::Ended && !FSession.EndText().isEmpty())
        Ended += QStringLiteral(" (%1)").arg(FSession.EndText());
    StatusBar->SetPanelText(2, State == TFollowState::Following ? Tailing
                               : State == TFollowState::Waiting ? Waiting
                               : State == TFollowState::Ended   ? Ended
                                                                : Idle);
    // A reason longer than the panel is read whole in the bar's tool tip.
    StatusBar->setToolTip(State == TFollowState::Ended ? Ended : QString());
    // A worker that waits for its file is stopped like one that follows it.
    const bool Running = State == TFollowState::Following || State == TFollowState::Waiting;
    miTailStart->setEnabled(!Running);
    miTailEnd->setEnabled(Running);
}

void TMainForm::AddLines(const TTailBatch& Batch) {
    // The worker hands over text with its spans' offsets in the pane's own unit; the prefix is
    // the same length in both copies of a line. Each line is tagged with a serial number, the
    // lower pane's copy with its upper line's, so that the copy leads back to it whatever
    // either pane dropped since; the lowest bit marks a keyword line.
    QList<TPaneLine> Main;
    QList<TPaneLine> Sub;
    Main.reserve(Batch.Lines.size());
    for (const TTailLine& Line : Batch.Lines) {
        const bool Keyword = !Line.SubLine.isEmpty();
        FLineSerial = (FLineSerial + 1) & 0x3FFFFFFF;
        const int Tag = (FLineSerial << 1) | (Keyword ? 1 : 0);
        TPaneLine Upper{PaneLineText(Line.MainLine)};
        Upper.Tag = Tag;
        if (!Line.Colors.isEmpty() || Keyword)
            Upper.Spans = MainEditor->LineSpans(Line.Colors, Line.Marks);
        Main.append(std::move(Upper));
        if (Keyword) {
            TPaneLine Lower{PaneLineText(Line.SubLine)};
            Lower.Tag = Tag;
            Lower.Spans = SubEditor->LineSpans(Line.Colors, Line.Marks);
            Sub.append(std::move(Lower));
        }
    }
    // As if the lines came one at a time, the batch ends at the first line a pane refuses (one
    // longer than the pane holds; a full pane drops old lines instead): the upper pane's line,
    // or the lower pane's copy of a keyword line (its upper line stays).
    // The other pane takes its part first, then the refusing pane its lines and the refused
    // one, which makes it throw.
    const qsizetype MainFit = MainEditor->LinesThatFit(Main);
    const qsizetype SubFit = SubEditor->LinesThatFit(Sub);
    qsizetype MainCount = Main.size();
    qsizetype SubCount = Sub.size();
    TRichEdit* Refusing = nullptr;
    for (qsizetype I = 0, J = 0; I < Main.size() && !Refusing; ++I) {
        if (I >= MainFit) {
            MainCount = I;
            SubCount = J;
            Refusing = MainEditor;
        } else if (!Batch.Lines.at(I).SubLine.isEmpty() && J++ >= SubFit) {
            MainCount = I + 1;
            SubCount = J - 1;
            Refusing = SubEditor;
            // Marked only once its copy is in.
            Main[I].Spans = MainEditor->LineSpans(Batch.Lines.at(I).Colors, {});
        }
    }
    // Lines of the file above those shown so far go in above them (AllOutput shows a long
    // file's newest lines first).
    auto Put = [&Batch](TRichEdit* Pane, const QList<TPaneLine>& Lines) {
        if (Batch.Before)
            Pane->InsertLines(Lines);
        else
            Pane->AppendLines(Lines);
    };
    if (Refusing == MainEditor) {
        Put(SubEditor, Sub.first(SubCount));
        Put(MainEditor, Main.first(MainCount + 1));
    } else {
        Put(MainEditor, Main.first(MainCount));
        Put(SubEditor, Sub.first(SubCount + (Refusing ? 1 : 0)));
    }
}

void TMainForm::RichEditLinesDropped(QObject* /*Sender*/) {
    // Said once while a session runs: following goes on, and the status stays in view
    // instead of flashing with every block of lines dropped.
    if (FDropNoted || !FSession.Following())
        return;
    FDropNoted = true;
    StatusBar->SetPanelText(2, STailingDropped);
}

void TMainForm::ShowWarning(const QString& Text) {
    platform::MessageDlg(Text, platform::TMsgDlgType::Warning, {platform::TMsgDlgBtn::OK},
                         platform::TMsgDlgBtn::OK, QString(), this);
}

void TMainForm::ShowFailure(const QString& Text) {
    ShowException(Text);
}

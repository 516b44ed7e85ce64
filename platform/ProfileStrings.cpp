// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProfileStrings.h"

#include "platform/FileWrite.h"
#include "platform/SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

namespace platform {

namespace {

bool IsBlank(char C) {
    return C == ' ' || C == '\t';
}

QByteArray TrimBlanks(const QByteArray& S) {
    qsizetype Begin = 0;
    qsizetype End = S.size();
    while (Begin < End && IsBlank(S[Begin]))
        ++Begin;
    while (End > Begin && IsBlank(S[End - 1]))
        --End;
    return S.mid(Begin, End - Begin);
}

// Section and key names match without regard to ASCII case; other bytes must be equal.
bool SameName(const QByteArray& A, const QByteArray& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// CR LF, a CR alone and an LF alone each end a line, whichever editor wrote the file.
QList<TProfileText::TLine> SplitLines(QByteArrayView Data) {
    QList<TProfileText::TLine> Lines;
    qsizetype Start = 0;
    while (Start < Data.size()) {
        qsizetype End = Start;
        while (End < Data.size() && Data[End] != '\r' && Data[End] != '\n')
            ++End;
        if (End == Data.size()) {
            Lines.append({Data.sliced(Start).toByteArray(), QByteArray()});
            break;
        }
        const qsizetype Next = (Data[End] == '\r' && End + 1 < Data.size() && Data[End + 1] == '\n')
                                   ? End + 2
                                   : End + 1;
        Lines.append({Data.sliced(Start, End - Start).toByteArray(),
                      Data.sliced(End, Next - End).toByteArray()});
        Start = Next;
    }
    return Lines;
}

// Name of the section that Line opens, when it is a section header.
bool SectionHeader(const QByteArray& Line, QByteArray& Name) {
    const QByteArray T = TrimBlanks(Line);
    if (!T.startsWith('['))
        return false;
    qsizetype Close = T.indexOf(']');
    Name = TrimBlanks(T.mid(1, Close < 0 ? -1 : Close - 1));
    return true;
}

// Key and value of a "key=value" line; comment lines (";" or "#") hold no key.
bool KeyLine(const QByteArray& Line, QByteArray& Key, QByteArray& Value) {
    const QByteArray T = TrimBlanks(Line);
    if (T.isEmpty() || T.startsWith(';') || T.startsWith('#'))
        return false;
    qsizetype Eq = T.indexOf('=');
    if (Eq < 0)
        return false;
    Key = TrimBlanks(T.left(Eq));
    Value = TrimBlanks(T.mid(Eq + 1));
    return true;
}

QByteArray ReadAll(const QString& FileName, bool& Exists) {
    QFile File(FileName);
    Exists = File.open(QIODevice::ReadOnly);
    return Exists ? File.readAll() : QByteArray();
}

// A UTF-8 byte-order mark that an editor put at the file's start belongs to no line, or the
// first section's header would not be seen; a rewrite keeps it.
constexpr QByteArrayView Utf8Bom("\xEF\xBB\xBF");

[[noreturn]] void RaiseWriteError(const QString& FileName, const QString& Reason = QString()) {
    const QString Path = QFileInfo(FileName).absoluteFilePath();
    if (Reason.isEmpty())
        throw Exception(QStringLiteral("%1 に書き込めません").arg(Path));
    throw Exception(QStringLiteral("%1 に書き込めません: %2").arg(Path, Reason));
}

bool HasBreak(const QByteArray& S) {
    return S.contains('\n') || S.contains('\r');
}

} // namespace

TProfileText::TProfileText(const QByteArray& Data) {
    FBom = Data.startsWith(Utf8Bom);
    FLines = SplitLines(FBom ? QByteArrayView(Data).sliced(Utf8Bom.size()) : QByteArrayView(Data));
    // New lines follow the file's own line breaks; a new file gets the platform's.
    for (const TLine& Line : FLines)
        if (!Line.Break.isEmpty()) {
            FBreak = Line.Break;
            break;
        }
}

TProfileText::TPlace TProfileText::Locate(const QByteArray& Section, const QByteArray& Key) const {
    TPlace Place;
    bool InSection = false; // in a section of the name
    bool InFirst = false;   // in the first one
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        QByteArray Name;
        if (SectionHeader(FLines[i].Text, Name)) {
            InSection = SameName(Name, Section);
            InFirst = InSection && Place.SectionAt < 0;
            if (InFirst) {
                Place.SectionAt = i;
                Place.InsertAt = i + 1;
            }
            continue;
        }
        if (!InSection)
            continue;
        QByteArray LineKey, Value;
        if (KeyLine(FLines[i].Text, LineKey, Value) && SameName(LineKey, Key)) {
            Place.KeyAt = i;
            Place.Value = Value;
            return Place;
        }
        if (InFirst && !TrimBlanks(FLines[i].Text).isEmpty())
            Place.InsertAt = i + 1;
    }
    return Place;
}

bool TProfileText::Find(const QByteArray& Section, const QByteArray& Key, QByteArray& Value) const {
    const TPlace Place = Locate(Section, Key);
    if (Place.KeyAt < 0)
        return false;
    Value = Place.Value;
    return true;
}

bool TProfileText::Set(const QByteArray& Section, const QByteArray& Key, const QByteArray& Value) {
    // A line break would cut the value and leave the rest behind as a stray line.
    if (HasBreak(Section) || HasBreak(Key) || HasBreak(Value))
        return false;
    const TPlace Place = Locate(Section, Key);
    const QByteArray Break = FBreak.isEmpty() ? QByteArray("\n") : FBreak;
    const QByteArray NewLine = Key + '=' + Value;
    // The line before an appended one must end with a break.
    auto EndLineAt = [&](qsizetype i) {
        if (i >= 0 && i < FLines.size() && FLines[i].Break.isEmpty())
            FLines[i].Break = Break;
    };
    if (Place.KeyAt >= 0) {
        FLines[Place.KeyAt].Text = NewLine;
    } else if (Place.SectionAt >= 0) {
        const qsizetype InsertAt = Place.InsertAt;
        EndLineAt(InsertAt - 1);
        // A lone CR before a blank line that ends in LF would join the two into one CR LF and
        // lose the blank line; the line before then gives the line end (never a lone CR there).
        QByteArray InsertBreak = Break;
        if (Break == "\r" && InsertAt < FLines.size() && FLines[InsertAt].Text.isEmpty() &&
            FLines[InsertAt].Break.startsWith('\n'))
            InsertBreak = FLines[InsertAt - 1].Break;
        FLines.insert(InsertAt, {NewLine, InsertBreak});
    } else {
        EndLineAt(FLines.size() - 1);
        FLines.append({'[' + Section + ']', Break});
        FLines.append({NewLine, Break});
    }
    return true;
}

QByteArray TProfileText::Data() const {
    qsizetype Size = FBom ? Utf8Bom.size() : 0;
    for (const TLine& Line : FLines)
        Size += Line.Text.size() + Line.Break.size();
    QByteArray Data;
    Data.reserve(Size);
    if (FBom)
        Data += Utf8Bom;
    for (const TLine& Line : FLines)
        Data += Line.Text + Line.Break;
    return Data;
}

QByteArray GetPrivateProfileString(const QByteArray& Section, const QByteArray& Key,
                                   const QByteArray& Default, const QString& FileName) {
    bool Exists = false;
    QByteArray Value;
    return TProfileText(ReadAll(FileName, Exists)).Find(Section, Key, Value) ? Value : Default;
}

void WritePrivateProfileString(const QByteArray& Section, const QByteArray& Key,
                               const QByteArray& Value, const QString& FileName) {
    bool Exists = false;
    const QByteArray Old = ReadAll(FileName, Exists);
    if (!Exists && QFileInfo::exists(FileName))
        RaiseWriteError(FileName); // present but unreadable: rewriting it would lose its content
    TProfileText Text(Old);
    if (!Text.Set(Section, Key, Value))
        RaiseWriteError(FileName);
    WriteProfileFile(FileName, Text.Data());
}

void WriteProfileFile(const QString& FileName, const QByteArray& Data) {
    // A folder that refuses a new file (read-only for the user) while the file itself accepts
    // writes: the file is written in place rather than not at all.
    const TWriteResult Result = ReplaceFileContent(FileName, Data, true);
    if (Result.Failure != TWriteFailure::None)
        RaiseWriteError(FileName, Result.Reason);
}

} // namespace platform

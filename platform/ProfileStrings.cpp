#include "platform/ProfileStrings.h"

#include "platform/SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>

namespace platform {

namespace {

// One line of the file without its line break, and the break that followed it ("" for a last
// line without one), so that untouched lines are written back exactly.
struct TProfileLine {
    QByteArray Text;
    QByteArray Break;
};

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
QList<TProfileLine> SplitLines(QByteArrayView Data) {
    QList<TProfileLine> Lines;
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

QByteArrayView WithoutBom(const QByteArray& Data) {
    return Data.startsWith(Utf8Bom) ? QByteArrayView(Data).sliced(Utf8Bom.size())
                                    : QByteArrayView(Data);
}

[[noreturn]] void RaiseWriteError(const QString& FileName) {
    throw Exception(
        QStringLiteral("%1 に書き込めません").arg(QFileInfo(FileName).absoluteFilePath()));
}

} // namespace

QByteArray GetPrivateProfileString(const QByteArray& Section, const QByteArray& Key,
                                   const QByteArray& Default, const QString& FileName) {
    bool Exists = false;
    const QList<TProfileLine> Lines = SplitLines(WithoutBom(ReadAll(FileName, Exists)));
    bool InSection = false;
    bool SeenSection = false;
    for (const TProfileLine& Line : Lines) {
        QByteArray Name;
        if (SectionHeader(Line.Text, Name)) {
            // Only the first section of a name counts, as later duplicates are never written to.
            if (InSection)
                break;
            InSection = !SeenSection && SameName(Name, Section);
            SeenSection = SeenSection || InSection;
            continue;
        }
        QByteArray LineKey, Value;
        if (InSection && KeyLine(Line.Text, LineKey, Value) && SameName(LineKey, Key))
            return Value;
    }
    return Default;
}

void WritePrivateProfileString(const QByteArray& Section, const QByteArray& Key,
                               const QByteArray& Value, const QString& FileName) {
    // A line break would cut the value and leave the rest behind as a stray line.
    if (Value.contains('\n') || Value.contains('\r') || Key.contains('\n') || Key.contains('\r') ||
        Section.contains('\n') || Section.contains('\r'))
        RaiseWriteError(FileName);
    bool Exists = false;
    const QByteArray Old = ReadAll(FileName, Exists);
    if (!Exists && QFileInfo::exists(FileName))
        RaiseWriteError(FileName); // present but unreadable: rewriting it would lose its content
    QList<TProfileLine> Lines = SplitLines(WithoutBom(Old));

    // New lines follow the file's own line breaks; a new file gets the platform's.
    QByteArray Break = "\n";
    for (const TProfileLine& Line : Lines)
        if (!Line.Break.isEmpty()) {
            Break = Line.Break;
            break;
        }

    const QByteArray NewLine = Key + '=' + Value;
    qsizetype SectionAt = -1; // index of the section's header
    qsizetype InsertAt = -1;  // after the section's last non-blank line
    qsizetype KeyAt = -1;
    for (qsizetype i = 0; i < Lines.size() && KeyAt < 0; ++i) {
        QByteArray Name;
        if (SectionHeader(Lines[i].Text, Name)) {
            if (SectionAt >= 0)
                break;
            if (SameName(Name, Section)) {
                SectionAt = i;
                InsertAt = i + 1;
            }
            continue;
        }
        if (SectionAt < 0)
            continue;
        QByteArray LineKey, LineValue;
        if (KeyLine(Lines[i].Text, LineKey, LineValue) && SameName(LineKey, Key))
            KeyAt = i;
        else if (!TrimBlanks(Lines[i].Text).isEmpty())
            InsertAt = i + 1;
    }

    // The line before an appended one must end with a break.
    auto EndLineAt = [&](qsizetype i) {
        if (i >= 0 && i < Lines.size() && Lines[i].Break.isEmpty())
            Lines[i].Break = Break;
    };
    if (KeyAt >= 0) {
        Lines[KeyAt].Text = NewLine;
    } else if (SectionAt >= 0) {
        EndLineAt(InsertAt - 1);
        // A lone CR before a blank line that ends in LF would join the two into one CR LF and
        // lose the blank line; the line before then gives the line end (never a lone CR there).
        QByteArray InsertBreak = Break;
        if (Break == "\r" && InsertAt < Lines.size() && Lines[InsertAt].Text.isEmpty() &&
            Lines[InsertAt].Break.startsWith('\n'))
            InsertBreak = Lines[InsertAt - 1].Break;
        Lines.insert(InsertAt, {NewLine, InsertBreak});
    } else {
        EndLineAt(Lines.size() - 1);
        Lines.append({'[' + Section + ']', Break});
        Lines.append({NewLine, Break});
    }

    QByteArray Data;
    Data.reserve(Old.size() + NewLine.size() + Section.size() + 8);
    if (Old.startsWith(Utf8Bom))
        Data += Utf8Bom;
    for (const TProfileLine& Line : Lines)
        Data += Line.Text + Line.Break;
    WriteProfileFile(FileName, Data);
}

void WriteProfileFile(const QString& FileName, const QByteArray& Data) {
    QSaveFile File(FileName);
    // A folder that refuses a new file (read-only for the user) while the file itself accepts
    // writes: the file is written in place rather than not at all.
    File.setDirectWriteFallback(true);
    if (!File.open(QIODevice::WriteOnly) || File.write(Data) != Data.size() || !File.commit())
        RaiseWriteError(FileName);
}

} // namespace platform

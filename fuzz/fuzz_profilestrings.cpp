// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for profile strings, the settings file's format, which users edit by hand.
// Starting from any file content:
// - a value written reads back the same (without the blanks around it), also after any other
//   key is written after it;
// - each write changes only the line of its key (or adds it, with its section header when the
//   section is new): every other line is kept, in order;
// - a name or value with a line break is refused and the file left as it was.

#include "fuzz/FuzzCheck.h"
#include "platform/ProfileStrings.h"
#include "platform/SysUtils.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <fuzzer/FuzzedDataProvider.h>

namespace {

QByteArray TrimBlanks(QByteArray S) {
    while (!S.isEmpty() && (S.front() == ' ' || S.front() == '\t'))
        S.remove(0, 1);
    while (!S.isEmpty() && (S.back() == ' ' || S.back() == '\t'))
        S.chop(1);
    return S;
}

// A name the file can hold: no blanks around it; a key holds no "=" and does not begin like a
// section header or a comment; a section name holds no "]". Line breaks are left in, to test
// that they are refused.
QByteArray KeyName(const QByteArray& S) {
    QByteArray Key = TrimBlanks(QByteArray(S).replace('=', ""));
    if (Key.startsWith('[') || Key.startsWith(';') || Key.startsWith('#'))
        Key.prepend('k');
    return Key;
}

QByteArray SectionName(const QByteArray& S) {
    return TrimBlanks(QByteArray(S).replace(']', ""));
}

bool HasBreak(const QByteArray& S) {
    return S.contains('\r') || S.contains('\n');
}

// The lines of a file without their line ends (CR LF, CR or LF).
QList<QByteArray> LineTexts(const QByteArray& Data) {
    QList<QByteArray> Lines;
    QByteArray Line;
    for (qsizetype I = 0; I < Data.size(); ++I) {
        if (Data[I] == '\r' || Data[I] == '\n') {
            Lines.append(Line);
            Line.clear();
            if (Data[I] == '\r' && I + 1 < Data.size() && Data[I + 1] == '\n')
                ++I;
        } else {
            Line += Data[I];
        }
    }
    if (!Line.isEmpty())
        Lines.append(Line);
    return Lines;
}

bool SameName(const QByteArray& A, const QByteArray& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

// True when Line is a "key=value" line of Key.
bool IsLineOf(const QByteArray& Line, const QByteArray& Key) {
    const QByteArray T = TrimBlanks(Line);
    const qsizetype Eq = T.indexOf('=');
    return Eq >= 0 && SameName(TrimBlanks(T.left(Eq)), Key);
}

// True when After is Before with the line of Key replaced by Written, or with Written added, or
// with a section header and Written added at the end.
bool OnlyThatLineChanged(const QList<QByteArray>& Before, const QList<QByteArray>& After,
                         const QByteArray& Key, const QByteArray& Header,
                         const QByteArray& Written) {
    if (After.size() == Before.size()) {
        qsizetype Differ = 0;
        for (qsizetype I = 0; I < After.size(); ++I)
            if (After[I] != Before[I] &&
                (After[I] != Written || !IsLineOf(Before[I], Key) || ++Differ > 1))
                return false;
        return true;
    }
    if (After.size() == Before.size() + 1) {
        for (qsizetype I = 0; I < After.size(); ++I)
            if (After[I] == Written) {
                QList<QByteArray> Rest = After;
                Rest.remove(I);
                if (Rest == Before)
                    return true;
            }
        return false;
    }
    return After.size() == Before.size() + 2 && After.mid(0, Before.size()) == Before &&
           After.at(Before.size()) == Header && After.at(Before.size() + 1) == Written;
}

QByteArray ReadFile(const QString& Name) {
    QFile File(Name);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

struct TEntry {
    QByteArray Section, Key, Value;
};

// Writes one entry and checks what the write did to the file. False when it was refused.
bool WriteChecked(const TEntry& E, const QString& Name) {
    const QByteArray Before = ReadFile(Name);
    bool Refused = false;
    try {
        platform::WritePrivateProfileString(E.Section, E.Key, E.Value, Name);
    } catch (const Exception&) {
        Refused = true;
    }
    const QByteArray After = ReadFile(Name);
    const QByteArray Details = "file before " + fuzz::Quoted(Before) + "\nafter " +
                               fuzz::Quoted(After) + "\nsection " + fuzz::Quoted(E.Section) +
                               " key " + fuzz::Quoted(E.Key) + " value " + fuzz::Quoted(E.Value);
    const bool Breaks = HasBreak(E.Section) || HasBreak(E.Key) || HasBreak(E.Value);
    fuzz::Check(Refused == Breaks, "a write is refused exactly when a name or value has a break",
                Details);
    if (Refused) {
        fuzz::Check(After == Before, "a refused write leaves the file as it was", Details);
        return false;
    }
    fuzz::Check(OnlyThatLineChanged(LineTexts(Before), LineTexts(After), E.Key,
                                    '[' + E.Section + ']', E.Key + '=' + E.Value),
                "a write changes only the line of its key", Details);
    return true;
}

void CheckValue(const TEntry& E, const QString& Name, const char* Property) {
    const QByteArray Read =
        platform::GetPrivateProfileString(E.Section, E.Key, "\x01missing", Name);
    fuzz::Check(Read == TrimBlanks(E.Value), Property,
                "file " + fuzz::Quoted(ReadFile(Name)) + "\nsection " + fuzz::Quoted(E.Section) +
                    " key " + fuzz::Quoted(E.Key) + "\nwritten " + fuzz::Quoted(E.Value) +
                    "\nread " + fuzz::Quoted(Read));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // Every write replaces the file with a synced new one: in memory (tmpfs) that costs little.
    static QTemporaryDir Dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/vantrel-fuzz-XXXXXX")
                                 : QString());
    static const QString Name = Dir.filePath(QStringLiteral("fuzz.ini"));
    FuzzedDataProvider Input(Data, Size);
    auto Entry = [&Input] {
        TEntry E;
        E.Section = SectionName(fuzz::Bytes(Input.ConsumeRandomLengthString(12)));
        E.Key = KeyName(fuzz::Bytes(Input.ConsumeRandomLengthString(12)));
        E.Value = fuzz::Bytes(Input.ConsumeRandomLengthString(24));
        return E;
    };
    const TEntry First = Entry();
    const TEntry Other = Entry();
    const QByteArray Initial = fuzz::Bytes(Input.ConsumeRemainingBytesAsString());
    {
        QFile File(Name);
        if (!File.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            File.write(Initial) != Initial.size())
            std::abort();
    }

    if (!WriteChecked(First, Name))
        return 0;
    CheckValue(First, Name, "a value written reads back the same");
    if (!WriteChecked(Other, Name))
        return 0;
    const bool SameKey = SameName(First.Section, Other.Section) && SameName(First.Key, Other.Key);
    CheckValue(SameKey ? Other : First, Name,
               "a value written reads back the same after another key is written");
    CheckValue(Other, Name, "the other value written reads back the same");
    return 0;
}

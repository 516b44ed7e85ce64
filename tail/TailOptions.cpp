// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/TailOptions.h"

#include "platform/CodePage.h"

namespace {

bool IsBlank(char C) {
    return static_cast<unsigned char>(C) <= ' ';
}

// Index just past the blanks and control characters at I.
qsizetype SkipBlanks(const QByteArray& Text, qsizetype I) {
    while (I < Text.size() && IsBlank(Text.at(I)))
        ++I;
    return I;
}

// Reads the quoted entry that starts at the quote at I; returns the index after its closing
// quote (or the end of the text when it is never closed). A doubled quote stands for one.
qsizetype ReadQuoted(const QByteArray& Text, qsizetype I, QByteArray& Entry) {
    ++I;
    while (I < Text.size()) {
        const qsizetype Length = platform::CharLength(Text, I);
        if (Length == 1 && Text.at(I) == '"') {
            if (I + 1 < Text.size() && Text.at(I + 1) == '"') {
                Entry += '"';
                I += 2;
                continue;
            }
            return I + 1;
        }
        Entry += Text.mid(I, Length);
        I += Length;
    }
    return I;
}

bool NeedsQuotes(const QByteArray& Entry) {
    for (qsizetype I = 0; I < Entry.size();) {
        const qsizetype Length = platform::CharLength(Entry, I);
        if (Length == 1 && (IsBlank(Entry.at(I)) || Entry.at(I) == '"' || Entry.at(I) == ','))
            return true;
        I += Length;
    }
    return false;
}

QByteArray Quoted(const QByteArray& Entry) {
    QByteArray Result = "\"";
    for (qsizetype I = 0; I < Entry.size();) {
        const qsizetype Length = platform::CharLength(Entry, I);
        if (Length == 1 && Entry.at(I) == '"')
            Result += '"';
        Result += Entry.mid(I, Length);
        I += Length;
    }
    Result += '"';
    return Result;
}

} // namespace

QList<QByteArray> CommaTextToList(const QByteArray& Text) {
    QList<QByteArray> Entries;
    qsizetype I = SkipBlanks(Text, 0);
    while (I < Text.size()) {
        QByteArray Entry;
        if (Text.at(I) == '"') {
            I = ReadQuoted(Text, I, Entry);
        } else {
            const qsizetype Start = I;
            while (I < Text.size()) {
                const qsizetype Length = platform::CharLength(Text, I);
                if (Length == 1 && (IsBlank(Text.at(I)) || Text.at(I) == ','))
                    break;
                I += Length;
            }
            Entry = Text.mid(Start, I - Start);
        }
        Entries.append(Entry);
        I = SkipBlanks(Text, I);
        if (I < Text.size() && Text.at(I) == ',') {
            // A comma that ends the text still separates: an empty entry follows it.
            if (I + 1 == Text.size())
                Entries.append(QByteArray());
            I = SkipBlanks(Text, I + 1);
        }
    }
    return Entries;
}

QByteArray ListToCommaText(const QList<QByteArray>& Entries) {
    if (Entries.size() == 1 && Entries.first().isEmpty())
        return "\"\"";
    QByteArray Result;
    for (qsizetype I = 0; I < Entries.size(); ++I) {
        if (I > 0)
            Result += ',';
        Result += NeedsQuotes(Entries.at(I)) ? Quoted(Entries.at(I)) : Entries.at(I);
    }
    return Result;
}

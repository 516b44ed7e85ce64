// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings a window keeps, as the texts the settings file holds for them, and the save
// that writes only what the window changed. Several copies of the program (or windows) share
// one settings file: each reads it at its start and writes it at its close. A close writes the
// keys whose value it changed since it read the file, over the file as it is at that moment,
// so one copy's changes survive another copy's close in either order, and a key a copy did
// not change keeps what the file holds (another copy's change, a hand edit).

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

class TIniFileEx;

// Values by section and key, in the order they were first written, in the system code page.
// Written with the encodings of the settings file (integers in decimal, Booleans as 1 and 0),
// so two sets compare as the file would hold them.
class TSettingsValues {
public:
    struct TEntry {
        QByteArray Section;
        QByteArray Key;
        QByteArray Value;
    };

    // Sets Key in Section; a key written again (names compared without regard to ASCII case)
    // keeps its place and takes the new value.
    void WriteString(const QByteArray& Section, const QByteArray& Key, const QByteArray& Value);
    void WriteInteger(const QByteArray& Section, const QByteArray& Key, std::int32_t Value);
    void WriteBool(const QByteArray& Section, const QByteArray& Key, bool Value);

    const QList<TEntry>& Entries() const { return FEntries; }
    // The value of Key in Section; null when the set does not hold it.
    const QByteArray* Find(const QByteArray& Section, const QByteArray& Key) const;

private:
    QList<TEntry> FEntries;
};

// Writes into Ini the values of Current that differ from Baseline (the values as they stood
// when the file was read) or that Ini does not hold yet, in Current's order; the other keys
// keep Ini's values. Returns how many were written.
int WriteChangedValues(TIniFileEx& Ini, const TSettingsValues& Current,
                       const TSettingsValues& Baseline);

// Saves Current into the settings file Name as WriteChangedValues says, writing the file once
// and only when a value is to be written. The file is read, changed and written under a lock,
// so that two copies closing at the same moment take turns. A missing file is created, its
// folders too. Throws Exception("%s に書き込めません", with the system's reason after a colon
// when there is one) when the file cannot be created or written; a file that existed keeps its
// old content, and one that did not is not left behind.
void SaveChangedSettings(const QString& Name, const TSettingsValues& Current,
                         const TSettingsValues& Baseline);

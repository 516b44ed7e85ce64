// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsValues.h"

#include "platform/FileWrite.h"
#include "platform/Files.h"
#include "settings/IniFileEx.h"
#include "settings/SettingsFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

bool SameName(const QByteArray& A, const QByteArray& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

[[noreturn]] void RaiseCannotWrite(const QString& Name) {
    throw Exception(QStringLiteral("%1 に書き込めません").arg(QFileInfo(Name).absoluteFilePath()));
}

} // namespace

void TSettingsValues::WriteString(const QByteArray& Section, const QByteArray& Key,
                                  const QByteArray& Value) {
    for (TEntry& Entry : FEntries)
        if (SameName(Entry.Section, Section) && SameName(Entry.Key, Key)) {
            Entry.Value = Value;
            return;
        }
    FEntries.append({Section, Key, Value});
}

void TSettingsValues::WriteInteger(const QByteArray& Section, const QByteArray& Key,
                                   std::int32_t Value) {
    WriteString(Section, Key, QByteArray::number(Value));
}

void TSettingsValues::WriteBool(const QByteArray& Section, const QByteArray& Key, bool Value) {
    WriteString(Section, Key, Value ? "1" : "0");
}

const QByteArray* TSettingsValues::Find(const QByteArray& Section, const QByteArray& Key) const {
    for (const TEntry& Entry : FEntries)
        if (SameName(Entry.Section, Section) && SameName(Entry.Key, Key))
            return &Entry.Value;
    return nullptr;
}

int WriteChangedValues(TIniFileEx& Ini, const TSettingsValues& Current,
                       const TSettingsValues& Baseline) {
    int Written = 0;
    for (const TSettingsValues::TEntry& Entry : Current.Entries()) {
        const QByteArray* Before = Baseline.Find(Entry.Section, Entry.Key);
        if (Before && *Before == Entry.Value && Ini.ValueExists(Entry.Section, Entry.Key))
            continue;
        Ini.WriteString(Entry.Section, Entry.Key, Entry.Value);
        ++Written;
    }
    return Written;
}

void SaveChangedSettings(const QString& Name, const TSettingsValues& Current,
                         const TSettingsValues& Baseline) {
    bool Created = false;
    if (!platform::FileExists(Name)) {
        // Something else under the name (a folder, a pipe) is not opened at all: opening a
        // pipe for writing would wait for a reader. The first save under ~/.config makes the
        // settings folder too. Another copy may create the file at the same moment: then
        // that one is used.
        QFile Empty(Name);
        if (QFileInfo::exists(Name) || !MakeSettingsFolder(Name))
            RaiseCannotWrite(Name);
        Created = Empty.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        if (!Created && !platform::FileExists(Name))
            RaiseCannotWrite(Name);
    }
    try {
        const platform::TFileLock Lock(Name);
        TIniFileEx Ini(Name);
        if (WriteChangedValues(Ini, Current, Baseline) > 0)
            Ini.UpdateFile();
    } catch (...) {
        // The empty file made above holds nothing of a save that failed.
        if (Created)
            QFile::remove(Name);
        throw;
    }
}

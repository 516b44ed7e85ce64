// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <unistd.h>

namespace {
// An empty name means SettingsFileName runs the search.
QString OverriddenName;

// True when this process may write Path, judged by its effective user (as the write itself
// will be), not its real one as access() would.
bool CanWrite(const QString& Path) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(Path).constData(), W_OK, AT_EACCESS) == 0;
}

// The program's path with ".ini" in place of its extension (a name without one gets ".ini").
QString BesideProgram(const QString& ExePath) {
    const QFileInfo Exe(ExePath);
    const QString Name = Exe.fileName();
    const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
    // For example, '/opt/v/vantrel' gives '/opt/v/vantrel.ini' and 'tool.bin' gives 'tool.ini';
    // only the last dot counts, so 'a.b.c' gives 'a.b.ini'.
    return Exe.path() + u'/' + (Dot < 0 ? Name : Name.left(Dot)) + QStringLiteral(".ini");
}
} // namespace

QString SettingsFileName() {
    if (!OverriddenName.isEmpty())
        return OverriddenName;
    return LocateSettingsFile(QCoreApplication::applicationFilePath(),
                              qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath());
}

void SetSettingsFileName(const QString& Name) {
    OverriddenName = Name;
}

bool IsInstalledProgram(const QString& ExePath) {
    const QFileInfo Exe(ExePath);
    const QString Folder = Exe.absolutePath();
    // The test uses the dirName of the program's folder, so '/home/u/.local/bin/vantrel' counts;
    // the '/usr/' prefix test keeps '/usrx' out.
    return Exe.absoluteDir().dirName() == QLatin1String("bin") || Folder == QLatin1String("/usr") ||
           Folder.startsWith(QLatin1String("/usr/"));
}

QString LocateSettingsFile(const QString& ExePath, const QString& XdgConfigHome,
                           const QString& Home) {
    const QString Beside = BesideProgram(ExePath);
    const QFileInfo BesideInfo(Beside);
    if (BesideInfo.exists() && !BesideInfo.isDir() && CanWrite(Beside))
        return Beside;
    const QString Folder = QFileInfo(ExePath).absolutePath();
    // Only a missing file is placed beside the program. A file that exists but cannot be written,
    // or a folder under that name, falls through to the config folder.
    if (!BesideInfo.exists() && QFileInfo(Folder).isDir() && CanWrite(Folder) &&
        !IsInstalledProgram(ExePath))
        return Beside;
    const QString ConfigHome = QDir::isAbsolutePath(XdgConfigHome)
                                   ? XdgConfigHome
                                   : QDir(Home).filePath(QStringLiteral(".config"));
    return QDir::cleanPath(ConfigHome + QStringLiteral("/vantrel/vantrel.ini"));
}

bool MakeSettingsFolder(const QString& FileName) {
    const QString Folder = QFileInfo(FileName).absolutePath();
    // The folders to create, innermost last.
    QStringList Missing;
    // The loop walks up from the folder until a path exists, prepending each one, so Missing runs
    // outermost first; the root check stops the walk at the root.
    for (QString Path = Folder; !QFileInfo::exists(Path); Path = QFileInfo(Path).absolutePath()) {
        Missing.prepend(Path);
        if (QFileInfo(Path).isRoot())
            break;
    }
    for (const QString& Path : Missing)
        if (!QDir().mkdir(Path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return false;
    // This is also false when the folder's path exists but is not a folder, since then nothing was
    // created.
    return QFileInfo(Folder).isDir();
}

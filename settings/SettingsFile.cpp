#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
QString OverriddenName;
}

QString SettingsFileName() {
    if (!OverriddenName.isEmpty())
        return OverriddenName;
    const QFileInfo Exe(QCoreApplication::applicationFilePath());
    const QString Name = Exe.fileName();
    const qsizetype Dot = Name.lastIndexOf(QLatin1Char('.'));
    return Exe.path() + u'/' + (Dot < 0 ? Name : Name.left(Dot)) + QStringLiteral(".ini");
}

void SetSettingsFileName(const QString& Name) {
    OverriddenName = Name;
}

TTailOptions DefaultTailOptions() {
    TTailOptions Options;
    Options.CheckFileSize = DefCheckFileSize;
    Options.SleepTime = DefSleepTime;
    Options.Priority = DefPriority;
    Options.KeywordColor = DefKeywordColor;
    Options.KeywordStyle = DefKeywordBold ? fsBold : 0;
    return Options;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/SshAddress.h"

#include "platform/SysUtils.h"

namespace {

// Matched in any letter case by IsSshAddress; its length is what gets cut off the name.
const QString Scheme = QStringLiteral("ssh://");

// Throws, so a caller needs no code after the call.
[[noreturn]] void Malformed(const QString& Name) {
    throw Exception(QStringLiteral("ssh のアドレスが正しくありません: %1\n"
                                   "ssh://[ユーザー@]ホスト[:ポート]/パス の形で指定してください")
                        .arg(Name));
}

bool Acceptable(const QString& Part) {
    // A leading '-' would make ssh read the part as an option.
    if (Part.isEmpty() || Part.startsWith(QLatin1Char('-')))
        return false;
    for (const QChar C : Part)
        if (C.isSpace() || C.category() == QChar::Other_Control || C == QLatin1Char('/'))
            return false;
    return true;
}

// The path as one word of the far side's shell.
QString ShellQuoted(const QString& Text) {
    QString Result = Text;
    // Each quote closes the quoted word, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    Result.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + Result + QLatin1Char('\'');
}

} // namespace

bool IsSshAddress(const QString& Name) {
    return Name.startsWith(Scheme, Qt::CaseInsensitive);
}

TSshAddress ParseSshAddress(const QString& Name) {
    if (!IsSshAddress(Name))
        Malformed(Name);
    const QString Rest = Name.mid(Scheme.size());
    const qsizetype Slash = Rest.indexOf(QLatin1Char('/'));
    if (Slash < 0)
        Malformed(Name);
    TSshAddress Address;
    Address.Path = Rest.mid(Slash);
    // The path keeps its leading slash; a bare "/" or a path with a NUL is refused.
    if (Address.Path.size() < 2 || Address.Path.contains(QChar(0)))
        Malformed(Name);
    QString Authority = Rest.left(Slash);
    // The last '@' splits, so "a@b@host" gives user "a@b" and host "host".
    const qsizetype At = Authority.lastIndexOf(QLatin1Char('@'));
    if (At >= 0) {
        Address.User = Authority.left(At);
        Authority = Authority.mid(At + 1);
        if (!Acceptable(Address.User))
            Malformed(Name);
    }
    // A bracketed host is an IPv6 address, whose colons are not the port's.
    qsizetype Colon = -1;
    // Example: "[::1]:2222" gives host "::1" and the colon right after the bracket.
    if (Authority.startsWith(QLatin1Char('['))) {
        const qsizetype Close = Authority.indexOf(QLatin1Char(']'));
        if (Close < 0)
            Malformed(Name);
        Address.Host = Authority.mid(1, Close - 1);
        if (Close + 1 < Authority.size()) {
            // Anything but ':' after ']' is refused.
            if (Authority.at(Close + 1) != QLatin1Char(':'))
                Malformed(Name);
            Colon = Close + 1;
        }
    } else {
        // An unbracketed host ends at its first colon.
        Colon = Authority.indexOf(QLatin1Char(':'));
        Address.Host = Colon < 0 ? Authority : Authority.left(Colon);
    }
    if (!Acceptable(Address.Host))
        Malformed(Name);
    if (Colon >= 0) {
        const QString PortText = Authority.mid(Colon + 1);
        bool Ok = false;
        const int Port = PortText.toInt(&Ok);
        // Ok is false for an empty port ("host:"), so at(0) is reached only for non-empty text;
        // the digit check refuses text that starts with anything but a digit, even when toInt
        // reads a number from it.
        if (!Ok || Port < 1 || Port > 65535 || !PortText.at(0).isDigit())
            Malformed(Name);
        Address.Port = Port;
    }
    return Address;
}

QStringList SshArguments(const TSshAddress& Address, std::int64_t LastLines) {
    // -T asks for no terminal; a keep-alive every 15 seconds with 3 unanswered allowed gives the
    // 45 seconds before a dead connection ends ssh.
    QStringList Arguments{QStringLiteral("ssh"), QStringLiteral("-T"),
                          QStringLiteral("-o"),  QStringLiteral("BatchMode=yes"),
                          QStringLiteral("-o"),  QStringLiteral("ServerAliveInterval=15"),
                          QStringLiteral("-o"),  QStringLiteral("ServerAliveCountMax=3")};
    if (Address.Port > 0)
        Arguments << QStringLiteral("-p") << QString::number(Address.Port);
    if (!Address.User.isEmpty())
        Arguments << QStringLiteral("-l") << Address.User;
    // "--" ends ssh's options so the host is never read as one; a negative LastLines becomes 0,
    // and 2>&1 sends tail's messages along with the lines.
    Arguments << QStringLiteral("--") << Address.Host
              << QStringLiteral("tail -n %1 -F -- %2 2>&1")
                     .arg(QString::number(LastLines < 0 ? 0 : LastLines),
                          ShellQuoted(Address.Path));
    return Arguments;
}

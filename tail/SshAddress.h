// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file on another machine, named ssh://[user@]host[:port]/path, and the ssh command line that
// follows it: the user's own ssh (keys, agent, ~/.ssh/config), in batch mode so that it never
// waits on a prompt nobody sees, running tail -F on the far side, where nothing is installed.

#include <QString>
#include <QStringList>
#include <cstdint>

struct TSshAddress {
    QString User; // empty: ssh's own choice (~/.ssh/config, the local user)
    QString Host;
    int Port = 0; // 0: ssh's own choice
    QString Path;
};

// True for a name that begins with "ssh://" (in any letter case).
bool IsSshAddress(const QString& Name);

// Reads an ssh:// address. Throws Exception with a message that shows the form expected when
// the address has no host, no path, a port that is no number from 1 to 65535, or a user or host
// that ssh would take for an option or that holds blanks.
TSshAddress ParseSshAddress(const QString& Name);

// The ssh command line (program first) that writes the file's lines as tail -F gives them on
// the far side: its last LastLines lines first (0: only lines written from now on), following
// the name across rotation. tail's own messages come along with the lines; ssh's own go to its
// standard error. A dead connection is noticed within about 45 seconds.
QStringList SshArguments(const TSshAddress& Address, std::int64_t LastLines);

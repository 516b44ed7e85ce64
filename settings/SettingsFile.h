// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the settings file is.

#include <QString>

// The settings file of this run: the one LocateSettingsFile picks for the running program and
// the process's XDG_CONFIG_HOME and home folder, unless a path was set with SetSettingsFileName.
QString SettingsFileName();
// Overrides the settings file's path; an empty name restores the default. Tests use it so
// that they never write beside the test executable.
void SetSettingsFileName(const QString& Name);

// The settings file for the program at ExePath:
//  1. beside the program (its path with ".ini" in place of its extension) when that file
//     exists and can be written: a portable copy keeps its settings with it;
//  2. beside the program too when the program's folder can be written and the program is not
//     an installed one (see IsInstalledProgram), so a copy unpacked or built in a folder of
//     its own is portable from its first close on;
//  3. otherwise "vantrel/vantrel.ini" under XdgConfigHome, or under Home/.config when
//     XdgConfigHome is empty or not an absolute path (as the XDG base directory rules say).
QString LocateSettingsFile(const QString& ExePath, const QString& XdgConfigHome,
                           const QString& Home);

// True for a program in a folder named "bin" (where the install rules and the package put it,
// whatever the prefix: /usr, /usr/local, ~/.local) or anywhere under /usr. Such a folder holds
// many programs and no one user's settings; root can write it, so without this rule
// `sudo vantrel` would leave a vantrel.ini owned by root in /usr/bin.
bool IsInstalledProgram(const QString& ExePath);

// Creates the folders of FileName that do not exist yet, each readable by its owner alone (the
// settings folder under ~/.config on a first close). False when one cannot be created.
bool MakeSettingsFolder(const QString& FileName);

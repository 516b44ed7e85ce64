// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The application object and its general error handler: a failure that a command does not
// handle ends that command and is shown in an error box titled with the application title;
// the program then goes on. No exception crosses Qt's event loop.

#include <QApplication>
#include <exception>
#include <functional>

// The program's desktop entry, vantrel.desktop, by the name the desktop knows it under. The
// application tells it to the desktop, which then shows the entry's name and icon for the
// program's windows and groups them under it.
inline const QString DesktopFileName = QStringLiteral("vantrel");

// True when the window system lets a program keep its window above the others on request.
// Wayland leaves that to the compositor and ignores the request, so the command is not offered
// there.
bool TopMostSupported(const QString& PlatformName);

class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& Argc, char** Argv);
    // Delivers an event; an exception thrown by its handler is shown instead of ending the
    // program.
    bool notify(QObject* Receiver, QEvent* Event) override;
};

// Makes Qt's own texts (the buttons and labels of the open, save, print, font and colour
// dialogs, the edit context menus) Japanese like the rest of the program. Returns false when
// the translation files are not installed; the program then runs with Qt's English texts.
bool InstallJapaneseTranslations(QApplication& Application);

// Text of the error box: the failure's text with a period appended unless it already ends in
// a character whose code is at or below that of the period.
QString ErrorBoxText(const QString& Message);

// Shows a failure in the error box (application title, error icon, one OK button).
void ShowException(const QString& Message);
// Shows the exception currently being handled (call inside a catch block).
void ShowCurrentException();

// Runs Call; a failure it raises is shown by the general error handler. Returns false when
// Call failed.
bool RunGuarded(const std::function<void()>& Call);

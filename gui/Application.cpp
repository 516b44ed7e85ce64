// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/Application.h"

#include "gui/MessageBox.h"
#include "platform/SysUtils.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

TApplication::TApplication(int& Argc, char** Argv) : QApplication(Argc, Argv) {
    setDesktopFileName(DesktopFileName);
    // The result is ignored: without the translation files the application still starts, with Qt's
    // English texts.
    InstallJapaneseTranslations(*this);
}

bool TopMostSupported(const QString& PlatformName) {
    // Any platform name that begins with "wayland" counts as Wayland. Every other name, the empty
    // one included, is taken as supporting the request.
    return !PlatformName.startsWith(QLatin1String("wayland"));
}

bool InstallJapaneseTranslations(QApplication& Application) {
    // The interface is Japanese whatever the locale, so Qt's part of it is too.
    auto* Translator = new QTranslator(&Application);
    // The translator is parented to Application, so it lives as long as the application does. A
    // failed load deletes it at once, so none is kept that translates nothing.
    if (!Translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete Translator;
        return false;
    }
    return QApplication::installTranslator(Translator);
}

// Every event goes through notify, so catching here keeps any exception from a handler out of Qt's
// event loop. Returning true reports the event as handled.
bool TApplication::notify(QObject* Receiver, QEvent* Event) {
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        ShowCurrentException();
        return true;
    }
}

QString ErrorBoxText(const QString& Message) {
    // "Error" becomes "Error.", while "Done." and "Full!" stay as they are. An empty message
    // becomes ".".
    if (!Message.isEmpty() && Message.back().unicode() <= u'.')
        return Message;
    return Message + QLatin1Char('.');
}

void ShowException(const QString& Message) {
    platform::MessageDlg(ErrorBoxText(Message), platform::TMsgDlgType::Error,
                         {platform::TMsgDlgBtn::OK}, platform::TMsgDlgBtn::OK,
                         QApplication::applicationName());
}

void ShowCurrentException() {
    // This must run inside a catch block, because std::current_exception is empty anywhere else.
    ShowException(ExceptionText(std::current_exception(), QStringLiteral("不明なエラー")));
}

bool RunGuarded(const std::function<void()>& Call) {
    try {
        Call();
        return true;
    } catch (...) {
        // A failure while showing the failure must not escape either.
        try {
            ShowCurrentException();
        } catch (...) {
        }
        // False is returned whether or not the error box itself could be shown.
        return false;
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Where the settings file is: beside a portable program, under the XDG configuration folder
// for an installed one or one whose folder the user cannot write, and the folders a first save
// creates there.

#include "settings/SettingsFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

namespace {
enum class TIni { None, Writable, ReadOnly };

// The owner may read, write and enter the folder; nobody else may do anything.
bool OwnerOnly(const QString& Folder) {
    const QFile::Permissions Owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions Others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions Actual = QFileInfo(Folder).permissions();
    return (Actual & Owner) == Owner && !(Actual & Others);
}
} // namespace
Q_DECLARE_METATYPE(TIni)

class TestSettingsLocation : public QObject {
    Q_OBJECT

private slots:
    void locate_data() {
        QTest::addColumn<QString>("exeDir"); // under the temporary folder, or absolute
        QTest::addColumn<TIni>("ini");       // a vantrel.ini beside the program
        QTest::addColumn<bool>("readOnlyFolder");
        QTest::addColumn<QString>("xdg");      // "<tmp>" stands for the temporary folder
        QTest::addColumn<QString>("expected"); // "beside", "xdg" or "home"

        const QString Xdg = QStringLiteral("<tmp>/cfg");
        QTest::newRow("portable folder, first run")
            << "portable" << TIni::None << false << Xdg << "beside";
        QTest::newRow("portable folder with its file")
            << "portable" << TIni::Writable << false << Xdg << "beside";
        // Root can write /usr/bin: `sudo vantrel` must not leave a file there.
        QTest::newRow("installed in a bin folder it can write")
            << "usr/local/bin" << TIni::None << false << Xdg << "xdg";
        QTest::newRow("bin folder that holds its own file")
            << "usr/local/bin" << TIni::Writable << false << Xdg << "beside";
        QTest::newRow("under /usr, not in bin")
            << "/usr/lib" << TIni::None << false << Xdg << "xdg";
        QTest::newRow("folder the user cannot write")
            << "readonly" << TIni::None << true << Xdg << "xdg";
        QTest::newRow("read-only folder, writable file")
            << "readonly" << TIni::Writable << true << Xdg << "beside";
        QTest::newRow("file the user cannot write")
            << "readonly" << TIni::ReadOnly << true << Xdg << "xdg";
        QTest::newRow("XDG_CONFIG_HOME empty")
            << "usr/bin" << TIni::None << false << QString() << "home";
        QTest::newRow("XDG_CONFIG_HOME relative, so ignored")
            << "usr/bin" << TIni::None << false << "cfg"
            << "home";
    }
    void locate() {
        QFETCH(QString, exeDir);
        QFETCH(TIni, ini);
        QFETCH(bool, readOnlyFolder);
        QFETCH(QString, xdg);
        QFETCH(QString, expected);
        QTemporaryDir Temp;
        const QString Folder = QDir::isAbsolutePath(exeDir) ? exeDir : Temp.filePath(exeDir);
        const QString Beside = Folder + QStringLiteral("/vantrel.ini");
        if (!QDir::isAbsolutePath(exeDir)) {
            QVERIFY(QDir().mkpath(Folder));
            if (ini != TIni::None)
                testsupport::WriteFile(Beside, "[Tail]\n");
            if (ini == TIni::ReadOnly)
                QVERIFY(QFile::setPermissions(Beside, QFile::ReadOwner | QFile::ReadOther));
        }
        // Another file keeps the read-only folder's check meaningful when vantrel.ini is not
        // the writable one.
        const QString Writable = ini == TIni::Writable ? Beside : Folder + QStringLiteral("/other");
        if (readOnlyFolder && ini != TIni::Writable)
            testsupport::WriteFile(Writable, "x");
        std::optional<testsupport::TReadOnlyFolder> ReadOnly;
        if (readOnlyFolder) {
            ReadOnly.emplace(Folder, Writable);
            if (!ReadOnly->Ready())
                QSKIP("cannot make a folder read-only for this user");
        }

        const QString Home = Temp.filePath(QStringLiteral("home"));
        const QString Found = LocateSettingsFile(Folder + QStringLiteral("/vantrel"),
                                                 QString(xdg).replace("<tmp>", Temp.path()), Home);
        ReadOnly.reset();
        const QString Expected = expected == "beside" ? Beside
                                 : expected == "xdg"
                                     ? Temp.filePath(QStringLiteral("cfg/vantrel/vantrel.ini"))
                                     : Home + QStringLiteral("/.config/vantrel/vantrel.ini");
        QCOMPARE(Found, Expected);
    }

    void besideTakesTheProgramsName() {
        QTemporaryDir Temp;
        QCOMPARE(
            LocateSettingsFile(Temp.filePath(QStringLiteral("tool.bin")), QString(), Temp.path()),
            Temp.filePath(QStringLiteral("tool.ini")));
    }

    void firstSaveMakesTheFolders() {
        QTemporaryDir Temp;
        const QString Config = Temp.filePath(QStringLiteral("cfg"));
        const QString Name = Config + QStringLiteral("/vantrel/vantrel.ini");
        QVERIFY(MakeSettingsFolder(Name));
        QFile File(Name);
        QVERIFY(File.open(QIODevice::WriteOnly));
        // New folders are the user's alone; one that existed keeps its permissions.
        QVERIFY(OwnerOnly(Config));
        QVERIFY(OwnerOnly(Config + QStringLiteral("/vantrel")));
        QVERIFY(QFile::setPermissions(Config, QFile::ReadOwner | QFile::WriteOwner |
                                                  QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther));
        QVERIFY(MakeSettingsFolder(Name));
        QVERIFY(!OwnerOnly(Config));
        // A regular file where a folder should be: no folder, and the save reports it.
        testsupport::WriteFile(Temp.filePath(QStringLiteral("plain")), "x");
        QVERIFY(!MakeSettingsFolder(Temp.filePath(QStringLiteral("plain/vantrel/vantrel.ini"))));
    }
};

QTEST_GUILESS_MAIN(TestSettingsLocation)
#include "tst_settings_location.moc"

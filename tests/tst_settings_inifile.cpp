// The settings-file class: the location search, and the value encodings of its six reads and
// writes on a real file.

#include "settings/IniFileCtrls.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    QString FOldCurrent;

    QString Path() const { return FDir.filePath(QStringLiteral("vantrel.ini")); }
    QByteArray Contents() const {
        QFile File(Path());
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { FOldCurrent = QDir::currentPath(); }
    void init() { testsupport::WriteFile(Path(), QByteArray()); }
    void cleanup() { QDir::setCurrent(FOldCurrent); }

    void readInteger_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("0x10") << QByteArray("0x10") << 16;
        QTest::newRow("0X1f") << QByteArray("0X1f") << 31;
        QTest::newRow("$ hex") << QByteArray("$FF") << 255;
        QTest::newRow("x hex") << QByteArray("x10") << 16;
        QTest::newRow("signed hex") << QByteArray("-0x10") << -16;
        QTest::newRow("32-bit hex wraps") << QByteArray("0xFFFFFFFF") << -1;
        QTest::newRow("leading blanks and sign") << QByteArray("  +250") << 250;
        QTest::newRow("negative") << QByteArray("-100") << -100;
        QTest::newRow("window-text colour") << QByteArray("-2147483640") << -2147483640;
        QTest::newRow("lowest") << QByteArray("-2147483648") << int(-2147483647 - 1);
        QTest::newRow("abc") << QByteArray("abc") << 1000;
        QTest::newRow("empty") << QByteArray("") << 1000;
        QTest::newRow("trailing text") << QByteArray("12ms") << 1000;
        QTest::newRow("0x alone") << QByteArray("0x") << 1000;
        QTest::newRow("two signs") << QByteArray("--1") << 1000;
        QTest::newRow("decimal overflow") << QByteArray("2147483648") << 1000;
        QTest::newRow("hex overflow") << QByteArray("$100000000") << 1000;
        QTest::newRow("missing key") << QByteArray("<none>") << 1000;
    }
    void readInteger() {
        QFETCH(QByteArray, stored);
        QFETCH(int, expected);
        if (stored != "<none>")
            testsupport::WriteFile(Path(), "[Tail]\nSleepTime=" + stored + "\n");
        const TIniFileEx Ini(Path());
        QCOMPARE(Ini.ReadInteger("Tail", "SleepTime", 1000), expected);
    }

    void readBool_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("1") << false << true;
        QTest::newRow("2 is true") << QByteArray("2") << false << true;
        QTest::newRow("-1 is true") << QByteArray("-1") << false << true;
        QTest::newRow("0") << QByteArray("0") << true << false;
        QTest::newRow("yes gives default false") << QByteArray("yes") << false << false;
        QTest::newRow("yes gives default true") << QByteArray("yes") << true << true;
        QTest::newRow("empty gives default") << QByteArray("") << true << true;
    }
    void readBool() {
        QFETCH(QByteArray, stored);
        QFETCH(bool, fallback);
        QFETCH(bool, expected);
        testsupport::WriteFile(Path(), "[Tail]\nOutCounter=" + stored + "\n");
        const TIniFileEx Ini(Path());
        QCOMPARE(Ini.ReadBool("Tail", "OutCounter", fallback), expected);
    }

    void writesEncodings() {
        TIniFileEx Ini(Path());
        Ini.WriteBool("Tail", "OutCounter", true);
        Ini.WriteBool("Tail", "OutDateTime", false);
        Ini.WriteInteger("Tail", "SleepTime", -5);
        Ini.WriteInteger("Editor", "ForeColor", clWindowText);
        Ini.WriteString("Editor", "FontName", "");
        QCOMPARE(Contents(), QByteArray("[Tail]\nOutCounter=1\nOutDateTime=0\nSleepTime=-5\n"
                                        "[Editor]\nForeColor=-2147483640\nFontName=\n"));
        QCOMPARE(Ini.ReadInteger("Editor", "ForeColor", 0), clWindowText);
    }

    void findsFileByItsBareName() {
        // Relative name: found against the current directory.
        QDir::setCurrent(FDir.path());
        QCOMPARE(TIniFileEx(QStringLiteral("vantrel.ini")).FileName(), Path());
        // A directory part that does not exist: the current directory holds the bare name.
        QCOMPARE(TIniFileEx(QStringLiteral("/nowhere/at/all/vantrel.ini")).FileName(), Path());
    }

    void findsFileBesideExecutable() {
        const QString Name =
            QStringLiteral("tst_inifile_%1.ini").arg(QCoreApplication::applicationPid());
        const QString Beside = QCoreApplication::applicationDirPath() + u'/' + Name;
        testsupport::WriteFile(Beside, "[A]\nk=1\n");
        QDir::setCurrent(FDir.path());
        const QString Found = TIniFileEx(QStringLiteral("/nowhere/") + Name).FileName();
        QFile::remove(Beside);
        QCOMPARE(Found, Beside);
    }

    void missingFileNamesBareName_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("absent") << QStringLiteral("/nowhere/vantrel-absent.ini");
        QTest::newRow("a directory does not count") << QStringLiteral("vantrel-absent.ini");
    }
    void missingFileNamesBareName() {
        QFETCH(QString, name);
        QDir::setCurrent(FDir.path());
        QDir(FDir.path()).mkpath(QStringLiteral("vantrel-absent.ini"));
        try {
            TIniFileEx Ini(name);
            QFAIL(qPrintable("bound to " + Ini.FileName()));
        } catch (const EInitializeException& E) {
            QCOMPARE(E.Message(), QStringLiteral("'vantrel-absent.ini' は存在しません."));
        }
    }
};

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_settings_inifile.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// The settings-file class: the location search, and the value encodings of its six reads and
// writes on a real file.

#include "platform/CodePage.h"
#include "settings/IniFileEx.h"
#include "tests/support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds the fixture bytes of a code page: the UTF-8 source text is decoded and then re-encoded
// with the named converter, so one literal can serve as a Shift_JIS, EUC-JP or UTF-8 file.
QByteArray Encoded(const char* Converter, const char* Text) {
    QStringEncoder Encoder(Converter);
    return Encoder.encode(QString::fromUtf8(Text));
}

} // namespace

// Each test drives TIniFileEx on a real file inside a temporary directory, so only the file's
// bytes and the class's own reads show what a write did.
class TestIniFile : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    // Tests that move the current directory need this value so cleanup can put it back; later
    // tests resolve relative names against it.
    QString FOldCurrent;

    QString Path() const { return FDir.filePath(QStringLiteral("vantrel.ini")); }
    // An absent file and an empty one both give an empty array, so the check after the buffered
    // writes holds either way.
    QByteArray Contents() const {
        QFile File(Path());
        return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
    }

private slots:
    void initTestCase() { FOldCurrent = QDir::currentPath(); }
    // Every test starts with an existing, empty settings file, so a row that writes nothing reads
    // a file with no keys.
    void init() { testsupport::WriteFile(Path(), QByteArray()); }
    void cleanup() {
        QDir::setCurrent(FOldCurrent);
        // Two tests switch the system page to CP932; without this reset the next test would read
        // and write in the wrong page.
        platform::SetAnsiCodePage(platform::TCodePage::Utf8);
    }

    void readInteger_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<int>("expected");
        QTest::newRow("0x10") << QByteArray("0x10") << 16;
        QTest::newRow("0X1f") << QByteArray("0X1f") << 31;
        QTest::newRow("$ hex") << QByteArray("$FF") << 255;
        QTest::newRow("x hex") << QByteArray("x10") << 16;
        QTest::newRow("signed hex") << QByteArray("-0x10") << -16;
        // Hex is taken as 32 bits and reinterpreted as signed: 0xFFFFFFFF is 4294967295, which
        // wraps to -1.
        QTest::newRow("32-bit hex wraps") << QByteArray("0xFFFFFFFF") << -1;
        QTest::newRow("leading blanks and sign") << QByteArray("  +250") << 250;
        QTest::newRow("negative") << QByteArray("-100") << -100;
        QTest::newRow("window-text colour") << QByteArray("-2147483640") << -2147483640;
        // Written as a sum because the literal 2147483648 does not fit in int, so its negation
        // would not be an int.
        QTest::newRow("lowest") << QByteArray("-2147483648") << int(-2147483647 - 1);
        QTest::newRow("abc") << QByteArray("abc") << 1000;
        QTest::newRow("empty") << QByteArray("") << 1000;
        QTest::newRow("trailing text") << QByteArray("12ms") << 1000;
        QTest::newRow("0x alone") << QByteArray("0x") << 1000;
        QTest::newRow("two signs") << QByteArray("--1") << 1000;
        // 2147483648 is one past the largest int, and decimal gets no wrap, unlike 0xFFFFFFFF, so
        // the fallback comes back.
        QTest::newRow("decimal overflow") << QByteArray("2147483648") << 1000;
        // Nine hex digits need 33 bits, beyond the 32 that hex may wrap into, so the value is
        // rejected.
        QTest::newRow("hex overflow") << QByteArray("$100000000") << 1000;
        QTest::newRow("missing key") << QByteArray("<none>") << 1000;
    }
    void readInteger() {
        QFETCH(QByteArray, stored);
        QFETCH(int, expected);
        // The sentinel leaves the empty file from init in place, so the key is missing rather than
        // blank.
        if (stored != "<none>")
            testsupport::WriteFile(Path(), "[Tail]\nSleepTime=" + stored + "\n");
        const TIniFileEx Ini(Path());
        // Every rejected form expects 1000, the given default, so a value that fails to parse
        // reads the same as a missing key.
        QCOMPARE(Ini.ReadInteger("Tail", "SleepTime", 1000), expected);
    }

    void readBool_data() {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("1") << false << true;
        // Any nonzero integer reads as true, as 2 and -1 show; only 0 gives false.
        QTest::newRow("2 is true") << QByteArray("2") << false << true;
        QTest::newRow("-1 is true") << QByteArray("-1") << false << true;
        QTest::newRow("0") << QByteArray("0") << true << false;
        // A word that is not an integer is not taken as a boolean; the caller's default decides.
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
        // The file still holds the empty bytes init wrote, which shows that the writes above are
        // only held in memory.
        QCOMPARE(Contents(), QByteArray()); // the file is written once, by UpdateFile
        Ini.UpdateFile();
        // Sections appear in the order first written, keys in write order, booleans as 1 and 0,
        // and an empty string as a key with nothing after the equals sign.
        QCOMPARE(Contents(), QByteArray("[Tail]\nOutCounter=1\nOutDateTime=0\nSleepTime=-5\n"
                                        "[Editor]\nForeColor=-2147483640\nFontName=\n"));
        // The negative value written as decimal reads back to the same int.
        QCOMPARE(Ini.ReadInteger("Editor", "ForeColor", 0), clWindowText);
    }

    // A file reads right wherever it was written: UTF-8 when it is valid UTF-8 (a mark before
    // the first section included), else the system code page, or under a UTF-8 system the
    // Japanese encoding its bytes tell. Values come back in the system code page.
    void readsTheFileInItsEncoding_data() {
        QTest::addColumn<platform::TCodePage>("Page");
        QTest::addColumn<QByteArray>("Stored");
        QTest::addColumn<QByteArray>("Expected");

        // The fixture has a comment line, CRLF endings and a quoted value with a space and a
        // comma; Value shows the quotes and comma are expected back unchanged.
        const char* const File = "; 設定\r\n[Tail]\r\nKeywords=エラー,\"接続 失敗\"\r\n";
        const QByteArray Value = "エラー,\"接続 失敗\"";
        const auto Utf8 = platform::TCodePage::Utf8;
        const auto Cp932 = platform::TCodePage::Cp932;
        QTest::newRow("CP932 file, UTF-8 system") << Utf8 << Encoded("Shift_JIS", File) << Value;
        QTest::newRow("EUC-JP file, UTF-8 system") << Utf8 << Encoded("EUC-JP", File) << Value;
        // Notepad's mark stands right before the first section's header.
        QTest::newRow("UTF-8 file with a mark, UTF-8 system")
            << Utf8 << "\xEF\xBB\xBF" + QByteArray(File).mid(QByteArray(File).indexOf('['))
            << Value;
        // The file is UTF-8, but values come back in the system page, so the expected bytes are
        // Shift_JIS.
        QTest::newRow("UTF-8 file, CP932 system")
            << Cp932 << QByteArray(File) << Encoded("Shift_JIS", Value.constData());
        QTest::newRow("CP932 file, CP932 system")
            << Cp932 << Encoded("Shift_JIS", File) << Encoded("Shift_JIS", Value.constData());
    }
    void readsTheFileInItsEncoding() {
        QFETCH(platform::TCodePage, Page);
        QFETCH(QByteArray, Stored);
        QFETCH(QByteArray, Expected);
        platform::SetAnsiCodePage(Page);
        testsupport::WriteFile(Path(), Stored);
        const TIniFileEx Ini(Path());
        QCOMPARE(Ini.ReadString("Tail", "Keywords", "none"), Expected);
        // A key absent from a section that exists returns the default unchanged.
        QCOMPARE(Ini.ReadString("Tail", "Missing", "none"), QByteArray("none"));
    }

    // Once a value is written, a file in a code page is written back in UTF-8 whole, comments
    // and keys it does not touch included; the value written (bytes of the system code page) goes
    // in as UTF-8.
    void writesUtf8_data() {
        QTest::addColumn<platform::TCodePage>("Page");
        QTest::newRow("UTF-8 system") << platform::TCodePage::Utf8;
        QTest::newRow("CP932 system") << platform::TCodePage::Cp932;
    }
    void writesUtf8() {
        QFETCH(platform::TCodePage, Page);
        platform::SetAnsiCodePage(Page);
        // WriteString takes bytes in the system page, so the value is encoded to match Page before
        // it is written.
        const char* const Converter = Page == platform::TCodePage::Utf8 ? "UTF-8" : "Shift_JIS";
        // The file starts in Shift_JIS, so the comparison below shows the untouched comment and
        // key were re-encoded too.
        testsupport::WriteFile(Path(), Encoded("Shift_JIS", "; 設定\n[Tail]\nMine=私の値\n"));
        TIniFileEx Ini(Path());
        Ini.WriteString("Tail", "Filter", Encoded(Converter, "無視"));
        Ini.UpdateFile();
        QCOMPARE(Contents(), QByteArray("; 設定\n[Tail]\nMine=私の値\nFilter=無視\n"));
        QCOMPARE(Ini.TextEncoding(), platform::TEncoding::Utf8);
        // After the file became UTF-8, reads still return bytes in the system page.
        QCOMPARE(Ini.ReadString("Tail", "Mine", ""), Encoded(Converter, "私の値"));
    }

    void findsFileByItsBareName() {
        // Relative name: found against the current directory.
        QDir::setCurrent(FDir.path());
        // FileName reports the absolute path found, which here equals Path().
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
        // The directory part does not exist and the current directory lacks the name, so the
        // search goes on to the executable's directory.
        const QString Found = TIniFileEx(QStringLiteral("/nowhere/") + Name).FileName();
        // Removed before comparing because a failed QCOMPARE returns at once and would leave the
        // file behind.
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
        // The current directory now holds a directory with the searched name, which must not be
        // taken as the file.
        QDir(FDir.path()).mkpath(QStringLiteral("vantrel-absent.ini"));
        try {
            TIniFileEx Ini(name);
            // Reached only if the constructor did not throw; the message names the file it bound
            // to.
            QFAIL(qPrintable("bound to " + Ini.FileName()));
        } catch (const EInitializeException& E) {
            // The message names only the bare file name, without the directory part that was
            // passed in.
            QCOMPARE(E.Message(), QStringLiteral("'vantrel-absent.ini' は存在しません."));
        }
    }
};

// Runs with a QCoreApplication, which applicationDirPath and applicationPid above need.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_settings_inifile.moc"

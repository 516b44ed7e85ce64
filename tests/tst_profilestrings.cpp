// SPDX-License-Identifier: GPL-3.0-or-later
// Profile strings on real files: what a write leaves in the file, what a read gives back, and
// refused writes.

#include "platform/ProfileStrings.h"
#include "platform/SysUtils.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

class TestProfileStrings : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

    // The single profile file that every write and read row works on, inside the temporary
    // directory.
    QString Path() const { return FDir.filePath(QStringLiteral("vantrel.ini")); }
    // Raw bytes, so line ends, byte order marks and double-byte text are compared exactly and not
    // through any text decoding.
    QByteArray Contents() const { return testsupport::ReadFile(Path()); }

private slots:
    // Qt runs init before each test function and before each data row, so no row sees the file a
    // previous row left behind; removing a file that is not there does no harm.
    void init() { QFile::remove(Path()); }

    void write_data() {
        QTest::addColumn<QByteArray>("before"); // "<none>": no file
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QByteArray>("after");

        // With no file at all, the section header and key are written in the caller's spelling,
        // and LF ends each line because there is no line end to copy.
        QTest::newRow("new file") << QByteArray("<none>") << QByteArray("Tail")
                                  << QByteArray("SleepTime") << QByteArray("250")
                                  << QByteArray("[Tail]\nSleepTime=250\n");
        // Section and key match regardless of case; the matched line is rewritten in the caller's
        // spelling with no blanks around '=', its CRLF end is kept, and the comment and the other
        // key are left as they were.
        QTest::newRow("rewritten in place, any case, CRLF kept")
            << QByteArray("; mine\r\n[tail]\r\nsleeptime = 5\r\nX=y\r\n") << QByteArray("Tail")
            << QByteArray("SleepTime") << QByteArray("250")
            << QByteArray("; mine\r\n[tail]\r\nSleepTime=250\r\nX=y\r\n");
        // The new key goes after the section's last non-blank line, the comment included, so the
        // blank line that separates it from [B] stays in front of [B].
        QTest::newRow("new key at end of its section, before blank lines")
            << QByteArray("[A]\nk=1\n; note\n\n[B]\nz=2\n") << QByteArray("a") << QByteArray("n")
            << QByteArray("v") << QByteArray("[A]\nk=1\n; note\nn=v\n\n[B]\nz=2\n");
        // "k=1" has no line break, so one is added before the new header; an empty value is still
        // written as "x=".
        QTest::newRow("new section at end of file without final break")
            << QByteArray("[A]\nk=1") << QByteArray("B") << QByteArray("x") << QByteArray()
            << QByteArray("[A]\nk=1\n[B]\nx=\n");
        // Writing an empty value empties the key's line and does not remove it.
        QTest::newRow("empty value keeps the key")
            << QByteArray("[A]\nk=old\n") << QByteArray("A") << QByteArray("k") << QByteArray()
            << QByteArray("[A]\nk=\n");
        // The value bytes are written unchanged, with no quoting or escaping added around the
        // quotes, comma or high bytes.
        QTest::newRow("quotes and double-byte text written as they are")
            << QByteArray("[A]\n") << QByteArray("A") << QByteArray("k")
            << QByteArray("\"a b\",\x82\xa0\x5c") << QByteArray("[A]\nk=\"a b\",\x82\xa0\x5c\n");
        // A key or a section twice: the key's first line is the one written (and read, below).
        QTest::newRow("key twice in a section")
            << QByteArray("[A]\nk=1\nk=2\n") << QByteArray("A") << QByteArray("k")
            << QByteArray("9") << QByteArray("[A]\nk=9\nk=2\n");
        // Only the first line of the key is changed, even when a second section of the same name
        // also holds it.
        QTest::newRow("key in the first of two sections of a name")
            << QByteArray("[A]\nk=1\n[A]\nk=2\n") << QByteArray("A") << QByteArray("k")
            << QByteArray("9") << QByteArray("[A]\nk=9\n[A]\nk=2\n");
        // The key is not in the first [A], so the search goes on to the later section whose name
        // matches regardless of case, and that line is rewritten.
        QTest::newRow("key only in the second section of a name")
            << QByteArray("[A]\nx=1\n[B]\n[a]\nk=2\n") << QByteArray("A") << QByteArray("k")
            << QByteArray("9") << QByteArray("[A]\nx=1\n[B]\n[a]\nk=9\n");
        // A key found in neither [A] is added to the first of them, not to the last.
        QTest::newRow("new key in the first of two sections of a name")
            << QByteArray("[A]\nx=1\n[B]\n[A]\ny=2\n") << QByteArray("A") << QByteArray("k")
            << QByteArray("9") << QByteArray("[A]\nx=1\nk=9\n[B]\n[A]\ny=2\n");
        // In a file that uses only lone CR line ends, the new line ends with a lone CR too.
        QTest::newRow("lone CR line ends kept, a new line ends like them")
            << QByteArray("[A]\rk=1\r") << QByteArray("A") << QByteArray("n") << QByteArray("v")
            << QByteArray("[A]\rk=1\rn=v\r");
        // CR CR LF line ends are neither merged nor normalised; only the value of S changes.
        QTest::newRow("CR CR LF kept byte for byte")
            << QByteArray("[T]\r\r\nS=250\r\r\nX=1\r\r\n") << QByteArray("T") << QByteArray("S")
            << QByteArray("300") << QByteArray("[T]\r\r\nS=300\r\r\nX=1\r\r\n");
        // The lone CR stays as the end of "k=1", so the new line is not joined onto it, and the
        // new line ends in LF.
        QTest::newRow("last line ending in a lone CR is not joined")
            << QByteArray("[A]\nk=1\r") << QByteArray("A") << QByteArray("n") << QByteArray("v")
            << QByteArray("[A]\nk=1\rn=v\n");
        // Found by fuzzing: the new line's lone CR and the blank line's LF made one line end.
        QTest::newRow("new line before a blank line of another line end keeps the blank line")
            << QByteArray("x\r[S]\n\n[T]\n") << QByteArray("S") << QByteArray("k")
            << QByteArray("v") << QByteArray("x\r[S]\nk=v\n\n[T]\n");
        // k is only in [A], so the write to [B] adds its own k and leaves [A] as it was.
        QTest::newRow("a key of another section is not touched")
            << QByteArray("[A]\nk=1\n[B]\n") << QByteArray("B") << QByteArray("k")
            << QByteArray("2") << QByteArray("[A]\nk=1\n[B]\nk=2\n");
        // The UTF-8 mark stays in front and does not hide the [A] header from the section search.
        QTest::newRow("a UTF-8 mark before the first section is kept, the section found")
            << QByteArray("\xEF\xBB\xBF[A]\nk=1\n") << QByteArray("A") << QByteArray("k")
            << QByteArray("2") << QByteArray("\xEF\xBB\xBF[A]\nk=2\n");
    }
    // Each row writes its starting file (or none), makes one write, and compares the whole file
    // afterwards.
    void write() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, value);
        QFETCH(QByteArray, after);
        if (before != "<none>")
            testsupport::WriteFile(Path(), before);
        WritePrivateProfileString(section, key, value, Path());
        QCOMPARE(Contents(), after);
    }

    void read_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<QByteArray>("key");
        QTest::addColumn<QByteArray>("expected");

        // The first line looks like a key but is a comment before any section, and the lines mix
        // CRLF and LF ends.
        const QByteArray File = "; Tail=comment\n[Tail]\r\nKeywords=\"a b\",c\r\n"
                                "  Gap  =  x y  \n;Hidden=1\nEq=a=b\nEmpty=\n[Other]\nKey=2\n";
        // The value is returned as stored; the quotes are not removed.
        QTest::newRow("quotes kept")
            << File << QByteArray("Tail") << QByteArray("Keywords") << QByteArray("\"a b\",c");
        QTest::newRow("case-insensitive")
            << File << QByteArray("tAIL") << QByteArray("KEYWORDS") << QByteArray("\"a b\",c");
        // Blanks around the key and the value are trimmed, while the blank inside the value is
        // kept.
        QTest::newRow("blanks around key and value")
            << File << QByteArray("Tail") << QByteArray("gap") << QByteArray("x y");
        // Only the first '=' divides the key from the value.
        QTest::newRow("value holding =")
            << File << QByteArray("Tail") << QByteArray("Eq") << QByteArray("a=b");
        // An empty value is a found key: it gives "" and not the default.
        QTest::newRow("empty value")
            << File << QByteArray("Tail") << QByteArray("Empty") << QByteArray("");
        // A line that starts with ';' is a comment, even when the key asked for starts with ';'.
        QTest::newRow("comment is no key")
            << File << QByteArray("Tail") << QByteArray(";Hidden") << QByteArray("<default>");
        // [Other] starts a new section, so its Key is not found in [Tail].
        QTest::newRow("key of another section")
            << File << QByteArray("Tail") << QByteArray("Key") << QByteArray("<default>");
        QTest::newRow("missing section")
            << File << QByteArray("Nope") << QByteArray("Key") << QByteArray("<default>");
        QTest::newRow("missing file") << QByteArray("<none>") << QByteArray("Tail")
                                      << QByteArray("Keywords") << QByteArray("<default>");
        // CR, LF and CR LF each end a line: hand-edited files from any editor.
        const QByteArray Breaks = "[T]\r\r\nSleepTime=250\r\r\nA=1\rB=2\rC=3\n\rD=4\r";
        // Whatever the CRs before the LF, the value comes back without any CR.
        QTest::newRow("CR CR LF") << Breaks << QByteArray("T") << QByteArray("SleepTime")
                                  << QByteArray("250");
        QTest::newRow("lone CR ends a line")
            << Breaks << QByteArray("T") << QByteArray("A") << QByteArray("1");
        QTest::newRow("line after a lone CR")
            << Breaks << QByteArray("T") << QByteArray("C") << QByteArray("3");
        // "C=3\n" ends at the LF, the following CR ends a blank line, and D sits on the line after
        // that.
        QTest::newRow("LF CR is two line ends")
            << Breaks << QByteArray("T") << QByteArray("D") << QByteArray("4");
        // A key or a section twice: the key's first line, the one a write changes.
        const QByteArray Twice = "[A]\nk=1\nk=2\n[B]\nm=3\n[a]\nk=4\nn=5\n";
        QTest::newRow("key twice")
            << Twice << QByteArray("A") << QByteArray("k") << QByteArray("1");
        // n is only in the later [a], so sections whose names match regardless of case are all
        // searched in order.
        QTest::newRow("key in the second section of a name")
            << Twice << QByteArray("A") << QByteArray("n") << QByteArray("5");
        const QByteArray Long(5000, 'k');
        // A 5000-byte value comes back whole, not cut short.
        QTest::newRow("long value whole")
            << ("[T]\nK=" + Long + "\n") << QByteArray("T") << QByteArray("K") << Long;
    }
    // "<default>" comes back only when the key is not found, so each row can tell a miss from an
    // empty value.
    void read() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, section);
        QFETCH(QByteArray, key);
        QFETCH(QByteArray, expected);
        if (file != "<none>")
            testsupport::WriteFile(Path(), file);
        QCOMPARE(GetPrivateProfileString(section, key, "<default>", Path()), expected);
    }

    // A value reads the same before and after a key is added behind it.
    void appendingKeepsTheLastValue() {
        // The file ends in a lone CR after the value, which is the case where an appended line
        // could merge with it.
        testsupport::WriteFile(Path(), "[A]\nk=1\r");
        QCOMPARE(GetPrivateProfileString("A", "k", "", Path()), QByteArray("1"));
        WritePrivateProfileString("A", "n", "2", Path());
        QCOMPARE(GetPrivateProfileString("A", "k", "", Path()), QByteArray("1"));
        QCOMPARE(GetPrivateProfileString("A", "n", "", Path()), QByteArray("2"));
    }

    // Every byte value from 1 to 255 is used except LF and CR, which cannot sit inside a line.
    void writesThenReadsBackEveryByte() {
        QByteArray Value;
        for (int b = 1; b < 256; ++b)
            if (b != '\n' && b != '\r')
                Value += char(b);
        // A read trims blanks at the ends of a value, so the ends must not be blanks for the value
        // to come back exactly.
        Value = 'v' + Value + 'v'; // blanks inside, not at the ends
        WritePrivateProfileString("S", "K", Value, Path());
        // The second write has to parse the line holding every byte and must leave it whole.
        WritePrivateProfileString("S", "L", "2", Path());
        QCOMPARE(GetPrivateProfileString("S", "K", "", Path()), Value);
        // The key written as "L" in section "S" is also found when asked for in lower case.
        QCOMPARE(GetPrivateProfileString("s", "l", "", Path()), QByteArray("2"));
    }

    void refusedWrite_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("reason"); // the system's error the message ends with; 0: none
        // Paths that fail for every user, root included.
        QTest::newRow("parent is a file")
            << QStringLiteral("plain.txt/vantrel.ini") << QByteArray("1") << ENOTDIR;
        QTest::newRow("parent missing")
            << QStringLiteral("missing/vantrel.ini") << QByteArray("1") << ENOENT;
        // A directory as the target is refused with the bare message, without a system error text.
        QTest::newRow("target is a directory") << QStringLiteral("adir") << QByteArray("1") << 0;
        // A value holding a line break is refused before plain.txt, the target, is touched.
        QTest::newRow("value with a line break")
            << QStringLiteral("plain.txt") << QByteArray("\"a\r\nb\"") << 0;
    }
    void refusedWrite() {
        QFETCH(QString, target);
        QFETCH(QByteArray, value);
        QFETCH(int, reason);
        // plain.txt is written again for each row; it is the parent in the first row and the
        // target in the last.
        testsupport::WriteFile(FDir.filePath(QStringLiteral("plain.txt")), "keep");
        QDir(FDir.path()).mkpath(QStringLiteral("adir"));
        const QString Full = FDir.filePath(target);
        try {
            WritePrivateProfileString("A", "k", value, Full);
            // Only a thrown Exception counts as a refusal; a normal return fails the row.
            QFAIL("the write was reported as done");
        } catch (const Exception& E) {
            const QString Refused = Full + QStringLiteral(" に書き込めません");
            // A non-zero reason adds ": " and the system's text for that errno to the refusal
            // text.
            QCOMPARE(E.Message(), reason ? Refused + ": " + qt_error_string(reason) : Refused);
        }
        // After any refusal, plain.txt must still hold exactly "keep".
        QFile Plain(FDir.filePath(QStringLiteral("plain.txt")));
        QVERIFY(Plain.open(QIODevice::ReadOnly));
        QCOMPARE(Plain.readAll(), QByteArray("keep"));
    }
};

// No widgets are created, so a core application is enough.
QTEST_GUILESS_MAIN(TestProfileStrings)
#include "tst_profilestrings.moc"

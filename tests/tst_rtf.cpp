// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF writer: the control words each format produces, and documents read back by unrtf.

#include "pane/RichEdit.h"
#include "pane/RtfWriter.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QtTest>

namespace {

// A document of one paragraph holding Text in the given formats.
QByteArray RtfOf(const QString& Text, const QTextCharFormat& Char, const QTextBlockFormat& Block,
                 bool Bullet) {
    QTextDocument Document;
    QTextCursor Cursor(&Document);
    // The block format is set on the document's only block before any text goes in; with Bullet
    // that same block then becomes the first item of a disc list, so the bullet and the block's
    // own formats meet in one paragraph.
    Cursor.setBlockFormat(Block);
    if (Bullet)
        Cursor.createList(QTextListFormat::ListDisc);
    // Char applies only to the inserted text, so each row's expected control words come from this
    // one run.
    Cursor.insertText(Text, Char);
    return platform::DocumentToRtf(Document);
}

// Runs unrtf on Rtf in the given output mode and returns what it printed.
QString Unrtf(const QByteArray& Rtf, const QString& Mode) {
    // The folder and the file in it are removed when Dir goes out of scope, which is after unrtf
    // has finished with the file.
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("doc.rtf"));
    QFile File(Path);
    // A failed or short write returns an empty string, so every contains check in the callers
    // fails instead of passing.
    if (!File.open(QIODevice::WriteOnly) || File.write(Rtf) != Rtf.size())
        return QString();
    File.close();
    QProcess Process;
    Process.start(QStringLiteral("unrtf"), {Mode, Path});
    // The wait has no timeout; if unrtf cannot be started, nothing is printed and the empty result
    // makes the callers' checks fail.
    Process.waitForFinished(-1);
    return QString::fromUtf8(Process.readAllStandardOutput());
}

} // namespace

// Each slot builds a small document, writes it through platform::DocumentToRtf or a pane's
// StreamOutRtf, and checks fragments of the bytes rather than the whole output.
class TestRtf : public QObject {
    Q_OBJECT
private slots:
    void controlWords_data();
    void controlWords();
    void documentStructure();
    void readBackByUnrtf();
    void paneDefaults();
};

// Each row gives one paragraph's text and formats and the fragments that must appear somewhere in
// the RTF; the order of the fragments is not checked.
void TestRtf::controlWords_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTextCharFormat>("charFormat");
    QTest::addColumn<QTextBlockFormat>("blockFormat");
    QTest::addColumn<bool>("bullet");
    QTest::addColumn<QByteArrayList>("expected");

    const QTextBlockFormat Plain;
    QTextCharFormat Bold, Italic, Underline, Strike, Big, Red, Face;
    Bold.setFontWeight(QFont::Bold);
    Italic.setFontItalic(true);
    Underline.setFontUnderline(true);
    Strike.setFontStrikeOut(true);
    // RTF sizes are in half-points, so 20 points is written as \fs40.
    Big.setFontPointSize(20);
    Red.setForeground(QColor(255, 0, 0));
    Face.setFontFamilies({QStringLiteral("IPAGothic")});
    // All starts as Bold and merges Italic and Red, so a single run carries three properties,
    // written as \b\i\cf1 in that order.
    QTextCharFormat All = Bold;
    All.merge(Italic);
    All.merge(Red);

    QTextBlockFormat Center, Right, Indents;
    Center.setAlignment(Qt::AlignHCenter);
    Right.setAlignment(Qt::AlignRight);
    // Each value is written multiplied by 15: an indent of 20 gives \fi300, a left margin of 40
    // gives \li600 and a right margin of 10 gives \ri150.
    Indents.setTextIndent(20);
    Indents.setLeftMargin(40);
    Indents.setRightMargin(10);

    const QTextCharFormat None;
    QTest::newRow("bold") << "bold" << Bold << Plain << false << QByteArrayList{"\\b bold}"};
    QTest::newRow("italic") << "it" << Italic << Plain << false << QByteArrayList{"\\i it}"};
    QTest::newRow("underline") << "u" << Underline << Plain << false << QByteArrayList{"\\ul u}"};
    QTest::newRow("strike-out") << "s" << Strike << Plain << false << QByteArrayList{"\\strike s}"};
    QTest::newRow("size in half-points")
        << "big" << Big << Plain << false << QByteArrayList{"\\fs40 big}"};
    // Entry 0 of the colour table is the empty one before the first semicolon, so the first real
    // colour is referred to as \cf1.
    QTest::newRow("colour table") << "red" << Red << Plain << false
                                  << QByteArrayList{"{\\colortbl ;\\red255\\green0\\blue0;}",
                                                    "\\cf1 red}"};
    QTest::newRow("styles combined")
        << "x" << All << Plain << false << QByteArrayList{"\\b\\i\\cf1 x}"};
    QTextCharFormat JapaneseFace;
    JapaneseFace.setFontFamilies({QStringLiteral("ＭＳ ゴシック")});
    QTest::newRow("Japanese face as code page bytes")
        << "j" << JapaneseFace << Plain << false
        << QByteArrayList{
               "\\fcharset128 \\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}"};
    // A character without code page 932 bytes earlier in the document spoils neither the
    // face name nor a later fallback byte.
    QTest::newRow("Japanese face after a yen sign")
        << "¥" << JapaneseFace << Plain << false
        << QByteArrayList{
               "\\fcharset128 \\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;}",
               "{\\u165?}"};
    QTest::newRow("fallback byte after a character outside code page 932")
        << "éｱ" << None << Plain << false << QByteArrayList{"{\\u233?\\u-143\\'b1}"};
    QTest::newRow("font table") << "f" << Face << Plain << false
                                << QByteArrayList{"{\\f1\\fnil\\fcharset128 IPAGothic;}",
                                                  "{\\f1\\fs"};
    QTest::newRow("centred") << "c" << None << Center << false << QByteArrayList{"\\pard\\qc "};
    QTest::newRow("right") << "r" << None << Right << false << QByteArrayList{"\\pard\\qr "};
    QTest::newRow("indents in twips")
        << "i" << None << Indents << false << QByteArrayList{"\\ql\\fi300\\li600\\ri150 "};
    // The bullet is a Unicode escape; a bare byte B7 reads as half-width KI in code page 932.
    QTest::newRow("bullet") << "b" << None << Plain << true
                            << QByteArrayList{"\\pnlvlblt", "{\\pntext\\f1\\u8226\\'b7\\tab}",
                                              "{\\pntxtb\\u8226\\'b7}", "\\fcharset2 Symbol;"};
    QTest::newRow("kanji as unicode")
        << "日本" << None << Plain << false << QByteArrayList{"{\\u26085?\\u26412?}"};
    // U+FF71 is 65393, and as a signed 16-bit value that is 65393 - 65536 = -143.
    QTest::newRow("half-width kana with its byte")
        << "ｱ" << None << Plain << false << QByteArrayList{"{\\u-143\\'b1}"};
    QTest::newRow("outside code page 932")
        << "é" << None << Plain << false << QByteArrayList{"{\\u233?}"};
    // U+1F600 is written as its two UTF-16 units: 0xD83D gives 55357 - 65536 = -10179 and 0xDE00
    // gives 56832 - 65536 = -8704.
    QTest::newRow("surrogate pair")
        << "😀" << None << Plain << false << QByteArrayList{"{\\u-10179?\\u-8704?}"};
    // A brace or backslash in the text is escaped, so the text cannot open a group or start a
    // control word.
    QTest::newRow("rtf specials escaped")
        << "{\\par}" << None << Plain << false << QByteArrayList{" \\{\\\\par\\}}"};
    QTest::newRow("html kept as text")
        << "<b>x</b>" << None << Plain << false << QByteArrayList{" <b>x</b>}"};
    QTest::newRow("tab") << "a\tb" << None << Plain << false << QByteArrayList{"a\\tab b"};
    // The text save keeps control characters; so does the RTF, a form feed as a page break.
    QTest::newRow("form feed") << "a\fb" << None << Plain << false << QByteArrayList{"a\\page b"};
    // These control characters are written as hex escapes of their byte values.
    QTest::newRow("escape and vertical tab") << "\x1b[31mred\x0bz\x01" << None << Plain << false
                                             << QByteArrayList{" \\'1b[31mred\\'0bz\\'01}"};
}

void TestRtf::controlWords() {
    QFETCH(QString, text);
    QFETCH(QTextCharFormat, charFormat);
    QFETCH(QTextBlockFormat, blockFormat);
    QFETCH(bool, bullet);
    QFETCH(QByteArrayList, expected);
    const QByteArray Rtf = RtfOf(text, charFormat, blockFormat, bullet);
    // On failure the message shows both the missing fragment and the whole RTF.
    for (const QByteArray& Part : expected)
        QVERIFY2(Rtf.contains(Part), (Part + " not in " + Rtf).constData());
}

void TestRtf::documentStructure() {
    QTextDocument Document;
    Document.setPlainText(QStringLiteral("one\ntwo\n\nfour"));
    const QByteArray Rtf = platform::DocumentToRtf(Document);
    // \ansicpg932 declares code page 932, which the \' bytes expected in controlWords depend on.
    QVERIFY(Rtf.startsWith("{\\rtf1\\ansi\\ansicpg932\\deff0"));
    QVERIFY(Rtf.trimmed().endsWith('}'));
    // Four paragraphs: a mark after each but the last, so no empty paragraph is added.
    QCOMPARE(Rtf.count("\\par\r\n"), 3);
    // There is one \pard per paragraph, the empty third one included, so four in all.
    QCOMPARE(Rtf.count("\\pard"), 4);
    // Every group that opens closes.
    int Depth = 0;
    for (qsizetype I = 0; I < Rtf.size(); ++I) {
        // A backslash skips the byte after it, so the escapes \{ and \} do not change the depth,
        // and neither does the second backslash of \\.
        if (Rtf[I] == '\\') {
            ++I;
            continue;
        }
        Depth += Rtf[I] == '{' ? 1 : Rtf[I] == '}' ? -1 : 0;
        // The depth never dropping below zero means no group closes before it opens.
        QVERIFY(Depth >= 0);
    }
    QCOMPARE(Depth, 0);
}

void TestRtf::readBackByUnrtf() {
    QTextDocument Document;
    QTextCursor Cursor(&Document);
    QTextCharFormat Bold, Red;
    Bold.setFontWeight(QFont::Bold);
    Red.setForeground(QColor(255, 0, 0));
    Cursor.insertText(QStringLiteral("2026/12/12 "));
    Cursor.insertText(QStringLiteral("ERROR"), Bold);
    Cursor.insertText(QStringLiteral(" disk full"), QTextCharFormat());
    Cursor.insertBlock();
    Cursor.insertText(QStringLiteral("警告"), Red);
    Cursor.insertText(QStringLiteral("：ディスクがいっぱいですz"), QTextCharFormat());
    Cursor.insertBlock();
    Cursor.insertText(QStringLiteral("{\\rtf1 not rtf} <i>not html</i>"));
    Cursor.insertBlock();
    Cursor.insertText(QStringLiteral("\x1b[31mcolour sequence\x1b[0m\x0b"
                                     "end"));
    const QByteArray Rtf = platform::DocumentToRtf(Document);

    const QString Text = Unrtf(Rtf, QStringLiteral("--text"));
    // Only the text from the run of dashes onward is searched, so unrtf's header lines are not
    // mixed into the match.
    const QString Body = Text.mid(Text.indexOf(QStringLiteral("-----------------")));
    QVERIFY2(Body.contains(QStringLiteral("2026/12/12 ERROR disk full\n")), qPrintable(Text));
    QVERIFY2(Body.contains(QStringLiteral("{\\rtf1 not rtf} <i>not html</i>")), qPrintable(Text));
    QVERIFY2(Body.contains(QStringLiteral("\x1b[31mcolour sequence\x1b[0m\x0b"
                                          "end")),
             qPrintable(Text));

    const QString Html = Unrtf(Rtf, QStringLiteral("--html"));
    QVERIFY2(Html.contains(QStringLiteral("<b>ERROR</b>")), qPrintable(Html));
    // &#35686; and &#21578; are the decimal code points of 警 and 告, inside the font tag that
    // carries the red colour.
    QVERIFY2(Html.contains(QStringLiteral("<font color=\"#ff0000\">&#35686;&#21578;</font>")),
             qPrintable(Html));
    // The Japanese text comes back whole, the letter after it included.
    QString Japanese;
    // One numeric entity per UTF-16 unit, in the same form as unrtf's HTML output uses.
    for (const QChar C : QStringLiteral("：ディスクがいっぱいです"))
        Japanese += QStringLiteral("&#%1;").arg(C.unicode());
    QString Stripped = Html;
    // Removing the tags lets the expected text match even when unrtf splits the run with markup.
    Stripped.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QVERIFY2(Stripped.contains(Japanese + QLatin1Char('z')), qPrintable(Html));
}

void TestRtf::paneDefaults() {
    // Text without a format of its own is written in the pane's default face, size and colour.
    TRichEdit Pane;
    Pane.DefAttributes().SetName(QStringLiteral("IPAGothic"));
    Pane.DefAttributes().SetSize(20);
    // Read as 0x00BBGGRR, 0xFF0000 is blue 255 with red and green 0, which is why the colour table
    // should hold \red0\green0\blue255.
    Pane.DefAttributes().SetColor(0xFF0000); // blue as 0x00BBGGRR
    Pane.AppendLine(QStringLiteral("plain line"));
    const QByteArray Rtf = Pane.StreamOutRtf();
    QVERIFY2(Rtf.contains("{\\f0\\fnil\\fcharset128 IPAGothic;}"), Rtf.constData());
    QVERIFY2(Rtf.contains("\\red0\\green0\\blue255;"), Rtf.constData());
    // f0 is the default face from the font table, and \fs40 comes from size 20 in half-points.
    QVERIFY2(Rtf.contains("{\\f0\\fs40\\cf1 plain line}"), Rtf.constData());
}

// QTEST_MAIN creates the application object and then runs every private slot of TestRtf in order.
QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"

// SPDX-License-Identifier: GPL-3.0-or-later
// Character and paragraph attributes of a rich-text pane: selection against default text,
// the style mask, indents, alignment, bullets, background and text margins.

#include <QTextBlock>
#include <QtTest>

#include "pane/RichEdit.h"

namespace {

// A pane holding the given lines, the caret at the start.
void Fill(TRichEdit& Pane, const QStringList& Lines) {
    for (const QString& Line : Lines)
        Pane.AppendLine(Line);
    // Moving the caret back to 0 makes the first line the caret's paragraph, which the Paragraph()
    // reads below depend on, whatever position appending left behind.
    Pane.SetSelStart(0);
}

// The start is set before the length, and the length then runs on from that start; SetSelStart on
// its own is used elsewhere in these tests to move the caret.
void Select(TRichEdit& Pane, int Start, int Length) {
    Pane.SetSelStart(Start);
    Pane.SetSelLength(Length);
}

} // namespace

// Each slot builds its own TRichEdit, so no formatting carries over from one row to the next.
class TestFormatPane : public QObject {
    Q_OBJECT
private slots:
    // Each change is made once on a selection and once on the default text; a selection
    // change stays inside the selection, a default change reaches text appended afterwards.
    void selectionAgainstDefault_data() {
        QTest::addColumn<QString>("Attribute");
        QTest::newRow("style") << "style";
        QTest::newRow("size") << "size";
        QTest::newRow("face") << "face";
        QTest::newRow("colour") << "colour";
    }
    void selectionAgainstDefault() {
        QFETCH(QString, Attribute);
        // Target is taken by value, yet the changes show up in the pane, so a TTextAttributes copy
        // still writes through to the pane's selection or default text it came from.
        auto Apply = [&](TTextAttributes Target) {
            if (Attribute == "style")
                Target.SetStyle(fsBold | fsUnderline);
            else if (Attribute == "size")
                Target.SetSize(23);
            else if (Attribute == "face")
                Target.SetName("IPAPGothic");
            else
                Target.SetColor(clRed);
        };
        // Only the attribute named by the row is compared, so the other three may differ freely.
        auto Has = [&](const TTextAttributes& Attributes) {
            if (Attribute == "style")
                return Attributes.Style() == (fsBold | fsUnderline);
            if (Attribute == "size")
                return Attributes.Size() == 23;
            if (Attribute == "face")
                return Attributes.Name() == "IPAPGothic";
            return Attributes.Color() == clRed;
        };

        TRichEdit Pane;
        Fill(Pane, {"alpha beta", "gamma"});
        Select(Pane, 0, 5);
        Apply(Pane.SelAttributes());
        QVERIFY(Has(Pane.SelAttributes()));
        QVERIFY(!Has(Pane.DefAttributes()));
        // Offsets 6 to 10 cover "beta", which lies outside the formatted "alpha".
        Select(Pane, 6, 4); // "beta" keeps the default look
        QVERIFY(!Has(Pane.SelAttributes()));

        // The 17-point pane font makes a 23-point request a real change, so the size row also
        // changes exactly one of the four fields compared below.
        TRichEdit Other;
        Fill(Other, {"first"});
        QFont Font = Other.font();
        Font.setPointSize(17);
        Other.setFont(Font);
        const TTextAttributes Before = Other.DefAttributes();
        const QStringList Untouched{QString::number(Before.Style()), QString::number(Before.Size()),
                                    Before.Name(), QString::number(Before.Color())};
        Apply(Other.DefAttributes());
        QVERIFY(Has(Other.DefAttributes()));
        // The other attributes of the default text stay as they were.
        const TTextAttributes After = Other.DefAttributes();
        const QStringList Now{QString::number(After.Style()), QString::number(After.Size()),
                              After.Name(), QString::number(After.Color())};
        // Exactly one field differing means Apply changed its own attribute and left the other
        // three as they were in Before.
        int Changed = 0;
        for (int I = 0; I < Now.size(); ++I)
            Changed += Now[I] != Untouched[I];
        QCOMPARE(Changed, 1);
        Other.AppendLine("appended <b>later</b>");
        Select(Other, Other.LineIndex(1), 8);
        QVERIFY(Has(Other.SelAttributes()));
        QCOMPARE(Other.Lines().value(1), QString("appended <b>later</b>"));
    }

    // An unknown face name is still stored and read back, but the document keeps drawing in the
    // face the pane's font resolves to; QFontInfo compares the faces actually chosen.
    void missingFaceFallsBackToPaneFont() {
        TRichEdit Pane;
        QFont Font;
        Font.setFamilies({"IPAGothic"});
        Font.setPointSize(12);
        Pane.setFont(Font);
        Fill(Pane, {"text"});
        Pane.DefAttributes().SetName("No Such Face 7");
        QCOMPARE(Pane.DefAttributes().Name(), QString("No Such Face 7"));
        QCOMPARE(QFontInfo(Pane.document()->defaultFont()).family(), QFontInfo(Font).family());
    }

    // Whatever Style() reports for the half-italic selection, writing it back with fsBold added
    // gives all six characters that exact mask, so italic ends up either everywhere or nowhere.
    void styleIsWrittenAsOneMask() {
        TRichEdit Pane;
        Fill(Pane, {"abcdef"});
        Select(Pane, 0, 3);
        Pane.SelAttributes().SetStyle(fsItalic);
        Select(Pane, 0, 6); // first half italic, second not
        TTextAttributes Selection = Pane.SelAttributes();
        const TFontStyles Read = Selection.Style();
        Selection.SetStyle(Read | fsBold);
        for (int Pos = 0; Pos < 6; ++Pos) {
            Select(Pane, Pos, 1);
            QCOMPARE(int(Pane.SelAttributes().Style()), int(Read | fsBold));
        }
    }

    // Sizes below 1 are stored as 1; 1 and 12 are kept as they are.
    void sizeStaysWithinWhatCanBeShown_data() {
        QTest::addColumn<int>("Requested");
        QTest::addColumn<int>("Stored");
        QTest::newRow("ordinary") << 12 << 12;
        QTest::newRow("one point") << 1 << 1;
        QTest::newRow("zero") << 0 << 1;
        QTest::newRow("negative") << -4 << 1;
    }
    void sizeStaysWithinWhatCanBeShown() {
        QFETCH(int, Requested);
        QFETCH(int, Stored);
        TRichEdit Pane;
        Fill(Pane, {"text"});
        Select(Pane, 0, 4);
        Pane.SelAttributes().SetSize(Requested);
        QCOMPARE(Pane.SelAttributes().Size(), Stored);
    }

    void pixelFontReadsInTruncatedPoints() {
        TRichEdit Pane;
        QFont Font = Pane.font();
        Font.setPixelSize(15); // 11.25 points at 96 dots per inch
        Pane.setFont(Font);
        const int Dpi = Pane.logicalDpiY();
        // The division is integer, so it truncates: at 96 DPI, 15 * 72 / 96 gives 1080 / 96 = 11.
        QCOMPARE(Pane.DefAttributes().Size(), int(15 * 72 / Dpi));
    }

    void indentsKeepEachOther_data() {
        QTest::addColumn<int>("First");
        QTest::addColumn<int>("Left");
        QTest::addColumn<int>("Right");
        QTest::newRow("plain") << 9 << 5 << 3;
        // A negative left indent gives a hanging layout: the first line starts at 20 points and
        // the other lines at 10.
        QTest::newRow("hanging") << 20 << -10 << 0;
        QTest::newRow("negative first line") << -7 << 12 << 40;
    }
    void indentsKeepEachOther() {
        QFETCH(int, First);
        QFETCH(int, Left);
        QFETCH(int, Right);
        TRichEdit Pane;
        Fill(Pane, {"one", "two", "three"});
        Select(Pane, 0, Pane.LineIndex(1) + 1); // lines 0 and 1
        TParaAttributes Paragraph = Pane.Paragraph();
        Paragraph.SetFirstIndent(First);
        Paragraph.SetLeftIndent(Left);
        Paragraph.SetRightIndent(Right);
        for (int Line : {0, 1}) {
            Pane.SetSelStart(Pane.LineIndex(Line));
            QCOMPARE(Pane.Paragraph().FirstIndent(), First);
            QCOMPARE(Pane.Paragraph().LeftIndent(), Left);
            QCOMPARE(Pane.Paragraph().RightIndent(), Right);
        }
        // The layout puts the other lines at first + left, 4/3 pixel per point.
        const QTextBlockFormat Format = Pane.document()->firstBlock().blockFormat();
        // For the plain row, leftMargin is (9 + 5) * 4/3 ≈ 18.67 pixels and textIndent is -5 * 4/3
        // ≈ -6.67, which puts the first line at 12 pixels.
        QCOMPARE(Format.leftMargin(), (First + Left) * 4.0 / 3.0);
        QCOMPARE(Format.leftMargin() + Format.textIndent(), First * 4.0 / 3.0);
        Pane.SetSelStart(Pane.LineIndex(2));
        QCOMPARE(Pane.Paragraph().FirstIndent(), 0);
        QCOMPARE(Pane.Paragraph().LeftIndent(), 0);
    }

    void alignment_data() {
        QTest::addColumn<int>("Tag");
        QTest::addColumn<int>("Qt");
        QTest::newRow("left") << 0 << int(Qt::AlignLeft);
        QTest::newRow("right") << 1 << int(Qt::AlignRight);
        QTest::newRow("centre") << 2 << int(Qt::AlignHCenter);
    }
    void alignment() {
        QFETCH(int, Tag);
        QFETCH(int, Qt);
        TRichEdit Pane;
        Fill(Pane, {"one", "two"});
        // Centring first makes sure the "left" row proves the setter wrote a value, rather than
        // passing on an untouched default.
        Pane.Paragraph().SetAlignment(TAlignment::Center);
        Pane.Paragraph().SetAlignment(static_cast<TAlignment>(Tag));
        QCOMPARE(int(Pane.Paragraph().Alignment()), Tag);
        // The mask drops any vertical flags stored alongside the horizontal one.
        QCOMPARE(
            int(Pane.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask),
            Qt);
        Pane.SetSelStart(Pane.LineIndex(1)); // the caret's paragraph only
        QCOMPARE(Pane.Paragraph().Alignment(), TAlignment::LeftJustify);
    }

    void bulletsOnAndOff() {
        TRichEdit Pane;
        Fill(Pane, {"one", "two", "three"});
        Select(Pane, 0, Pane.LineIndex(1) + 1);
        Pane.Paragraph().SetLeftIndent(10);
        Pane.Paragraph().SetNumbering(TNumberingStyle::Bullet);
        QCOMPARE(Pane.Paragraph().Numbering(), TNumberingStyle::Bullet);
        QVERIFY(Pane.document()->findBlockByNumber(1).textList() != nullptr);
        // Bullets reach only the two selected paragraphs, leave the left indent of 10 in place and
        // add no characters to the lines.
        QVERIFY(Pane.document()->findBlockByNumber(2).textList() == nullptr);
        QCOMPARE(Pane.Paragraph().LeftIndent(), 10);
        QCOMPARE(Pane.Lines(), QStringList({"one", "two", "three"}));
        Pane.Paragraph().SetNumbering(TNumberingStyle::None);
        QCOMPARE(Pane.Paragraph().Numbering(), TNumberingStyle::None);
        QVERIFY(Pane.document()->findBlockByNumber(1).textList() == nullptr);
    }

    void backgroundAndTextRect() {
        TRichEdit Pane;
        Pane.resize(300, 200);
        Pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Pane));
        // The low byte of a TColor is red, so 0x00FF8040 becomes the QColor with red 0x40, green
        // 0x80 and blue 0xFF.
        Pane.SetBGColor(0x00FF8040);
        QCOMPARE(Pane.BGColor(), TColor(0x00FF8040));
        QCOMPARE(Pane.viewport()->palette().color(QPalette::Base), QColor(0x40, 0x80, 0xFF));
        const QRect Client = Pane.ClientRect();
        // Insetting the text area by 6 pixels on each side narrows the viewport by 12, while
        // ClientRect still reports the whole client area.
        Pane.SetRect(QRect(6, 0, Client.width() - 12, Client.height()));
        QCOMPARE(Pane.viewport()->geometry().width(), Client.width() - 12);
        QCOMPARE(Pane.ClientRect(), Client);
    }
};

QTEST_MAIN(TestFormatPane)
#include "tst_format_pane.moc"

// The layout's Font property: what each description reads as, and which
// descriptions are refused.

#include <QtTest>

#include <optional>

#include "vcl/graphics.h"

// Lets the optional travel through a column of the test table. It has to stand before the first
// addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(std::optional<TFontDescription>)

class GraphicsTest : public QObject {
    Q_OBJECT

private slots:
    void fontDescriptions_data()
    {
        QTest::addColumn<QString>("described");
        QTest::addColumn<std::optional<TFontDescription>>("read");
        const auto font = [](bool bold, bool italic, int pixels, const char* family) {
            return std::optional<TFontDescription>(TFontDescription{bold, italic, pixels, QString::fromUtf8(family)});
        };
        // Left empty: a description that cannot be read gives no value at all, not a default font.
        const std::optional<TFontDescription> refused;

        QTest::newRow("size and quoted family") << u"24px \"Technical\""_qs << font(false, false, 24, "Technical");
        QTest::newRow("bold") << u"bold 37px \"MS Sans Serif\""_qs << font(true, false, 37, "MS Sans Serif");
        QTest::newRow("italic") << u"italic 24px \"MS Sans Serif\""_qs << font(false, true, 24, "MS Sans Serif");
        QTest::newRow("italic bold") << u"italic bold 9px \"X\""_qs << font(true, true, 9, "X");
        QTest::newRow("bare family to the end") << u"11px Times New Roman"_qs << font(false, false, 11, "Times New Roman");
        QTest::newRow("runs of blanks") << u"  bold   13px   \"Verdana\"  "_qs << font(true, false, 13, "Verdana");
        // Quotes do not protect a run of blanks: the two between the words are read as one.
        QTest::newRow("blanks inside the quotes") << u"13px \"MS  Sans\""_qs << font(false, false, 13, "MS Sans");
        QTest::newRow("empty") << QString() << refused;
        QTest::newRow("no size") << u"bold \"Verdana\""_qs << refused;
        QTest::newRow("size without px") << u"13 \"Verdana\""_qs << refused;
        QTest::newRow("zero size") << u"0px \"Verdana\""_qs << refused;
        QTest::newRow("negative size") << u"-3px \"Verdana\""_qs << refused;
        QTest::newRow("size not a number") << u"twelvepx \"Verdana\""_qs << refused;
        QTest::newRow("no family") << u"bold 13px"_qs << refused;
        QTest::newRow("empty quotes") << u"13px \"\""_qs << refused;
        QTest::newRow("unclosed quote") << u"13px \"Verdana"_qs << refused;
        QTest::newRow("bold twice") << u"bold bold 13px \"Verdana\""_qs << refused;
        // Once the size is read, the rest is the family, so bold is a name here and sets no style.
        // In the row without a family it stands before the size and is a style.
        QTest::newRow("style after the size") << u"13px bold"_qs << font(false, false, 13, "bold");
    }

    void fontDescriptions()
    {
        QFETCH(QString, described);
        QFETCH(std::optional<TFontDescription>, read);
        const std::optional<TFontDescription> parsed = ParseFontDescription(described);
        // A mismatch ends the test here, so the members below are read only when both optionals
        // hold a value.
        QCOMPARE(parsed.has_value(), read.has_value());
        if (read) {
            QCOMPARE(parsed->bold, read->bold);
            QCOMPARE(parsed->italic, read->italic);
            QCOMPARE(parsed->pixels, read->pixels);
            QCOMPARE(parsed->family, read->family);
        }
    }
};

// Parsing a description needs no application object, so none is made.
QTEST_APPLESS_MAIN(GraphicsTest)
#include "graphics_test.moc"

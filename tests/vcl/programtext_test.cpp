// What the program reads from a box's text: characters that look like
// digits, slashes, minus signs and blanks read as what they look like, the
// digits of every script as ASCII digits, invisible format characters not at
// all, and the whole text.

#include <QtTest>

#include <string>

#include "vcl/programtext.h"

class ProgramTextTest : public QObject {
    Q_OBJECT

private slots:
    void readsAsItLooks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("read");  // UTF-8 of the program's text

        QTest::newRow("plain fraction") << u"3/4"_qs << u"3/4"_qs;
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("vulgar fraction one half") << u"\u00BD"_qs << u"1/2"_qs;
        QTest::newRow("vulgar fraction three quarters") << u"-\u00BE"_qs << u"-3/4"_qs;
        QTest::newRow("fraction slash") << u"1\u20442"_qs << u"1/2"_qs;
        QTest::newRow("division slash") << u"3\u22154"_qs << u"3/4"_qs;
        QTest::newRow("minus sign") << u"\u22121/2"_qs << u"-1/2"_qs;
        QTest::newRow("full-width digits and slash") << u"\uFF13\uFF0F\uFF14"_qs << u"3/4"_qs;
        QTest::newRow("full-width digits, ASCII slash") << u"\uFF13/\uFF14"_qs << u"3/4"_qs;
        QTest::newRow("no-break space before digits") << u"\u00A05/6"_qs << u" 5/6"_qs;
        QTest::newRow("superscript and subscript digits") << u"\u00B9/\u2082"_qs << u"1/2"_qs;
        QTest::newRow("Arabic-Indic digits") << u"\u0661\u0662/\u0663"_qs << u"12/3"_qs;
        QTest::newRow("Persian digits") << u"\u06F1\u06F0/\u06F9"_qs << u"10/9"_qs;
        QTest::newRow("Devanagari digits") << u"\u0967/\u096F"_qs << u"1/9"_qs;
        QTest::newRow("Bengali, Thai, Tibetan digits") << u"\u09EB\u0E55\u0F25"_qs << u"555"_qs;
        QTest::newRow("Osmanya digits, beyond the first plane") << u"\U000104A7"_qs << u"7"_qs;
        QTest::newRow("right-to-left and left-to-right marks") << u"\u200F\u06F1/\u200E2"_qs << u"1/2"_qs;
        QTest::newRow("zero-width space, joiners, byte-order mark") << u"\uFEFF1\u200B/\u200C2\u200D"_qs
                                                                    << u"1/2"_qs;
        QTest::newRow("Arabic letter mark and isolates") << u"\u061C\u20661/2\u2069"_qs << u"1/2"_qs;
        QTest::newRow("kana middle dot stays") << u"1\u30FB2"_qs << u"1\u30FB2"_qs;
        QTest::newRow("Arabic decimal separator stays") << u"\u0661\u066B\u0665"_qs << u"1\u066B5"_qs;
        QTest::newRow("the whole text, past a NUL") << QString(u"7/8\0/9"_qs) << QString(u"7/8\0/9"_qs);
        QTest::newRow("NUL first") << QString(u"\0" "1/2"_qs) << QString(u"\0" "1/2"_qs);
        QTest::newRow("letters kept") << u"abc/d\u00E9f"_qs << u"abc/d\u00E9f"_qs;
    }

    void readsAsItLooks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        QCOMPARE(QString::fromStdString(ToProgramText(typed)), read);
    }
};

QTEST_APPLESS_MAIN(ProgramTextTest)
#include "programtext_test.moc"

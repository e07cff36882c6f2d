// What the program reads from a box's text: characters that look like
// digits, slashes, minus signs and blanks read as what they look like, the
// digits of every script as ASCII digits, invisible format characters not at
// all, and the whole text; texts that show something other than they hold
// are kept for the reader to refuse. How a message quotes a box, and the
// system's number conventions.

#include <QtTest>

#include <string>

#include "tests/numeric_locale.h"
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
        QTest::newRow("Arabic letter mark") << u"\u061C1/2"_qs << u"1/2"_qs;
        // Kept, so that the reader refuses them: the box shows these in
        // another order than it holds them.
        QTest::newRow("override kept") << u"\u202E2/1\u202C"_qs << u"\u202E2/1\u202C"_qs;
        QTest::newRow("isolate kept") << u"\u20661/2\u2069"_qs << u"\u20661/2\u2069"_qs;
        QTest::newRow("embedding kept") << u"\u202B1/2"_qs << u"\u202B1/2"_qs;
        // A vulgar fraction is a whole fraction, read only as the whole number.
        QTest::newRow("vulgar fraction with blanks") << u" \u00BD "_qs << u" 1/2 "_qs;
        QTest::newRow("vulgar fraction, minus sign") << u"\u2212\u2153"_qs << u"-1/3"_qs;
        QTest::newRow("vulgar fraction after a number kept") << u"1\u00BD"_qs << u"1\u00BD"_qs;
        QTest::newRow("vulgar fraction after a blank kept") << u"1 \u00BD"_qs << u"1 \u00BD"_qs;
        QTest::newRow("vulgar fraction over a number kept") << u"\u00BD/2"_qs << u"\u00BD/2"_qs;
        QTest::newRow("two vulgar fractions kept") << u"\u00BD\u00BD"_qs << u"\u00BD\u00BD"_qs;
        QTest::newRow("fraction numerator one alone") << u"\u215F"_qs << u"1/"_qs;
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

    void quotedAsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quoted");  // UTF-8

        QTest::newRow("plain") << u"1/2"_qs << u"'1/2'"_qs;
        QTest::newRow("blanks stay blanks") << u" 1 /\u00A02"_qs << u"' 1 /\u00A02'"_qs;
        QTest::newRow("digits in their own script") << u"\u0661\u0662/1"_qs << u"'\u0661\u0662/1'"_qs;
        QTest::newRow("NUL") << QString(u"1/2\0"_qs) << u"'1/2<U+0000>'"_qs;
        QTest::newRow("tab and line feed") << u"1\t2\n"_qs << u"'1<U+0009>2<U+000A>'"_qs;
        QTest::newRow("line separator") << u"1/2\u2028"_qs << u"'1/2<U+2028>'"_qs;
        QTest::newRow("paragraph separator") << u"\u20291/2"_qs << u"'<U+2029>1/2'"_qs;
        QTest::newRow("override") << u"\u202E2/1\u202C"_qs << u"'<U+202E>2/1<U+202C>'"_qs;
        QTest::newRow("right-to-left mark") << u"\u200F1"_qs << u"'<U+200F>1'"_qs;
        QTest::newRow("format character beyond the first plane") << u"1\U000E0001"_qs << u"'1<U+E0001>'"_qs;
        QTest::newRow("digit beyond the first plane") << u"\U000104A1"_qs << u"'\U000104A1'"_qs;
        QTest::newRow("sixty characters whole") << QString(60, u'7') << u"'"_qs + QString(60, u'7') + u"'"_qs;
        QTest::newRow("longer shortened") << QString(61, u'7') << u"'"_qs + QString(60, u'7') + u"...'"_qs;
        const QString osmanya = u"\U000104A1"_qs;  // two UTF-16 units
        QTest::newRow("shortened by characters, not halves")
            << QString(30, u'7') + osmanya.repeated(40) << u"'"_qs + QString(30, u'7') + osmanya.repeated(30) + u"...'"_qs;
    }

    void quotedAsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, quoted);
        QCOMPARE(QString::fromStdString(QuotedText(typed)), quoted);
    }

    // The locales are built for the tests; CTest points LOCPATH at them.
    void numberConventionsOfTheSystem_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("count");
        QTest::newRow("C") << "C" << "." << "1,048,576";
        QTest::newRow("German") << "de_DE.UTF-8" << "," << "1.048.576";
        // Arabic and Persian desktops show Latin digits with a full stop.
        QTest::newRow("Arabic, Egypt") << "ar_EG.UTF-8" << "." << "1,048,576";
    }

    void numberConventionsOfTheSystem()
    {
        QFETCH(QString, locale);
        QFETCH(QString, separator);
        QFETCH(QString, count);
        const ScopedNumericLocale numeric({locale.toLatin1().constData()});
        QVERIFY2(numeric.active(), qPrintable(locale + " is not installed where LOCPATH points"));
        QCOMPARE(QString::fromStdString(SystemDecimalSeparator()), separator);
        QCOMPARE(QString::fromStdString(GroupedCount(1048576)), count);
        QCOMPARE(QString::fromStdString(GroupedCount(999)), u"999"_qs);
    }
};

QTEST_APPLESS_MAIN(ProgramTextTest)
#include "programtext_test.moc"

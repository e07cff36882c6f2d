// What the program reads from a box's text: characters that look like
// digits, slashes, minus signs and blanks read as what they look like, the
// digits of every script as ASCII digits, invisible format characters not at
// all, and the whole text; texts that show something other than they hold
// are kept for the reader to refuse. Which characters a quote writes as
// codes, and the system's number conventions.

#include <QtTest>

#include <string>

#include "tests/numeric_locale.h"
#include "arith/quoted.h"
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
        QTest::newRow("right-to-left and left-to-right marks") << u"\u200F\u06F1/\u200E\u06F2"_qs << u"1/2"_qs;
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
        // Drawn in another order than read: kept as typed. Both directions
        // of reading, and marks that do not reorder.
        QTest::newRow("right-to-left marks around the slash kept") << u"12\u200F/\u200F34"_qs
                                                                   << u"12\u200F/\u200F34"_qs;
        QTest::newRow("right-to-left mark before the slash kept") << u"1\u200F/2"_qs << u"1\u200F/2"_qs;
        QTest::newRow("Arabic letter mark before the slash kept") << u"12\u061C/34"_qs << u"12\u061C/34"_qs;
        QTest::newRow("right-to-left mark at the start") << u"\u200F12/34"_qs << u"12/34"_qs;
        QTest::newRow("right-to-left mark at the end") << u"12/34\u200F"_qs << u"12/34"_qs;
        // Drawn 12/34-, its sign on the right.
        QTest::newRow("right-to-left mark at the end, sign drawn after the number kept") << u"-12/34\u200F"_qs
                                                                                        << u"-12/34\u200F"_qs;
        // Persian over European digits: drawn 2/1.
        QTest::newRow("right-to-left mark, Persian over European digits kept") << u"\u200F\u06F1/\u200E2"_qs
                                                                              << u"\u200F\u06F1/\u200E2"_qs;
        QTest::newRow("left-to-right marks") << u"12\u200E/\u200E34"_qs << u"12/34"_qs;
        QTest::newRow("Arabic-Indic digits drawn right to left")
            << u"\u200F-\u0661\u200F/\u0662"_qs << u"-1/2"_qs;
        QTest::newRow("N'Ko digits drawn right to left") << u"\u07C1/\u07C2"_qs << u"1/2"_qs;
        QTest::newRow("European digits under N'Ko ones kept") << u"1/\u07C2"_qs << u"1/\u07C2"_qs;
        QTest::newRow("Arabic-Indic over European digits, drawn in order") << u"\u0661/2"_qs << u"1/2"_qs;
        QTest::newRow("European over Arabic-Indic digits") << u"1/\u0662"_qs << u"1/2"_qs;
        // Raised and lowered digits only as a whole raised numerator over a
        // whole lowered denominator.
        QTest::newRow("raised over lowered") << u"\u00B2/\u2083"_qs << u"2/3"_qs;
        QTest::newRow("raised over lowered, fraction slash, blanks, sign")
            << u" -\u2075 \u2044 \u2088 "_qs << u" -5 / 8 "_qs;
        QTest::newRow("raised digit after a number kept") << u"2\u00B3"_qs << u"2\u00B3"_qs;
        QTest::newRow("raised digit after a number, zero-width space between kept") << u"10\u200B\u00B2"_qs
                                                                                   << u"10\u200B\u00B2"_qs;
        QTest::newRow("raised digit in the denominator kept") << u"1/2\u00B2"_qs << u"1/2\u00B2"_qs;
        QTest::newRow("raised over raised kept") << u"3\u00B2/4\u00B2"_qs << u"3\u00B2/4\u00B2"_qs;
        QTest::newRow("lowered digit in the numerator kept") << u"1\u2082/3"_qs << u"1\u2082/3"_qs;
        QTest::newRow("raised over ordinary kept") << u"\u00B2/3"_qs << u"\u00B2/3"_qs;
        QTest::newRow("raised alone kept") << u"\u00B2"_qs << u"\u00B2"_qs;
        // Format characters that are drawn are kept; invisible ones are not.
        QTest::newRow("Arabic number sign kept") << u"\u06001/2"_qs << u"\u06001/2"_qs;
        QTest::newRow("end of ayah kept") << u"1/2\u06DD"_qs << u"1/2\u06DD"_qs;
        QTest::newRow("soft hyphen, word joiner") << u"1\u00AD2/\u20603"_qs << u"12/3"_qs;
    }

    void readsAsItLooks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, read);
        QCOMPARE(QString::fromStdString(ToProgramText(typed)), read);
    }

    // The one quoting writes as a code exactly what Qt counts as a control,
    // a format character or a line or paragraph separator.
    void codesAreTheCharactersThatCannotBeSeen()
    {
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            const QChar::Category category = QChar::category(c);
            if (category == QChar::Other_NotAssigned || category == QChar::Other_Surrogate) continue;
            const bool unseen = category == QChar::Other_Control || category == QChar::Other_Format ||
                                category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
            QVERIFY2(WrittenAsCode(c) == unseen, qPrintable(QString::number(c, 16)));
        }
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

QTEST_MAIN(ProgramTextTest)
#include "programtext_test.moc"

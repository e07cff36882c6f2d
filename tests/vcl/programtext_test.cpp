// What the program reads from a box's text: characters that look like
// digits, slashes, minus signs and blanks read as what they look like.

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
        QTest::newRow("Arabic-Indic digits stay as they are") << u"\u0663/4"_qs << u"\u0663/4"_qs;
        QTest::newRow("ends at a NUL") << QString(u"7/8\0/9"_qs) << u"7/8"_qs;
        QTest::newRow("NUL first") << QString(u"\0" "1/2"_qs) << QString();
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

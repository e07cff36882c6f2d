// The calculator window driven as a person would: typing into its boxes and
// clicking its buttons.

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include <string>
#include <vector>

#include "tests/click_cases.h"
#include "tests/operations_table.h"
#include "tests/numeric_locale.h"
#include "tests/status_messages.h"
#include "tests/ui/as_laid_out.h"
#include "tests/ui/window_fixture.h"
#include "vcl/controls.h"
#include "vcl/programtext.h"

// Drives the calculator window through Qt Test: text is typed or pasted into the two input boxes,
// a button is clicked, and the answer box, decimal box, status bar and collected error messages
// are compared with what the test or its data row expects. Qt Test calls init before and cleanup
// after each test function and each data row. Inside a row, state carries over from click to
// click, and many tests first put a known answer on show so that kept, replaced and cleared boxes
// can be told apart. Errors collect in shown_, except in tests that reset
// Application->OnException; those meet a real modal box and arm a timer beforehand to inspect and
// dismiss it.
Q_DECLARE_METATYPE(ClickCase)

using fixture::Click;

namespace {

// Held as QString because QCOMPARE wants the same type on both sides and the status bar returns
// QString.
const QString kBothEmptyStatus = QString::fromStdString(status::kBothEmpty);
const QString kResultStatus = QString::fromStdString(status::kResultShown);

}  // namespace

// Qt Test runs the private slots that take no parameters as tests, apart from init, cleanup and
// the slots ending in _data, which fill the table for the slot of the same name. TypeKeys stands
// among the slots but has parameters, so it is not run by itself.
class FractionFormTest : public QObject {
    Q_OBJECT

private:
    // The expected decimals are written with a full stop, so the numeric locale is held at "C" for
    // the life of the test object. The separator tests set another one for the length of a row.
    ScopedNumericLocale locale_{"C"};
    // Tests check its exact size as well as its text, so a second message for the same click fails
    // them. They count on it being empty when a row starts.
    std::vector<std::string> shown_;  // errors the application would have shown

    // Looks the control up by object name at each call, so no pointer into the window is kept from
    // one row to the next.
    template <class Control>
    Control* Find(const char* name)
    {
        return fixture::Find<Control>(FractionForm, name);
    }
    TEdit* Box(const char* name) { return Find<TEdit>(name); }
    // As the layout names the box.
    std::string Caption(const char* box) { return fixture::CaptionOf(FractionForm, box).toStdString(); }
    // An error message naming `box`: its caption, then `rest`.
    QString Naming(const QString& box, const QString& rest)
    {
        // Tests and tables speak of a box by its object name, while messages use its caption. The
        // blank is added here, so `rest` starts straight with the quoted text or the next word.
        return QString::fromStdString(Caption(box.toLatin1().constData())) + QLatin1Char(' ') + rest;
    }
    QString Status() { return Find<TStatusBar>("ErrorBar")->currentMessage(); }

    void Type(const char* box, const QString& text)
    {
        // Clearing first makes this a replacement. Without it the keys would be added to what the
        // box already holds.
        TEdit* edit = Box(box);
        edit->clear();
        QTest::keyClicks(edit, text);
    }

    // Through the clipboard, as a person pastes.
    void Paste(const char* box, const QString& text)
    {
        // Goes through Ctrl+V instead of setText, so the box's own handling of pasted text is part
        // of what is tested. The box is emptied first because a paste inserts at the cursor.
        TEdit* edit = Box(box);
        edit->clear();
        QApplication::clipboard()->setText(text);
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }

    // Typed where a keyboard can type it, else pasted.
    void Enter(const char* box, const QString& text)
    {
        // An empty text stays typable, so Enter hands it to Type, which just clears the box.
        bool typable = true;
        // The range runs from the blank to the tilde. "1/2" is typed; a text with a line break
        // (0x0A) or a half sign (0xBD) is pasted whole, because QTest::keyClicks maps characters
        // to keys through Latin-1 and cannot deliver every character as written.
        for (const QChar c : text) typable = typable && c.unicode() >= 0x20 && c.unicode() < 0x7F;
        if (typable)
            Type(box, text);
        else
            Paste(box, text);
    }

private slots:
    void init() { fixture::StartWindowsKeepingErrors(shown_); }

    void cleanup() { fixture::EndWindowsKeepingErrors(); }

    void startsAtItsPlaceWithEmptyBoxes()
    {
        QVERIFY(FractionForm->isVisible());
        QCOMPARE(Application->MainForm(), FractionForm);
        QCOMPARE(FractionForm->Left(), 100);
        QCOMPARE(FractionForm->Top(), 50);
        // QString() is a null string, but it compares equal to an empty one, so this checks for no
        // text at all.
        for (const char* box : {"LeftBox", "RightBox", "AnswerBox", "floatBox"}) QCOMPARE(Box(box)->text(), QString());
        QCOMPARE(Status(), QString());
        // A small fixed window with a close control only.
        QCOMPARE(FractionForm->minimumSize(), FractionForm->size());
        QCOMPARE(FractionForm->maximumSize(), FractionForm->size());
        // The window type is a field of several bits, and Qt::Dialog contains the Qt::Window bit.
        // The type is therefore masked out and compared whole; testing the single bit would let a
        // dialog pass.
        const Qt::WindowFlags flags = FractionForm->windowFlags();
        // The main window: a normal window whatever its frame, fixed in size.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    }

    void windowAsLaidOut()
    {
        const DesignerLayout layout = LayoutOf(FractionForm->objectName());
        laid_out::CheckForm(FractionForm, layout);
        // A failed check inside a helper returns from the helper alone, not from this test.
        // Without this line the tab order would still be checked after the form itself had failed.
        if (QTest::currentTestFailed()) return;
        laid_out::CheckTabOrder(FractionForm, layout);
    }

    void controlsAsLaidOut_data()
    {
        QTest::addColumn<QString>("name");
        // Qt Test fills the table before it calls init for the first row, so the layout is asked
        // for by a literal name here and not through the window. One row per control lets the
        // others be checked when one fails.
        for (const LayoutWidget& control : LayoutOf(QStringLiteral("FractionForm")).Controls())
            QTest::newRow(qPrintable(control.name)) << control.name;
    }

    void controlsAsLaidOut()
    {
        QFETCH(QString, name);
        laid_out::CheckControl(FractionForm, LayoutOf(FractionForm->objectName()), name);
    }

    // For a person who cannot see the window too: each box is named by its
    // label's caption.
    void everyBoxIsNamedByItsLabel()
    {
        const QList<TEdit*> boxes = FractionForm->findChildren<TEdit*>();
        // With no boxes found the loop below would not run and the test would pass without
        // checking anything.
        QVERIFY(!boxes.isEmpty());
        for (TEdit* box : boxes) {
            // A label belongs to a box through its buddy. If several labels had the same buddy,
            // the last one found would be compared.
            const TLabel* named = nullptr;
            for (const TLabel* label : FractionForm->findChildren<TLabel*>())
                if (label->buddy() == box) named = label;
            QVERIFY2(named != nullptr, qPrintable(box->objectName() + QStringLiteral(" has no label")));
            // Qt makes the interface on request, with no screen reader running, and keeps
            // ownership of it, so it is not deleted here.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box);
            QVERIFY(accessible != nullptr);
            QCOMPARE(accessible->text(QAccessible::Name), named->text());
        }
    }

    // Faces the layouts name that a Linux desktop seldom has are drawn in the
    // program's stand-ins, whichever road a text takes to its face.
    void standInFacesAreInstalled_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("standIn");
        // One row per pair in the program's own table, so a pair added there is tested without a
        // change here.
        for (const auto& [family, standIn] : FractionCalculatorProgram().fontStandIns)
            QTest::newRow(family.c_str()) << QString::fromStdString(family) << QString::fromStdString(standIn);
    }

    void standInFacesAreInstalled()
    {
        QFETCH(QString, family);
        QFETCH(QString, standIn);
        QFont font(family);
        font.setPixelSize(20);
        QCOMPARE(QFontInfo(font).family(), standIn);
    }

    void answerBoxIsReadOnlyAndDecimalBoxIsNot()
    {
        TEdit* answer = Box("AnswerBox");
        QVERIFY(answer->isReadOnly());
        QCOMPARE(answer->cursor().shape(), Qt::ForbiddenCursor);
        // The keys are sent straight to the box, so it is the read-only state that must drop them,
        // not a lack of focus.
        QTest::keyClicks(answer, "12");
        QCOMPARE(answer->text(), QString());

        TEdit* decimal = Box("floatBox");
        QVERIFY(!decimal->isReadOnly());
        QTest::keyClicks(decimal, "12");
        QCOMPARE(decimal->text(), QStringLiteral("12"));
        // The decimal box still holds the typed "12" here. 1/2 times 1/2 is 1/4, and the click
        // must replace "12" with 0.25, not add to it.
        Type("LeftBox", "1/2");
        Type("RightBox", "1/2");
        Click(FractionForm, "MultButton");
        QCOMPARE(Box("AnswerBox")->text(), QStringLiteral("1 / 4"));
        QCOMPARE(decimal->text(), QStringLiteral("0.25"));
    }

    void pictureButtonSaysWhatItDoes()
    {
        const QList<TBitBtn*> pictures = FractionForm->findChildren<TBitBtn*>();
        QVERIFY(!pictures.isEmpty());
        for (const TBitBtn* picture : pictures) {
            // A picture alone tells nothing to a person who does not know it or cannot see it, so
            // each such button also needs a tooltip and an accessible name.
            QVERIFY(!picture->icon().isNull());
            QVERIFY(!picture->toolTip().isEmpty());
            QVERIFY(!picture->accessibleName().isEmpty());
        }
        // A window of a fixed size has nothing to resize by.
        QVERIFY(!Find<TStatusBar>("ErrorBar")->isSizeGripEnabled());
    }

    void operationsFromTypingAndClicks_data()
    {
        QTest::addColumn<ClickCase>("click");
        // The cases come from a shared table, and each case's name becomes its row name, so a
        // failure points at the case.
        for (const ClickCase& c : ClickCases()) QTest::newRow(c.name) << c;
    }

    void operationsFromTypingAndClicks()
    {
        QFETCH(ClickCase, click);
        // Before each row the window shows 5 / 6 and 0.833333333333333.
        Type("LeftBox", "1/2");
        Type("RightBox", "1/3");
        Click(FractionForm, "AddButton");
        // Makes sure the first sum raised no error, so that a message found below belongs to the
        // click under test.
        QVERIFY(shown_.empty());

        const QString left = QString::fromStdString(click.left);
        const QString right = QString::fromStdString(click.right);
        Enter("LeftBox", left);
        Enter("RightBox", right);
        // The case names an operation, and the operations table gives the button for it, so button
        // names are not repeated in the cases.
        Click(FractionForm, OperationOf(click.operation).button);
        QCOMPARE(Status(), QString::fromStdString(click.status));
        // A case without an answer expects the earlier one to stay: 1/2 + 1/3 = 5/6. A case that
        // expects the box to be cleared must say so with an empty text, since value_or replaces
        // just a missing value. The decimal below works the same way.
        QCOMPARE(Box("AnswerBox")->text(), QString::fromStdString(click.answer.value_or("5 / 6")));
        QCOMPARE(Box("floatBox")->text(), QString::fromStdString(click.decimal.value_or("0.833333333333333")));
        if (click.message.empty()) {
            QVERIFY(shown_.empty());
        } else {
            QCOMPARE(shown_.size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(shown_.front()),
                     QString::fromStdString(click.message.With(Caption("LeftBox"), Caption("RightBox"))));
        }
        // The click must leave both inputs as they were entered, after an error too, so that a
        // person can correct them.
        QCOMPARE(Box("LeftBox")->text(), left);
        QCOMPARE(Box("RightBox")->text(), right);
    }

    void pastedTextsReadAsTheyLook_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("decimal");
        QTest::addColumn<QString>("error");  // empty: none shown; "LeftBox: ..." names that box

        // Both endings begin with a blank because they follow the closing quote. Inside the
        // quotes, characters that cannot be seen are expected as codes such as <U+2028>, while
        // visible ones such as the middle dot stand as themselves.
        const QString notFraction = u" is not a fraction; type one such as 3/4, or a whole number such as 5"_qs;
        const QString range = u" is out of range: numbers must lie between -2147483648 and 2147483647"_qs;
        // Before each row the window shows 0 / 1 and 0. A row with an error shows
        // no answer and no decimal afterwards.
        QTest::newRow("one half sign + 1/3") << u"\u00BD"_qs << u"1/3"_qs << "5 / 6" << "0.833333333333333" << "";
        QTest::newRow("minus one half") << u"-\u00BD"_qs << u"1/2"_qs << "0 / 1" << "0" << "";
        QTest::newRow("fraction slash") << u"1\u20442"_qs << u"1/2"_qs << "1 / 1" << "1" << "";
        QTest::newRow("division slash") << u"3\u22154"_qs << u"1/4"_qs << "1 / 1" << "1" << "";
        QTest::newRow("minus sign") << u"\u22121/2"_qs << u"1/1"_qs << "1 / 2" << "0.5" << "";
        QTest::newRow("full-width digits") << u"\uFF13/\uFF14"_qs << u"1/4"_qs << "1 / 1" << "1" << "";
        QTest::newRow("no-break space") << u"\u00A05/6"_qs << u"1/6"_qs << "1 / 1" << "1" << "";
        QTest::newRow("Arabic-Indic digits") << u"\u0661/\u0662"_qs << u"\u0661/\u0663"_qs << "5 / 6"
                                             << "0.833333333333333" << "";
        QTest::newRow("Persian digits, right-to-left marks")
            << u"\u200F\u06F1/\u200F\u06F2"_qs << u"\u200F\u06F1/\u200F\u06F3"_qs << "5 / 6"
            << "0.833333333333333" << "";
        QTest::newRow("Devanagari digits") << u"\u0967/\u0968"_qs << u"\u0967/\u0969"_qs << "5 / 6"
                                           << "0.833333333333333" << "";
        QTest::newRow("Bengali and Thai digits") << u"\u09E7/\u09E8"_qs << u"\u0E51/\u0E53"_qs << "5 / 6"
                                                 << "0.833333333333333" << "";
        // Each of these digits takes two QChars, a surrogate pair, so the row passes only if the
        // text is read by whole code points.
        QTest::newRow("digits beyond the first plane") << u"\U000104A1/\U000104A2"_qs << u"1/3"_qs << "5 / 6"
                                                       << "0.833333333333333" << "";
        QTest::newRow("zero-width space and byte-order mark") << u"\uFEFF1/\u200B2"_qs << u"1/3"_qs << "5 / 6"
                                                              << "0.833333333333333" << "";
        QTest::newRow("kana middle dot for a slash") << u"1\u30FB2"_qs << u"1/3"_qs << "" << ""
                                                     << u"LeftBox: '1\u30FB2'"_qs + notFraction;
        // The literal is split after \0 because "\05" would be one octal escape. The _qs suffix
        // keeps the full length, so the text holds a NUL followed by 5 and must not be cut down to
        // 1/2.
        QTest::newRow("text after a NUL") << u"1/3"_qs << QString(u"1/2\0" "5"_qs) << "" << ""
                                          << u"RightBox: '1/2<U+0000>5'"_qs + notFraction;
        QTest::newRow("line separator after the fraction") << u"1/2\u2028"_qs << u"1/3"_qs << "" << ""
                                                           << u"LeftBox: '1/2<U+2028>'"_qs + notFraction;
        QTest::newRow("control characters") << u"1\n2\t/"_qs << u"1/2"_qs << "" << ""
                                            << u"LeftBox: '1<U+000A>2<U+0009>/'"_qs + notFraction;
        // The box would show 1/2 and hold 2/1.
        QTest::newRow("right-to-left override") << u"\u202E2/1\u202C"_qs << u"1/3"_qs << "" << ""
                                                << u"LeftBox: '<U+202E>2/1<U+202C>'"_qs + notFraction;
        QTest::newRow("isolate around digits") << u"1/3"_qs << u"\u20681/2\u2069"_qs << "" << ""
                                               << u"RightBox: '<U+2068>1/2<U+2069>'"_qs + notFraction;
        // Drawn in another order than read: 34/12 and 2/1.
        QTest::newRow("right-to-left marks around the slash")
            << u"12\u200F/\u200F34"_qs << u"1/3"_qs << "" << ""
            << u"LeftBox: '12<U+200F>/<U+200F>34'"_qs + notFraction;
        QTest::newRow("right-to-left mark before the slash") << u"1/3"_qs << u"1\u200F/2"_qs << "" << ""
                                                             << u"RightBox: '1<U+200F>/2'"_qs + notFraction;
        QTest::newRow("Arabic letter mark before the slash") << u"12\u061C/34"_qs << u"1/3"_qs << "" << ""
                                                             << u"LeftBox: '12<U+061C>/34'"_qs + notFraction;
        // The mark is accepted here because 12 still stands before 34. The sum is 12/34 + 17/34 =
        // 29/34; read the other way round, 34/12 + 1/2 would give 10/3.
        QTest::newRow("right-to-left mark at the start keeps the order")
            << u"\u200F12/34"_qs << u"1/2"_qs << "29 / 34" << "0.852941176470588" << "";
        // N'Ko digits are themselves right-to-left characters, so the whole text runs one way. It
        // is taken as 1/2, unlike the rows where marks reorder left-to-right numbers.
        QTest::newRow("N'Ko digits drawn right to left") << u"\u07C1/\u07C2"_qs << u"\u07C1/\u07C3"_qs << "5 / 6"
                                                         << "0.833333333333333" << "";
        // A whole raised numerator over a whole lowered denominator.
        QTest::newRow("raised over lowered") << u"\u00B2/\u2083"_qs << u"1/3"_qs << "1 / 1" << "1" << "";
        // 1/8 + 5/8 = 6/8, shown reduced as 3/4.
        QTest::newRow("raised over lowered, fraction slash") << u"1/8"_qs << u"\u2075\u2044\u2088"_qs << "3 / 4"
                                                             << "0.75" << "";
        // Mixing a raised numerator with an ordinary denominator is refused, where the same raised
        // 2 over a lowered 3 is accepted above.
        QTest::newRow("raised over ordinary") << u"\u00B2/3"_qs << u"1/3"_qs << "" << ""
                                              << u"LeftBox: '\u00B2/3'"_qs + notFraction;
        // Format characters that are drawn.
        QTest::newRow("Arabic number sign") << u"\u06001/2"_qs << u"1/3"_qs << "" << ""
                                            << u"LeftBox: '<U+0600>1/2'"_qs + notFraction;
        QTest::newRow("end of ayah") << u"1/3"_qs << u"1/2\u06DD"_qs << "" << ""
                                     << u"RightBox: '1/2<U+06DD>'"_qs + notFraction;
        // The digits read 12345678901, above the upper limit of 2147483647. The message quotes
        // them in the script they were pasted in.
        QTest::newRow("out of range in Arabic-Indic digits")
            << u"\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0661/1"_qs << u"1/3"_qs << "" << ""
            << u"LeftBox: '\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669\u0660\u0661/1'"_qs + range;
        QTest::newRow("a million blanks, then 1/2")
            << QString(1000000, QLatin1Char(' ')) + u"1/2"_qs << u"1/3"_qs << "5 / 6" << "0.833333333333333" << "";
        // The range is judged by value and not by length: the numerator has 40001 digits but is 7,
        // and 7 + 1 = 8.
        QTest::newRow("40000 leading zeros") << QString(40000, QLatin1Char('0')) + u"7/1"_qs << u"1/1"_qs << "8 / 1"
                                             << "8" << "";
    }

    void pastedTextsReadAsTheyLook()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, answer);
        QFETCH(QString, decimal);
        QFETCH(QString, error);
        // The table is filled before the window is started, so it marks the box by object name and
        // the caption is put in here. For "LeftBox: '...'" the first nine characters are dropped,
        // the name plus colon and blank.
        for (const QString& box : {u"LeftBox"_qs, u"RightBox"_qs})
            if (error.startsWith(box + u": "_qs)) error = Naming(box, error.mid(box.size() + 2));
        // 0 times 1 puts 0 / 1 and 0 on show first. Without that, a row expecting empty boxes
        // would pass even if an error cleared nothing.
        Type("LeftBox", "0");
        Type("RightBox", "1");
        Click(FractionForm, "MultButton");
        Paste("LeftBox", left);
        Paste("RightBox", right);
        // Checked before the click, so that a box dropping or changing characters is not mistaken
        // for a fault in reading them.
        QCOMPARE(Box("LeftBox")->text(), left);  // kept whole
        QCOMPARE(Box("RightBox")->text(), right);
        Click(FractionForm, "AddButton");
        // A refused text leaves the status bar blank; the message alone tells what happened.
        QCOMPARE(Status(), error.isEmpty() ? kResultStatus : QString());
        QCOMPARE(Box("AnswerBox")->text(), answer);
        QCOMPARE(Box("floatBox")->text(), decimal);
        if (error.isEmpty()) {
            QVERIFY(shown_.empty());
        } else {
            QCOMPARE(shown_.size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(shown_.front()), error);
        }
    }

    // As a keyboard layout types characters beyond ASCII: a key event each,
    // carrying the character as its text and as its key code.
    void TypeKeys(const char* box, const QString& text)
    {
        // Each event carries its own text, so characters without a key on the test's keyboard
        // arrive unchanged. A character outside the first plane would be sent as two events, one
        // for each surrogate.
        TEdit* edit = Box(box);
        edit->clear();
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, edit, static_cast<Qt::Key>(c.unicode()), QString(c), Qt::NoModifier);
    }

    // On a Persian keyboard layout (setxkbmap ir), the digit keys type
    // Extended Arabic-Indic digits.
    void persianDigitsTyped()
    {
        TypeKeys("LeftBox", u"\u06F1/\u06F2"_qs);
        TypeKeys("RightBox", u"\u06F1/\u06F3"_qs);
        QCOMPARE(Box("LeftBox")->text(), u"\u06F1/\u06F2"_qs);
        Click(FractionForm, "AddButton");
        QCOMPARE(Box("AnswerBox")->text(), QStringLiteral("5 / 6"));
        QCOMPARE(Box("floatBox")->text(), QStringLiteral("0.833333333333333"));
        QVERIFY(shown_.empty());
    }

    // A text is refused for its order exactly when the box itself draws its
    // numerator after its denominator: where the box puts its caret between
    // the first two digits of each number tells (inside a number, where the
    // caret's place is never in doubt).
    void orderJudgedAsTheBoxDrawsIt_data()
    {
        // The indexes count QChars, marks and blanks included. In the first row 1, 2, mark, slash,
        // mark take 0 to 4, so the denominator's first digit is at 5.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("numerator");  // index of its first digit, of two or more
        QTest::addColumn<int>("denominator");
        QTest::newRow("marks around the slash") << u"12\u200F/\u200F34"_qs << 0 << 5;
        QTest::newRow("mark before the slash") << u"12\u200F/34"_qs << 0 << 4;
        QTest::newRow("Arabic letter mark before the slash") << u"12\u061C/34"_qs << 0 << 4;
        QTest::newRow("mark at the start") << u"\u200F12/34"_qs << 1 << 4;
        QTest::newRow("mark at the end") << u"12/34\u200F"_qs << 0 << 3;
        QTest::newRow("left-to-right marks") << u"12\u200E/\u200E34"_qs << 0 << 5;
        QTest::newRow("mark after the slash, blanks") << u"12 /\u200F 34"_qs << 0 << 6;
    }

    void orderJudgedAsTheBoxDrawsIt()
    {
        QFETCH(QString, text);
        QFETCH(int, numerator);
        QFETCH(int, denominator);
        TEdit* box = Box("LeftBox");
        box->setText(text);
        // Moves the box's cursor as a side effect, then asks for the caret's rectangle as an input
        // method would. Just the x matters, since the box has one line.
        const auto caretX = [box](int at) {
            box->setCursorPosition(at);
            return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        };
        // The 1 added puts the caret between a number's first and second digit, which is why the
        // numbers need two digits or more. For indexes 0 and 5 the carets at 1 and 6 are compared.
        const bool drawnInOrder = caretX(numerator + 1) < caretX(denominator + 1);
        // ToProgramText giving the text back unchanged is taken as a refusal. A new row must
        // therefore hold something that an accepted text loses, as the marks here; a plain 12/34
        // would come back the same and count as refused.
        const bool refused = ToProgramText(text) == text.toStdString();
        QCOMPARE(refused, !drawnInOrder);
    }

    // Typed a key at a time, as keyboard layouts and input methods type
    // them, the texts that show another number than they read are refused
    // as when pasted.
    void showingAnotherNumberRefusedWhenTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("right-to-left marks around the slash") << u"12\u200F/\u200F34"_qs
                                                              << u"'12<U+200F>/<U+200F>34'"_qs;
        // Taken digit by digit this would read 102, while it looks like ten squared.
        QTest::newRow("raised digit run into a number") << u"10\u00B2"_qs << u"'10\u00B2'"_qs;
        QTest::newRow("Arabic number sign") << u"\u06001/2"_qs << u"'<U+0600>1/2'"_qs;
    }

    void showingAnotherNumberRefusedWhenTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, quoted);
        // Both boxes are tried in one row with the same window, the other box holding a good 1/2,
        // so the message must name the right box.
        for (const char* box : {"LeftBox", "RightBox"}) {
            // The first pass leaves its message behind, and the count below is for one pass.
            shown_.clear();
            const bool left = QByteArray(box) == "LeftBox";
            TypeKeys("LeftBox", left ? typed : u"1/2"_qs);
            TypeKeys("RightBox", left ? u"1/2"_qs : typed);
            // Shows that the keys arrived as sent, so the refusal below is about this text and not
            // about one altered on the way.
            QCOMPARE(Box(box)->text(), typed);
            Click(FractionForm, "AddButton");
            QCOMPARE(Box("AnswerBox")->text(), QString());
            QCOMPARE(shown_.size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(shown_.front()),
                     Naming(QString::fromLatin1(box), quoted + u" is not a fraction; type one such as 3/4, or a whole number such as 5"_qs));
        }
    }

    void pasteTooLongIsRefusedWhole()
    {
        Type("LeftBox", "1/2");
        // The blanks alone fill a box, so the 1/3 after them is three characters too many even for
        // an empty one. Were the text cut to fit, just blanks would be left.
        const QString huge = QString(TEdit::kMaxLength, QLatin1Char(' ')) + u"1/3"_qs;
        QApplication::clipboard()->setText(huge);
        // The Paste helper is not used because it empties the box first, and here the old text
        // must be seen to survive.
        Box("LeftBox")->setFocus();
        QTest::keyClick(Box("LeftBox"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Box("LeftBox")->text(), QStringLiteral("1/2"));
        // The message comes after the key event has returned, so the test waits for it while
        // events are processed.
        QTRY_COMPARE(shown_.size(), std::size_t{1});
        // The cursor stands after 1/2 with nothing selected, so the paste would add to those three
        // characters. That gives the 3 in the count.
        QCOMPARE(shown_.front(), Caption("LeftBox") + " the box would hold " + GroupedCount(3 + huge.size()) +
                                     " characters; a box holds at most " + GroupedCount(TEdit::kMaxLength) +
                                     ", so it keeps what it held.");
        // A text that fits, up to the last character, is taken whole.
        Box("LeftBox")->selectAll();
        // The right end is taken so that 1/3 stays in the text. With everything selected the paste
        // replaces 1/2, and the box would hold exactly the limit.
        QApplication::clipboard()->setText(huge.right(TEdit::kMaxLength));
        QTest::keyClick(Box("LeftBox"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Box("LeftBox")->text().size(), TEdit::kMaxLength);
        // One turn of the event loop gives a late message the chance to appear before the count is
        // checked again.
        QTest::qWait(0);
        QCOMPARE(shown_.size(), std::size_t{1});
    }

    void pasteTooSlowToDrawIsRefusedWhole()
    {
        Type("LeftBox", "1/2");
        Box("LeftBox")->selectAll();
        // At 1,000,001 characters the text is within the length a box takes, as the row of a
        // million blanks shows, so the refusal must come from the run of marks.
        QApplication::clipboard()->setText(u"1"_qs + QStringLiteral("\u0301").repeated(1000000));
        QTest::keyClick(Box("LeftBox"), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Box("LeftBox")->text(), QStringLiteral("1/2"));
        // The selection must survive as well as the text, so that the next paste or key still
        // replaces what was selected.
        QCOMPARE(Box("LeftBox")->selectedText(), QStringLiteral("1/2"));
        QTRY_COMPARE(shown_.size(), std::size_t{1});
        QCOMPARE(shown_.front(), Caption("LeftBox") +
                                     " the box would hold 1,000,000 combining marks in a row, which take too long "
                                     "to draw; a box holds at most 30 in a row, so it keeps what it held.");
    }

    void decimalUsesTheSystemSeparator_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("separator");
        // Arabic and Persian desktops show Latin digits with a full stop; Qt's
        // own locale would give them the Arabic decimal separator.
        QTest::newRow("German") << "de_DE.UTF-8" << ",";
        QTest::newRow("Arabic, Egypt") << "ar_EG.UTF-8" << ".";
        QTest::newRow("Persian, Iran") << "fa_IR.UTF-8" << ".";
        QTest::newRow("C") << "C" << ".";
    }

    // The locales are built for the tests; CTest points LOCPATH at them.
    void decimalUsesTheSystemSeparator()
    {
        QFETCH(QString, locale);
        QFETCH(QString, separator);
        const ScopedNumericLocale numeric({locale.toLatin1().constData()});
        // Without this check a locale that could not be set would leave another in force, and the
        // rows expecting a full stop could pass for the wrong reason.
        QVERIFY2(numeric.active(), qPrintable(locale + " is not installed where LOCPATH points"));
        Type("LeftBox", "1/2");
        Type("RightBox", "1/3");
        Click(FractionForm, "AddButton");
        QCOMPARE(Box("floatBox")->text(), QStringLiteral("0") + separator + QStringLiteral("833333333333333"));
        // The inputs still hold 1/2 and 1/3, and their quotient is 3/2. A second click shows that
        // the separator also holds when a decimal is replaced.
        Click(FractionForm, "DivButton");
        QCOMPARE(Box("floatBox")->text(), QStringLiteral("1") + separator + QStringLiteral("5"));
    }

    // Run by CTest with LC_ALL naming a locale and FRACTION_TEST_SEPARATOR
    // its separator: the locale the program starts in, as Qt sets it up.
    void decimalFollowsTheEnvironment()
    {
        // With the variable unset a full stop is expected, which suits a run by hand in a locale
        // that uses one.
        const QString separator = qEnvironmentVariable("FRACTION_TEST_SEPARATOR", QStringLiteral("."));
        // An empty name asks the C library for the locale the environment names, in place of the
        // "C" held by locale_.
        const ScopedNumericLocale environment({""});
        QVERIFY(environment.active());
        Type("LeftBox", "1/2");
        Type("RightBox", "1/3");
        Click(FractionForm, "AddButton");
        QCOMPARE(Box("floatBox")->text(), QStringLiteral("0") + separator + QStringLiteral("833333333333333"));
    }

    void windowKeepsWorkingAfterAnError()
    {
        Type("LeftBox", "1/2");
        // 0/3 is a fraction that can be read, but its value is 0, so it is the division that fails
        // and not the reading.
        Type("RightBox", "0/3");
        Click(FractionForm, "DivButton");
        QCOMPARE(shown_.size(), std::size_t{1});
        Type("RightBox", "1/3");
        Click(FractionForm, "DivButton");
        QCOMPARE(Box("AnswerBox")->text(), QStringLiteral("3 / 2"));
        QCOMPARE(Box("floatBox")->text(), QStringLiteral("1.5"));
        // Still one message, the first: the good click after the error added none.
        QCOMPARE(shown_.size(), std::size_t{1});
    }

    void clearEmptiesTheBoxesAndKeepsTheStatus()
    {
        Type("LeftBox", "1/2");
        Type("RightBox", "1/3");
        Click(FractionForm, "AddButton");
        Click(FractionForm, "ClearButton");
        for (const char* box : {"LeftBox", "RightBox", "AnswerBox", "floatBox"}) QCOMPARE(Box(box)->text(), QString());
        QCOMPARE(Status(), kResultStatus);
        QVERIFY(shown_.empty());
        // The boxes are really empty, not blank: the next click finds both empty.
        Click(FractionForm, "AddButton");
        QCOMPARE(Status(), kBothEmptyStatus);
        QCOMPARE(Box("AnswerBox")->text(), QString());
    }

    void errorAppearsInARealMessageBox_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("answer");
        // The last column is what the answer box holds while the message is up. A division by zero
        // already shows 1 / 0 there, while a text that cannot be read shows nothing.
        QTest::newRow("division by zero")
            << "1/2" << "0/1" << "RightBox: '0/1' is 0, so the answer 1 / 0 has no value: nothing can be divided by 0"
            << "1 / 0";
        QTest::newRow("markup in a text")
            << "<h1>HUGE</h1>/1" << "1/2"
            << "LeftBox: '<h1>HUGE</h1>/1' is not a fraction; type one such as 3/4, or a whole number such as 5"
            << "";
    }

    void errorAppearsInARealMessageBox()
    {
        // With no handler set, an error goes to the application's own message box and not into
        // shown_.
        Application->OnException = nullptr;
        // These are filled from inside the timer's function. Their starting values differ from
        // what is expected below, so the test fails if no box was ever inspected.
        QString text;
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString answerWhileShown;
        Qt::TextFormat format = Qt::AutoText;
        // Armed before the click because the click does not return while the box is open; this
        // function then runs in the box's own event loop. It may capture locals by reference,
        // since they outlive the click.
        QTimer::singleShot(0, [&] {
            // However the checks below end, the box goes away, so that a
            // failed check fails the test instead of leaving it waiting.
            const auto dismiss = qScopeGuard([] {
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            });
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            // Another kind of modal window gives null here. The check then leaves this function,
            // and the guard closes that window.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box != nullptr);
            text = box->text();
            format = box->textFormat();
            caption = box->windowTitle();
            icon = box->icon();
            // Read before OK is clicked, since it must show what a person sees behind the open
            // box.
            answerWhileShown = Box("AnswerBox")->text();
            box->button(QMessageBox::Ok)->click();
        });
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(QString, message);
        for (const QString& box : {u"LeftBox"_qs, u"RightBox"_qs})
            if (message.startsWith(box + u": "_qs)) message = Naming(box, message.mid(box.size() + 2));
        QFETCH(QString, answer);
        Type("LeftBox", left);
        Type("RightBox", right);
        Click(FractionForm, "DivButton");  // returns once the box is dismissed
        QCOMPARE(text, message);
        QCOMPARE(format, Qt::PlainText);  // a typed "<h1>" is shown, not obeyed
        QCOMPARE(caption, QStringLiteral("Fraction Calculator"));
        QCOMPARE(icon, QMessageBox::Critical);
        QCOMPARE(answerWhileShown, answer);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // The longest messages there are fit the screen, the whole text in
    // view: a quote full of codes, a quote of wide characters. Run on
    // screens of 1024 x 768 and 640 x 480, at scales 1 and 2, by CTest.
    void errorBoxFitsTheScreen_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QString column;
        // Each line break is quoted as <U+000A>, so four pasted characters ask for eleven in the
        // message.
        for (int i = 0; i < 30; ++i) column += u"1/2\n"_qs;
        QTest::newRow("a pasted column of fractions") << u"1/3"_qs << column;
        QTest::newRow("wide characters") << QString(70, QChar(0x4E00)) << u"1/2"_qs;
        QTest::newRow("full-width digits") << QString(70, QChar(0xFF19)) << u"1/2"_qs;
        // The leading zeros leave the value at 1/0 but make the text 61 characters long.
        QTest::newRow("a fraction over zero") << u"1/3"_qs << QString(58, u'0') + u"1/0"_qs;
    }

    void errorBoxFitsTheScreen()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        Application->OnException = nullptr;
        // Measured while the box is open and copied out, so that nothing below touches the box
        // after it has been dismissed.
        QRect box, screen, label;
        int needed = 0;
        QString text;
        QTimer::singleShot(0, [&] {
            const auto dismiss = qScopeGuard([] {
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
            });
            QTRY_VERIFY(QApplication::activeModalWidget() != nullptr);
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(shown != nullptr);
            QTRY_VERIFY(shown->isVisible());
            // Placed at once, or moved inside the screen right after.
            QTRY_VERIFY_WITH_TIMEOUT(shown->screen()->availableGeometry().contains(shown->frameGeometry()), 1000);
            text = shown->text();
            box = shown->frameGeometry();
            screen = shown->screen()->availableGeometry();
            // This is the object name Qt itself gives the label holding the message text. It is
            // not part of the public interface, hence the null check below.
            auto* message = shown->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            QVERIFY(message != nullptr);
            // The label's corner is mapped to the box's coordinates, because its own position is
            // relative to its parent.
            label = QRect(message->mapTo(shown, QPoint(0, 0)), message->size());
            // The height the wrapped text takes at the label's present width. If it is more than
            // the label's height, the last lines are cut off.
            needed = message->heightForWidth(message->width());
            shown->button(QMessageBox::Ok)->click();
        });
        Paste("LeftBox", left);
        Paste("RightBox", right);
        Click(FractionForm, "AddButton");
        // An empty text means the timer's function stopped before measuring. The zero values left
        // would satisfy the height check below, so this comes first.
        QVERIFY(!text.isEmpty());
        // The message goes in last because a % and digit inside it could otherwise be taken for a
        // place that a later arg fills.
        const QString what = QStringLiteral("box %1,%2 %3x%4 on %5x%6; label %7x%8 needs %9 high: %10")
                                 .arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height())
                                 .arg(screen.width()).arg(screen.height())
                                 .arg(label.width()).arg(label.height()).arg(needed).arg(text);
        QVERIFY2(screen.contains(box), qPrintable(what));
        QVERIFY2(needed <= label.height(), qPrintable(what));
        QVERIFY2(label.right() < box.width(), qPrintable(what));
    }

    void closingTheWindowEndsTheEventLoop()
    {
        // Queued before Run, which does not return until the event loop ends; the close then
        // happens inside the running loop, as a click on the frame would.
        QTimer::singleShot(0, [] { FractionForm->close(); });
        QTimer watchdog;
        bool timedOut = false;
        watchdog.setSingleShot(true);
        // If closing the window did not end the loop, Run would never return. After five seconds
        // this ends it, and the flag turns a hang into a failure.
        connect(&watchdog, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(5000);
        Application->Run();
        QVERIFY(!timedOut);
        QVERIFY(Application->Terminated());
        QVERIFY(!FractionForm->isVisible());
    }
};

// Supplies main, which creates the QApplication and runs the slots. The .moc file is included
// below because a class with Q_OBJECT is defined in this source and not in a header.
QTEST_MAIN(FractionFormTest)
#include "fraction_form_test.moc"

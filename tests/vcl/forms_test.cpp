// The windowing layer on its own: forms made from layout properties, the
// guard around handlers, and the controls' texts and sizes.

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QtTest>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/context_menu_paste.h"
#include "tests/offscreen_noise.h"
#include "vcl/controls.h"
#include "vcl/programtext.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"
#include "arith/errors.h"

namespace {

// What the next TestForm's layout says.
QString nextBorderStyle;
// CreateForm is handed nothing but the reference to fill, so a test passes the layout through
// these globals. The constructor and FormCreate read them, and init() puts them back before the
// next test. Set them before the CreateForm call they are meant for.
bool nextKeepAbove = false;
bool nextVisible = true;
bool nextCreateFails = false;

// The constructor plays the part of a layout: it sets the properties by name, sizes the form,
// places the controls and ties OnCreate to FormCreate. The controls are children of the form and
// go with it, so the plain pointers below are good as long as the form lives.
class TestForm : public TForm {
public:
    TestForm()
    {
        setProperty("BorderStyle", nextBorderStyle);
        if (nextKeepAbove) setProperty("KeepAbove", true);
        setProperty("Visible", nextVisible);
        resize(200, 100);
        button = new TButton(this);
        button->setObjectName(QStringLiteral("button"));
        label = new TLabel(this);
        label->setGeometry(10, 10, 40, 12);
        // Must stay wider than 40 pixels, and the short label's text narrower:
        // labelGrowsToItsCaptionButNeverShrinks measures one against the other.
        label->setText(QStringLiteral("A caption far too long for forty pixels"));
        shortLabel = new TLabel(this);
        shortLabel->setGeometry(10, 60, 40, 12);
        shortLabel->setText(QStringLiteral("A"));
        edit = new TEdit(this);
        edit->setGeometry(10, 30, 60, 20);
        status = new TStatusBar(this);
        status->setGeometry(0, 80, 200, 19);
        // Binding runs nothing yet. The tests expect CreateForm to call FormCreate once the
        // constructor is done and before the form is shown.
        Bind(OnCreate, &TestForm::FormCreate);
    }

    void FormCreate(TObject* /*Sender*/)
    {
        // Thrown before anything else is done, so a form that fails here keeps createdVisible as
        // true and is not moved to 33, 44.
        if (nextCreateFails) throw EConvertError("cannot place the form");
        createdVisible = isVisible();
        SetLeft(33);
        SetTop(44);
    }

    TButton* button;
    TLabel* label;
    TLabel* shortLabel;
    TEdit* edit;
    TStatusBar* status;
    // Starts as true so that a test wanting false also proves that FormCreate ran.
    bool createdVisible = true;
};

// A box whose style options a test can read, to find the room it draws in.
class MeasuredEdit : public TEdit {
public:
    using TEdit::TEdit;
    using TEdit::initStyleOption;
};

}  // namespace

// QtTest runs init() before and cleanup() after each row of each test, so a test starts with no
// forms, no kept errors and an ordinary layout. A slot ending in _data fills the table for the
// slot of the same name.
class FormsTest : public QObject {
    Q_OBJECT

    std::vector<std::string> shown_;
    // CreateForm fills these, and a QPointer turns null by itself when its form is destroyed, so a
    // reference cannot dangle between tests.
    QPointer<TestForm> first_;
    QPointer<TestForm> second_;

private slots:
    void init()
    {
        offscreen::LeaveOutNoise();
        Application->Initialize();
        shown_.clear();
        // Keeps the text of each error where a message box would otherwise wait for a click.
        Application->OnException = [this](const std::exception& e) { shown_.emplace_back(e.what()); };
        nextBorderStyle = QString();
        nextKeepAbove = false;
        nextVisible = true;
        nextCreateFails = false;
    }

    void cleanup()
    {
        // The forms go first, while an error from their closing still has a handler to go to. The
        // handler holds this object's address, so it is taken away before the object can end.
        Application->Reset();
        Application->OnException = nullptr;
    }

    void createFormRunsOnCreateBeforeShowing()
    {
        Application->CreateForm(first_);
        // Changed between the two calls, so the first form starts visible and the second hidden.
        nextVisible = false;
        Application->CreateForm(second_);
        // The first form made is the main form, and making a second does not change that.
        QCOMPARE(Application->MainForm(), first_);
        QVERIFY(!first_->createdVisible);
        QVERIFY(first_->isVisible());
        QVERIFY(!second_->isVisible());
        // The position FormCreate chose has to survive the showing of the form, read both through
        // Qt and through the form's own properties.
        QCOMPARE(first_->pos(), QPoint(33, 44));
        QCOMPARE(first_->Left(), 33);
        QCOMPARE(first_->Top(), 44);
    }

    void errorInOnCreateIsShownAndTheFormStillStarts()
    {
        nextCreateFails = true;
        Application->CreateForm(first_);
        // The error is reported once, and CreateForm goes on: the reference is filled and the form
        // shown as if OnCreate had succeeded.
        QCOMPARE(shown_, std::vector<std::string>{"cannot place the form"});
        QVERIFY(first_ != nullptr);
        QVERIFY(first_->isVisible());
    }

    void destroyingFormsClearsTheirReferencesAndKeepsTerminate()
    {
        Application->CreateForm(first_);
        Application->CreateForm(second_);
        // Destroying the forms must not undo the request to end; only the Reset() further down
        // clears it. After that the next form made is the main form again.
        Application->Terminate();
        Application->DestroyComponents();
        QCOMPARE(first_, nullptr);
        QCOMPARE(second_, nullptr);
        QCOMPARE(Application->MainForm(), nullptr);
        QVERIFY(Application->Terminated());
        Application->Reset();
        QVERIFY(!Application->Terminated());
        Application->CreateForm(first_);
        QCOMPARE(Application->MainForm(), first_);
    }

    void borderStyleChoosesTheFrame_data()
    {
        // The frame's controls follow the style; the window's type follows
        // the form's part: a box is a dialog, any other form a normal window.
        QTest::addColumn<QString>("style");
        QTest::addColumn<bool>("box");
        QTest::addColumn<Qt::WindowType>("type");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<bool>("minMax");
        QTest::newRow("ordinary window") << "bsSizeable" << false << Qt::Window << false << true;
        // With no style given, the form gets the same frame as bsSizeable.
        QTest::newRow("default is ordinary") << "" << false << Qt::Window << false << true;
        QTest::newRow("tool window") << "bsToolWindow" << false << Qt::Window << true << false;
        QTest::newRow("resizable tool window") << "bsSizeToolWin" << false << Qt::Window << false << false;
        QTest::newRow("box in a resizable tool window") << "bsSizeToolWin" << true << Qt::Dialog << false << false;
        QTest::newRow("box in a tool window") << "bsToolWindow" << true << Qt::Dialog << true << false;
    }

    void borderStyleChoosesTheFrame()
    {
        QFETCH(QString, style);
        QFETCH(bool, box);
        QFETCH(Qt::WindowType, type);
        QFETCH(bool, fixed);
        QFETCH(bool, minMax);
        nextBorderStyle = style;
        nextKeepAbove = box;
        Application->CreateForm(first_);
        const Qt::WindowFlags flags = first_->windowFlags();
        // Qt::Dialog contains the bit of Qt::Window, so testing for that bit would accept a dialog
        // as a normal window. The mask leaves out the hints and the whole type is compared.
        QCOMPARE(flags & Qt::WindowType_Mask, type);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QCOMPARE(bool(flags & Qt::WindowMinimizeButtonHint), minMax);
        QCOMPARE(bool(flags & Qt::WindowMaximizeButtonHint), minMax);
        // A fixed frame is one whose smallest and largest sizes are equal. Whichever style is
        // used, the size the layout gave must stay.
        QCOMPARE(first_->minimumSize() == first_->maximumSize(), fixed);
        QCOMPARE(first_->size(), QSize(200, 100));
    }

    void handlerErrorsAreShownAndTheCallReturns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("Exception") << 0 << "bad fraction";
        QTest::newRow("standard exception") << 1 << "out of memory, say";
        // What is thrown here is an int, which carries no text, so a stock message is expected in
        // its place.
        QTest::newRow("anything else") << 2 << "An unknown error occurred.";
    }

    void handlerErrorsAreShownAndTheCallReturns()
    {
        QFETCH(int, kind);
        QFETCH(QString, message);
        Application->CreateForm(first_);
        int after = 0;
        first_->button->OnClick = [&](TObject* sender) {
            // A failed QCOMPARE returns from this lambda alone, not from the test. Nothing is
            // thrown then, so the count of shown errors below comes out wrong as well.
            QCOMPARE(sender, first_->button);
            if (kind == 0) throw EConvertError("bad fraction");
            if (kind == 1) throw std::runtime_error("out of memory, say");
            throw 42;
        };
        QTest::mouseClick(first_->button, Qt::LeftButton);
        // The second click shows that an error does not leave the button or its handler dead: two
        // clicks, two messages.
        QTest::mouseClick(first_->button, Qt::LeftButton);
        QCOMPARE(shown_.size(), std::size_t{2});
        QCOMPARE(QString::fromStdString(shown_.back()), message);
        // Dispatch runs its function before it returns, and still does so after handlers have
        // thrown.
        Application->Dispatch([&] { ++after; });
        QCOMPARE(after, 1);
    }

    void closingAnotherFormOnlyHidesIt()
    {
        Application->CreateForm(first_);
        Application->CreateForm(second_);
        int closed = 0;
        // Counts the calls, so that OnClose running twice for one close would be noticed too.
        second_->OnClose = [&](TObject*) { ++closed; };
        second_->close();
        QCOMPARE(closed, 1);
        QVERIFY(!second_->isVisible());
        QVERIFY(first_->isVisible());
        QVERIFY(!Application->Terminated());
    }

    void closingTheMainFormEndsTheLoopWhileAnotherIsOpen()
    {
        Application->CreateForm(first_);
        Application->CreateForm(second_);
        QVERIFY(second_->isVisible());
        QObject watchdog;
        // The timer fires only when events are handled, so the form is closed from inside Run(),
        // as a user would close it.
        QTimer::singleShot(0, &watchdog, [this] { first_->close(); });
        // Ends the loop after five seconds if closing the form did not, so that a failure does not
        // hang the test program. Both timers belong to the watchdog object and are dropped with
        // it, so neither can fire in a later test.
        QTimer::singleShot(5000, &watchdog, [] { QCoreApplication::exit(1); });
        Application->Run();
        QVERIFY(Application->Terminated());
        // The second form is still open, so the loop ended because the main form closed and not
        // because the last window did.
        QVERIFY(second_->isVisible());
    }

    void runAfterTerminateReturnsAtOnce()
    {
        Application->CreateForm(first_);
        Application->Terminate();
        QObject watchdog;
        QTimer::singleShot(5000, &watchdog, [] { QCoreApplication::exit(1); });
        QElapsedTimer clock;
        clock.start();
        Application->Run();
        // If Run() entered its loop after all, the watchdog would end it at 5000 ms, well past
        // this bound, and the check would fail.
        QVERIFY(clock.elapsed() < 4000);
    }

    void labelGrowsToItsCaptionButNeverShrinks()
    {
        Application->CreateForm(first_);
        TLabel* label = first_->label;
        QVERIFY(label->width() >= QFontMetrics(label->font()).horizontalAdvance(label->text()));
        // The label grows to the right and downwards; its top left corner stays where the layout
        // put it.
        QCOMPARE(label->pos(), QPoint(10, 10));
        TLabel* shortLabel = first_->shortLabel;
        // expandedTo takes the larger value for width and height separately: the width stays at 40
        // because the one letter needs less, while the height may rise above 12 if the font asks
        // for it.
        QCOMPARE(shortLabel->size(), QSize(40, 12).expandedTo(shortLabel->sizeHint()));
        QCOMPARE(shortLabel->width(), 40);
    }

    void editTextsAreUtf8AndShowTheirStart()
    {
        Application->CreateForm(first_);
        TEdit* edit = first_->edit;
        edit->SetText("\xC3\xA9t\xC3\xA9 and a long tail that does not fit in the box at all");
        // The two bytes C3 A9 have to become one character. Read byte by byte they would give two,
        // and the first would not be this letter.
        QCOMPARE(edit->text().left(1), QStringLiteral("\u00E9"));
        QCOMPARE(edit->Text(), std::string("\xC3\xA9t\xC3\xA9 and a long tail that does not fit in the box at all"));
        // QLineEdit leaves the cursor at the end of a text it is given, which scrolls a long one
        // to its tail. At 0 the box shows the beginning.
        QCOMPARE(edit->cursorPosition(), 0);
    }

    void editKeepsATextOfAnyLength()
    {
        Application->CreateForm(first_);
        TEdit* edit = first_->edit;
        // Far past Qt's default limit of 32767 characters, typed or pasted.
        const QString pasted = QString(100000, QLatin1Char(' ')) + QStringLiteral("1/2");
        edit->setText(pasted);
        QCOMPARE(edit->text().size(), pasted.size());
        // Emptied so that the size checked after the paste, 100,003 characters, comes from the
        // paste alone.
        edit->clear();
        QApplication::clipboard()->setText(pasted);
        edit->paste();
        QCOMPARE(edit->text().size(), pasted.size());
        QCOMPARE(edit->Text(), pasted.toStdString());
    }

    // Every road by which a text reaches a box: what fits is taken whole,
    // what does not is refused whole with a message, and the box keeps its text.
    void editRefusesATextPastItsLimitByEveryRoad_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<bool>("fits");
        // insert() is what a drop and an input method's commit come to.
        for (const char* road : {"Ctrl+V", "Shift+Insert", "context menu", "insert", "a key"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1, fits").arg(QLatin1String(road)))) << road << true;
            QTest::newRow(qPrintable(QStringLiteral("%1, too long").arg(QLatin1String(road)))) << road << false;
        }
    }

    void editRefusesATextPastItsLimitByEveryRoad()
    {
        QFETCH(QString, road);
        QFETCH(bool, fits);
        Application->CreateForm(first_);
        TEdit* edit = first_->edit;
        // A key adds one character, so for that road the box starts one short of the limit, or
        // full. For the other roads the box holds a short fraction and the text that comes is
        // itself exactly at the limit, or one past it.
        const QString kept = road == "a key" ? QString(TEdit::kMaxLength - (fits ? 1 : 0), QLatin1Char(' '))
                                             : QStringLiteral("1/2");
        edit->setText(kept);
        // The text replaces the selection, so the result is as long as the text itself. Without
        // this the three characters already there would be added and the rows that fit would not.
        if (road != "a key") edit->selectAll();
        const QString text = QString(TEdit::kMaxLength + (fits ? 0 : 1), QLatin1Char(' '));
        QApplication::clipboard()->setText(text);
        if (road == "Ctrl+V") {
            QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        } else if (road == "Shift+Insert") {
            QTest::keyClick(edit, Qt::Key_Insert, Qt::ShiftModifier);
        } else if (road == "context menu") {
            PasteFromContextMenu(edit);
            // A check that fails inside the helper returns from the helper alone, so the test has
            // to stop itself here.
            if (QTest::currentTestFailed()) return;
        } else if (road == "insert") {
            edit->insert(text);
        } else {
            edit->end(false);
            QTest::keyClick(edit, Qt::Key_4);
        }
        if (fits) {
            QCOMPARE(edit->text().size(), TEdit::kMaxLength);
            // Lets waiting events run first, so that a message sent through the event loop would
            // be in shown_ before it is found empty.
            QTest::qWait(0);
            QVERIFY(shown_.empty());
        } else {
            QCOMPARE(edit->text(), kept);
            // The message may come a little after the paste, once events are handled, so the check
            // is repeated until it is there.
            QTRY_COMPARE(shown_.size(), std::size_t{1});
            // How long the box would have become, not how long the piece that came was.
            const std::string says = "would hold " + GroupedCount(TEdit::kMaxLength + 1) +
                                     " characters; a box holds at most " + GroupedCount(TEdit::kMaxLength) +
                                     ", so it keeps what it held.";
            QVERIFY2(shown_.front().find(says) != std::string::npos, shown_.front().c_str());
        }
    }

    // A text that would take Qt too long to lay out is refused whole, as a
    // text too long is, and the box keeps its text; a text that is, or is
    // on its way to being, a fraction has four times the room.
    void editRefusesATextTooSlowToDraw_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("refusal");  // empty: taken
        const auto times = [](const QString& piece, int count) { return piece.repeated(count); };
        const QString mark = QStringLiteral("\u0301");
        const QString unassigned = QStringLiteral("\u0378");
        // Lies beyond 16 bits, so it takes two QChars in a QString. Sizes in QChars and counts of
        // characters differ for the rows that use it.
        const char32_t tag = 0xE0031;
        QByteArray noise(200000, '\0');
        QRandomGenerator random(7);
        // Fills the even places and leaves the odd ones NUL, giving 100,000 random bytes among
        // 100,000 NULs. The fixed seed makes the text the same in every run.
        for (int i = 0; i < noise.size(); i += 2) noise[i] = static_cast<char>(random.bounded(256));
        // This row and the next hold the limit from both sides: 30 marks on one digit are taken,
        // 31 are refused.
        QTest::newRow("30 marks in a row") << u"1"_qs + times(mark, 30) << "";
        QTest::newRow("31 marks in a row") << u"1"_qs + times(mark, 31) << "would hold 31 combining marks in a row";
        QTest::newRow("a million marks in a row")
            << u"1"_qs + times(mark, 1000000) << "would hold 1,000,000 combining marks in a row";
        // 8,192 slow characters are the most for a text that is not a fraction; the next row goes
        // one past it.
        QTest::newRow("8,192 unassigned characters") << times(unassigned, 8192) << "";
        QTest::newRow("8,193 unassigned characters")
            << times(unassigned, 8193) << "would hold 8,193 characters that are slow to draw";
        // No two marks stand together, so the limit on marks in a row does not apply and their
        // total does. The message counts 8,193, so the letters between them are not counted.
        QTest::newRow("8,193 marks, each after a letter")
            << times(u"a\u0301"_qs, 8193) << "would hold 8,193 characters that are slow to draw";
        QTest::newRow("random bytes, every other one a NUL")
            << QString::fromLatin1(noise) << "characters that are slow to draw";
        // Neighbouring letters run in opposite directions, so 5,000 pairs pass 8,192 although each
        // letter alone is ordinary. The exact count is left out of the expected text.
        QTest::newRow("10,000 changes of direction")
            << times(u"a\u05D0"_qs, 5000) << "characters that are slow to draw";
        // 20,003 full-width characters are far more than 8,192, but they read as a fraction, slash
        // included, and so fall under the larger limit of 32,768.
        QTest::newRow("full-width digits") << times(u"\uFF10"_qs, 20000) + u"\uFF11\uFF0F\uFF12"_qs << "";
        QTest::newRow("digits of nine scripts")
            << times(u"5\u0966\u0E50" "4"_qs + QString::fromUcs4(U"\U0001D7CE\U0001106A") + u"\u09E8\u0F29\u096C"_qs, 2000) +
                   u"/2"_qs
            << "";
        // 20,000 blanks stand before the number and 10,000 more inside it, after the slash. Both
        // kinds of place must still read as a fraction.
        QTest::newRow("blanks the face lacks")
            << times(u"\u3000\f"_qs, 10000) + u"-1 /\u00A0"_qs + times(u"\u2003"_qs, 10000) + u"2"_qs << "";
        // 18,000 characters that show nothing stand before 1/2. They must not stop the text from
        // counting as a fraction, or the smaller limit would refuse it.
        QTest::newRow("format characters") << times(u"\u200B"_qs + QString::fromUcs4(&tag, 1), 9000) + u"1/2"_qs << "";
        // Nothing follows the slash yet. Refusing this would keep a user from ever typing the
        // rest.
        QTest::newRow("on its way to a fraction") << times(u"\uFF10"_qs, 20000) + u"1/"_qs << "";
        // 32,768 digits and the three characters after them make the 32,771 in the message. This
        // row checks the wording in full, where others look for a part of it.
        QTest::newRow("a fraction of more than the most slow characters")
            << times(u"\uFF10"_qs, TEdit::kMostSlowFractionCharacters) + u"\uFF11\uFF0F\uFF12"_qs
            << "would hold 32,771 characters that are slow to draw (characters its face lacks, combining marks, "
               "and changes of script or direction); a box holds at most 32,768 of them even in a fraction";
        QTest::newRow("tag characters past the most in a fraction")
            << times(QString::fromUcs4(&tag, 1), TEdit::kMostSlowFractionCharacters + 1) + u"1/2"_qs
            << "32,768 of them even in a fraction";
    }

    void editRefusesATextTooSlowToDraw()
    {
        QFETCH(QString, text);
        QFETCH(QString, refusal);
        Application->CreateForm(first_);
        TEdit* edit = first_->edit;
        edit->setText(QStringLiteral("1/2"));
        edit->selectAll();
        QApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        if (refusal.isEmpty()) {
            QCOMPARE(edit->text(), text);
            QTest::qWait(0);
            QVERIFY(shown_.empty());
        } else {
            QCOMPARE(edit->text(), QStringLiteral("1/2"));
            QTRY_COMPARE(shown_.size(), std::size_t{1});
            QVERIFY2(shown_.front().find(refusal.toStdString()) != std::string::npos, shown_.front().c_str());
        }
    }

    // Typed, one key too many is refused like a paste.
    void editRefusesAKeyThatMakesItTooSlowToDraw()
    {
        Application->CreateForm(first_);
        TEdit* edit = first_->edit;
        // The run of marks is already as long as is allowed, so the single mark typed below is the
        // one too many.
        const QString marks = u"1"_qs + QStringLiteral("\u0301").repeated(TEdit::kMostMarksInARow);
        edit->setText(marks);
        edit->end(false);
        // The mark has no key code of its own, so the event carries it as text with an unknown
        // key.
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QStringLiteral("\u0301"), Qt::NoModifier);
        QCOMPARE(edit->text(), marks);
        QTRY_COMPARE(shown_.size(), std::size_t{1});
    }

    // A box that fits its text draws it in the largest size at which the
    // whole text fits, found here by trying every size from the layout's
    // down, as the box once did.
    void fittedBoxTakesTheLargestSizeThatFits_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("text");
        const QStringList fonts = {u"32px \"Liberation Sans\""_qs, u"italic 24px \"Liberation Serif\""_qs};
        const std::pair<const char*, QString> texts[] = {
            {"empty", u""_qs},
            {"1/2", u"1/2"_qs},
            {"12345/67890", u"12345/67890"_qs},
            {"-2147483648/2147483647", u"-2147483648/2147483647"_qs},
            {"nine scripts", u"5\u0966\u0E50" "4"_qs + QString::fromUcs4(U"\U0001D7CE\U0001106A") + u"\u09E8\u0F29\u096C"_qs},
            {"a form feed", u"123456/7890123\f"_qs},
            {"wider than any size", u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"_qs}};
        // Each font is tried with each text: two fonts and seven texts make fourteen rows.
        for (const QString& font : fonts)
            for (const auto& [name, text] : texts)
                QTest::newRow(qPrintable(font + u", "_qs + QLatin1String(name))) << font << text;
    }

    void fittedBoxTakesTheLargestSizeThatFits()
    {
        QFETCH(QString, font);
        QFETCH(QString, text);
        Application->CreateForm(first_);
        auto* edit = new MeasuredEdit(first_);
        edit->setGeometry(10, 30, 113, 45);
        edit->setProperty("Font", font);
        edit->setProperty("FitText", true);
        // The size in the description is where the search begins, so a short text is not drawn
        // larger than the layout asked.
        const int largest = ParseFontDescription(font)->pixels;
        // Reached from a longer text and from a shorter one, as typing does.
        for (const QString& before : {QString(), u"00000000000000000000"_qs}) {
            edit->setText(before);
            edit->setText(text);
            // Where QLineEdit draws, less its margin of 2 pixels each side.
            QStyleOptionFrame option;
            edit->initStyleOption(&option);
            const int room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &option, edit).width() - 4;
            int expected = largest;
            // Goes down one pixel at a time and leaves only by the break below, so the first size
            // that passes is the largest that fits.
            for (QFont sized = edit->font();; --expected) {
                sized.setPixelSize(expected);
                const QFontMetrics metrics(sized);
                // A glyph with a negative bearing reaches outside its advance, as slanted letters
                // do, so the font's largest overhang on either side is added to the width of the
                // text.
                const int needed = metrics.horizontalAdvance(text) + 1 + std::max(0, -metrics.minLeftBearing()) +
                                   std::max(0, -metrics.minRightBearing());
                // The second condition ends the search for a text that fits at no size: the row of
                // W's stops at kSmallestPixels even though it is still too wide.
                if (needed <= room || expected == TEdit::kSmallestPixels) break;
            }
            QCOMPARE(QFontInfo(edit->font()).pixelSize(), expected);
        }
    }

    void statusBarCondensesOnlyWhatDoesNotFit()
    {
        Application->CreateForm(first_);
        TStatusBar* status = first_->status;
        status->SetSimpleText("short");
        QCOMPARE(status->currentMessage(), QStringLiteral("short"));
        QCOMPARE(status->font().stretch(), int(QFont::AnyStretch));
        const std::string longText(80, 'W');
        // Eighty W's cannot fit the bar's 200 pixels at normal width, while both short texts do.
        status->SetSimpleText(longText);
        QCOMPARE(status->currentMessage(), QString::fromStdString(longText));
        // AnyStretch means that no stretch was asked for, and Unstretched is the normal width. A
        // value strictly between them is a condensed font, while the message itself stays whole.
        QVERIFY(status->font().stretch() > int(QFont::AnyStretch));
        QVERIFY(status->font().stretch() < int(QFont::Unstretched));
        status->SetSimpleText("short again");
        // The condensing must not stick: a text that fits gets the plain font back.
        QCOMPARE(status->font().stretch(), int(QFont::AnyStretch));
    }

    // The offscreen platform's "does not support" warnings stay out of the
    // test log; any other warning still reaches it.
    void testLogLeavesOutOnlyTheOffscreenNoise()
    {
        // Turns a matching warning that still reaches the log into a failure, so the calls below
        // only have to be made.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^This plugin does not support")));
        Application->CreateForm(first_);
        first_->show();
        first_->raise();
        first_->grabKeyboard();
        first_->releaseKeyboard();
        // Also fails the test if this message does not arrive, which shows that the filter lets
        // other warnings through.
        QTest::ignoreMessage(QtWarningMsg, "a warning of the program's own");
        qWarning("a warning of the program's own");
    }
};

// Makes the QApplication that the forms, fonts and clipboard need before the first test runs. The
// include after it brings in the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_MAIN(FormsTest)
#include "forms_test.moc"

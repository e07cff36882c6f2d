// The three windows together, started as the program starts them: which
// windows are on screen after each sequence of clicks, and whether the
// program is still running; and the author window and the exit box as their
// layouts make them.

#include <QApplication>
#include <QtTest>

#include "tests/numeric_locale.h"
#include "tests/ui/as_laid_out.h"
#include "tests/ui/window_fixture.h"
#include "vcl/controls.h"

using fixture::Click;
using fixture::Find;
using fixture::VisibleWindows;

// The windows whose layouts this test checks; the calculator window's is
// fraction_form_test's.
const QStringList kLaidOutHere{QStringLiteral("AboutAuthor"), QStringLiteral("ExitBox")};

// Each private slot is one test, run against windows freshly started by init() and torn down by
// cleanup(). The sequence rows drive the program from inside its own event loop, because what is
// under test includes whether Run() returns. The other tests click or inspect the windows
// directly, without entering Run(). FractionForm, AboutAuthor, ExitBox and Application are globals
// shared by all of them, so a test must not count on anything an earlier one left behind.
class NavigationTest : public QObject {
    Q_OBJECT

    ScopedNumericLocale locale_{"C"};

    // One step of a sequence, as a person would do it.
    static void Step(const QString& step)
    {
        // The step names are the vocabulary of the rows in sequences_data(); a new one needs a
        // branch here, or qFatal ends the whole run. The close steps call close() on the window
        // itself, so they take a different path from the buttons.
        if (step == "picture") Click(FractionForm, "BitBtn1");
        else if (step == "fizzle") Click(AboutAuthor, "Return");
        else if (step == "closeAuthor") AboutAuthor->close();
        else if (step == "escapeAuthor") QTest::keyClick(Find<QPushButton>(AboutAuthor, "Return"), Qt::Key_Escape);
        else if (step == "exit") Click(FractionForm, "ExitButton");
        else if (step == "no") Click(ExitBox, "ExitNO");
        else if (step == "yes") Click(ExitBox, "ButtonYES");
        else if (step == "closeExit") ExitBox->close();
        else if (step == "closeMain") FractionForm->close();
        else if (step == "add") {
            Find<TEdit>(FractionForm, "LeftBox")->setText("1/2");
            Find<TEdit>(FractionForm, "RightBox")->setText("1/3");
            Click(FractionForm, "AddButton");
        } else qFatal("unknown step");
    }

private slots:
    // QtTest calls this before each test function and again before each data row, so every
    // sequence starts from newly started windows.
    void init()
    {
        fixture::Initialize();
        fixture::StartWindows();
    }

    // Runs after a failed check too, so a window left open by a test does not reach the next one.
    void cleanup() { Application->Reset(); }

    void startsWithOnlyTheCalculatorShown()
    {
        QCOMPARE(VisibleWindows(), QStringLiteral("FractionForm"));
        QCOMPARE(Application->MainForm(), FractionForm);
        QVERIFY(!QApplication::windowIcon().isNull());  // the application icon, MAINICON
        // The desktop entry's id, which is also the Wayland app id.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(FRACTION_APP_ID));
        // Both windows have their positions before they are first shown; the checks after the
        // clicks make sure that showing them does not move them.
        QCOMPARE(AboutAuthor->pos(), QPoint(75, 75));
        QCOMPARE(ExitBox->pos(), QPoint(322, 276));
        Click(FractionForm, "BitBtn1");
        QCOMPARE(AboutAuthor->pos(), QPoint(75, 75));
        Click(AboutAuthor, "Return");
        Click(FractionForm, "ExitButton");
        QCOMPARE(ExitBox->pos(), QPoint(322, 276));
    }

    void sequences_data()
    {
        // The visible column holds window names joined by commas, in the order VisibleWindows()
        // gives them, and is empty when none is on screen.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<bool>("running");

        QTest::newRow("picture") << QStringList{"picture"} << "AboutAuthor" << true;
        QTest::newRow("picture, Fizzle") << QStringList{"picture", "fizzle"} << "FractionForm" << true;
        QTest::newRow("picture, close author") << QStringList{"picture", "closeAuthor"} << "FractionForm" << true;
        QTest::newRow("picture, Escape") << QStringList{"picture", "escapeAuthor"} << "FractionForm" << true;
        QTest::newRow("EXIT") << QStringList{"exit"} << "FractionForm,ExitBox" << true;
        QTest::newRow("EXIT, NO") << QStringList{"exit", "no"} << "FractionForm" << true;
        QTest::newRow("EXIT, close box") << QStringList{"exit", "closeExit"} << "FractionForm" << true;
        QTest::newRow("EXIT, EXIT") << QStringList{"exit", "exit"} << "FractionForm,ExitBox" << true;
        QTest::newRow("EXIT, operation") << QStringList{"exit", "add"} << "FractionForm,ExitBox" << true;
        QTest::newRow("EXIT, picture") << QStringList{"exit", "picture"} << "AboutAuthor,ExitBox" << true;
        QTest::newRow("EXIT, picture, Fizzle")
            << QStringList{"exit", "picture", "fizzle"} << "FractionForm,ExitBox" << true;
        // YES ends the program without hiding anything first: the windows are listed right after
        // the click, while both are still up.
        QTest::newRow("EXIT, YES") << QStringList{"exit", "yes"} << "FractionForm,ExitBox" << false;
        QTest::newRow("EXIT, operation, YES") << QStringList{"exit", "add", "yes"} << "FractionForm,ExitBox" << false;
        QTest::newRow("close calculator") << QStringList{"closeMain"} << "" << false;
        // Closing the calculator ends the program even though the exit box is still on screen.
        QTest::newRow("EXIT, close calculator") << QStringList{"exit", "closeMain"} << "ExitBox" << false;
        QTest::newRow("EXIT, picture, close author, close calculator")
            << QStringList{"exit", "picture", "closeAuthor", "closeMain"} << "ExitBox" << false;
    }

    void sequences()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, visible);
        QFETCH(bool, running);

        QString visibleAfter;
        bool runningAfter = false;
        bool watchdogFired = false;
        QObject context;
        // Run() blocks, so the steps are queued beforehand and start once its loop is turning.
        // Results are stored and compared after Run(), since a failing QCOMPARE in here would
        // leave only the lambda.
        QTimer::singleShot(0, &context, [&] {
            for (const QString& step : steps) Step(step);
            visibleAfter = VisibleWindows();
            runningAfter = !Application->Terminated();
            // A sequence that left the program running is ended here, so
            // that the test can go on.
            if (runningAfter) QTimer::singleShot(50, &context, [] { QCoreApplication::exit(0); });
        });
        // When a sequence should end the program, nothing else stops the loop; if Run() does not
        // return by itself, this does so after ten seconds and the row fails. On a normal return,
        // context is destroyed with the function and takes the pending timer with it, so it cannot
        // fire during a later row.
        QTimer::singleShot(10000, &context, [&] {
            watchdogFired = true;
            QCoreApplication::exit(1);
        });
        Application->Run();

        QVERIFY(!watchdogFired);
        QCOMPARE(visibleAfter, visible);
        QCOMPARE(runningAfter, running);
        int exitBoxes = 0;
        // Hidden top-level widgets count as well, so the total is 1 even in rows that never click
        // EXIT, and clicking it twice must not create a second box.
        for (QWidget* w : QApplication::topLevelWidgets()) exitBoxes += qobject_cast<TExitBox*>(w) != nullptr;
        QCOMPARE(exitBoxes, 1);
        // 1/2 + 1/3 = 5/6, which shows that the calculator still works while the exit box is open.
        if (steps.contains("add")) QCOMPARE(Find<TEdit>(FractionForm, "AnswerBox")->text(), QStringLiteral("5 / 6"));
    }

    void fizzleBringsBackTheCalculatorAsItWas()
    {
        Find<TEdit>(FractionForm, "LeftBox")->setText("1/2");
        // The empty right box makes the division leave a message in the status bar, which gives
        // the test something to find again.
        Find<TEdit>(FractionForm, "RightBox")->setText("");
        Click(FractionForm, "DivButton");
        const QString status = Find<TStatusBar>(FractionForm, "ErrorBar")->currentMessage();
        // Without this, two empty messages would compare equal below and prove nothing.
        QVERIFY(!status.isEmpty());
        Click(FractionForm, "BitBtn1");
        Click(AboutAuthor, "Return");
        QCOMPARE(Find<TEdit>(FractionForm, "LeftBox")->text(), QStringLiteral("1/2"));
        QCOMPARE(Find<TEdit>(FractionForm, "RightBox")->text(), QString());
        QCOMPARE(Find<TStatusBar>(FractionForm, "ErrorBar")->currentMessage(), status);
    }

    void windowsAsLaidOut_data()
    {
        QTest::addColumn<QString>("window");
        for (const QString& window : kLaidOutHere) QTest::newRow(qPrintable(window)) << window;
    }

    void windowsAsLaidOut()
    {
        QFETCH(QString, window);
        TForm* form = fixture::Form(window);
        const DesignerLayout layout = LayoutOf(window);
        laid_out::CheckForm(form, layout);
        // A failed check inside CheckForm returns only from that helper, so the test has to stop
        // itself here.
        if (QTest::currentTestFailed()) return;
        laid_out::CheckTabOrder(form, layout);
    }

    void controlsAsLaidOut_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("name");
        // QtTest builds the rows before init() runs, so they come from the layouts and not from
        // the live windows.
        for (const QString& window : kLaidOutHere) {
            for (const LayoutWidget& control : LayoutOf(window).Controls())
                QTest::newRow(qPrintable(window + QLatin1Char(' ') + control.name)) << window << control.name;
        }
    }

    void controlsAsLaidOut()
    {
        QFETCH(QString, window);
        QFETCH(QString, name);
        laid_out::CheckControl(fixture::Form(window), LayoutOf(window), name);
    }

    void authorWindowIsAnOrdinaryWindow()
    {
        const Qt::WindowFlags flags = AboutAuthor->windowFlags();
        // The mask compares the whole window type. Testing the Qt::Window bit alone would not do,
        // as Qt::Dialog contains it too.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        // Equal minimum and maximum sizes would fix the window's size.
        QVERIFY(AboutAuthor->minimumSize() != AboutAuthor->maximumSize());
    }

    void exitBoxIsAResizableToolWindow()
    {
        const Qt::WindowFlags flags = ExitBox->windowFlags();
        // The type expected is Qt::Dialog, not Qt::Tool.
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(ExitBox->minimumSize() != ExitBox->maximumSize());
    }
};

// The QApplication is built before the test object, and so before its locale_ member.
QTEST_MAIN(NavigationTest)
#include "navigation_test.moc"

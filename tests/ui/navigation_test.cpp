// The three windows together, started as the program starts them: which
// windows are on screen after each sequence of clicks, and whether the
// program is still running.

#include <QApplication>
#include <QtTest>

#include "tests/numeric_locale.h"
#include "tests/ui/layout_font.h"
#include "tests/ui/window_fixture.h"
#include "vcl/controls.h"

using fixture::Click;
using fixture::Find;
using fixture::VisibleWindows;

class NavigationTest : public QObject {
    Q_OBJECT

    ScopedNumericLocale locale_{"C"};

    // One step of a sequence, as a person would do it.
    static void Step(const QString& step)
    {
        if (step == "picture") Click(FractionForm, "BitBtn1");
        else if (step == "fizzle") Click(AboutAuthor, "Return");
        else if (step == "closeAuthor") AboutAuthor->close();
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

    // Every control of `form` lies whole inside its window.
    static void ControlsLieWhole(QWidget* form)
    {
        for (QWidget* control : form->findChildren<QWidget*>())
            QVERIFY2(form->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }

private slots:
    void init()
    {
        fixture::Initialize();
        fixture::StartWindows();
    }

    void cleanup() { Application->Reset(); }

    void startsWithOnlyTheCalculatorShown()
    {
        QCOMPARE(VisibleWindows(), QStringLiteral("FractionForm"));
        QCOMPARE(Application->MainForm(), FractionForm);
        QVERIFY(!QApplication::windowIcon().isNull());  // the application icon, MAINICON
        // The desktop entry's id, which is also the Wayland app id.
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral(FRACTION_APP_ID));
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
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("visible");
        QTest::addColumn<bool>("running");

        QTest::newRow("picture") << QStringList{"picture"} << "AboutAuthor" << true;
        QTest::newRow("picture, Fizzle") << QStringList{"picture", "fizzle"} << "FractionForm" << true;
        QTest::newRow("picture, close author") << QStringList{"picture", "closeAuthor"} << "FractionForm" << true;
        QTest::newRow("EXIT") << QStringList{"exit"} << "FractionForm,ExitBox" << true;
        QTest::newRow("EXIT, NO") << QStringList{"exit", "no"} << "FractionForm" << true;
        QTest::newRow("EXIT, close box") << QStringList{"exit", "closeExit"} << "FractionForm" << true;
        QTest::newRow("EXIT, EXIT") << QStringList{"exit", "exit"} << "FractionForm,ExitBox" << true;
        QTest::newRow("EXIT, operation") << QStringList{"exit", "add"} << "FractionForm,ExitBox" << true;
        QTest::newRow("EXIT, picture") << QStringList{"exit", "picture"} << "AboutAuthor,ExitBox" << true;
        QTest::newRow("EXIT, picture, Fizzle")
            << QStringList{"exit", "picture", "fizzle"} << "FractionForm,ExitBox" << true;
        QTest::newRow("EXIT, YES") << QStringList{"exit", "yes"} << "FractionForm,ExitBox" << false;
        QTest::newRow("EXIT, operation, YES") << QStringList{"exit", "add", "yes"} << "FractionForm,ExitBox" << false;
        QTest::newRow("close calculator") << QStringList{"closeMain"} << "" << false;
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
        QTimer::singleShot(0, &context, [&] {
            for (const QString& step : steps) Step(step);
            visibleAfter = VisibleWindows();
            runningAfter = !Application->Terminated();
            // A sequence that left the program running is ended here, so
            // that the test can go on.
            if (runningAfter) QTimer::singleShot(50, &context, [] { QCoreApplication::exit(0); });
        });
        QTimer::singleShot(10000, &context, [&] {
            watchdogFired = true;
            QCoreApplication::exit(1);
        });
        Application->Run();

        QVERIFY(!watchdogFired);
        QCOMPARE(visibleAfter, visible);
        QCOMPARE(runningAfter, running);
        int exitBoxes = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) exitBoxes += qobject_cast<TExitBox*>(w) != nullptr;
        QCOMPARE(exitBoxes, 1);
        if (steps.contains("add")) QCOMPARE(Find<TEdit>(FractionForm, "AnswerBox")->text(), QStringLiteral("5 / 6"));
    }

    void fizzleBringsBackTheCalculatorAsItWas()
    {
        Find<TEdit>(FractionForm, "LeftBox")->setText("1/2");
        Find<TEdit>(FractionForm, "RightBox")->setText("");
        Click(FractionForm, "DivButton");
        const QString status = Find<TStatusBar>(FractionForm, "ErrorBar")->currentMessage();
        QVERIFY(!status.isEmpty());
        Click(FractionForm, "BitBtn1");
        Click(AboutAuthor, "Return");
        QCOMPARE(Find<TEdit>(FractionForm, "LeftBox")->text(), QStringLiteral("1/2"));
        QCOMPARE(Find<TEdit>(FractionForm, "RightBox")->text(), QString());
        QCOMPARE(Find<TStatusBar>(FractionForm, "ErrorBar")->currentMessage(), status);
    }

    void authorWindowAsLaidOut()
    {
        QCOMPARE(AboutAuthor->windowTitle(),
                 QStringLiteral("You have reached the secret screen of the Author!   (Well, maybe not so secret)"));
        ControlsLieWhole(AboutAuthor);
        QCOMPARE(AboutAuthor->palette().color(QPalette::Window), QColor(0, 255, 255));
        const Qt::WindowFlags flags = AboutAuthor->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowMaximizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(AboutAuthor->minimumSize() != AboutAuthor->maximumSize());
        auto* fizzle = Find<TButton>(AboutAuthor, "Return");
        QCOMPARE(fizzle->text(), QStringLiteral("Fizzle"));
        QCOMPARE(fizzle->toolTip(), QStringLiteral("Click to Return!"));
        QCOMPARE(fizzle->geometry(), QRect(488, 248, 83, 89));
        QCOMPARE(fizzle->font().pixelSize(), 24);
        QCOMPARE(NamedFamily(fizzle), QStringLiteral("MS Sans Serif"));
        QVERIFY(DrawsNamedFamily(fizzle));
        // The only keyboard stop.
        for (QWidget* w : AboutAuthor->findChildren<QWidget*>())
            QCOMPARE(bool(w->focusPolicy() & Qt::TabFocus), w == fizzle);
    }

    void authorLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QPoint>("corner");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        const auto row = [](const char* name, QPoint corner, QSize size, QString text, const char* family,
                            int pixels, bool bold) {
            QTest::newRow(name) << QString::fromLatin1(name) << corner << size << text << QString::fromLatin1(family)
                                << pixels << bold;
        };
        const char* times = "Times New Roman";
        row("Label1", {144, 8}, {246, 36}, "Quenlor   Zentherby", times, 32, true);
        row("Label2", {32, 312}, {447, 21}, "((( Fraction Calculator finished on November 19th, 1998 ))) ", times, 19,
            false);
        row("Label3", {40, 56}, {488, 21}, "Enjoying the unique experience we affectionately refer to as \"life.\"",
            times, 19, false);
        row("Label4", {56, 120}, {372, 21}, "* Has always had a strange fascination with water.", times, 19, false);
        row("Label5", {24, 96}, {340, 24}, "INTERESTING  AUTHOR  TIDBITS:", times, 21, true);
        row("Label6", {56, 144}, {391, 21}, "* Seems to find a strange obsessiveness in \"Purple.\"", times, 19, false);
        row("Label7", {56, 168}, {380, 21}, "* Believe it or not, he has an interest in Computers!", times, 19, false);
        row("Label8", {56, 192}, {354, 21}, "* Has never figured out why Pringles go \"pop.\"", times, 19, false);
        row("Label9", {56, 216}, {519, 21}, "* Place him in a room with a Piano, and you won't see him for weeks!",
            times, 19, false);
        row("Label10", {56, 240}, {254, 21}, "* Star Trek and Doctor Who rule!", times, 19, false);
        row("Label11", {56, 264}, {267, 21}, "* Loves his family without measure.", times, 19, false);
        row("Label12", {136, 0}, {270, 13}, QString(90, QLatin1Char('-')), "MS Sans Serif", 11, false);
        row("Label13", {136, 40}, {276, 13}, QString(92, QLatin1Char('-')), "MS Sans Serif", 11, false);
    }

    void authorLabels()
    {
        QFETCH(QString, name);
        QFETCH(QPoint, corner);
        QFETCH(QSize, size);
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        AboutAuthor->Show();  // a hidden window settles its fonts when first shown
        auto* label = Find<TLabel>(AboutAuthor, name.toLatin1().constData());
        QCOMPARE(label->text(), text);
        QCOMPARE(NamedFamily(label), family);
        QVERIFY(DrawsNamedFamily(label));
        QCOMPARE(label->font().pixelSize(), pixels);
        QCOMPARE(label->font().bold(), bold);
        QCOMPARE(label->pos(), corner);
        QVERIFY(label->width() >= size.width());
        // Nothing is cut off, neither by the label nor by the window's edge.
        const QFontMetrics metrics(label->font());
        QVERIFY2(metrics.horizontalAdvance(text) <= label->width(), "caption clipped by its label");
        QVERIFY2(label->x() + metrics.horizontalAdvance(text) <= AboutAuthor->width(), "caption clipped by the window");
    }

    void exitBoxAsLaidOut()
    {
        QCOMPARE(ExitBox->windowTitle(), QStringLiteral("Confirm Exit"));
        ControlsLieWhole(ExitBox);
        const Qt::WindowFlags flags = ExitBox->windowFlags();
        QCOMPARE(flags & Qt::WindowType_Mask, Qt::Tool);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(ExitBox->minimumSize() != ExitBox->maximumSize());  // resizable
        ExitBox->Show();
        auto* question = Find<TLabel>(ExitBox, "Label1");
        QCOMPARE(question->text(), QStringLiteral("Are you Sure?"));
        QCOMPARE(question->pos(), QPoint(14, 13));
        QCOMPARE(NamedFamily(question), QStringLiteral("Times New Roman"));
        QVERIFY(DrawsNamedFamily(question));
        QCOMPARE(question->font().pixelSize(), 21);
        auto* yes = Find<TButton>(ExitBox, "ButtonYES");
        auto* no = Find<TButton>(ExitBox, "ExitNO");
        QCOMPARE(yes->text(), QStringLiteral("YES"));
        QCOMPARE(no->text(), QStringLiteral("NO"));
        QCOMPARE(yes->geometry(), QRect(14, 53, 51, 25));
        QCOMPARE(no->geometry(), QRect(78, 53, 49, 25));
        for (TButton* b : {yes, no}) {
            QCOMPARE(NamedFamily(b), QStringLiteral("MS Sans Serif"));
            QVERIFY(DrawsNamedFamily(b));
            QCOMPARE(b->font().pixelSize(), 11);
        }
        QCOMPARE(yes->nextInFocusChain(), no);
    }
};

QTEST_MAIN(NavigationTest)
#include "navigation_test.moc"

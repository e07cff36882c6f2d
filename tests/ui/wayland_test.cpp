// The calculator under a real Wayland compositor (tests/app/under_weston.sh):
// it starts and computes, and the exit box can always be brought back to
// the front, where the compositor alone decides what is in front. Where the
// compositor draws no frames, the maximise control of Qt's own frame leaves
// the calculator, whose size is fixed, as it is.

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include "tests/numeric_locale.h"
#include "tests/ui/window_fixture.h"
#include "vcl/controls.h"

using fixture::Click;
using fixture::Find;

namespace {

// Runs a tool on weston's X display (tests/app/under_weston.sh), through
// which weston takes its pointer: weston's x11 back end moves its pointer by
// the moves of the X display's pointer, each kept inside the output, so that
// once both are put in the corner they agree.
QByteArray OnWestonDisplay(const QString& tool, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("WESTON_X_DISPLAY"));
    process.setProcessEnvironment(environment);
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput() + ' ';  // not empty when it worked
}
bool Pointer(const QStringList& arguments) { return !OnWestonDisplay(QStringLiteral("xdotool"), arguments).isEmpty(); }
bool PointerTo(QPoint to) { return Pointer({"mousemove", QString::number(to.x()), QString::number(to.y())}); }
// What weston shows.
QImage Screen() { return QImage::fromData(OnWestonDisplay(QStringLiteral("import"), {"-window", "root", "png:-"}).chopped(1)); }
// What is drawn in that area of the screen, whatever its colours: which
// pixels are darker than the area's mean. A frame's controls keep their
// drawing whether the window is active or not.
QList<bool> Drawing(const QImage& screen, const QRect& area)
{
    const QImage grey = screen.copy(area).convertToFormat(QImage::Format_Grayscale8);
    long long sum = 0;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) sum += qGray(grey.pixel(x, y));
    const long long pixels = qMax<long long>(1, 1LL * grey.width() * grey.height());
    QList<bool> dark;
    for (int y = 0; y < grey.height(); ++y)
        for (int x = 0; x < grey.width(); ++x) dark.append(qGray(grey.pixel(x, y)) * pixels < sum);
    return dark;
}

// What Qt hears of the pointer in the form: its coming in, and where in the
// form it moved. Its window hears of every move, whichever control is under
// the pointer.
class PointerInForm : public QObject {
public:
    explicit PointerInForm(QWidget* form) { form->windowHandle()->installEventFilter(this); }

    // Moves the pointer over a point of the screen and gives where in the
    // form Qt saw it move, or (-1, -1). Weston tells of the pointer's coming
    // into a window only as its coming, and may put quick moves together:
    // the pointer comes to a pixel short of the point first, and makes the
    // last pixel's move once Qt has heard of it.
    // The last pixel's move is the place told a pixel right of and below the
    // place told before it: on a busy machine Qt may hear of the first move
    // after the second was made.
    QPoint MovedOver(QPoint to)
    {
        told_.clear();
        if (!PointerTo(to - QPoint(1, 1)) || !QTest::qWaitFor([this] { return !told_.isEmpty(); }, 10000))
            return {-1, -1};
        if (!PointerTo(to)) return {-1, -1};
        QPoint at(-1, -1);
        static_cast<void>(QTest::qWaitFor(
            [this, &at] {
                for (qsizetype i = 1; i < told_.size(); ++i) {
                    if (told_[i] - told_[i - 1] != QPoint(1, 1)) continue;
                    at = told_[i];
                    return true;
                }
                return false;
            },
            10000));
        return at;
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Enter) told_.append(static_cast<QEnterEvent*>(event)->position().toPoint());
        if (event->type() == QEvent::MouseMove) told_.append(static_cast<QMouseEvent*>(event)->position().toPoint());
        return false;
    }

private:
    QList<QPoint> told_;  // where Qt heard the pointer come in or move, in order
};

}  // namespace

class WaylandTest : public QObject {
    Q_OBJECT

    ScopedNumericLocale locale_{"C"};

private slots:
    void init()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("wayland"));
        fixture::Initialize();
        fixture::StartWindows();
        QVERIFY(QTest::qWaitForWindowExposed(FractionForm));
    }

    void cleanup() { Application->Reset(); }

    void computes()
    {
        QTest::keyClicks(Find<TEdit>(FractionForm, "LeftBox"), "1/2");
        QTest::keyClicks(Find<TEdit>(FractionForm, "RightBox"), "1/3");
        Click(FractionForm, "AddButton");
        QCOMPARE(Find<TEdit>(FractionForm, "AnswerBox")->text(), QStringLiteral("5 / 6"));
        QCOMPARE(Find<TEdit>(FractionForm, "floatBox")->text(), QStringLiteral("0.833333333333333"));
    }

    void exitBoxComesBackToTheFront()
    {
        Click(FractionForm, "ExitButton");
        QTRY_VERIFY(ExitBox->isActiveWindow());
        QCOMPARE(ExitBox->windowHandle()->transientParent(), FractionForm->windowHandle());
        // The calculator takes the focus: a window mapped anew is given it.
        FractionForm->hide();
        FractionForm->show();
        QTRY_VERIFY(FractionForm->isActiveWindow());
        QVERIFY(ExitBox->isVisible());
        // EXIT again: the same box, in front and with the focus.
        Click(FractionForm, "ExitButton");
        QTRY_VERIFY(ExitBox->isActiveWindow());
        QCOMPARE(ExitBox->windowHandle()->transientParent(), FractionForm->windowHandle());
        int boxes = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) boxes += qobject_cast<TExitBox*>(w) != nullptr;
        QCOMPARE(boxes, 1);
        Click(ExitBox, "ExitNO");
        QVERIFY(!ExitBox->isVisible());
    }

    // Qt's own frame offers maximise on every window. Clicked on the
    // calculator, whose size is fixed, it leaves the window as it was: its
    // size, its place and a maximise control drawn as before (not as
    // restore); and the compositor is left with nothing maximised, so that
    // the calculator's next frame, drawn at its own size, is taken (weston
    // ends a program whose frame is not the maximised size it was given).
    void maximiseLeavesTheFixedSizeCalculatorAsItIs()
    {
        QWindow* window = FractionForm->windowHandle();
        const QMargins frame = window->frameMargins();
        if (frame.top() == 0) QSKIP("The compositor draws the frames; Qt draws none.");
        QVERIFY2(qEnvironmentVariableIsSet("WESTON_X_DISPLAY"), "run this under tests/app/under_weston.sh");
        const QSize size = FractionForm->size();
        const QPoint middle(size.width() / 2, size.height() / 2);
        // Where weston put the calculator: its client area holds the middle
        // of the screen wherever weston puts it. A second move checks that
        // weston's pointer goes where it is sent.
        PointerInForm pointer(FractionForm);
        const QPoint screenMiddle = FractionForm->screen()->geometry().center();
        QVERIFY(PointerTo({0, 0}));
        const QPoint seen = pointer.MovedOver(screenMiddle);
        QVERIFY2(seen != QPoint(-1, -1), "Qt saw no move of weston's pointer");
        const QPoint corner = screenMiddle - seen;
        QCOMPARE(pointer.MovedOver(corner + middle), middle);

        // Qt's frame: a title bar frame.top() high, and at its right, 8 px
        // from the edge, close, maximise and minimise, 18 px wide with 5 px
        // between.
        const QRect maximise(corner + QPoint(size.width() + frame.right() - 8 - 18 - 5 - 18, -frame.top() + (frame.top() - 18) / 2),
                             QSize(18, 18));
        const QList<bool> before = Drawing(Screen(), maximise);
        QVERIFY(before.contains(true) && before.contains(false));
        QVERIFY(PointerTo(maximise.center()));
        QSignalSpy asked(window, &QWindow::windowStateChanged);
        QVERIFY(Pointer({"click", "1"}));
        QTRY_VERIFY2(!asked.isEmpty(), "the click did not reach the maximise control");

        // A frame of the calculator's own size, then a move of the pointer
        // over it that weston reports back: weston has seen the frame by
        // then, and would have ended the program over it.
        FractionForm->repaint();
        QCOMPARE(pointer.MovedOver(corner + middle), middle);

        QCOMPARE(FractionForm->size(), size);
        QCOMPARE(window->frameMargins(), frame);
        QVERIFY(!window->windowStates().testFlag(Qt::WindowMaximized));
        QVERIFY(!FractionForm->windowState().testFlag(Qt::WindowMaximized));
        // The pointer stays in the window, away from the frame.
        QTRY_VERIFY2(Drawing(Screen(), maximise) == before, "the maximise control is not drawn as it was, or not where it was");
    }
};

QTEST_MAIN(WaylandTest)
#include "wayland_test.moc"

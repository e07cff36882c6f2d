// Where the windows open. The arithmetic of placement, as tables of
// monitors, docks, frames and scales; then the windows themselves, on the
// screens CTest gives the offscreen platform (tests/ui/screens/*.json, one
// layout a run, QT_SCALE_FACTOR for some): on the screen the person works
// on, at the offsets the windows' FormCreate handlers give, and always whole
// inside a screen's available area.

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include "tests/ui/window_fixture.h"
#include "vcl/controls.h"
#include "vcl/placement.h"

using fixture::Click;
using fixture::Find;
using placement::Monitor;

namespace {

// The screen holding most of `frame`.
QScreen* ScreenUnder(const QRect& frame)
{
    QScreen* best = nullptr;
    qint64 most = -1;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const qint64 area = qint64(common.width()) * common.height();
        if (area > most) {
            most = area;
            best = screen;
        }
    }
    return best;
}

// Where a window whose layout puts it at `offset` from the corner of
// `screen` opens: where the arithmetic (the tables below) puts its frame.
QPoint Expected(const QWidget* form, QScreen* screen, QPoint offset)
{
    const QRect outer = form->frameGeometry();
    const QRect inner = form->geometry();
    const qreal r = screen->devicePixelRatio();
    const QMargins frame(qRound((inner.left() - outer.left()) * r), qRound((inner.top() - outer.top()) * r),
                         qRound((outer.right() - inner.right()) * r), qRound((outer.bottom() - inner.bottom()) * r));
    return placement::FrameCorner(TWindowPlacement::MonitorOf(screen), offset, form->size(), frame);
}

}  // namespace

Q_DECLARE_METATYPE(Monitor)

class PlacementTest : public QObject {
    Q_OBJECT

    // Whole inside a screen's available area; where it is larger than the
    // area, from the area's top or left edge, so that its title bar and
    // close control can be reached.
    static void LiesWhole(const QWidget* form)
    {
        const QRect frame = form->frameGeometry();
        QScreen* screen = ScreenUnder(frame);
        const QRect area = screen->availableGeometry();
        const bool across = frame.width() <= area.width() ? frame.left() >= area.left() && frame.right() <= area.right()
                                                          : frame.left() == area.left();
        const bool down = frame.height() <= area.height() ? frame.top() >= area.top() && frame.bottom() <= area.bottom()
                                                           : frame.top() == area.top();
        QVERIFY2(across && down,
                 qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 outside %6")
                                .arg(form->objectName())
                                .arg(frame.x())
                                .arg(frame.y())
                                .arg(frame.width())
                                .arg(frame.height())
                                .arg(screen->name())));
    }

    // Each window of the program in turn, as a person opens them.
    void OpenEach(QScreen* screen)
    {
        QCOMPARE(FractionForm->pos(), Expected(FractionForm, screen, {100, 50}));
        LiesWhole(FractionForm);
        Click(FractionForm, "ExitButton");
        QVERIFY(ExitBox->isVisible());
        QCOMPARE(ExitBox->pos(), Expected(ExitBox, screen, {322, 276}));
        LiesWhole(ExitBox);
        Click(ExitBox, "ExitNO");
        Click(FractionForm, "BitBtn1");
        QVERIFY(AboutAuthor->isVisible());
        QCOMPARE(AboutAuthor->pos(), Expected(AboutAuthor, screen, {75, 75}));
        LiesWhole(AboutAuthor);
        Click(AboutAuthor, "Return");
        QVERIFY(FractionForm->isVisible());
        LiesWhole(FractionForm);
    }

private slots:
    void init() { fixture::Initialize(); }

    void cleanup() { Application->Reset(); }

    void windowsOpenOnThePrimaryScreen()
    {
        fixture::StartWindows();
        QScreen* primary = QGuiApplication::primaryScreen();
        if (primary->geometry().topLeft() == QPoint(0, 0) &&
            primary->availableGeometry().contains(QRect(QPoint(100, 50), FractionForm->frameGeometry().size()))) {
            // Where the layout fits, its numbers stand as they are.
            QCOMPARE(FractionForm->pos(), QPoint(100, 50));
        }
        OpenEach(primary);
    }

    void windowsOpenUnderThePointer()
    {
        // Run by CTest on the layouts of two screens: the person works on
        // the second one when the program starts.
        QVERIFY2(QGuiApplication::screens().size() >= 2,
                 "needs a layout of two screens, which ctest gives (ctest -R placement_test)");
        QScreen* other = QGuiApplication::screens().at(1);
        QCursor::setPos(other->geometry().center());
        fixture::StartWindows();
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().topLeft() - QPoint(1, 1));
        QCOMPARE(ScreenUnder(FractionForm->frameGeometry()), other);
        QCOMPARE(FractionForm->pos(), Expected(FractionForm, other, {100, 50}));
        OpenEach(other);
    }

    void windowsFollowTheCalculatorToAnotherScreen()
    {
        // Run by CTest on the layouts of two screens.
        fixture::StartWindows();
        const QList<QScreen*> screens = QGuiApplication::screens();
        QCOMPARE(screens.size(), 2);
        QScreen* other = screens.at(1);
        // The person drags the calculator onto the other monitor.
        FractionForm->move(other->geometry().topLeft() + QPoint(100, 50));
        QCOMPARE(ScreenUnder(FractionForm->frameGeometry()), other);
        Click(FractionForm, "ExitButton");
        QCOMPARE(ScreenUnder(ExitBox->frameGeometry()), other);
        QCOMPARE(ExitBox->pos(), Expected(ExitBox, other, {322, 276}));
        Click(FractionForm, "BitBtn1");
        QCOMPARE(ScreenUnder(AboutAuthor->frameGeometry()), other);
        QCOMPARE(AboutAuthor->pos(), Expected(AboutAuthor, other, {75, 75}));
        LiesWhole(AboutAuthor);
        LiesWhole(ExitBox);
        // And back: the exit box, shown again, comes along at its offset.
        Click(AboutAuthor, "Return");
        Click(ExitBox, "ExitNO");
        QScreen* primary = QGuiApplication::primaryScreen();
        FractionForm->move(primary->geometry().topLeft() + QPoint(100, 50));
        Click(FractionForm, "ExitButton");
        QCOMPARE(ScreenUnder(ExitBox->frameGeometry()), primary);
        QCOMPARE(ExitBox->pos(), Expected(ExitBox, primary, {322, 276}));
    }

    // The corner each window is asked for, as the frame it gives in the
    // window system's pixels: at its offset where it fits, else moved in
    // just far enough, else from the free area's top-left edge; at a scale
    // of no whole number, never a pixel outside.
    void frameCorner_data()
    {
        QTest::addColumn<Monitor>("monitor");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<QPoint>("expected");  // the frame's corner, in the window system's pixels
        const QSize calculator(534, 484);
        const QSize box(272, 119);
        const QMargins openbox(1, 22, 1, 5);
        const QMargins tall(5, 37, 5, 5);
        const auto monitor = [](QRect geometry, qreal ratio, QRect free = {}) {
            const QRect native(geometry.topLeft(), geometry.size() * ratio);
            return Monitor{geometry, ratio, free.isNull() ? native : free};
        };
        QTest::newRow("fits at its offset") << monitor({0, 0, 1024, 768}, 1) << QPoint(100, 50) << calculator << openbox
                                            << QPoint(100, 50);
        QTest::newRow("monitor to the right") << monitor({1024, 0, 1024, 768}, 1) << QPoint(322, 276) << box << openbox
                                              << QPoint(1346, 276);
        QTest::newRow("monitor to the left, negative") << monitor({-1920, 0, 1920, 1080}, 1) << QPoint(100, 50)
                                                       << calculator << openbox << QPoint(-1820, 50);
        QTest::newRow("monitor below") << monitor({0, 768, 1366, 768}, 1) << QPoint(100, 50) << calculator << openbox
                                       << QPoint(100, 818);
        QTest::newRow("monitor above") << monitor({0, -1080, 1920, 1080}, 1) << QPoint(75, 75) << calculator << tall
                                       << QPoint(75, -1005);
        QTest::newRow("past the bottom") << monitor({0, 0, 1024, 540}, 1) << QPoint(100, 50) << calculator << tall
                                         << QPoint(100, 540 - 484 - 42);
        QTest::newRow("past the right edge") << monitor({0, 0, 640, 480}, 1) << QPoint(400, 276) << box << openbox
                                             << QPoint(640 - 274, 276);
        QTest::newRow("taller than the area") << monitor({0, 0, 640, 480}, 1) << QPoint(100, 50) << calculator
                                              << openbox << QPoint(100, 0);
        QTest::newRow("larger both ways") << monitor({0, 0, 500, 400}, 1) << QPoint(100, 50) << calculator << openbox
                                          << QPoint(0, 0);
        QTest::newRow("dock at the top") << monitor({0, 0, 1024, 768}, 1, {0, 80, 1024, 688}) << QPoint(100, 50)
                                         << calculator << openbox << QPoint(100, 80);
        QTest::newRow("dock on the left") << monitor({0, 0, 1024, 768}, 1, {120, 0, 904, 768}) << QPoint(100, 50)
                                          << calculator << openbox << QPoint(120, 50);
        QTest::newRow("dock on the right") << monitor({0, 0, 1024, 768}, 1, {0, 0, 600, 768}) << QPoint(100, 50)
                                           << calculator << openbox << QPoint(600 - 536, 50);
        QTest::newRow("dock at the bottom") << monitor({0, 0, 1024, 600}, 1, {0, 0, 1024, 540}) << QPoint(100, 50)
                                            << calculator << openbox << QPoint(100, 540 - 511);
        QTest::newRow("dock on the second monitor") << monitor({1024, 0, 1024, 768}, 1, {1024, 80, 1024, 688})
                                                    << QPoint(100, 50) << calculator << openbox << QPoint(1124, 80);
        QTest::newRow("scale 2") << monitor({0, 0, 1280, 720}, 2) << QPoint(100, 50) << calculator << tall
                                 << QPoint(200, 100);
        QTest::newRow("scale 2 beside scale 1") << monitor({1920, 0, 960, 600}, 2) << QPoint(322, 276) << box
                                                << tall << QPoint(1920 + 644, 552);
        QTest::newRow("scale 2, past the bottom") << monitor({0, 0, 960, 540}, 2) << QPoint(100, 50) << QSize(800, 500)
                                                  << tall << QPoint(200, 1080 - 1000 - 42);
        // 1366 x 768 at 1.5: 726 + 29 = 755 pixels tall, its corner at 13
        // is 8.67 of the program's; at 8 Qt puts it at 12, inside.
        const QRect laptop(0, 0, 1366, 768);
        QTest::newRow("scale 1.5, past the bottom") << monitor({0, 0, 911, 512}, 1.5, laptop) << QPoint(100, 50) << calculator
                                                    << QMargins(5, 24, 5, 5) << QPoint(150, 12);
        // A taller title bar, as more fonts give openbox: 726 + 31; at 7
        // of the program's, 10.5 rounds to 11.
        QTest::newRow("scale 1.5, taller title bar") << monitor({0, 0, 911, 512}, 1.5, laptop) << QPoint(100, 50)
                                                     << calculator << QMargins(1, 27, 1, 4) << QPoint(150, 11);
        QTest::newRow("scale 1.5, dock at the top") << monitor({0, 0, 911, 1024}, 1.5, {0, 101, 1366, 1435})
                                                    << QPoint(100, 50) << calculator << openbox << QPoint(150, 102);
        QTest::newRow("scale 1.25 beside scale 1") << monitor({1024, 0, 1024, 819}, 1.25) << QPoint(75, 75)
                                                   << calculator << tall << QPoint(1024 + 94, 94);
        QTest::newRow("scale 1.25, past the right edge")
            << monitor({1024, 0, 1024, 768}, 1.25, {1024, 0, 1280, 960}) << QPoint(800, 276) << calculator << tall
            << QPoint(1625, 313);
    }

    void frameCorner()
    {
        QFETCH(Monitor, monitor);
        QFETCH(QPoint, offset);
        QFETCH(QSize, client);
        QFETCH(QMargins, frame);
        QFETCH(QPoint, expected);
        const QPoint corner = placement::FrameCorner(monitor, offset, client, frame);
        const QRect native = placement::NativeFrame(monitor, corner, client, frame);
        QCOMPARE(native.topLeft(), expected);
        QVERIFY2(!placement::Leaves(native, monitor.free), "the frame leaves the free area");
    }

    void leaves_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("leaves");
        QTest::newRow("inside") << QRect(100, 362, 200, 100) << false;
        QTest::newRow("touching the far corner") << QRect(440, 692, 200, 100) << false;
        QTest::newRow("past the right edge") << QRect(441, 400, 200, 100) << true;
        QTest::newRow("above the top") << QRect(10, 311, 200, 100) << true;
        QTest::newRow("taller, from the top") << QRect(100, 312, 200, 600) << false;
        QTest::newRow("taller, below the top") << QRect(100, 313, 200, 600) << true;
        QTest::newRow("wider, from the left") << QRect(0, 400, 900, 100) << false;
        QTest::newRow("wider, elsewhere") << QRect(-1, 400, 900, 100) << true;
    }

    void leaves()
    {
        QFETCH(QRect, frame);
        QFETCH(bool, leaves);
        QCOMPARE(placement::Leaves(frame, QRect(0, 312, 640, 480)), leaves);
    }

    // The one look after mapping, on a monitor whose free area is its lower
    // part, beside a second monitor to its right.
    void corrected_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("corrected");
        QTest::newRow("inside the free area") << QRect(100, 400, 200, 100) << false;
        QTest::newRow("above the free area") << QRect(100, 250, 200, 100) << true;
        QTest::newRow("past the right edge, centre on its monitor") << QRect(500, 400, 200, 100) << true;
        QTest::newRow("on the other monitor by now") << QRect(700, 400, 200, 100) << false;
    }

    void corrected()
    {
        QFETCH(QRect, frame);
        QFETCH(bool, corrected);
        QCOMPARE(placement::Corrected(frame, QRect(0, 0, 640, 792), QRect(0, 312, 640, 480)), corrected);
    }
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"

// Where the windows open, on the screens CTest gives the offscreen platform
// (tests/ui/screens/*.json, one layout a run, QT_SCALE_FACTOR for some): on
// the screen the person works on, at the offsets the windows' FormCreate
// handlers give, and always whole inside a screen's available area.

#include <QGuiApplication>
#include <QScreen>
#include <QtTest>

#include "tests/ui/window_fixture.h"
#include "vcl/controls.h"
#include "vcl/placement.h"

using fixture::Click;
using fixture::Find;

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
// `screen` opens: there, or moved in just far enough to lie whole inside.
QPoint Expected(const QWidget* form, QScreen* screen, QPoint offset)
{
    const QRect frame(screen->geometry().topLeft() + offset, form->frameGeometry().size());
    return TWindowPlacement::Inside(frame, screen->availableGeometry()).topLeft();
}

}  // namespace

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
    void init()
    {
        fixture::Initialize();
        fixture::StartWindows();
    }

    void cleanup() { Application->Reset(); }

    void windowsOpenOnThePrimaryScreen()
    {
        QScreen* primary = QGuiApplication::primaryScreen();
        if (primary->geometry().topLeft() == QPoint(0, 0) &&
            primary->availableGeometry().contains(QRect(QPoint(100, 50), FractionForm->frameGeometry().size()))) {
            // Where the layout fits, its numbers stand as they are.
            QCOMPARE(FractionForm->pos(), QPoint(100, 50));
        }
        OpenEach(primary);
    }

    void windowsFollowTheCalculatorToAnotherScreen()
    {
        // Run by CTest on the layouts of two screens.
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

    void insideTheAreaMath_data()
    {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("area");
        QTest::addColumn<QPoint>("corner");
        const QRect area(0, 312, 640, 480);
        QTest::newRow("fits") << QRect(100, 362, 200, 100) << area << QPoint(100, 362);
        QTest::newRow("past the right edge") << QRect(500, 400, 200, 100) << area << QPoint(440, 400);
        QTest::newRow("past the bottom") << QRect(10, 750, 200, 100) << area << QPoint(10, 692);
        QTest::newRow("above the top") << QRect(10, 0, 200, 100) << area << QPoint(10, 312);
        QTest::newRow("left of the left edge") << QRect(-50, 400, 200, 100) << area << QPoint(0, 400);
        QTest::newRow("taller than the area") << QRect(100, 400, 200, 600) << area << QPoint(100, 312);
        QTest::newRow("larger both ways") << QRect(100, 400, 900, 600) << area << QPoint(0, 312);
    }

    void insideTheAreaMath()
    {
        QFETCH(QRect, frame);
        QFETCH(QRect, area);
        QFETCH(QPoint, corner);
        QCOMPARE(TWindowPlacement::Inside(frame, area).topLeft(), corner);
        QCOMPARE(TWindowPlacement::Inside(frame, area).size(), frame.size());
    }
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"

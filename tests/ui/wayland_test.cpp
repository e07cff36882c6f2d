// The calculator under a real Wayland compositor (tests/app/under_weston.sh):
// it starts and computes, and the exit box can always be brought back to
// the front, where the compositor alone decides what is in front.

#include <QGuiApplication>
#include <QtTest>

#include "tests/numeric_locale.h"
#include "tests/ui/window_fixture.h"
#include "vcl/controls.h"

using fixture::Click;
using fixture::Find;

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
};

QTEST_MAIN(WaylandTest)
#include "wayland_test.moc"

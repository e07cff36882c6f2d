#pragma once
// A paste as a person gives it from a box's context menu, the menu opened
// from the keyboard.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLatin1String>
#include <QMenu>
#include <QPoint>
#include <QWidget>
#include <QtTest>

// Opens the context menu of `box` and takes its Paste. A menu that does not
// open, or has no Paste, fails the test: the caller returns when
// QTest::currentTestFailed().
inline void PasteFromContextMenu(QWidget* box)
{
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, QPoint(5, 5), box->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(box, &menuEvent);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
    QAction* pasteAction = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().startsWith(QLatin1String("&Paste"))) pasteAction = action;
    QVERIFY(pasteAction != nullptr);
    pasteAction->trigger();
    menu->close();
}

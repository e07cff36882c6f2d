#pragma once
// Where a window of the program opens.
//
// A form's position, as its layout or its OnCreate gives it, counts from the
// top-left corner of the screen the person works on: the screen of the form
// shown last (the primary screen at start); for a box that stays above
// (KeepAbove, stacking.h), the screen of the form it belongs to. Shown again
// after that form moved to another screen, a form keeps its offset from the
// corner of the screen it is on. Wherever it opens, a window is kept inside
// the available area of its screen, frame and title bar included; one larger
// than that area starts at its top-left corner, so that its title bar and
// close control can be reached. Where the compositor places windows itself
// (Wayland), it is left to do so.
//
// The policy follows every showing of a form, whoever shows it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QScreen;

class TWindowPlacement : public QObject {
public:
    // Follows `form` from now on; the first form followed is the main form.
    void Watch(QWidget* form);

    // Where a window of `frame` (frame and title bar included) lies once it
    // is kept inside `area`.
    static QRect Inside(const QRect& frame, const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The screen the person works on, for a form about to be shown.
    QScreen* ScreenFor(const QWidget* shown) const;
    void Place(QWidget* shown);
    void KeepInside(QWidget* form, QPoint intended);

    QPointer<QWidget> main_;
    QPointer<QWidget> lastShown_;  // the last form shown that is not a box
};

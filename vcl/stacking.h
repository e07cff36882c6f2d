#pragma once
// Which window of the program stays above which, and where a window opens.
//
// A form whose layout says
//   KeepAbove    true: a box that, while shown, stays above the program's
//                other forms (a confirmation box)
// belongs, as a desktop's transient window, to the form shown last that is
// still on screen, or else to the main form; when another form is shown, the
// boxes on screen move to it.
//
// A form's position, as its layout or its OnCreate gives it, counts from the
// top-left corner of the screen the person works on: the screen of the form
// shown last (the primary screen at start). Shown again after that form
// moved to another screen, a form keeps its offset from the corner of the
// screen it is on. Wherever it opens, a window is kept inside the available
// area of its screen, frame and title bar included; one larger than that
// area starts at its top-left corner, so that its title bar and close
// control can be reached. Where the compositor places windows itself
// (Wayland), it is left to do so.
//
// The policy follows every showing of a form, whoever shows it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

class QScreen;

class TWindowStack : public QObject {
public:
    // Follows `form` from now on; the first form followed is the main form.
    void Watch(QWidget* form);

    // The form a box shown now belongs to.
    QWidget* OwnerForBox() const;

    // Brings a window already on screen to the front and gives it the focus.
    static void BringToFront(QWidget* window);

    // Where a window of `frame` (frame and title bar included) lies once it
    // is kept inside `area`.
    static QRect Inside(const QRect& frame, const QRect& area);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool IsBox(const QWidget* form);
    static void StayAbove(QWidget* box, QWidget* owner, bool beingShown);
    // The screen the person works on, for a form about to be shown.
    QScreen* ScreenFor(const QWidget* shown) const;
    void Place(QWidget* shown);
    void KeepInside(QWidget* form, QPoint intended);

    QList<QPointer<QWidget>> forms_;
    QPointer<QWidget> main_;
    QPointer<QWidget> lastShown_;
};

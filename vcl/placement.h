#pragma once
// Where a window of the program opens.
//
// A form's position, as its layout or its OnCreate gives it, is where its
// frame (title bar included) has its top-left corner, counted from the
// top-left corner of the monitor the person works on: the monitor of the
// form shown last (the primary monitor at start); for a box that stays above
// (KeepAbove, stacking.h), the monitor of the form it belongs to. Shown again
// after that form moved to another monitor, a form keeps its offset from the
// corner of the monitor it is on.
//
// Wherever it opens, a window is kept inside the free area of its monitor
// (docks and panels left out, on every monitor), frame and title bar
// included; one larger than that area starts at its top-left corner, so that
// its title bar and close control can be reached. The frame is a likely one
// until the window manager has framed the window; then the real frame is
// checked again. Where the compositor places windows itself (Wayland), it is
// left to do so.
//
// Moved to a monitor of another scale, a form keeps its size in its own
// pixels, so that its layout stays whole there.
//
// The policy follows every showing of a form, whoever shows it.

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

    // The free area of `screen`: its available geometry, less what the docks
    // of the desktop reserve on it.
    static QRect FreeArea(const QScreen* screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The screen the person works on, for a form about to be shown.
    QScreen* ScreenFor(const QWidget* shown) const;
    void Place(QWidget* shown);
    void CheckSoon(QWidget* form);
    void KeepInside(QWidget* form);
    static void KeepSize(QWidget* form);
    static void RestoreSize(QWidget* form, bool placing);

    QPointer<QWidget> main_;
    QPointer<QWidget> lastShown_;  // the last form shown that is not a box
};

#pragma once
// Where a window of the program opens.
//
// At start a window opens on the monitor under the pointer (the primary
// monitor where the pointer cannot be read); a box that stays above
// (KeepAbove, stacking.h) opens on the monitor of the form it belongs to,
// and any other form on the monitor of the form shown before it. There, a
// form's position, as its layout or its OnCreate gives it, is where its
// frame (title bar included) has its top-left corner, counted from the
// monitor's corner, kept inside the monitor's free area (docks and panels
// left out, on every monitor, and inside the window manager's work area);
// a frame larger than that area starts at its top-left corner, so that its
// title bar and close control can be reached.
//
// The place is worked out once, before the window is mapped, from the frame
// the window manager says it will give the window (_NET_FRAME_EXTENTS,
// asked for with _NET_REQUEST_FRAME_EXTENTS once the form is created), and asked for once with north-west gravity. Once the window is
// mapped, its real frame is looked at once: only where it leaves the free
// area is it moved, once. After that the window manager's word stands, and
// a move by the person is kept: the form opens at that offset next time.
// Where the compositor places windows itself (Wayland), it is left to.
//
// Moved to a monitor of another scale, a form keeps its size in its own
// pixels, so that its layout stays whole there.
//
// The policy follows every showing of a form, whoever shows it.

#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

#include <optional>

class QScreen;
class QWidget;

namespace placement {

// A monitor: its area in the program's pixels, whose corner is the same in
// the window system's; how many of the window system's pixels make one of
// the program's there; and its free area in the window system's pixels.
struct Monitor {
    QRect geometry;
    qreal ratio = 1;
    QRect free;
};

// The corner to ask for (in the program's pixels) so that the frame of a
// window whose client is `client` (the program's pixels) and whose frame
// adds `frame` (the window system's pixels) lies at `offset` from the
// monitor's corner, or just far enough in to lie whole inside the free area,
// or from the area's top-left edge where it is larger. The window system's
// pixels are counted as Qt counts them from the program's: the monitor's
// corner, plus the offset scaled and rounded.
QPoint FrameCorner(const Monitor& monitor, QPoint offset, QSize client, QMargins frame);

// The frame that corner gives, in the window system's pixels.
QRect NativeFrame(const Monitor& monitor, QPoint corner, QSize client, QMargins frame);

// Whether a frame (the window system's pixels) leaves the free area: not
// whole inside it where it fits, not from its top-left edge where it does not.
bool Leaves(const QRect& frame, const QRect& free);

// Whether the one look after mapping moves a frame (the window system's
// pixels) put on the monitor `area` with the free area `free`: it leaves the
// free area, and is still on that monitor (its centre is). One on another
// monitor by then was moved there before the program looked, and whoever
// moved it has the last word.
bool Corrected(const QRect& frame, const QRect& area, const QRect& free);

}  // namespace placement

class TWindowPlacement : public QObject, public QAbstractNativeEventFilter {
public:
    TWindowPlacement();
    ~TWindowPlacement() override;

    // Follows `form` from now on; the first form followed is the main form.
    void Watch(QWidget* form);
    // The form's layout and its OnCreate have given it its place; it is not
    // shown yet.
    void Created(QWidget* form);

    // `screen` as placement counts it: on X11, its free area leaves out what
    // the docks of the desktop reserve on it.
    static placement::Monitor MonitorOf(const QScreen* screen);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The frame extents the window manager sets on a window it frames.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    // What placement knows of one form.
    struct Form {
        std::optional<QPoint> offset;  // its frame's from its monitor's corner: its layout's, or where the person left it
        QSize size;                    // its size in its own pixels
        qreal ratio = 0;               // the device pixel ratio it has that size at
        QMargins frame;                // the frame the window manager gives it, once known
        bool frameKnown = false;
        QString screen;                // the monitor it was last put on
        QPoint corner;                 // where its frame was asked to go there
        QRect native;                  // the same corner, and its client's size, in the window system's pixels
        bool pending = false;          // put there, and its frame not yet looked at
        bool exposed = false;          // mapped since
        std::optional<QPoint> settled; // where its frame was after that, in the window system's pixels
        std::optional<QPoint> seen;    // where its frame was last seen while on screen, the same way
        bool restored = true;          // its size is the one it keeps, after a move to another scale
        std::optional<QSize> held;     // a size asked for there that its size hints did not allow yet
        QPointer<QObject> window;      // the native window whose mapping is followed
    };

    QScreen* ScreenFor(const QWidget* shown) const;
    void Place(QWidget* form, Form& state);
    void Framed(QWidget* form, Form& state);
    void Hidden(Form& state);
    void KeepSize(QWidget* form, Form& state);
    void AskHeldSize(QWidget* form, Form& state);

    QHash<const QWidget*, Form> forms_;
    QPointer<QWidget> main_;
    QPointer<QWidget> lastShown_;  // the last form shown that is not a box
};

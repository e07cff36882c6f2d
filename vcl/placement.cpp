#include "vcl/placement.h"

#include "vcl/x11.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QResizeEvent>
#include <QScreen>
#include <QVariant>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>


using placement::Monitor;

namespace placement {

QPoint FrameCorner(const Monitor& monitor, QPoint offset, QSize client, QMargins frame)
{
    const QPoint origin = monitor.geometry.topLeft();
    const qreal ratio = monitor.ratio;
    const QSize size(qRound(client.width() * ratio) + frame.left() + frame.right(),
                     qRound(client.height() * ratio) + frame.top() + frame.bottom());
    // Along one axis: the wanted start in the window system's pixels, kept
    // inside, and back in the program's. A start moved in is rounded so that
    // Qt's rounding of it keeps it inside: up from the area's near edge,
    // down from its far one.
    const auto along = [ratio](int from, int wanted, int length, int start, int extent) {
        const int native = from + qRound(wanted * ratio);
        const int kept = length > extent ? start : std::clamp(native, start, start + extent - length);
        if (kept == native) return from + wanted;
        const qreal back = (kept - from) / ratio;
        return from + int(kept == start ? std::ceil(back - 1e-9) : std::floor(back + 1e-9));
    };
    const QRect& free = monitor.free;
    return {along(origin.x(), offset.x(), size.width(), free.left(), free.width()),
            along(origin.y(), offset.y(), size.height(), free.top(), free.height())};
}

QRect NativeFrame(const Monitor& monitor, QPoint corner, QSize client, QMargins frame)
{
    const QPoint origin = monitor.geometry.topLeft();
    const QPoint start = origin + QPoint(qRound((corner.x() - origin.x()) * monitor.ratio),
                                         qRound((corner.y() - origin.y()) * monitor.ratio));
    const QSize size(qRound(client.width() * monitor.ratio) + frame.left() + frame.right(),
                     qRound(client.height() * monitor.ratio) + frame.top() + frame.bottom());
    return {start, size};
}

bool Leaves(const QRect& frame, const QRect& free)
{
    const auto along = [](int start, int length, int areaStart, int areaLength) {
        if (length > areaLength) return start != areaStart;
        return start < areaStart || start + length > areaStart + areaLength;
    };
    return along(frame.left(), frame.width(), free.left(), free.width()) ||
           along(frame.top(), frame.height(), free.top(), free.height());
}

bool Corrected(const QRect& frame, const QRect& area, const QRect& free)
{
    return area.contains(frame.center()) && Leaves(frame, free);
}

}  // namespace placement

namespace {

bool CompositorPlaces() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool OnX11() { return QGuiApplication::platformName().startsWith(QLatin1String("xcb")); }

// A box belongs to the form it is opened from (stacking.h).
bool IsBox(const QWidget* form) { return form->property("KeepAbove").toBool(); }

QScreen* ScreenOf(const QWidget* form)
{
    if (QScreen* at = QGuiApplication::screenAt(form->frameGeometry().center())) return at;
    return form->screen();
}

// Puts the top-left corner of the window's frame at `corner`; on X11 through
// the window's own handle, so that the window manager is asked for the frame
// there (north-west gravity) whether Qt knows the frame yet or not. A move
// of the widget would ask for the client where Qt thinks it goes (static
// gravity), from a frame Qt may not know yet.
// `native` is the same place in the window system's pixels, the frame's
// corner and the client's size: Qt works a hidden window's out at the ratio
// of the monitor it last counted the window on, which may be another's.
void MoveFrameTo(QWidget* form, QPoint corner, QSize size, const QRect& native)
{
    QWindow* window = form->windowHandle();
    if (window == nullptr || !OnX11()) {
        form->move(corner);
        return;
    }
    // Showing the window makes Qt give it the widget's geometry, as a
    // client's, where that differs from the window's. The size is the one
    // the form keeps in its own pixels: the widget's may be one Qt worked
    // out at another monitor's ratio while the window passed through it.
    if (!window->isVisible()) form->setGeometry(QRect(corner, size));
    window->setFramePosition(corner);
    x11::MoveFrame(x11::Window(window->winId()), native.x(), native.y(), native.size());
}

// A screen's area in the window system's pixels: the same corner, its size scaled.
QRect NativeArea(const QScreen* screen)
{
    const qreal ratio = screen->devicePixelRatio();
    return {screen->geometry().topLeft(), QSize(qRound(screen->size().width() * ratio), qRound(screen->size().height() * ratio))};
}

// The frame Qt knows around the window, in the window system's pixels.
QMargins QtFrame(const QWidget* form, qreal ratio)
{
    const QRect outer = form->frameGeometry();
    const QRect inner = form->geometry();
    const auto scaled = [ratio](int value) { return qRound(value * ratio); };
    return {scaled(inner.left() - outer.left()), scaled(inner.top() - outer.top()), scaled(outer.right() - inner.right()),
            scaled(outer.bottom() - inner.bottom())};
}

// The native window of a form, once it has one.
std::optional<x11::Window> NativeId(const QWidget* form)
{
    if (!form->testAttribute(Qt::WA_WState_Created) || form->windowHandle() == nullptr) return std::nullopt;
    return x11::Window(form->winId());
}

// Where the window's frame lies, in the window system's pixels, as the X
// server has it now; elsewhere as Qt has it.
std::optional<QRect> RealFrame(const QWidget* form, QMargins frame)
{
    if (const auto id = NativeId(form); OnX11() && id)
        if (const auto client = x11::ClientOnRoot(*id)) return client->marginsAdded(frame);
    const QScreen* screen = ScreenOf(form);
    if (screen == nullptr) return std::nullopt;
    const Monitor monitor{screen->geometry(), screen->devicePixelRatio(), {}};
    return placement::NativeFrame(monitor, form->frameGeometry().topLeft(), form->size(), QtFrame(form, monitor.ratio));
}

// The device pixel ratio of the monitor the window really lies on.
qreal RealRatio(const QWidget* form, QMargins frame)
{
    if (const auto real = RealFrame(form, frame))
        for (const QScreen* screen : QGuiApplication::screens())
            if (NativeArea(screen).contains(real->center()))
                return screen->devicePixelRatio();
    return form->devicePixelRatioF();
}

}  // namespace

Monitor TWindowPlacement::MonitorOf(const QScreen* screen)
{
    Monitor monitor{screen->geometry(), screen->devicePixelRatio(), {}};
    if (OnX11()) {
        // Qt's available area is the whole monitor on a desktop of several.
        // The window manager's work area, one rectangle for the whole
        // desktop, may be cut by a dock on another monitor, and a window
        // manager may keep windows inside it; a dock on this monitor's edge
        // inside the desktop leaves it uncut, so the docks are read too.
        const QRect native = NativeArea(screen);
        const QRect free = x11::FreeArea(native);
        monitor.free = free.isEmpty() ? native : free;
        return monitor;
    }
    const QPoint origin = monitor.geometry.topLeft();
    const QRect available = screen->availableGeometry();
    const auto scaled = [&](int value, int from) { return from + qRound((value - from) * monitor.ratio); };
    monitor.free = QRect(QPoint(scaled(available.left(), origin.x()), scaled(available.top(), origin.y())),
                         QPoint(scaled(available.right() + 1, origin.x()) - 1, scaled(available.bottom() + 1, origin.y()) - 1));
    return monitor;
}

TWindowPlacement::TWindowPlacement()
{
    if (OnX11()) qGuiApp->installNativeEventFilter(this);
}

TWindowPlacement::~TWindowPlacement()
{
    if (qGuiApp != nullptr) qGuiApp->removeNativeEventFilter(this);
}

void TWindowPlacement::Watch(QWidget* form)
{
    if (main_ == nullptr) main_ = form;
    forms_.insert(form, Form{});
    connect(form, &QObject::destroyed, this, [this, form] { forms_.remove(form); });
    form->installEventFilter(this);
}

void TWindowPlacement::Created(QWidget* form)
{
    const auto found = forms_.find(form);
    if (found == forms_.end()) return;
    found->offset = form->pos();
    // Asked as early as its place is known (its native window is made
    // there), so that the answer is there when the form is shown.
    if (OnX11() && !(form->windowFlags() & Qt::FramelessWindowHint)) x11::AskFrameExtents(x11::Window(form->winId()));
}

bool TWindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWindowType()) {
        // Sent just before the window system is asked to map the window,
        // after the widget has given the window its geometry as a client's
        // (static gravity) wherever the two differed by a rounding: the
        // frame is asked for again.
        if (event->type() == QEvent::Show)
            if (QWidget* form = QWidget::find(static_cast<QWindow*>(watched)->winId()); form != nullptr)
                if (const auto found = forms_.find(form); found != forms_.end() && found->pending && !found->exposed)
                    MoveFrameTo(form, found->corner, found->size, found->native);
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed())
            if (QWidget* form = QWidget::find(static_cast<QWindow*>(watched)->winId()); form != nullptr)
                if (const auto found = forms_.find(form); found != forms_.end() && found->pending) {
                    found->exposed = true;
                    Framed(form, *found);
                }
        return false;
    }
    const auto found = forms_.find(static_cast<QWidget*>(watched));
    if (found == forms_.end()) return false;
    auto* form = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Show:
        // Qt sends Show once the form counts as visible, before the window
        // system maps it: a position set now is known at the mapping.
        if (!found->size.isValid()) {
            found->size = form->size();
            found->ratio = form->devicePixelRatioF();
        }
        if (!CompositorPlaces()) Place(form, *found);
        if (!IsBox(form)) lastShown_ = form;
        break;
    case QEvent::Hide:
        Hidden(*found);
        break;
    case QEvent::Move:
        // The window manager has put the frame around the window, or moved it.
        if (found->pending && found->exposed) Framed(form, *found);
        // Moved on screen, by the person or the window manager, once placed.
        if (form->isVisible() && found->settled && !found->pending)
            if (const auto real = RealFrame(form, found->frame)) found->seen = real->topLeft();
        break;
    case QEvent::Resize:
        if (!CompositorPlaces() && form->isVisible()) KeepSize(form, *found);
        break;
    default:
        break;
    }
    return false;
}

QScreen* TWindowPlacement::ScreenFor(const QWidget* shown) const
{
    const QWidget* from = lastShown_.data();
    if (IsBox(shown) && (from == nullptr || !from->isVisible())) from = main_.data();
    if (from != nullptr && from != shown && forms_.value(from).offset) return ScreenOf(from);
    // At start: the monitor the person works on.
    if (QScreen* under = QGuiApplication::screenAt(QCursor::pos())) return under;
    return QGuiApplication::primaryScreen();
}

void TWindowPlacement::Place(QWidget* form, Form& state)
{
    QScreen* screen = ScreenFor(form);
    if (screen == nullptr) return;
    // The offset its layout or OnCreate gives it, or the one the person
    // gave it by moving it; never one it was given to keep it inside.
    if (!state.offset) state.offset = form->pos();
    const Monitor monitor = MonitorOf(screen);
    QMargins frame = state.frame;
    if (const auto id = NativeId(form); OnX11() && !state.frameKnown && id) {
        if (const auto told = x11::FrameExtents(*id)) {
            state.frame = frame = *told;
            state.frameKnown = true;
        } else {
            // A window manager that has not said is likely to give this
            // window the frame it gave another.
            for (const Form& other : std::as_const(forms_))
                if (other.frameKnown) frame = other.frame;
        }
    }
    // Elsewhere the frame Qt knows now is the one the window gets.
    if (!OnX11()) frame = QtFrame(form, monitor.ratio);
    state.screen = screen->name();
    state.corner = placement::FrameCorner(monitor, *state.offset, state.size, frame);
    state.settled.reset();
    state.seen.reset();
    state.exposed = false;
    const QRect frameNative = placement::NativeFrame(monitor, state.corner, state.size, frame);
    state.native = QRect(frameNative.topLeft(), frameNative.marginsRemoved(frame).size());
    MoveFrameTo(form, state.corner, state.size, state.native);
    state.pending = OnX11();
    if (!state.pending) {
        state.settled = state.seen = placement::NativeFrame(monitor, state.corner, state.size, frame).topLeft();
        return;
    }
    if (QWindow* window = form->windowHandle(); window != nullptr && state.window != window) {
        window->installEventFilter(this);
        state.window = window;
        // Qt learns which monitor a window is on after its geometry, and may
        // leave the widget at a size worked out at another monitor's ratio
        // with no resize to follow: looked at once Qt is done with the change.
        connect(window, &QWindow::screenChanged, this, [this, form = QPointer<QWidget>(form)] {
            QMetaObject::invokeMethod(
                this,
                [this, form] {
                    if (const auto found = forms_.find(form.data()); form != nullptr && found != forms_.end() && form->isVisible())
                        KeepSize(form, *found);
                },
                Qt::QueuedConnection);
        });
    }
}

bool TWindowPlacement::nativeEventFilter(const QByteArray& /*type*/, void* message, qintptr* /*result*/)
{
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if (it->window == nullptr) continue;
        const auto id = x11::Window(static_cast<QWindow*>(it->window.data())->winId());
        if (!it->pending && x11::Configured(message, id)) {
            // Qt tells a window of a new size at the ratio it counted the
            // window at when the window system told it: the size told by the
            // move onto a monitor of another ratio, counted at the old one,
            // can be the very size the one asked for there then has, and Qt
            // then tells the window nothing of that one, leaving the widget at
            // the size of the move (clicks on the part of the window outside
            // it went nowhere). Looked at once Qt is done with the event.
            QMetaObject::invokeMethod(
                this,
                [this, form = QPointer<QWidget>(const_cast<QWidget*>(it.key()))] {
                    const auto found = forms_.find(form.data());
                    if (form == nullptr || found == forms_.end() || !form->isVisible()) return;
                    if (const QWindow* window = form->windowHandle(); window != nullptr && form->size() != window->size())
                        KeepSize(form, *found);
                },
                Qt::QueuedConnection);
            return false;
        }
        if (!(it->held || (it->pending && it->exposed))) continue;
        if (it->held && x11::HintsNamed(message, id)) {
            // Its size hints changed: looked at once Qt is done with the event.
            QMetaObject::invokeMethod(
                this,
                [this, form = QPointer<QWidget>(const_cast<QWidget*>(it.key()))] {
                    if (const auto found = forms_.find(form.data()); form != nullptr && found != forms_.end())
                        AskHeldSize(form, *found);
                },
                Qt::QueuedConnection);
            return false;
        }
        if (!it->pending || !it->exposed) continue;
        if (!x11::FrameNamed(message, id)) continue;
        // Looked at once Qt is done with the event.
        QMetaObject::invokeMethod(
            this,
            [this, form = QPointer<QWidget>(const_cast<QWidget*>(it.key()))] {
                if (const auto found = forms_.find(form.data()); form != nullptr && found != forms_.end() && found->pending)
                    Framed(form, *found);
            },
            Qt::QueuedConnection);
        return false;
    }
    return false;
}

void TWindowPlacement::Framed(QWidget* form, Form& state)
{
    const auto id = NativeId(form);
    if (!id) return;
    // Mapped, and framed once the window manager names the frame (one that
    // names none frames nothing it tells) and has put it around the window:
    // a window manager may name it while its frame is still a pixel at the
    // desktop's corner.
    const auto told = x11::FrameExtents(*id);
    if ((!told && x11::NamesFrames()) || !x11::Enclosed(*id)) return;
    // Looked at once: what the window manager does after that stands.
    state.pending = false;
    if (told) {
        state.frame = *told;
        state.frameKnown = true;
    }
    const auto real = RealFrame(form, state.frameKnown ? state.frame : QMargins());
    if (!real) return;
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto on = std::find_if(screens.begin(), screens.end(), [&](const QScreen* s) { return s->name() == state.screen; });
    const QScreen* placedOn = on != screens.end() ? *on : ScreenOf(form);
    const Monitor monitor = MonitorOf(placedOn);
    state.settled = real->topLeft();
    if (placement::Corrected(*real, NativeArea(placedOn), monitor.free)) {
        const QSize client = real->marginsRemoved(state.frame).size();
        const QSize ownPixels(qRound(client.width() / monitor.ratio), qRound(client.height() / monitor.ratio));
        state.corner = placement::FrameCorner(monitor, *state.offset, ownPixels, state.frame);
        const QPoint target = placement::NativeFrame(monitor, state.corner, ownPixels, state.frame).topLeft();
        // A frame that is out along one axis only is moved along that one:
        // a window manager may keep a window's client inside the free area
        // whenever a request names its y, and a window taller than the area,
        // its frame at the area's top, would then be put with its title bar
        // above the screen when it is only moved sideways.
        // It is asked for in the window system's pixels, as Qt may count a
        // window just mapped on the monitor it passed through.
        x11::MoveFrame(*id, real->x() != target.x() ? std::optional(target.x()) : std::nullopt,
                       real->y() != target.y() ? std::optional(target.y()) : std::nullopt);
        state.settled = target;
    }
    state.seen = state.settled;
    KeepSize(form, state);
}

void TWindowPlacement::Hidden(Form& state)
{
    state.held.reset();
    const bool placed = state.settled && state.seen && !state.pending;
    state.pending = false;
    if (!placed) return;
    // Moved since it was put in place, by the person or by the window
    // manager: it opens at that offset next time. A pixel or two is the
    // rounding of a scale. Where it was last seen on screen counts: as it
    // is hidden, the window manager takes it out of its frame.
    const QPoint moved = *state.seen - *state.settled;
    if (std::abs(moved.x()) <= 2 && std::abs(moved.y()) <= 2) return;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect area = NativeArea(screen);
        if (!area.contains(*state.seen)) continue;
        const QPoint native = *state.seen - area.topLeft();
        const qreal ratio = screen->devicePixelRatio();
        state.offset = QPoint(qRound(native.x() / ratio), qRound(native.y() / ratio));
        return;
    }
}

void TWindowPlacement::KeepSize(QWidget* form, Form& state)
{
    // Until the window manager has mapped the window, Qt may see it where it
    // only passes through, and a resize then would ask for its client at
    // the corner (static gravity).
    if (state.pending || !state.size.isValid()) return;
    const qreal seen = form->devicePixelRatioF();
    // Qt has yet to learn which monitor the window is on.
    if (!qFuzzyCompare(seen, RealRatio(form, state.frame))) return;
    // A window mapped on a monitor of another ratio than the one at the
    // desktop's corner can be seen there for a moment, as the window manager
    // frames it; Qt's geometry events, worked out at whichever ratio was
    // current, can then leave the widget at a size its window does not have,
    // with no resize to follow. The widget is given its window's size, as
    // Qt's own resize would have; clicks and drawing go by the widget's.
    if (QWindow* window = form->windowHandle(); window != nullptr && form->size() != window->size()) {
        QResizeEvent resize(window->size(), form->size());
        // The widget's Resize brings this back, with the sizes agreeing.
        QCoreApplication::sendEvent(window, &resize);
        return;
    }
    if (qFuzzyCompare(seen, state.ratio)) {
        // A size the person gives a window that can be resized; a pixel is
        // the rounding of a scale of no whole number.
        const QSize change = form->size() - state.size;
        if (form->minimumSize() != form->maximumSize() && state.restored &&
            (std::abs(change.width()) > 1 || std::abs(change.height()) > 1))
            state.size = form->size();
        if (form->size() == state.size) state.restored = true;
        return;
    }
    // Qt keeps the window's size in the window system's pixels: on a
    // monitor of another ratio its size in its own pixels is given back.
    state.ratio = seen;
    state.held.reset();
    if (form->size() == state.size) return;
    state.restored = false;
    // Under X11 the size alone is asked for, so that the frame stays where
    // it is: Qt asks for a resize with the client's place and static
    // gravity, which moves a frame by its borders where Qt's idea of the
    // client's place is not the window manager's.
    if (const auto id = NativeId(form); OnX11() && id) {
        const QSize native(qRound(state.size.width() * seen), qRound(state.size.height() * seen));
        // Qt sets a window's size hints again each time it hears that the
        // window's geometry changed, at the ratio it counts the window at by
        // then: right after a move to another monitor, a window of fixed size
        // may still have the least and largest size of the other one, and a
        // window manager that keeps to them answers the request with the old
        // size. It is then asked again once the hints let it have this one.
        if (!x11::HintsAllow(*id, native)) state.held = native;
        x11::MoveFrame(*id, {}, {}, native);
        return;
    }
    form->resize(state.size);
}

void TWindowPlacement::AskHeldSize(QWidget* form, Form& state)
{
    const auto id = NativeId(form);
    if (!state.held || !id || !form->isVisible() || !qFuzzyCompare(form->devicePixelRatioF(), state.ratio)) return;
    if (!x11::HintsAllow(*id, *state.held)) return;
    const QSize size = *std::exchange(state.held, std::nullopt);
    // Asked once more, unless the window manager has given it that size after all.
    if (const auto client = x11::ClientOnRoot(*id); client && client->size() != size) x11::MoveFrame(*id, {}, {}, size);
}

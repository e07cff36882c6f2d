#include "vcl/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QScreen>
#include <QTimer>
#include <QVariant>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

#ifdef FRACTION_X11
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace {

// What a form knows of its placing, kept on the form itself.
const char* const kOffset = "placementOffset";        // its frame's offset from its screen's corner
const char* const kCorner = "placementCorner";        // where its frame goes, before it is kept inside
const char* const kIntended = "placementIntended";    // the same, until its frame is seen in place
const char* const kScreen = "placementScreen";        // the name of the screen it was put on
const char* const kTries = "placementTries";          // moves made since, to put the frame there
const char* const kWaits = "placementWaits";          // checks put off since, the window seen elsewhere
const char* const kSettled = "placementSettled";      // where its frame was seen in place
const char* const kShown = "placementShown";          // how many times it was placed
const char* const kSize = "placementSize";            // its size in its own pixels
const char* const kRatio = "placementRatio";          // the device pixel ratio that size was seen at
const char* const kRestoring = "placementRestoring";  // its size is being given back
const char* const kCheck = "placementCheck";          // the last check of its frame asked for
const char* const kNear = "placementNear";            // it was in place, and is checked again after a resize

// While a window manager frames a window, it moves and reparents it in
// several steps, and Qt may see the frame at places it only passes through
// (the root window's corner, on another monitor, at that monitor's ratio);
// the frame is checked once the window has been still this long.
const int kStillMs = 50;

// A window manager that puts a window elsewhere each time it is moved in is
// left to do so after this many moves.
const int kMostTries = 3;
// A window seen on a screen of another ratio, and not really there, is
// looked at again this many times at most (about two seconds).
const int kMostWaits = 40;

bool CompositorPlaces() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool OnX11() { return QGuiApplication::platformName().startsWith(QLatin1String("xcb")); }

// A box belongs to the form it is opened from (stacking.h).
bool IsBox(const QWidget* form) { return form->property("KeepAbove").toBool(); }

// The frame a window manager puts around a window before it has done so:
// its borders and the title bar of a common desktop.
const QMargins kLikelyFrame(4, 30, 4, 4);

// The window's frame as Qt knows it. On X11 the window's own handle asks
// the window system where a frame it has not yet heard of lies; the widget
// learns of it only with the next move.
QRect FrameGeometry(const QWidget* form)
{
    if (OnX11() && form->windowHandle() != nullptr && form->testAttribute(Qt::WA_WState_Created))
        return form->windowHandle()->frameGeometry();
    return form->frameGeometry();
}
QRect ClientGeometry(const QWidget* form)
{
    if (OnX11() && form->windowHandle() != nullptr && form->testAttribute(Qt::WA_WState_Created))
        return form->windowHandle()->geometry();
    return form->geometry();
}
// Whether the window manager has framed the window, as far as Qt knows.
bool Framed(const QWidget* form) { return FrameGeometry(form) != ClientGeometry(form); }

QMargins FrameOf(const QWidget* form)
{
    const QRect frame = FrameGeometry(form);
    const QRect client = ClientGeometry(form);
    if (frame != client)
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    if (form->windowFlags() & Qt::FramelessWindowHint) return {};
    return kLikelyFrame;
}

// A screen's area in the window system's pixels: the same corner, its size scaled.
QRect NativeGeometry(const QScreen* screen)
{
    const QRect logical = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    return {logical.topLeft(), QSize(qRound(logical.width() * ratio), qRound(logical.height() * ratio))};
}

QScreen* ScreenOf(const QWidget* form)
{
    if (QScreen* at = QGuiApplication::screenAt(form->frameGeometry().center())) return at;
    return form->screen();
}

// Puts the top-left corner of the window's frame at `corner`; on X11 through
// the window's own handle, so that the window manager is asked for the frame
// there (north-west gravity) whether Qt knows the frame yet or not. A move
// of the widget would ask for the client where Qt thinks it goes (static
// gravity), from a frame Qt may not know yet or may still remember from
// before the window was hidden; and some window managers mishandle static
// gravity on mapping.
//
// A frame already on screen that goes along one axis only is asked to move
// along that axis alone: icewm keeps a window's *client* inside the free area
// whenever a request names the window's y, so a window taller than the area,
// framed at the area's top, would be put with its client there and its title
// bar above the screen when it is only moved sideways.
void MoveFrameTo(QWidget* form, QPoint corner)
{
    QWindow* window = form->windowHandle();
    if (window == nullptr || !OnX11()) {
        form->move(corner);
        return;
    }
    // Showing the window makes Qt give it the widget's geometry, as a client's.
    if (!window->isVisible()) form->setGeometry(QRect(corner, form->size()));
#ifdef FRACTION_X11
    const QPoint now = window->frameGeometry().topLeft();
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    const QScreen* at = QGuiApplication::screenAt(corner) != nullptr ? QGuiApplication::screenAt(corner) : window->screen();
    if (window->isVisible() && (now.x() == corner.x()) != (now.y() == corner.y()) && x11 != nullptr &&
        x11->connection() != nullptr && at != nullptr) {
        // In the window system's pixels of the screen the corner lies on, as
        // Qt counts them: the screen's corner is the same, the offset from it
        // scaled. With the north-west gravity the frame has been given, the
        // window manager takes the place for the frame's.
        const QPoint origin = at->geometry().topLeft();
        const qreal ratio = at->devicePixelRatio();
        const bool sideways = now.x() != corner.x();
        const auto value = uint32_t(sideways ? origin.x() + qRound((corner.x() - origin.x()) * ratio)
                                             : origin.y() + qRound((corner.y() - origin.y()) * ratio));
        xcb_configure_window(x11->connection(), xcb_window_t(window->winId()),
                             sideways ? XCB_CONFIG_WINDOW_X : XCB_CONFIG_WINDOW_Y, &value);
        xcb_flush(x11->connection());
        return;
    }
#endif
    window->setFramePosition(corner);
}

// A strip of the whole desktop that a dock reserves along one of its edges,
// in the window system's pixels.
struct Reserved {
    enum Edge { Left, Right, Top, Bottom } edge;
    QRect strip;
};

#ifdef FRACTION_X11
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// What the docks on an X11 desktop reserve: _NET_WM_STRUT_PARTIAL (or the
// older _NET_WM_STRUT) of each window the window manager manages and of each
// mapped window at the top, as a dock may be either.
QList<Reserved> ReservedStrips()
{
    QList<Reserved> reserved;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) return reserved;
    xcb_connection_t* c = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) return reserved;
    const int rootW = screen->width_in_pixels, rootH = screen->height_in_pixels;

    const auto atom = [&](const char* name) { return xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name); };
    xcb_intern_atom_cookie_t names[] = {atom("_NET_CLIENT_LIST"), atom("_NET_WM_STRUT_PARTIAL"), atom("_NET_WM_STRUT")};
    xcb_atom_t atoms[3] = {};
    for (int i = 0; i < 3; ++i) {
        Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(c, names[i], nullptr)};
        atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    if (atoms[1] == XCB_ATOM_NONE && atoms[2] == XCB_ATOM_NONE) return reserved;  // no window ever named a strut

    QList<xcb_window_t> windows;
    const auto clientsCookie = xcb_get_property(c, 0, screen->root, atoms[0], XCB_ATOM_WINDOW, 0, 4096);
    const auto treeCookie = xcb_query_tree(c, screen->root);
    if (Reply<xcb_get_property_reply_t> clients{xcb_get_property_reply(c, clientsCookie, nullptr)};
        clients && clients->format == 32) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(clients.get()));
        windows.append(QList<xcb_window_t>(ids, ids + xcb_get_property_value_length(clients.get()) / 4));
    }
    if (Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, treeCookie, nullptr)}) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        QList<xcb_get_window_attributes_cookie_t> cookies;
        for (int i = 0; i < count; ++i) cookies.append(xcb_get_window_attributes(c, children[i]));
        for (int i = 0; i < count; ++i) {
            Reply<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(c, cookies[i], nullptr)};
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !windows.contains(children[i]))
                windows.append(children[i]);
        }
    }

    QList<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
    for (xcb_window_t window : windows)
        cookies.append({xcb_get_property(c, 0, window, atoms[1], XCB_ATOM_CARDINAL, 0, 12),
                        xcb_get_property(c, 0, window, atoms[2], XCB_ATOM_CARDINAL, 0, 4)});
    for (const auto& [partialCookie, plainCookie] : cookies) {
        Reply<xcb_get_property_reply_t> partial{xcb_get_property_reply(c, partialCookie, nullptr)};
        Reply<xcb_get_property_reply_t> plain{xcb_get_property_reply(c, plainCookie, nullptr)};
        // left, right, top, bottom, then where each starts and ends along its edge
        long strut[12] = {0, 0, 0, 0, 0, rootH - 1, 0, rootH - 1, 0, rootW - 1, 0, rootW - 1};
        if (partial && partial->format == 32 && xcb_get_property_value_length(partial.get()) >= 48) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(partial.get()));
            std::copy(values, values + 12, strut);
        } else if (plain && plain->format == 32 && xcb_get_property_value_length(plain.get()) >= 16) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(plain.get()));
            std::copy(values, values + 4, strut);
        } else {
            continue;
        }
        const auto along = [](long start, long end) { return std::pair<int, int>(int(start), int(end - start + 1)); };
        if (strut[0] > 0) {
            const auto [y, h] = along(strut[4], strut[5]);
            reserved.append({Reserved::Left, QRect(0, y, int(strut[0]), h)});
        }
        if (strut[1] > 0) {
            const auto [y, h] = along(strut[6], strut[7]);
            reserved.append({Reserved::Right, QRect(rootW - int(strut[1]), y, int(strut[1]), h)});
        }
        if (strut[2] > 0) {
            const auto [x, w] = along(strut[8], strut[9]);
            reserved.append({Reserved::Top, QRect(x, 0, w, int(strut[2]))});
        }
        if (strut[3] > 0) {
            const auto [x, w] = along(strut[10], strut[11]);
            reserved.append({Reserved::Bottom, QRect(x, rootH - int(strut[3]), w, int(strut[3]))});
        }
    }
    return reserved;
}

// Where the window manager has put the window's frame, in the window
// system's pixels, as the X server has it now: the client's place on the
// root window widened by the frame extents the window manager gives it.
// Nothing until the window manager has framed the window.
std::optional<QRect> NativeFrame(const QWidget* form)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || form->windowHandle() == nullptr) return std::nullopt;
    xcb_connection_t* c = x11->connection();
    const auto window = xcb_window_t(form->windowHandle()->winId());
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (screen == nullptr) return std::nullopt;
    static const char name[] = "_NET_FRAME_EXTENTS";
    const auto atomCookie = xcb_intern_atom(c, 1, uint16_t(sizeof name - 1), name);
    const auto geometryCookie = xcb_get_geometry(c, window);
    const auto placeCookie = xcb_translate_coordinates(c, window, screen->root, 0, 0);
    Reply<xcb_intern_atom_reply_t> atom{xcb_intern_atom_reply(c, atomCookie, nullptr)};
    Reply<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(c, geometryCookie, nullptr)};
    Reply<xcb_translate_coordinates_reply_t> place{xcb_translate_coordinates_reply(c, placeCookie, nullptr)};
    if (!atom || atom->atom == XCB_ATOM_NONE || !geometry || !place) return std::nullopt;
    Reply<xcb_get_property_reply_t> extents{
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr)};
    if (!extents || extents->format != 32 || xcb_get_property_value_length(extents.get()) < 16) return std::nullopt;
    // left, right, top, bottom
    const auto* edge = static_cast<const uint32_t*>(xcb_get_property_value(extents.get()));
    return QRect(place->dst_x - int(edge[0]), place->dst_y - int(edge[2]), geometry->width + int(edge[0] + edge[1]),
                 geometry->height + int(edge[2] + edge[3]));
}

// Whether the window is on the screen: a window shown is mapped only once
// the window manager has framed it.
bool Mapped(const QWidget* form)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr || form->windowHandle() == nullptr) return false;
    xcb_connection_t* c = x11->connection();
    const auto cookie = xcb_get_window_attributes(c, xcb_window_t(form->windowHandle()->winId()));
    Reply<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(c, cookie, nullptr)};
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

#else
QList<Reserved> ReservedStrips() { return {}; }
std::optional<QRect> NativeFrame(const QWidget*) { return std::nullopt; }
bool Mapped(const QWidget*) { return true; }
#endif

// A point of the program's on `screen`, in the window system's pixels; a
// screen's corner is the same in both.
QPoint ToNative(const QScreen* screen, QPoint logical)
{
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    return origin + QPoint(qRound((logical.x() - origin.x()) * ratio), qRound((logical.y() - origin.y()) * ratio));
}
// A point of the window system's in the program's pixels, rounded down.
QPoint FromNative(const QScreen* screen, QPoint native)
{
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    const auto down = [&](int value, int from) { return from + int(std::floor((value - from) / ratio)); };
    return {down(native.x(), origin.x()), down(native.y(), origin.y())};
}

// Inside, at a screen's ratio. A window manager's frame is measured in the
// window system's pixels; where the ratio is no whole number, its size in the
// program's pixels is rounded, and a frame moved in to touch an edge may
// overlap it by a pixel: it goes a pixel further in.
QRect InsideAt(const QRect& frame, const QRect& area, qreal ratio)
{
    QRect inside = TWindowPlacement::Inside(frame, area);
    if (!OnX11() || qFuzzyCompare(ratio, std::round(ratio))) return inside;
    if (inside.left() < frame.left() && inside.left() > area.left()) inside.moveLeft(inside.left() - 1);
    if (inside.top() < frame.top() && inside.top() > area.top()) inside.moveTop(inside.top() - 1);
    return inside;
}

}  // namespace

void TWindowPlacement::Watch(QWidget* form)
{
    if (main_ == nullptr) main_ = form;
    form->installEventFilter(this);
}

QRect TWindowPlacement::Inside(const QRect& frame, const QRect& area)
{
    QRect inside = frame;
    const auto fit = [](int start, int length, int areaStart, int areaLength) {
        if (length > areaLength) return areaStart;
        return std::clamp(start, areaStart, areaStart + areaLength - length);
    };
    inside.moveLeft(fit(frame.left(), frame.width(), area.left(), area.width()));
    inside.moveTop(fit(frame.top(), frame.height(), area.top(), area.height()));
    return inside;
}

QRect TWindowPlacement::FreeArea(const QScreen* screen)
{
    const QRect available = screen->availableGeometry();
    if (!OnX11()) return available;
    // On a desktop of one monitor, Qt's available area is the window
    // manager's _NET_WORKAREA. That is one rectangle for the whole desktop,
    // so on several monitors Qt gives either the whole monitor or that
    // rectangle cut to it, docks of other monitors included: what the docks
    // reserve is read from the docks themselves. Their struts are in the
    // window system's pixels; a screen's corner is the same in both, its
    // size scaled.
    const bool several = screen->virtualSiblings().size() > 1;
    const QRect logical = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = logical.topLeft();
    const QRect native = NativeGeometry(screen);
    QRect free = native;
    for (const Reserved& reserved : ReservedStrips()) {
        if (!reserved.strip.intersects(native)) continue;
        switch (reserved.edge) {
        case Reserved::Left: free.setLeft(std::max(free.left(), reserved.strip.right() + 1)); break;
        case Reserved::Right: free.setRight(std::min(free.right(), reserved.strip.left() - 1)); break;
        case Reserved::Top: free.setTop(std::max(free.top(), reserved.strip.bottom() + 1)); break;
        case Reserved::Bottom: free.setBottom(std::min(free.bottom(), reserved.strip.top() - 1)); break;
        }
    }
    if (free.isEmpty()) return several ? logical : available;
    // In the program's pixels, rounded inward.
    const auto in = [&](int value, int from) { return from + int(std::ceil((value - from) / ratio)); };
    const auto out = [&](int value, int from) { return from + int(std::floor((value - from) / ratio)); };
    const QRect scaled(QPoint(in(free.left(), origin.x()), in(free.top(), origin.y())),
                       QPoint(out(free.right() + 1, origin.x()) - 1, out(free.bottom() + 1, origin.y()) - 1));
    return several ? scaled : available.intersected(scaled);
}

bool TWindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->isWindowType()) {
        // Mapped, and framed by then where a window manager frames windows:
        // a frame Qt saw before it moved is checked now.
        auto* window = static_cast<QWindow*>(watched);
        if (event->type() == QEvent::Expose && window->isExposed())
            if (QWidget* form = QWidget::find(window->winId()); form != nullptr && form->property(kIntended).isValid()) {
                if (Framed(form)) CheckSoon(form);
                // What the window manager does in reply comes at once; a move
                // after that is the person's, and stays.
                const int shown = form->property(kShown).toInt();
                QTimer::singleShot(1000, form, [form, shown] {
                    if (form->property(kShown).toInt() == shown) form->setProperty(kIntended, QVariant());
                });
            }
        return false;
    }
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
    auto* form = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Hide:
        // Moved by the person since it was put in place: it opens at that
        // offset next time. While Qt follows a window being framed or
        // hidden, it may see the frame off by the frame's own borders for a
        // moment; a move that small is not counted.
        if (const QVariant settled = form->property(kSettled);
            settled.isValid() && !form->property(kIntended).isValid() && Framed(form)) {
            const QPoint moved = FrameGeometry(form).topLeft() - settled.toPoint();
            const QMargins frame = FrameOf(form);
            if (std::abs(moved.x()) > frame.left() + 1 || std::abs(moved.y()) > frame.top() + 1)
                if (const QScreen* screen = ScreenOf(form))
                    form->setProperty(kOffset, FrameGeometry(form).topLeft() - screen->geometry().topLeft());
        }
        form->setProperty(kSettled, QVariant());
        form->setProperty(kIntended, QVariant());
        break;
    case QEvent::Show:
        // Qt sends Show once the form counts as visible, before the window
        // system maps it: a position set now is known at the mapping.
        if (!form->property(kSize).isValid()) {
            form->setProperty(kSize, form->size());
            form->setProperty(kRatio, form->devicePixelRatioF());
        }
        if (!CompositorPlaces()) {
            // At a scale of no whole number, Qt tells the window manager a
            // resize step (one pixel of the program's, rounded) from a base
            // size of minus one pixel, scaled too; a window manager that
            // keeps to the steps (fluxbox) computes its size from that
            // base, and makes a window 32767 pixels wide. From a base of
            // nothing, the steps are whole. A window of a fixed size counts
            // its steps from that size: icewm gives a window a whole number
            // of steps from its base, and made 801 pixels 800 at 1.5.
            const QSize base = form->minimumSize() == form->maximumSize() ? form->minimumSize() : QSize(0, 0);
            if (QWindow* window = form->windowHandle(); window != nullptr && window->baseSize() != base)
                window->setBaseSize(base);
            Place(form);
            if (QWindow* window = form->windowHandle()) window->installEventFilter(this);
        }
        if (!IsBox(form)) lastShown_ = form;
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager has framed the window: keep its real frame
        // inside, where it was put. While it frames it, Qt may see the frame
        // at other places first.
        if (form->property(kIntended).isValid() && Framed(form)) CheckSoon(form);
        if (form->isVisible()) KeepSize(form);
        break;
    case QEvent::ScreenChangeInternal:
        if (form->isVisible()) KeepSize(form);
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
    if (from != nullptr && from != shown && from->testAttribute(Qt::WA_WState_Created)) return ScreenOf(from);
    return QGuiApplication::primaryScreen();
}

void TWindowPlacement::Place(QWidget* shown)
{
    QScreen* screen = ScreenFor(shown);
    if (screen == nullptr) return;
    // The offset its layout or OnCreate gives it, or the one the person
    // gave it by moving it; not one it was given to keep it inside.
    QPoint offset = shown->property(kOffset).toPoint();
    if (!shown->property(kOffset).isValid()) {
        offset = shown->pos();
        shown->setProperty(kOffset, offset);
    }
    const QPoint corner = screen->geometry().topLeft() + offset;
    const QSize outer = shown->size().grownBy(FrameOf(shown));
    const QRect inside = InsideAt(QRect(corner, outer), FreeArea(screen), screen->devicePixelRatio());
    // Checked again once the window manager has framed the window: Qt's
    // frame may be a guess, or the one the window had before it was hidden.
    // Known before the window is moved: the move may take it to a screen of
    // another ratio, and its size is given back there only once it is
    // framed (KeepSize). Qt resizes a window with static gravity, so a
    // resize before that asks for the client, not the frame, at the corner;
    // and some window managers (openbox) then refuse to move the frame to
    // where the client is, taking that for a client's mistake.
    shown->setProperty(kIntended, corner);
    shown->setProperty(kCorner, corner);
    shown->setProperty(kScreen, screen->name());
    shown->setProperty(kTries, 0);
    shown->setProperty(kWaits, 0);
    shown->setProperty(kNear, false);
    shown->setProperty(kShown, shown->property(kShown).toInt() + 1);
    MoveFrameTo(shown, inside.topLeft());
    // Elsewhere the frame Qt knows now is the one the window gets.
    if (!OnX11()) {
        if (Framed(shown)) KeepInside(shown);
        shown->setProperty(kIntended, QVariant());
    }
}

void TWindowPlacement::CheckSoon(QWidget* form)
{
    const int check = form->property(kCheck).toInt() + 1;
    form->setProperty(kCheck, check);
    QTimer::singleShot(kStillMs, form, [this, form, check] {
        if (form->property(kCheck).toInt() == check && form->property(kIntended).isValid() && form->isVisible())
            KeepInside(form);
    });
}

void TWindowPlacement::KeepInside(QWidget* form)
{
    // The screen it was put on: while the window manager frames it, the
    // window may seem to be elsewhere.
    const QString name = form->property(kScreen).toString();
    const QList<QScreen*> screens = QGuiApplication::screens();
    const auto on = std::find_if(screens.begin(), screens.end(), [&](const QScreen* s) { return s->name() == name; });
    const QScreen* screen = on != screens.end() ? *on : ScreenOf(form);
    if (screen == nullptr) return;
    // Not yet framed: Qt may still know the frame it had before it was
    // hidden. Checked when it is (Expose).
    if (OnX11() && !Mapped(form)) return;
    // The frame as the window system has it, where it can say: Qt's is in
    // the program's pixels, rounded from the window manager's borders, and
    // may be one it saw while the window was being framed.
    const std::optional<QRect> native = NativeFrame(form);
    // Qt turns the program's pixels into the window system's at the ratio
    // of the screen it thinks the window is on. While the window manager
    // frames the window, that may be another screen for a moment: then the
    // window is looked at again soon. Where the window really is on a
    // screen of another ratio, the window manager or the person put it
    // there, and it stays.
    if (const QScreen* seen = form->windowHandle() != nullptr ? form->windowHandle()->screen() : nullptr;
        seen != nullptr && seen != screen && !qFuzzyCompare(seen->devicePixelRatio(), screen->devicePixelRatio())) {
        if (native && NativeGeometry(seen).contains(native->center())) {
            form->setProperty(kIntended, QVariant());
            KeepSize(form);
        } else if (const int waits = form->property(kWaits).toInt(); waits < kMostWaits) {
            form->setProperty(kWaits, waits + 1);
            CheckSoon(form);
        } else {
            form->setProperty(kIntended, QVariant());
        }
        return;
    }
    // Its size as Qt counts it: the client's, and the borders' each rounded
    // to the program's pixels.
    const QRect frame = native ? QRect(FromNative(screen, native->topLeft()), FrameGeometry(form).size()) : FrameGeometry(form);
    const QRect area = FreeArea(screen);
    const QRect inside = InsideAt(QRect(form->property(kIntended).toPoint(), frame.size()), area, screen->devicePixelRatio());
    // At a scale of no whole number, the window system's pixel nearest to a
    // point of the program's may lie a pixel beside it.
    const int slack = qFuzzyCompare(screen->devicePixelRatio(), std::round(screen->devicePixelRatio())) ? 0 : 1;
    const QPoint off = native ? native->topLeft() - ToNative(screen, inside.topLeft()) : frame.topLeft() - inside.topLeft();
    const bool whole = frame.width() > area.width() || (frame.left() >= area.left() && frame.right() <= area.right());
    const bool down = frame.height() > area.height() || (frame.top() >= area.top() && frame.bottom() <= area.bottom());
    if (std::abs(off.x()) <= slack && std::abs(off.y()) <= slack && whole && down) {
        form->setProperty(kIntended, QVariant());
        form->setProperty(kSettled, frame.topLeft());
        // Put on a screen of another ratio than the one it had its size at.
        if ((!qFuzzyCompare(form->property(kRatio).toReal(), form->devicePixelRatioF()) ||
             form->size() != form->property(kSize).toSize()) &&
            form->property(kTries).toInt() < kMostTries)
            RestoreSize(form, true);
        return;
    }
    // Seen in place already, and checked again after its resize: only a
    // move by the frame's borders is the resize's; one further is the
    // person's, who took the window elsewhere meanwhile, and it stays.
    if (const QMargins borders = FrameOf(form);
        form->property(kNear).toBool() && (std::abs(frame.left() - inside.left()) > borders.left() + 1 ||
                                           std::abs(frame.top() - inside.top()) > borders.top() + 1)) {
        form->setProperty(kIntended, QVariant());
        KeepSize(form);
        return;
    }
    const int tries = form->property(kTries).toInt();
    if (tries >= kMostTries) {
        form->setProperty(kIntended, QVariant());
        if (!qFuzzyCompare(form->property(kRatio).toReal(), form->devicePixelRatioF())) RestoreSize(form, false);
        return;
    }
    form->setProperty(kTries, tries + 1);
    MoveFrameTo(form, inside.topLeft());
}

void TWindowPlacement::KeepSize(QWidget* form)
{
    // While the window manager frames a window, the window may seem to be
    // on another screen for a moment and take that screen's ratio: its size
    // is seen to once it is in place.
    if (!form->property(kSize).isValid() || form->property(kIntended).isValid()) return;
    const qreal now = form->devicePixelRatioF();
    if (qFuzzyCompare(form->property(kRatio).toReal(), now)) {
        // A size the person gives the window.
        if (!form->property(kRestoring).toBool() && Framed(form)) form->setProperty(kSize, form->size());
        return;
    }
    RestoreSize(form, false);
}

void TWindowPlacement::RestoreSize(QWidget* form, bool placing)
{
    const bool ratioChanged = !qFuzzyCompare(form->property(kRatio).toReal(), form->devicePixelRatioF());
    form->setProperty(kRatio, form->devicePixelRatioF());
    if (form->property(kRestoring).toBool()) return;
    form->setProperty(kRestoring, true);
    // Qt keeps the window's size in the window system's pixels, and the
    // limits the window manager was given: both follow the new ratio, once
    // Qt is done moving the window to its new screen.
    QTimer::singleShot(0, form, [form, placing, ratioChanged] {
        form->setProperty(kRatio, form->devicePixelRatioF());
        QWindow* window = form->windowHandle();
        if (window != nullptr && form->minimumSize() == form->maximumSize()) {
            // A fixed size: the window manager is told it anew, in the new pixels.
            const QSize fixed = window->minimumSize();
            window->setMinimumSize(fixed - QSize(1, 1));
            window->setMaximumSize(fixed - QSize(1, 1));
            window->setMinimumSize(fixed);
            window->setMaximumSize(fixed);
        }
        // Resized there, a window's frame may move by its borders: the window
        // being placed is put back where it goes.
        if (placing) {
            form->setProperty(kIntended, form->property(kCorner));
            form->setProperty(kNear, true);
        }
        // Qt may count the size of a window it saw on two screens in a row
        // at the other one's ratio, and take a resize for done: the window
        // system is told the size anew.
        const QSize size = form->property(kSize).toSize();
        if (ratioChanged) form->resize(size + QSize(1, 1));
        form->resize(size);
        form->setProperty(kRestoring, false);
    });
}

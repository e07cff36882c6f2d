/*
 * Asks the X server about a window's frame, state, place and size hints and about the screen area
 * that docks leave free, and moves windows, all over the connection Qt already holds. The
 * functions that ask wait for the server's reply, and give a fixed fallback answer when there is
 * no connection or no usable reply. Those that take a raw event ask whether it reports a change to
 * a given window, and so tell when such a question is worth asking again. Places and sizes are in
 * the window system's pixels, not Qt's scaled ones. Without FRACTION_X11, stubs give the fallback
 * answers.
 */
#include "vcl/x11.h"

#ifdef FRACTION_X11
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#endif

namespace x11 {

#ifdef FRACTION_X11
namespace {

// xcb hands each reply over as a malloc'ed block that the caller must free, so plain delete would
// be wrong here.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// Null when Qt runs on another platform, such as Wayland, so each caller tests it first. The
// application object must exist by then. The connection stays Qt's own and must not be closed
// here.
xcb_connection_t* Connection()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// Waits for the server on each call, as nothing is remembered. The 0 makes the server create an
// atom it does not know yet, so XCB_ATOM_NONE comes back only when the request itself fails.
xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    Reply<xcb_intern_atom_reply_t> reply{
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr)};
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Read from the setup data received on connecting, so this costs no wait. It takes the first
// screen.
xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

}  // namespace

// Asks the window manager to set _NET_FRAME_EXTENTS on the window, which it can do before the
// window is shown. The answer comes later as a property change: FrameNamed recognises it and
// FrameExtents reads the values.
void AskFrameExtents(Window window)
{
    xcb_connection_t* c = Connection();
    if (c == nullptr) return;
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = window;
    request.type = Atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    // The message names the window but goes to the root, with the two masks by which a window
    // manager receives such requests there.
    xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&request));
    // No reply is waited for, so without the flush the request could stay in xcb's buffer.
    xcb_flush(c);
}

std::optional<QMargins> FrameExtents(Window window)
{
    xcb_connection_t* c = Connection();
    if (c == nullptr) return std::nullopt;
    const auto cookie = xcb_get_property(c, 0, window, Atom(c, "_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, 0, 4);
    Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(c, cookie, nullptr)};
    // A property that is not set comes back with format 0. Four values of 32 bits make the 16
    // bytes.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16) return std::nullopt;
    // QMargins takes left, top, right, bottom, so the middle two change places: 1, 2, 24, 3 in the
    // property becomes QMargins(1, 24, 2, 3).
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    // left, right, top, bottom
    return QMargins(int(values[0]), int(values[2]), int(values[1]), int(values[3]));
}

// Whether the window manager lists _NET_FRAME_EXTENTS among the features it supports. False also
// when it publishes no list.
bool NamesFrames()
{
    xcb_connection_t* c = Connection();
    if (c == nullptr) return false;
    const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    // The length is counted in units of 32 bits, so this reads up to 4096 atoms.
    const auto cookie = xcb_get_property(c, 0, Root(c), Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 4096);
    Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(c, cookie, nullptr)};
    if (!reply || reply->format != 32) return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, extents) != atoms + count;
}

// Where the window's own area, without its frame, lies on the root. The position comes from
// translating its corner, because xcb_get_geometry gives it relative to the parent, which may be a
// frame.
std::optional<QRect> ClientOnRoot(Window window)
{
    xcb_connection_t* c = Connection();
    if (c == nullptr) return std::nullopt;
    // Both requests go out before either reply is awaited, so the two cost one wait.
    const auto where = xcb_translate_coordinates(c, window, Root(c), 0, 0);
    const auto size = xcb_get_geometry(c, window);
    Reply<xcb_translate_coordinates_reply_t> at{xcb_translate_coordinates_reply(c, where, nullptr)};
    Reply<xcb_get_geometry_reply_t> geometry{xcb_get_geometry_reply(c, size, nullptr)};
    if (!at || !geometry) return std::nullopt;
    return QRect(at->dst_x, at->dst_y, geometry->width, geometry->height);
}

namespace {

// A strip of the whole desktop that a dock reserves along one of its edges,
// in the window system's pixels.
struct Reserved {
    // Tells FreeArea which side of the area the strip pushes inwards.
    enum Edge { Left, Right, Top, Bottom } edge;
    QRect strip;
};

// What the docks on an X11 desktop reserve: _NET_WM_STRUT_PARTIAL (or the
// older _NET_WM_STRUT) of each window the window manager manages and of each
// mapped window at the top, as a dock may be either.
QList<Reserved> ReservedStrips()
{
    QList<Reserved> reserved;
    xcb_connection_t* c = Connection();
    if (c == nullptr) return reserved;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const int rootW = screen->width_in_pixels, rootH = screen->height_in_pixels;
    const xcb_atom_t clientList = Atom(c, "_NET_CLIENT_LIST");
    const xcb_atom_t partialStrut = Atom(c, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t plainStrut = Atom(c, "_NET_WM_STRUT");

    QList<xcb_window_t> windows;
    const auto clientsCookie = xcb_get_property(c, 0, screen->root, clientList, XCB_ATOM_WINDOW, 0, 4096);
    const auto treeCookie = xcb_query_tree(c, screen->root);
    if (Reply<xcb_get_property_reply_t> clients{xcb_get_property_reply(c, clientsCookie, nullptr)};
        clients && clients->format == 32) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(clients.get()));
        // Copies the ids, as the reply that holds them is freed at the end of this block.
        windows.append(QList<xcb_window_t>(ids, ids + xcb_get_property_value_length(clients.get()) / 4));
    }
    if (Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, treeCookie, nullptr)}) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        QList<xcb_get_window_attributes_cookie_t> cookies;
        // All requests are sent before the first reply is read, so many windows cost about one
        // wait instead of one each.
        for (int i = 0; i < count; ++i) cookies.append(xcb_get_window_attributes(c, children[i]));
        for (int i = 0; i < count; ++i) {
            Reply<xcb_get_window_attributes_reply_t> attributes{xcb_get_window_attributes_reply(c, cookies[i], nullptr)};
            // The reply is null for a window that has gone in the meantime. One already in the
            // client list is not added twice, or its strips would be reported twice.
            if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !windows.contains(children[i]))
                windows.append(children[i]);
        }
    }

    QList<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
    for (xcb_window_t window : windows)
        cookies.append({xcb_get_property(c, 0, window, partialStrut, XCB_ATOM_CARDINAL, 0, 12),
                        xcb_get_property(c, 0, window, plainStrut, XCB_ATOM_CARDINAL, 0, 4)});
    for (const auto& [partialCookie, plainCookie] : cookies) {
        Reply<xcb_get_property_reply_t> partial{xcb_get_property_reply(c, partialCookie, nullptr)};
        Reply<xcb_get_property_reply_t> plain{xcb_get_property_reply(c, plainCookie, nullptr)};
        // left, right, top, bottom, then where each starts and ends along its edge
        long strut[12] = {0, 0, 0, 0, 0, rootH - 1, 0, rootH - 1, 0, rootW - 1, 0, rootW - 1};
        // Twelve values of 4 bytes. The partial form wins where a window sets both, as it also
        // says how far along the edge the strip reaches.
        if (partial && partial->format == 32 && xcb_get_property_value_length(partial.get()) >= 48) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(partial.get()));
            std::copy(values, values + 12, strut);
        } else if (plain && plain->format == 32 && xcb_get_property_value_length(plain.get()) >= 16) {
            const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(plain.get()));
            // Only the four widths are replaced; the starts and ends keep their defaults, so the
            // strip runs the whole length of its edge.
            std::copy(values, values + 4, strut);
        } else {
            continue;
        }
        // The ends are inclusive: 0 to 1919 is a length of 1920.
        const auto along = [](long start, long end) { return std::pair<int, int>(int(start), int(end - start + 1)); };
        // Four separate tests, as one window may reserve strips along several edges.
        if (strut[0] > 0) {
            const auto [y, h] = along(strut[4], strut[5]);
            reserved.append({Reserved::Left, QRect(0, y, int(strut[0]), h)});
        }
        if (strut[1] > 0) {
            const auto [y, h] = along(strut[6], strut[7]);
            // Widths are measured from the edge of the whole desktop, not of a monitor: 40 on a
            // desktop 1920 wide starts at 1880.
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

}  // namespace

// Whether the event says that the window's _NET_FRAME_EXTENTS changed. The event must point to an
// xcb event.
bool FrameNamed(const void* event, Window window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    // The top bit only marks an event sent by another client, so it is masked off before the type
    // is compared.
    if ((generic->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(event);
    xcb_connection_t* c = Connection();
    // The atom is looked up last, so that only property changes of this window cost a wait for the
    // server.
    return c != nullptr && notify->window == window && notify->atom == Atom(c, "_NET_FRAME_EXTENTS");
}

// Whether the size hints that HintsAllow reads were changed. Their atom is predefined by X11, so
// this needs neither a connection nor a wait.
bool HintsNamed(const void* event, Window window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(event);
    return notify->window == window && notify->atom == XCB_ATOM_WM_NORMAL_HINTS;
}

// Whether the event reports a new place or size of the window. Masking the top bit matters here,
// since window managers send such events themselves when they move a frame with the window inside
// it.
bool Configured(const void* event, Window window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & 0x7f) != XCB_CONFIGURE_NOTIFY) return false;
    return static_cast<const xcb_configure_notify_event_t*>(event)->window == window;
}

// Whether the size hints now stored on the server let the window take this size. Hints that are
// missing, too short or unreadable forbid nothing.
bool HintsAllow(Window window, QSize size)
{
    xcb_connection_t* c = Connection();
    if (c == nullptr) return true;
    // The flags, then the least and the largest size at words 5 to 8.
    enum { Flags, MinW = 5, MinH, MaxW, MaxH, Count };
    constexpr uint32_t kMinSize = 16, kMaxSize = 32;
    // Count is 9, so words 0 to 8 are read, just enough to reach the largest height.
    const auto cookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, Count);
    Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(c, cookie, nullptr)};
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < int(Count * 4)) return true;
    uint32_t hints[Count];
    std::memcpy(hints, xcb_get_property_value(reply.get()), sizeof hints);
    const auto w = uint32_t(size.width()), h = uint32_t(size.height());
    // A limit counts only when its flag is set. With a least size of 300 by 200, a size of 280 by
    // 250 is refused for its width alone.
    if ((hints[Flags] & kMinSize) && (w < hints[MinW] || h < hints[MinH])) return false;
    if ((hints[Flags] & kMaxSize) && (w > hints[MaxW] || h > hints[MaxH])) return false;
    return true;
}

// Asks for a new place, size or both, leaving alone what is not given. It does not wait for the
// outcome, and a window manager may alter or ignore the request; Configured recognises the event
// that reports a change.
void MoveFrame(Window window, std::optional<int> x, std::optional<int> y, std::optional<QSize> size)
{
    xcb_connection_t* c = Connection();
    if (c == nullptr) return;
    uint16_t mask = 0;
    uint32_t values[4];
    int count = 0;
    // The server reads the values in the order of the mask bits, x, y, width, height, with no
    // gaps. Given only y and a size, y is values[0] and the width values[1]. Negative positions
    // survive the cast as two's complement.
    if (x) mask |= XCB_CONFIG_WINDOW_X, values[count++] = uint32_t(*x);
    if (y) mask |= XCB_CONFIG_WINDOW_Y, values[count++] = uint32_t(*y);
    if (size) {
        mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
        // X11 rejects a width or height of 0.
        values[count++] = uint32_t(std::max(1, size->width()));
        values[count++] = uint32_t(std::max(1, size->height()));
    }
    xcb_configure_window(c, window, mask, values);
    xcb_flush(c);
}

// Whether the window lies wholly inside the frame put round it. It climbs from parent to parent to
// the window just below the root, which is the frame, and compares the two rectangles. True also
// when there is no frame or the server gives no answer.
bool Enclosed(Window window)
{
    xcb_connection_t* c = Connection();
    if (c == nullptr) return true;
    const xcb_window_t root = Root(c);
    xcb_window_t top = window;
    for (;;) {
        Reply<xcb_query_tree_reply_t> tree{xcb_query_tree_reply(c, xcb_query_tree(c, top), nullptr)};
        if (!tree) return true;
        // The root itself has no parent, which ends the climb as well.
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE) break;
        top = tree->parent;
    }
    // Nothing was put round the window, so there is no frame to stick out of.
    if (top == window) return true;
    const auto client = ClientOnRoot(window);
    Reply<xcb_get_geometry_reply_t> frame{xcb_get_geometry_reply(c, xcb_get_geometry(c, top), nullptr)};
    if (!client || !frame) return true;
    // The reported size leaves out the border, which lies on both sides: 800 wide with a border of
    // 2 takes up 804. As a child of the root, the frame already has its position in root
    // coordinates.
    const int border = 2 * frame->border_width;
    return QRect(frame->x, frame->y, frame->width + border, frame->height + border).contains(*client);
}

namespace {

// The work area of the current desktop, one rectangle for all monitors.
std::optional<QRect> WorkArea()
{
    xcb_connection_t* c = Connection();
    if (c == nullptr) return std::nullopt;
    const xcb_window_t root = Root(c);
    const auto desktopCookie = xcb_get_property(c, 0, root, Atom(c, "_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL, 0, 1);
    const auto areaCookie = xcb_get_property(c, 0, root, Atom(c, "_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4096);
    Reply<xcb_get_property_reply_t> desktop{xcb_get_property_reply(c, desktopCookie, nullptr)};
    Reply<xcb_get_property_reply_t> area{xcb_get_property_reply(c, areaCookie, nullptr)};
    // Stays at the first desktop when the window manager does not name the current one.
    uint32_t current = 0;
    if (desktop && desktop->format == 32 && xcb_get_property_value_length(desktop.get()) >= 4)
        current = *static_cast<const uint32_t*>(xcb_get_property_value(desktop.get()));
    if (!area || area->format != 32) return std::nullopt;
    // Each desktop has four values, 16 bytes. Desktop 2 of 4 starts at value 8; a number past the
    // end falls back to the first desktop's rectangle.
    const auto count = uint32_t(xcb_get_property_value_length(area.get()) / 16);
    if (count == 0) return std::nullopt;
    // x, y, width, height a desktop
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(area.get())) + 4 * (current < count ? current : 0);
    return QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
}

}  // namespace

// What is left of the area, such as a monitor's, once the work area and the docks' strips are
// taken into account. The work area is one rectangle for all monitors and cannot show every strip
// on an inner part of the desktop, so the strips are applied one by one as well.
QRect FreeArea(const QRect& area)
{
    QRect free = area;
    // A work area that does not touch this area is ignored, as intersecting the two would leave
    // nothing.
    if (const auto work = WorkArea(); work && work->intersects(area)) free = work->intersected(area);
    for (const Reserved& reserved : ReservedStrips()) {
        // Tested against the whole area, not what is left of it; a strip on another monitor
        // changes nothing.
        if (!reserved.strip.intersects(area)) continue;
        switch (reserved.edge) {
        // QRect's right and bottom are the last pixels inside: a strip from 0, 40 wide, has right
        // 39, so the free part starts at 40. The max and min let a strip only shrink the area, so
        // strips already left out by the work area are not taken off twice.
        case Reserved::Left: free.setLeft(std::max(free.left(), reserved.strip.right() + 1)); break;
        case Reserved::Right: free.setRight(std::min(free.right(), reserved.strip.left() - 1)); break;
        case Reserved::Top: free.setTop(std::max(free.top(), reserved.strip.bottom() + 1)); break;
        case Reserved::Bottom: free.setBottom(std::min(free.bottom(), reserved.strip.top() - 1)); break;
        }
    }
    return free;
}

// Whether the window manager does not manage the window at present: WM_STATE is missing or holds
// 0, the withdrawn state. An iconified window has another value and does not count. True also
// without a connection.
bool Withdrawn(Window window)
{
    xcb_connection_t* c = Connection();
    if (c == nullptr) return true;
    const xcb_atom_t state = Atom(c, "WM_STATE");
    // WM_STATE is both the name and the type of the property, hence the atom twice. Only its first
    // word, the state, is read.
    Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(c, xcb_get_property(c, 0, window, state, state, 0, 1), nullptr)};
    return !reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4 ||
           *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) == 0;
}

// Whether WM_STATE was set or removed on the window, after which Withdrawn may answer differently.
bool StateChanged(const void* event, Window window)
{
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if ((generic->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(event);
    xcb_connection_t* c = Connection();
    return c != nullptr && notify->window == window && notify->atom == Atom(c, "WM_STATE");
}

#else

// The stubs keep callers free of platform checks: the requests do nothing, and the questions are
// answered as they are above without a connection.
void AskFrameExtents(Window /*window*/) {}
std::optional<QMargins> FrameExtents(Window /*window*/) { return std::nullopt; }
bool NamesFrames() { return false; }
bool FrameNamed(const void* /*event*/, Window /*window*/) { return false; }
bool HintsNamed(const void* /*event*/, Window /*window*/) { return false; }
bool Configured(const void* /*event*/, Window /*window*/) { return false; }
bool HintsAllow(Window /*window*/, QSize /*size*/) { return true; }
std::optional<QRect> ClientOnRoot(Window /*window*/) { return std::nullopt; }
void MoveFrame(Window /*window*/, std::optional<int> /*x*/, std::optional<int> /*y*/, std::optional<QSize> /*size*/) {}
bool Enclosed(Window /*window*/) { return true; }
// With no work area and no strips known, the whole area counts as free.
QRect FreeArea(const QRect& area) { return area; }
bool Withdrawn(Window /*window*/) { return true; }
bool StateChanged(const void* /*event*/, Window /*window*/) { return false; }

#endif

}  // namespace x11

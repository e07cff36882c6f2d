// The shell tests' eyes and hands on $DISPLAY: one connection that answers
// questions about the windows, clicks, and waits for the display to change,
// so that a check costs a line on a pipe rather than a program started.
// One request a line on standard input, one answer a line on standard output:
//
//   find name REGEX     the viewable windows whose name (_NET_WM_NAME, or
//                       WM_NAME) matches the extended regular expression
//   find anyname REGEX  the same, mapped or not
//   find class REGEX    the windows, mapped or not, whose WM_CLASS instance
//                       name matches
//                       (each: their ids in decimal, in the order of the
//                       window tree, a level at a time; an empty line if none)
//   client ID           "X Y W H STATE": the corner of window ID's area on
//                       the root window, its size, and viewable, unviewable
//                       or unmapped; "-" if there is no such window
//   prop ID NAME        the property NAME of window ID (or of the root window
//                       for "root"): numbers in decimal, atoms by name,
//                       text as it is; "-" where it is not set
//   set root NAME N     sets the root window's property NAME to the
//                       CARDINAL N; "ok"
//   delete root NAME    removes it; "ok"
//                       (what has happened up to either of these, the
//                       change itself among it, is taken as seen: a poll
//                       that touches a property to wake another client
//                       does not wake itself)
//   focus               the window with the input focus, or the top-level
//                       window (one with WM_STATE) it lies in, in decimal
//   shown ID X Y        "yes" if the screen at the point X,Y of window ID
//                       (its own pixels) shows the window's own pixel there,
//                       "no" if not or if the window is gone: a compositing
//                       window manager may show a window scaled or faded for
//                       a while after mapping it (as it zooms it in), when
//                       a click at its edge lands beside the picture
//   pointer X Y         moves the pointer to X,Y of the root window; "ok"
//   click ID X Y        moves the pointer to X,Y of window ID and clicks the
//                       first button there, 100 ms after the last click at
//                       the soonest; "ok", or "-" if there is no such window
//   move ID X Y         asks for window ID to go to X,Y on the root window,
//                       as a program moves its own window; "ok"
//   ping ID MS          "yes" once the program that made window ID has
//                       answered a _NET_WM_PING sent to it (it has handled
//                       every event that came to it before), "no" if not
//                       within MS milliseconds
//   wait MS             "event" once something has happened to the root
//                       window or a window found or asked about (mapped,
//                       moved, made, ended, a property or the focus changed)
//                       since the last wait, or "time" after MS milliseconds
//                       of nothing
//
// Reading a window's state and then waiting loses no change: a window is
// watched before it is first read, so a change after the reading leaves an
// event for the next wait.
//
// What find reads of a watched window (whether it is mapped, its names) is
// kept until an event tells of a change to it (mapped or unmapped, a
// property changed, ended, or its id made anew), so a poll that looks for a
// window again asks the X server only for the tree; the events that came
// before the tree's answers are taken in first, so what is kept is never
// older than the tree.

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <regex.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

xcb_connection_t* connection;
xcb_window_t root;
std::set<xcb_window_t> watched;
// What find has read of a watched window, until an event says it may have changed.
struct Known {
    bool mappedKnown = false;
    bool mapped = false;
    bool namesKnown = false;
    bool hasNetName = false;                  // _NET_WM_NAME is set
    std::string netName, wmName, instance;  // and WM_NAME, WM_CLASS's instance name
};
std::map<xcb_window_t, Known> known;
// Whether anything has happened since the last wait.
bool changed = false;
std::map<std::string, xcb_atom_t> atoms;
std::uint32_t pingsSent = 0, lastPong = 0;  // numbered by the probe
// The least time from one click to the next, as xdotool's clicks had.
constexpr std::chrono::milliseconds kClickGap{100};

template <typename Reply> struct Free {
    void operator()(Reply* reply) const { std::free(reply); }
};
template <typename Reply> using Owned = std::unique_ptr<Reply, Free<Reply>>;

xcb_atom_t Atom(const std::string& name)
{
    const auto known = atoms.find(name);
    if (known != atoms.end())
        return known->second;
    const Owned<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.c_str()), nullptr));
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    atoms[name] = atom;
    return atom;
}

std::string AtomName(xcb_atom_t atom)
{
    const Owned<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (!reply)
        return std::to_string(atom);
    return std::string(xcb_get_atom_name_name(reply.get()),
                       static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get())));
}

// Asks for the events that tell of a change to WINDOW, once.
void Watch(xcb_window_t window)
{
    if (!watched.insert(window).second)
        return;
    known.erase(window);
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                               XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_FOCUS_CHANGE;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

// Takes in the events that have come, and forgets what they may have
// changed; sets changed if any came (errors about windows gone are not
// events).
void TakeEvents()
{
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        const int type = event->response_type & 0x7f;
        if (type != 0) {
            changed = true;
            if (type == XCB_CREATE_NOTIFY) {
                const xcb_window_t window = reinterpret_cast<xcb_create_notify_event_t*>(event)->window;
                // (an id may be made anew once its window has ended)
                known.erase(window);
                Watch(window);
            } else if (type == XCB_DESTROY_NOTIFY) {
                const xcb_window_t window = reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window;
                watched.erase(window);
                known.erase(window);
            } else if (type == XCB_MAP_NOTIFY) {
                known[reinterpret_cast<xcb_map_notify_event_t*>(event)->window].mappedKnown = false;
            } else if (type == XCB_UNMAP_NOTIFY) {
                known[reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window].mappedKnown = false;
            } else if (type == XCB_REPARENT_NOTIFY) {
                known[reinterpret_cast<xcb_reparent_notify_event_t*>(event)->window].mappedKnown = false;
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* property = reinterpret_cast<xcb_property_notify_event_t*>(event);
                if (property->atom == XCB_ATOM_WM_NAME || property->atom == XCB_ATOM_WM_CLASS ||
                    property->atom == Atom("_NET_WM_NAME"))
                    known[property->window].namesKnown = false;
            } else if (type == XCB_CLIENT_MESSAGE) {
                const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
                if (message->window == root && message->format == 32 && message->type == Atom("WM_PROTOCOLS") &&
                    message->data.data32[0] == Atom("_NET_WM_PING") && message->data.data32[1] > 0x7f000000U)
                    lastPong = std::max(lastPong, message->data.data32[1]);
            }
        }
        std::free(event);
    }
}

// Whether anything has happened since the last wait, and now nothing has.
bool Changed()
{
    TakeEvents();
    const bool was = changed;
    changed = false;
    return was;
}

std::string Wait(int milliseconds)
{
    xcb_flush(connection);
    if (Changed())
        return "event";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
            return "time";
        pollfd in{xcb_get_file_descriptor(connection), POLLIN, 0};
        if (poll(&in, 1, static_cast<int>(left)) > 0 && Changed())
            return "event";
        if (xcb_connection_has_error(connection))
            std::exit(1);
    }
}

std::string PropertyText(xcb_window_t window, const std::string& name)
{
    const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20),
        nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE)
        return "-";
    const int length = xcb_get_property_value_length(reply.get());
    const auto* value = static_cast<const unsigned char*>(xcb_get_property_value(reply.get()));
    if (reply->format == 8)
        return std::string(reinterpret_cast<const char*>(value), static_cast<std::size_t>(length));
    std::ostringstream out;
    const int count = length / (reply->format / 8);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out << ' ';
        if (reply->format == 16) {
            out << reinterpret_cast<const std::uint16_t*>(value)[i];
        } else {
            const std::uint32_t item = reinterpret_cast<const std::uint32_t*>(value)[i];
            if (reply->type == XCB_ATOM_ATOM)
                out << AtomName(item);
            else if (reply->type == XCB_ATOM_INTEGER)
                out << static_cast<std::int32_t>(item);
            else
                out << item;
        }
    }
    return out.str();
}

std::string Property(xcb_window_t window, const std::string& name)
{
    Watch(window);
    std::string text = PropertyText(window, name);
    // One line, whatever the text holds.
    for (char& c : text)
        if (c == '\n' || c == '\0')
            c = ' ';
    return text;
}

std::string Value(const Owned<xcb_get_property_reply_t>& reply)
{
    if (!reply || reply->type == XCB_ATOM_NONE || reply->format != 8)
        return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

enum class Kind { Name, AnyName, Class };

// The window tree a level at a time, each level's questions sent together;
// of a window, only what is not known already is asked.
std::string Find(Kind kind, const std::string& pattern)
{
    regex_t expression;
    if (regcomp(&expression, pattern.c_str(), REG_EXTENDED | REG_NOSUB) != 0)
        return "-";
    std::ostringstream found;
    bool first = true;
    std::vector<xcb_window_t> level{root};
    Watch(root);
    while (!level.empty()) {
        std::vector<xcb_query_tree_cookie_t> trees;
        for (const xcb_window_t window : level)
            trees.push_back(xcb_query_tree(connection, window));
        std::vector<xcb_window_t> children;
        for (const auto& cookie : trees) {
            const Owned<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, cookie, nullptr));
            if (!tree)
                continue;
            const xcb_window_t* ids = xcb_query_tree_children(tree.get());
            children.insert(children.end(), ids, ids + xcb_query_tree_children_length(tree.get()));
        }
        // What happened before the tree was read is told by now: it may
        // have changed what is known.
        TakeEvents();
        struct Asked {
            bool attributes = false, names = false;
            xcb_get_window_attributes_cookie_t attributesCookie{};
            xcb_get_property_cookie_t netName{}, wmName{}, wmClass{};
        };
        std::vector<Asked> asked(children.size());
        for (std::size_t i = 0; i < children.size(); ++i) {
            const xcb_window_t window = children[i];
            Watch(window);
            const Known& what = known[window];
            if (!what.mappedKnown) {
                asked[i].attributes = true;
                asked[i].attributesCookie = xcb_get_window_attributes(connection, window);
            }
            if (!what.namesKnown) {
                asked[i].names = true;
                asked[i].netName =
                    xcb_get_property(connection, 0, window, Atom("_NET_WM_NAME"), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
                asked[i].wmName =
                    xcb_get_property(connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
                asked[i].wmClass = xcb_get_property(connection, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 1024);
            }
        }
        level.clear();
        for (std::size_t i = 0; i < children.size(); ++i) {
            const xcb_window_t window = children[i];
            bool gone = false;
            Known answered = known[window];
            if (asked[i].attributes) {
                const Owned<xcb_get_window_attributes_reply_t> attribute(
                    xcb_get_window_attributes_reply(connection, asked[i].attributesCookie, nullptr));
                gone = !attribute;
                answered.mappedKnown = true;
                answered.mapped = attribute && attribute->map_state != XCB_MAP_STATE_UNMAPPED;
            }
            if (asked[i].names) {
                const Owned<xcb_get_property_reply_t> netName(
                    xcb_get_property_reply(connection, asked[i].netName, nullptr));
                const Owned<xcb_get_property_reply_t> wmName(xcb_get_property_reply(connection, asked[i].wmName, nullptr));
                const Owned<xcb_get_property_reply_t> wmClass(
                    xcb_get_property_reply(connection, asked[i].wmClass, nullptr));
                answered.namesKnown = true;
                answered.hasNetName = netName && netName->type != XCB_ATOM_NONE;
                answered.netName = Value(netName);
                answered.wmName = Value(wmName);
                const std::string instance = Value(wmClass);
                answered.instance = instance.substr(0, instance.find('\0'));
            }
            if (gone) {
                known.erase(window);
                continue;
            }
            known[window] = answered;
            // A window below the root's is viewable where it is mapped and
            // its parent is viewable; below a window that is not viewable, none is.
            const bool viewable = answered.mapped;
            if (viewable || kind != Kind::Name)
                level.push_back(window);
            if (kind == Kind::Name && !viewable)
                continue;
            const std::string& text = kind == Kind::Class ? answered.instance
                                      : answered.hasNetName ? answered.netName
                                                            : answered.wmName;
            if (regexec(&expression, text.c_str(), 0, nullptr, 0) == 0) {
                found << (first ? "" : " ") << window;
                first = false;
            }
        }
    }
    // (what has come since the tree was read is for the next question)
    TakeEvents();
    regfree(&expression);
    return found.str();
}

std::string Client(xcb_window_t window)
{
    Watch(window);
    const auto geometryCookie = xcb_get_geometry(connection, window);
    const auto attributesCookie = xcb_get_window_attributes(connection, window);
    const Owned<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(connection, geometryCookie, nullptr));
    const Owned<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributesCookie, nullptr));
    if (!geometry || !attributes)
        return "-";
    // The corner outside the border, as xwininfo tells it.
    const auto border = static_cast<std::int16_t>(-geometry->border_width);
    const Owned<xcb_translate_coordinates_reply_t> corner(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, border, border), nullptr));
    if (!corner)
        return "-";
    const char* state = attributes->map_state == XCB_MAP_STATE_VIEWABLE     ? "viewable"
                        : attributes->map_state == XCB_MAP_STATE_UNVIEWABLE ? "unviewable"
                                                                            : "unmapped";
    std::ostringstream out;
    out << corner->dst_x << ' ' << corner->dst_y << ' ' << geometry->width << ' ' << geometry->height << ' ' << state;
    return out.str();
}

bool HasState(xcb_window_t window)
{
    const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, Atom("WM_STATE"), XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr));
    return reply && reply->type != XCB_ATOM_NONE;
}

xcb_window_t Parent(xcb_window_t window)
{
    const Owned<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    return tree ? tree->parent : xcb_window_t{XCB_WINDOW_NONE};
}

std::string Focus()
{
    Watch(root);
    const Owned<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (!focus)
        return "0";
    for (xcb_window_t window = focus->focus; window != XCB_WINDOW_NONE && window != root && window > 1;
         window = Parent(window)) {
        Watch(window);
        if (HasState(window))
            return std::to_string(window);
    }
    return std::to_string(focus->focus);
}

// The colour of the pixel at X,Y of DRAWABLE, once the request is answered.
bool PixelAt(xcb_get_image_cookie_t cookie, std::uint32_t& pixel)
{
    const Owned<xcb_get_image_reply_t> image(xcb_get_image_reply(connection, cookie, nullptr));
    if (!image || xcb_get_image_data_length(image.get()) < 4 || image->depth < 24)
        return false;
    const std::uint8_t* data = xcb_get_image_data(image.get());
    pixel = (std::uint32_t{data[0]} | std::uint32_t{data[1]} << 8 | std::uint32_t{data[2]} << 16) & 0xffffffU;
    return true;
}

std::string Shown(xcb_window_t window, int x, int y)
{
    Watch(window);
    const auto sx = static_cast<std::int16_t>(x), sy = static_cast<std::int16_t>(y);
    const Owned<xcb_translate_coordinates_reply_t> point(
        xcb_translate_coordinates_reply(connection, xcb_translate_coordinates(connection, window, root, sx, sy), nullptr));
    if (!point)
        return "no";
    const auto own = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, sx, sy, 1, 1, ~0U);
    const auto screen = xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, point->dst_x, point->dst_y, 1, 1, ~0U);
    std::uint32_t ownPixel = 0, screenPixel = 1;
    const bool read = PixelAt(own, ownPixel);
    const bool readScreen = PixelAt(screen, screenPixel);
    return read && readScreen && ownPixel == screenPixel ? "yes" : "no";
}

// The ping's time stamp is a number of the probe's own, far from the server's
// times, by which its answer is known.
std::string Ping(xcb_window_t window, int milliseconds)
{
    const std::uint32_t number = 0x7f000000U + ++pingsSent;
    xcb_client_message_event_t ping{};
    ping.response_type = XCB_CLIENT_MESSAGE;
    ping.format = 32;
    ping.window = window;
    ping.type = Atom("WM_PROTOCOLS");
    ping.data.data32[0] = Atom("_NET_WM_PING");
    ping.data.data32[1] = number;
    ping.data.data32[2] = window;
    xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        xcb_flush(connection);
        // (what the ping's wait takes in, the next wait does not tell of)
        Changed();
        if (lastPong >= number)
            return "yes";
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0 || xcb_connection_has_error(connection))
            return "no";
        pollfd in{xcb_get_file_descriptor(connection), POLLIN, 0};
        poll(&in, 1, static_cast<int>(left));
    }
}

void Sync()
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

void PointerTo(int x, int y)
{
    xcb_test_fake_input(connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, static_cast<std::int16_t>(x),
                        static_cast<std::int16_t>(y), 0);
}

std::string Click(xcb_window_t window, int x, int y)
{
    Watch(window);
    const Owned<xcb_translate_coordinates_reply_t> point(xcb_translate_coordinates_reply(
        connection,
        xcb_translate_coordinates(connection, window, root, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)),
        nullptr));
    if (!point)
        return "-";
    // No sooner than a person's next click: icewm, given one 3 ms after the
    // click that moved the focus, took it as nobody's.
    static auto last = std::chrono::steady_clock::now() - kClickGap;
    const auto due = last + kClickGap;
    for (auto now = std::chrono::steady_clock::now(); now < due; now = std::chrono::steady_clock::now())
        poll(nullptr, 0, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count()));
    PointerTo(point->dst_x, point->dst_y);
    xcb_test_fake_input(connection, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
    xcb_test_fake_input(connection, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, root, 0, 0, 0);
    Sync();
    last = std::chrono::steady_clock::now();
    return "ok";
}

xcb_window_t WindowArgument(std::istream& in)
{
    std::string word;
    in >> word;
    if (word == "root")
        return root;
    return static_cast<xcb_window_t>(std::strtoul(word.c_str(), nullptr, 0));
}

std::string Answer(const std::string& line)
{
    std::istringstream in(line);
    std::string request;
    in >> request;
    if (request == "find") {
        std::string kind, pattern;
        in >> kind;
        std::getline(in >> std::ws, pattern);
        if (kind == "name")
            return Find(Kind::Name, pattern);
        if (kind == "anyname")
            return Find(Kind::AnyName, pattern);
        if (kind == "class")
            return Find(Kind::Class, pattern);
    } else if (request == "client") {
        return Client(WindowArgument(in));
    } else if (request == "prop") {
        const xcb_window_t window = WindowArgument(in);
        std::string name;
        in >> name;
        return Property(window, name);
    } else if (request == "set") {
        const xcb_window_t window = WindowArgument(in);
        std::string name;
        std::uint32_t value = 0;
        in >> name >> value;
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, Atom(name), XCB_ATOM_CARDINAL, 32, 1, &value);
        Sync();
        Changed();
        return "ok";
    } else if (request == "delete") {
        const xcb_window_t window = WindowArgument(in);
        std::string name;
        in >> name;
        xcb_delete_property(connection, window, Atom(name));
        Sync();
        Changed();
        return "ok";
    } else if (request == "focus") {
        return Focus();
    } else if (request == "ping") {
        const xcb_window_t window = WindowArgument(in);
        int milliseconds = 0;
        in >> milliseconds;
        return Ping(window, milliseconds);
    } else if (request == "shown") {
        const xcb_window_t window = WindowArgument(in);
        int x = 0, y = 0;
        in >> x >> y;
        return Shown(window, x, y);
    } else if (request == "pointer") {
        int x = 0, y = 0;
        in >> x >> y;
        PointerTo(x, y);
        Sync();
        return "ok";
    } else if (request == "click") {
        const xcb_window_t window = WindowArgument(in);
        int x = 0, y = 0;
        in >> x >> y;
        return Click(window, x, y);
    } else if (request == "move") {
        const xcb_window_t window = WindowArgument(in);
        std::int32_t place[2] = {0, 0};
        in >> place[0] >> place[1];
        xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
        Sync();
        return "ok";
    } else if (request == "wait") {
        int milliseconds = 0;
        in >> milliseconds;
        return Wait(milliseconds);
    }
    return "? " + line;
}

}  // namespace

int main()
{
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "window_probe: cannot open the display\n");
        return 1;
    }
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    Watch(root);
    std::string line;
    while (std::getline(std::cin, line)) {
        const std::string answer = Answer(line);
        if (xcb_connection_has_error(connection)) {
            std::fprintf(stderr, "window_probe: the display has gone\n");
            return 1;
        }
        std::cout << answer << '\n' << std::flush;
    }
    return 0;
}

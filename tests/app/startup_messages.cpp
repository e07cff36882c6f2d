// Prints what a launcher's startup notification sees on $DISPLAY, one line
// an event, in the order they happen: "ready" once it listens, "map WINDOW"
// for each top-level window mapped, and "message TEXT" for each message of
// freedesktop.org's startup-notification protocol sent to the root window
// (_NET_STARTUP_INFO_BEGIN and its _NET_STARTUP_INFO continuations, joined).
// Runs until it is ended.

#include <X11/Xlib.h>

#include <cstdio>
#include <map>
#include <string>

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_messages: cannot open the display\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    const Atom begin = XInternAtom(display, "_NET_STARTUP_INFO_BEGIN", False);
    const Atom more = XInternAtom(display, "_NET_STARTUP_INFO", False);
    // The protocol's messages are sent with PropertyChangeMask.
    XSelectInput(display, root, PropertyChangeMask | SubstructureNotifyMask);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);

    std::map<Window, std::string> partial;  // by the window a message is about
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && event.xmap.event == root) {
            std::printf("map 0x%lx\n", event.xmap.window);
        } else if (event.type == ClientMessage && event.xclient.format == 8 &&
                   (event.xclient.message_type == begin || event.xclient.message_type == more)) {
            std::string& text = partial[event.xclient.window];
            if (event.xclient.message_type == begin) text.clear();
            for (const char c : event.xclient.data.b) {
                if (c == '\0') {
                    std::printf("message %s\n", text.c_str());
                    partial.erase(event.xclient.window);
                    break;
                }
                text += c;
            }
        } else {
            continue;
        }
        std::fflush(stdout);
    }
}

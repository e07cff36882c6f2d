// A dock for the desktop tests: a window of the dock type at X Y of W x H
// pixels that reserves the strip it covers along EDGE of the root window
// (top, bottom, left or right), as a desktop's panel does. Prints its window
// id once mapped and stays until it is ended.
//
//   dock X Y W H EDGE

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: dock X Y W H top|bottom|left|right\n");
        return 2;
    }
    const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
    const int w = std::atoi(argv[3]), h = std::atoi(argv[4]);
    const char* edge = argv[5];
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "dock: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const long rootW = DisplayWidth(display, screen), rootH = DisplayHeight(display, screen);
    XSetWindowAttributes attributes{};
    attributes.background_pixel = 0x404040;
    attributes.event_mask = StructureNotifyMask;
    const Window window = XCreateWindow(display, RootWindow(display, screen), x, y, w, h, 0, CopyFromParent,
                                        InputOutput, CopyFromParent, CWBackPixel | CWEventMask, &attributes);
    XStoreName(display, window, "fraction-test-dock");

    // left, right, top, bottom, then the start and end of each along its edge.
    long strut[12] = {};
    if (std::strcmp(edge, "top") == 0) {
        strut[2] = y + h, strut[8] = x, strut[9] = x + w - 1;
    } else if (std::strcmp(edge, "bottom") == 0) {
        strut[3] = rootH - y, strut[10] = x, strut[11] = x + w - 1;
    } else if (std::strcmp(edge, "left") == 0) {
        strut[0] = x + w, strut[4] = y, strut[5] = y + h - 1;
    } else if (std::strcmp(edge, "right") == 0) {
        strut[1] = rootW - x, strut[6] = y, strut[7] = y + h - 1;
    } else {
        std::fprintf(stderr, "dock: no such edge: %s\n", edge);
        return 2;
    }
    const Atom type = XInternAtom(display, "_NET_WM_WINDOW_TYPE", False);
    const Atom dock = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(display, window, type, XA_ATOM, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(display, window, XInternAtom(display, "_NET_WM_STRUT", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(strut), 4);
    XSizeHints hints{};
    hints.flags = USPosition | USSize | PMinSize | PMaxSize;
    hints.x = x, hints.y = y, hints.width = hints.min_width = hints.max_width = w;
    hints.height = hints.min_height = hints.max_height = h;
    XSetWMNormalHints(display, window, &hints);
    XMapWindow(display, window);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify) {
            std::printf("0x%lx\n", window);
            std::fflush(stdout);
        }
    }
}

// Whether the screen shows what a window drew at a point of it, for the
// desktop tests: a person clicks what is on the screen, and a compositing
// window manager may show a window's picture scaled or faded for a while
// after mapping it (as it zooms it in), when a click at the window's edge
// lands beside the picture and the window manager drops it. Without
// compositing, a window's pixels are the screen's, and this holds at once.
//
//   shown WINDOW X Y    exits 0 if the screen at the point X,Y of WINDOW (its
//                       own pixels) shows WINDOW's own pixel there, 1 if not
//                       or if the window is gone, 2 on a wrong call

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool failed = false;

int NoteError(Display* /*display*/, XErrorEvent* /*error*/)
{
    failed = true;
    return 0;
}

// The pixel at x,y of `drawable`, its colour alone.
bool PixelAt(Display* display, Drawable drawable, int x, int y, unsigned long& pixel)
{
    XImage* image = XGetImage(display, drawable, x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    pixel = XGetPixel(image, 0, 0) & 0xffffffUL;
    XDestroyImage(image);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: shown WINDOW X Y\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "shown: no display\n");
        return 2;
    }
    XSetErrorHandler(NoteError);
    const Window root = DefaultRootWindow(display);
    int rootX = 0, rootY = 0;
    Window child = 0;
    unsigned long own = 0, screen = 1;
    const bool read = XTranslateCoordinates(display, window, root, x, y, &rootX, &rootY, &child) &&
                      PixelAt(display, window, x, y, own) && PixelAt(display, root, rootX, rootY, screen);
    XSync(display, False);
    XCloseDisplay(display);
    return read && !failed && own == screen ? 0 : 1;
}

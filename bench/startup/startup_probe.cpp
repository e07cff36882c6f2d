// Starts a program once on the X display in DISPLAY and reports how long it
// took from launch until its first window was mapped, until the program
// first drew into a window of its own, and its resident memory once it had.
//
//   startup_probe PROGRAM [ARGUMENTS...]
//
// Prints one line: "<map milliseconds> <paint milliseconds> <kilobytes>".
//
// Drawing is seen through the X Damage extension: a damage object is made
// for every top-level window as soon as it is created (CreateNotify), before
// the program can draw into it, and the first report on any of them is the
// first paint.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

long ResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double Milliseconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }  // a window may be gone before we watch it

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup_probe: cannot open the display\n");
        return 1;
    }
    int damageEvent = 0, damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        std::fprintf(stderr, "startup_probe: the display has no Damage extension\n");
        return 1;
    }
    XSetErrorHandler(IgnoreErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, True);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // What the program prints is not the measurement's.
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDOUT_FILENO);
        dup2(quiet, STDERR_FILENO);
        execv(argv[1], argv + 1);
        _exit(127);
    }

    Clock::time_point mapped{}, painted{};
    const auto deadline = start + std::chrono::seconds(20);
    const int fd = ConnectionNumber(display);
    while ((mapped == Clock::time_point{} || painted == Clock::time_point{}) && Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            const auto now = Clock::now();
            if (event.type == CreateNotify) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(display);
            } else if (event.type == MapNotify && mapped == Clock::time_point{}) {
                mapped = now;
            } else if (event.type == damageEvent + XDamageNotify && painted == Clock::time_point{}) {
                painted = now;
            }
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 1000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    if (mapped == Clock::time_point{} || painted == Clock::time_point{}) {
        std::fprintf(stderr, "startup_probe: %s showed or drew no window\n", argv[1]);
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    // Memory once the first frame is on screen and the program has settled.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long kilobytes = ResidentKilobytes(pid);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(display);
    std::printf("%.1f %.1f %ld\n", Milliseconds(start, mapped), Milliseconds(start, painted), kilobytes);
    return 0;
}

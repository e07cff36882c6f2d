// Starts a program again and again on the X display in DISPLAY and reports,
// as medians, how long it took from launch until its first window was mapped,
// and its resident memory once that window was up.
//
//   startup_probe RUNS PROGRAM [ARGUMENTS...]
//
// Prints one line: "<milliseconds> <kilobytes>".

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

// Waits for the first MapNotify below the root window; false after `limit`.
bool WaitForMap(Display* display, std::chrono::milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    const int fd = ConnectionNumber(display);
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify) return true;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        timeval wait{0, 2000};
        select(fd + 1, &readable, nullptr, nullptr, &wait);
    }
    return false;
}

template <typename T>
T Median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<double> milliseconds;
    std::vector<long> kilobytes;
    for (int run = 0; run < runs; ++run) {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) {
            std::fprintf(stderr, "startup_probe: cannot open the display\n");
            return 1;
        }
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, True);

        const auto start = Clock::now();
        const pid_t pid = fork();
        if (pid == 0) {
            execv(argv[2], argv + 2);
            _exit(127);
        }
        if (!WaitForMap(display, std::chrono::seconds(20))) {
            std::fprintf(stderr, "startup_probe: %s showed no window\n", argv[2]);
            kill(pid, SIGKILL);
            return 1;
        }
        milliseconds.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // Let the first frame be painted before reading the memory.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kilobytes.push_back(ResidentKilobytes(pid));
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        XCloseDisplay(display);
    }
    std::printf("%.1f %ld\n", Median(milliseconds), Median(kilobytes));
    return 0;
}

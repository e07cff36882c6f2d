#pragma once
// Why a start opened no display. Qt ends the process with a message about
// platform plugins when it cannot start one; the program says instead, in
// plain words, what is missing: no graphical session at all, a display it
// names that cannot be opened (which display Qt tried and why it failed),
// or a platform plugin asked for that is not installed. The process then
// ends with exit code 1.

#include <string>

// Ends the process with a message, then `hint`, when the environment names
// no graphical session (neither a display nor a platform). The message
// starts with `program`.
void RequireGraphicalSession(const std::string& program, const std::string& hint);

// Watches the toolkit's start while it lives: make one just before the
// application object, and let it go once that is made. When none of the
// platform plugins Qt tries can be started, it reports why as above and ends
// the process. Qt's other messages of the start are held until it is over,
// so that the plugins' own complaints do not come before the plain one.
class TStartWatch {
public:
    explicit TStartWatch(std::string program);
    ~TStartWatch();
    TStartWatch(const TStartWatch&) = delete;
    TStartWatch& operator=(const TStartWatch&) = delete;
};

#include "vcl/session.h"

#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
#define FRACTION_DISPLAY_SESSION
#include <QDir>
#include <QFile>

#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#endif

namespace {

#ifdef FRACTION_DISPLAY_SESSION

std::string Environment(const char* name) { return qgetenv(name).toStdString(); }

bool Exists(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

// What Qt takes for a runtime folder: a folder, not a link to one, of this
// user's, that no one else may enter (mode 0700).
bool IsRuntimeFolder(const std::string& path)
{
    struct stat status {};
    return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == geteuid() &&
           (status.st_mode & 0777) == 0700;
}

// The folder Qt makes for itself when it has no valid runtime folder:
// "runtime-" and the user's name, in its temporary folder.
std::string ToolkitsOwnRuntimeFolder()
{
    const passwd* user = getpwuid(geteuid());
    return QFile::encodeName(QDir::tempPath()).toStdString() + "/runtime-" + (user != nullptr ? user->pw_name : "");
}

// Returns what the program said about it, or nothing when the toolkit gets
// the runtime folder the session names.
std::optional<std::string> GiveRuntimeFolder()
{
    const std::string named = Environment("XDG_RUNTIME_DIR");
    if (!named.empty() && IsRuntimeFolder(named)) return std::nullopt;
    std::string why;
    if (!named.empty() && !Exists(named)) {
        // The toolkit would make it. Nothing the toolkit looks for can be in
        // a folder that does not exist, so it loses nothing without it.
        unsetenv("XDG_RUNTIME_DIR");
        why = "XDG_RUNTIME_DIR names a folder that does not exist (\"" + named + "\")";
    }
    // Without a valid runtime folder Qt uses one of its own, made where it
    // is missing.
    const std::string own = ToolkitsOwnRuntimeFolder();
    if (Exists(own)) {
        if (why.empty()) return std::nullopt;  // as Qt says itself
        return why + "; the toolkit uses " + own + " instead";
    }
    if (why.empty())
        why = named.empty() ? "XDG_RUNTIME_DIR is not set"
                            : "XDG_RUNTIME_DIR names \"" + named + "\", which is not a folder of this user's alone";
    // Its temporary folder is then one in which nothing can be made. The
    // program writes no file, so it needs no temporary folder either.
    setenv("TMPDIR", "/dev/null", 1);
    return why + "; the toolkit starts without a runtime folder";
}

// How long the session bus has to answer.
constexpr std::chrono::milliseconds kBusAnswerTime{1000};

// A D-Bus address value with its %XX escapes undone.
std::string Unescaped(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto isHex = [&](std::size_t at) {
            return at < value.size() && std::isxdigit(static_cast<unsigned char>(value[at])) != 0;
        };
        if (value[i] == '%' && isHex(i + 1) && isHex(i + 2)) {
            out += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
            i += 2;
            continue;
        }
        out += value[i];
    }
    return out;
}

// The Unix socket of one entry of a D-Bus address ("unix:path=/run/user/1000/bus",
// "unix:abstract=/tmp/dbus-XYZ,guid=..."); nothing for another transport.
std::optional<sockaddr_un> UnixSocketOf(const std::string& entry, socklen_t& length)
{
    if (entry.rfind("unix:", 0) != 0) return std::nullopt;
    std::string path;
    bool abstract = false;
    std::size_t start = 5;
    while (start <= entry.size()) {
        const std::size_t end = std::min(entry.find(',', start), entry.size());
        const std::string pair = entry.substr(start, end - start);
        if (pair.rfind("path=", 0) == 0) path = Unescaped(pair.substr(5));
        if (pair.rfind("abstract=", 0) == 0) {
            path = Unescaped(pair.substr(9));
            abstract = true;
        }
        start = end + 1;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t room = sizeof address.sun_path - (abstract ? 1 : 0);
    if (path.empty() || path.size() >= room) return std::nullopt;
    std::memcpy(address.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    // An abstract name is counted to its last byte, a path to its NUL.
    length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    return address;
}

enum class Bus { Answers, Silent, Unknown };

// Asks the bus at `address` to begin: a bus answers the opening of the
// D-Bus handshake at once (refusing an empty AUTH), and a server that has
// gone refuses the connection, which the toolkit finds out at once too.
Bus Ask(const sockaddr_un& address, socklen_t length, std::chrono::steady_clock::time_point deadline)
{
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (probe < 0) return Bus::Unknown;
    // Whether the bus says anything before the deadline.
    const auto answers = [&] {
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) return false;
            pollfd one{probe, POLLIN, 0};
            const int ready = poll(&one, 1, static_cast<int>(left.count()));
            if (ready > 0) return true;
            if (ready == 0 || errno != EINTR) return false;
        }
    };
    // A server whose queue of connections is full takes none until it
    // accepts one.
    while (connect(probe, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
        if (errno != EAGAIN || std::chrono::steady_clock::now() >= deadline) {
            close(probe);
            return errno == EAGAIN ? Bus::Silent : Bus::Unknown;
        }
        usleep(10000);
    }
    Bus bus = Bus::Unknown;
    static constexpr char kHello[] = "\0AUTH\r\n";
    if (send(probe, kHello, sizeof kHello - 1, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof kHello - 1)) {
        char reply[64];
        if (!answers())
            bus = Bus::Silent;
        else
            bus = recv(probe, reply, sizeof reply, 0) > 0 ? Bus::Answers : Bus::Unknown;
    }
    close(probe);
    return bus;
}

// The session bus's address as the toolkit finds it: the one the session
// names, or the "bus" socket in the runtime folder; empty when the toolkit
// would look elsewhere (X11's autolaunch), where it cannot be asked first.
std::string SessionBusAddress()
{
    if (const std::string named = Environment("DBUS_SESSION_BUS_ADDRESS"); !named.empty()) return named;
    const std::string runtime = Environment("XDG_RUNTIME_DIR");
    if (runtime.empty()) return {};
    const std::string socket = runtime + "/bus";
    struct stat status {};
    if (stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != getuid()) return {};
    return "unix:path=" + socket;
}

// Returns what the program said about it, or nothing when the toolkit gets
// the session bus as the session names it.
std::optional<std::string> GiveSessionBus()
{
    const std::string address = SessionBusAddress();
    if (address.empty()) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + kBusAnswerTime;
    // The toolkit tries the entries in turn and takes the first it can
    // connect to.
    std::size_t start = 0;
    while (start <= address.size()) {
        const std::size_t end = std::min(address.find(';', start), address.size());
        const std::string entry = address.substr(start, end - start);
        start = end + 1;
        if (entry.empty()) continue;
        socklen_t length = 0;
        const std::optional<sockaddr_un> socket = UnixSocketOf(entry, length);
        if (!socket) return std::nullopt;  // another transport: the toolkit's to try
        switch (Ask(*socket, length, deadline)) {
        case Bus::Answers:
            return std::nullopt;
        case Bus::Silent: {
            // An address of no known transport: the toolkit fails to connect at
            // once, and starts without the bus.
            setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
            std::string said = "the session bus at " + entry + " does not answer; the program starts without it";
            if (Environment("AT_SPI_BUS_ADDRESS").empty()) said += ", so screen readers are not told of its windows";
            return said;
        }
        case Bus::Unknown:
            break;  // refused or gone: the toolkit moves on to the next, as here
        }
    }
    return std::nullopt;
}

#endif

}  // namespace

TSessionGiven PrepareToolkitSession(const std::string& program)
{
    TSessionGiven given;
#ifdef FRACTION_DISPLAY_SESSION
    const auto say = [&](const std::optional<std::string>& said) {
        if (said) std::fprintf(stderr, "%s: %s.\n", program.c_str(), said->c_str());
        return said.has_value();
    };
    given.runtimeFolderSaid = say(GiveRuntimeFolder());
    say(GiveSessionBus());
    std::fflush(stderr);
#else
    static_cast<void>(program);
#endif
    return given;
}

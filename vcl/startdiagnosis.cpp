#include "vcl/startdiagnosis.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibrary>
#include <QPluginLoader>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
#define FRACTION_DISPLAY_SESSION
#include <dlfcn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

#ifdef FRACTION_DISPLAY_SESSION
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}
#endif

// While the toolkit starts: Qt ends the process with a fatal message when
// none of the platform plugins it tries can be started. The program says
// instead which display was tried and why it could not be opened, or which
// plugin is missing, and ends with 1. Other messages are held back until the
// start is known to have worked, so that the plugins' own complaints do not
// come before the plain one.
struct StartWatch {
    std::string program;
    QtMessageHandler previous = nullptr;
    std::vector<std::tuple<QtMsgType, std::string, QString>> held;  // type, category, text
};
StartWatch startWatch;

// Ends the watch: Qt's own handler again, and the messages held until now.
void EndWatch()
{
    qInstallMessageHandler(startWatch.previous);
    for (const auto& [type, category, text] : startWatch.held)
        qt_message_output(type, QMessageLogContext(nullptr, 0, nullptr, category.c_str()), text);
    startWatch = {};
}

#ifdef FRACTION_DISPLAY_SESSION

// The Debian package that brings one of Qt's platform plugins; empty for
// one Debian does not ship.
std::string DebianPackageOf(const std::string& plugin)
{
    for (const char* wayland :
         {"wayland", "wayland-egl", "wayland-brcm", "wayland-xcomposite-egl", "wayland-xcomposite-glx"})
        if (plugin == wayland) return "qt6-wayland";
    for (const char* own : {"xcb", "eglfs", "linuxfb", "minimal", "minimalegl", "offscreen", "vnc", "vkkhrdisplay"})
        if (plugin == own) return "libqt6gui6";
    return {};
}

// One of the platform plugins Qt has: the names it is asked for by, and
// whether Qt has loaded it, which Qt does only to start it.
struct PlatformPlugin {
    QStringList keys;
    bool loaded = false;
};

// Qt's platform plugins, found where Qt looks for them. Their names come
// from the metadata in each file, which QPluginLoader reads without loading
// the library.
std::vector<PlatformPlugin> PlatformPlugins()
{
    QStringList folders;
    if (const QString own = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH"); !own.isEmpty()) folders << own;
    for (const QString& path : QCoreApplication::libraryPaths()) folders << path + QStringLiteral("/platforms");
    std::vector<PlatformPlugin> plugins;
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList(QDir::Files)) {
            const QString file = dir.filePath(name);
            if (!QLibrary::isLibrary(file)) continue;
            PlatformPlugin plugin;
            const QJsonObject meta = QPluginLoader(file).metaData().value(QLatin1String("MetaData")).toObject();
            for (const auto& key : meta.value(QLatin1String("Keys")).toArray()) plugin.keys << key.toString().toLower();
            if (plugin.keys.isEmpty()) continue;
            if (void* handle = dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_NOLOAD)) {
                plugin.loaded = true;
                dlclose(handle);
            }
            plugins.push_back(plugin);
        }
    }
    return plugins;
}

// The platforms QT_QPA_PLATFORM asks for, in its order ("wayland;xcb"),
// each without its options ("xcb:nograb"), as Qt reads them.
std::vector<std::string> AskedPlatforms()
{
    std::vector<std::string> asked;
    for (const QString& entry : qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts))
        asked.push_back(entry.section(QLatin1Char(':'), 0, 0).trimmed().toLower().toStdString());
    return asked;
}

enum class Listener { None, Silent, Answers };

// Whether a server listens on the Unix socket at `path`: no socket there, a
// socket nobody answers on (left behind by a server that has gone), or one
// that answers.
Listener ListenerAt(const std::string& path)
{
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return Listener::None;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return Listener::Silent;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return Listener::Silent;
    const bool answered = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    close(probe);
    return answered ? Listener::Answers : Listener::Silent;
}

// Why the X display was not opened, as Qt's X11 plugin tried it.
std::string XDisplayFault()
{
    const std::string named = Environment("DISPLAY");
    if (named.empty()) return "cannot open an X display: DISPLAY is not set";
    const std::string which = "cannot open the X display named in DISPLAY (\"" + named + "\")";
    // A display on this machine (":0", ":0.1", "unix:0") has its server's
    // socket in /tmp/.X11-unix.
    const std::string::size_type colon = named.rfind(':');
    const std::string host = colon == std::string::npos ? named : named.substr(0, colon);
    const std::string number =
        colon == std::string::npos ? "" : named.substr(colon + 1, named.find('.', colon) - colon - 1);
    if ((!host.empty() && host != "unix") || number.empty() ||
        number.find_first_not_of("0123456789") != std::string::npos)
        return which;
    if (ListenerAt("/tmp/.X11-unix/X" + number) == Listener::Answers)
        return which + ": the X server there refused the connection";
    return which + ": no X server answers there";
}

// Why the Wayland display was not opened, as Qt's Wayland plugin tried it.
std::string WaylandDisplayFault()
{
    const std::string named = Environment("WAYLAND_DISPLAY");
    const std::string display = named.empty() ? "wayland-0" : named;
    const std::string which = named.empty()
                                  ? "cannot open the default Wayland display (\"wayland-0\", as WAYLAND_DISPLAY is not set)"
                                  : "cannot open the Wayland display named in WAYLAND_DISPLAY (\"" + named + "\")";
    std::string socket = display;
    if (display.front() != '/') {
        const std::string runtime = Environment("XDG_RUNTIME_DIR");
        if (runtime.empty()) return which + ": XDG_RUNTIME_DIR, the folder of its socket, is not set";
        socket = runtime + "/" + display;
    }
    switch (ListenerAt(socket)) {
    case Listener::None:
        return which + ": no compositor socket exists at " + socket;
    case Listener::Silent:
        return which + ": no compositor answers at " + socket;
    case Listener::Answers:
        break;
    }
    return which + ": the compositor at " + socket + " answers, but Qt's Wayland plugin could not start there";
}

// Says what could not be started, from what Qt tried (the plugins it
// loaded), what it was asked for and what it has, and ends the process;
// returns only when it finds nothing to say.
void ReportNoPlatform()
{
    const std::string& program = startWatch.program;
    const std::vector<PlatformPlugin> plugins = PlatformPlugins();
    const auto installed = [&](const std::string& name) {
        for (const PlatformPlugin& plugin : plugins)
            if (plugin.keys.contains(QString::fromStdString(name))) return true;
        return false;
    };
    const std::string requested = Environment("QT_QPA_PLATFORM");
    std::vector<std::string> asked = AskedPlatforms();
    const std::string who = !requested.empty() ? "that QT_QPA_PLATFORM (\"" + requested + "\") asks for"
                                               : std::string("that the session asks for");
    if (requested.empty()) {
        // The session's own platforms: Qt tries these when not told which.
        if (!Environment("WAYLAND_DISPLAY").empty()) asked.emplace_back("wayland");
        if (!Environment("DISPLAY").empty()) asked.emplace_back("xcb");
    }
    std::vector<std::string> faults;
    bool qtSaysWhy = false;
    const auto add = [&](const std::string& fault) {
        for (const std::string& known : faults)
            if (known == fault) return;
        faults.push_back(fault);
    };
    for (const std::string& name : asked) {
        if (installed(name)) continue;
        const std::string package = DebianPackageOf(name);
        add("the Qt platform plugin \"" + name + "\" " + who + " is not installed" +
            (package.empty() ? "" : "; on Debian, the package " + package + " brings it"));
    }
    // X11 tried as Qt's last resort, with no X display named, is mentioned
    // only when nothing else was tried.
    bool unnamedX = false;
    for (const PlatformPlugin& plugin : plugins) {
        if (!plugin.loaded) continue;
        const QString& key = plugin.keys.first();
        if (key == QLatin1String("xcb")) {
            if (requested.empty() && Environment("DISPLAY").empty())
                unnamedX = true;
            else
                add(XDisplayFault());
        } else if (key.startsWith(QLatin1String("wayland"))) {
            add(WaylandDisplayFault());
        } else {
            add("the Qt platform plugin \"" + key.toStdString() + "\" could not start; Qt's messages follow");
            qtSaysWhy = true;
        }
    }
    if (faults.empty() && unnamedX) add(XDisplayFault());
    if (faults.empty()) {
        // Installed, asked for, and still not loaded: the messages Qt held
        // say why (a library the plugin needs, for one).
        for (const std::string& name : asked)
            add("the Qt platform plugin \"" + name + "\" " + who + " could not be loaded; Qt's messages follow");
        qtSaysWhy = true;
    }
    if (faults.empty()) return;
    for (const std::string& fault : faults) std::fprintf(stderr, "%s: %s.\n", program.c_str(), fault.c_str());
    std::fflush(stderr);
    if (qtSaysWhy) {
        for (const auto& [type, category, text] : startWatch.held)
            std::fprintf(stderr, "%s%s%s\n", category.c_str(), category.empty() ? "" : ": ", qPrintable(text));
        std::fflush(stderr);
    }
    // Qt is half started: nothing of it is left to tear down.
    std::_Exit(1);
}

#endif

void WatchStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        startWatch.held.emplace_back(type, context.category != nullptr ? context.category : "", message);
        return;
    }
#ifdef FRACTION_DISPLAY_SESSION
    // Qt has a platform once one of its plugins has started.
    if (QGuiApplication::platformName().isEmpty()) ReportNoPlatform();
#endif
    // Some other fault: Qt's own words, and what came before them.
    EndWatch();
    qt_message_output(type, context, message);
}

}  // namespace

void RequireGraphicalSession(const std::string& program, const std::string& hint)
{
#ifdef FRACTION_DISPLAY_SESSION
    if (!Environment("QT_QPA_PLATFORM").empty() || !Environment("DISPLAY").empty() ||
        !Environment("WAYLAND_DISPLAY").empty())
        return;
    std::fprintf(stderr, "%s: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set).\n%s",
                 program.c_str(), hint.c_str());
    std::exit(1);
#else
    static_cast<void>(program);
    static_cast<void>(hint);
#endif
}

TStartWatch::TStartWatch(std::string program)
{
    startWatch.program = std::move(program);
    startWatch.previous = qInstallMessageHandler(WatchStart);
}

TStartWatch::~TStartWatch() { EndWatch(); }

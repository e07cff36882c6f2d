#include "vcl/startup.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

namespace {

// Without a display Qt would abort with a message about platform plugins;
// say plainly what is missing instead.
void RequireGraphicalSession(const TProgramInfo& program)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS) && !defined(Q_OS_ANDROID)
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    if (set("QT_QPA_PLATFORM") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return;
    std::fprintf(stderr, "%s: no graphical session (neither DISPLAY nor WAYLAND_DISPLAY is set).\n%s",
                 program.name.c_str(), program.noDisplayHint.c_str());
    std::exit(1);
#else
    static_cast<void>(program);
#endif
}

// While the toolkit starts: Qt ends the process with a fatal message about
// platform plugins when it cannot open the display it was given. Say plainly
// which display could not be opened, and end with 1, instead. Other messages
// are held back until the start is known to have worked, so that the
// plugins' own complaints do not come before the plain one.
struct StartWatch {
    const TProgramInfo* program = nullptr;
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

void WatchStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        startWatch.held.emplace_back(type, context.category != nullptr ? context.category : "", message);
        return;
    }
    if (!message.contains(QLatin1String("platform plugin"))) {
        // Some other fault: Qt's own words, and what came before them.
        EndWatch();
        qt_message_output(type, context, message);
        return;
    }
    // Qt said beforehand whether it found no plugin of that name at all, or
    // found one that could not reach its display.
    for (const auto& [heldType, category, text] : startWatch.held) {
        static const QString missing = QStringLiteral("Could not find the Qt platform plugin \"");
        const qsizetype at = text.indexOf(missing);
        if (at < 0) continue;
        const qsizetype start = at + missing.size();
        const std::string plugin = text.mid(start, text.indexOf(QLatin1Char('"'), start) - start).toStdString();
        const char* asked = std::getenv("QT_QPA_PLATFORM");
        const std::string who = asked != nullptr && *asked != '\0'
                                    ? std::string("that QT_QPA_PLATFORM (\"") + asked + "\") asks for"
                                    : std::string("that the session asks for");
        const std::string package = DebianPackageOf(plugin);
        std::fprintf(stderr, "%s: the Qt platform plugin \"%s\" %s is not installed%s.\n",
                     startWatch.program->name.c_str(), plugin.c_str(), who.c_str(),
                     package.empty() ? "" : ("; on Debian, the package " + package + " brings it").c_str());
        std::fflush(stderr);
        std::_Exit(1);
    }
    std::string named;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        if (!named.empty()) named += " or ";
        named += std::string(variable) + " (\"" + value + "\")";
    }
    std::fprintf(stderr, "%s: cannot open the display named in %s: no display server answers there.\n",
                 startWatch.program->name.c_str(), named.empty() ? "the environment" : named.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

std::unique_ptr<QApplication> StartToolkit(const TProgramInfo& program)
{
    RequireGraphicalSession(program);
    // The toolkit gets the program's name only; the user's arguments are
    // not the toolkit's to read. QApplication keeps these for its lifetime.
    static std::string name;
    static int argc = 1;
    static char* argv[] = {nullptr, nullptr};
    name = program.name;
    argv[0] = name.data();
    startWatch.program = &program;
    startWatch.previous = qInstallMessageHandler(WatchStart);
    auto application = std::make_unique<QApplication>(argc, argv);
    EndWatch();
    return application;
}

bool DeferredUntilShown(const QWidget* widget, const QEvent* event)
{
    return event->type() == QEvent::PolishRequest && !widget->window()->isVisible();
}

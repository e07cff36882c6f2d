#include "vcl/pastetext.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>

#include <optional>
#include <utility>

#ifdef FRACTION_X11
#include <QByteArray>
#include <QThreadPool>

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#endif

namespace pastetext {

#ifdef FRACTION_X11
namespace {

using Clock = std::chrono::steady_clock;

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <class T>
using Reply = std::unique_ptr<T, FreeReply>;

// Set once the program is about to end, so that no read keeps it waiting.
std::atomic<bool> ending{false};

// A connection of the reader's own, with a window of its own that the text
// is sent to, never shown.
class Requestor {
public:
    explicit Requestor(const QByteArray& display)
    {
        int screenNumber = 0;
        c_ = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
        if (xcb_connection_has_error(c_) != 0) return;
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < screenNumber && screen.rem > 1; ++i) xcb_screen_next(&screen);
        window_ = xcb_generate_id(c_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
        property_ = Atom("FRACTION_CALCULATOR_PASTE");
    }
    ~Requestor() { xcb_disconnect(c_); }
    Requestor(const Requestor&) = delete;
    Requestor& operator=(const Requestor&) = delete;

    bool Usable() const { return xcb_connection_has_error(c_) == 0 && property_ != XCB_ATOM_NONE; }

    xcb_atom_t Atom(const char* name)
    {
        Reply<xcb_intern_atom_reply_t> reply{xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr)};
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    // The text of `selection` as `target`, or nothing where its owner
    // refuses that form or does not answer.
    std::optional<QByteArray> Convert(xcb_atom_t selection, xcb_atom_t target, xcb_atom_t incremental)
    {
        xcb_convert_selection(c_, window_, selection, target, property_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        Reply<xcb_generic_event_t> answer = WaitFor([&](const xcb_generic_event_t* event) {
            if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) return false;
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            return notify->requestor == window_ && notify->selection == selection;
        });
        if (!answer) return std::nullopt;
        if (reinterpret_cast<const xcb_selection_notify_event_t*>(answer.get())->property == XCB_ATOM_NONE)
            return std::nullopt;
        // Reading it deletes it, which, for a text sent in pieces, asks
        // for the first piece.
        xcb_atom_t type = XCB_ATOM_NONE;
        QByteArray text = Take(&type);
        if (type != incremental) return text;
        text.clear();
        for (;;) {
            Reply<xcb_generic_event_t> piece = WaitFor([&](const xcb_generic_event_t* event) {
                if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) return false;
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                return notify->window == window_ && notify->atom == property_ &&
                       notify->state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!piece) return std::nullopt;
            const QByteArray more = Take(&type);
            if (more.isEmpty()) return text;
            text += more;
        }
    }

private:
    // The first event `wanted` takes, within kPatience; none where the
    // owner keeps silent, the connection fails or the program is ending.
    template <class Wanted>
    Reply<xcb_generic_event_t> WaitFor(Wanted wanted)
    {
        const Clock::time_point deadline = Clock::now() + kPatience;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                Reply<xcb_generic_event_t> owned{event};
                if (wanted(event)) return owned;
            }
            if (xcb_connection_has_error(c_) != 0 || ending) return nullptr;
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) return nullptr;
            // Looks now and then whether the program is ending.
            pollfd readable{xcb_get_file_descriptor(c_), POLLIN, 0};
            poll(&readable, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        }
    }

    // The window's property, deleted once read whole.
    QByteArray Take(xcb_atom_t* type)
    {
        Reply<xcb_get_property_reply_t> reply{xcb_get_property_reply(
            c_, xcb_get_property(c_, 1, window_, property_, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1FFFFFFF), nullptr)};
        if (!reply) return {};
        *type = reply->type;
        return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                          xcb_get_property_value_length(reply.get()));
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_atom_t property_ = XCB_ATOM_NONE;
};

// The text of the selection named `selection`, as UTF-8 where its owner
// gives that, else as Latin-1; empty where it gives neither.
QString Fetch(const QByteArray& display, const char* selection)
{
    Requestor requestor(display);
    if (!requestor.Usable()) return {};
    const xcb_atom_t named = requestor.Atom(selection);
    const xcb_atom_t incremental = requestor.Atom("INCR");
    if (const auto utf8 = requestor.Convert(named, requestor.Atom("UTF8_STRING"), incremental))
        return QString::fromUtf8(*utf8);
    if (const auto latin1 = requestor.Convert(named, XCB_ATOM_STRING, incremental))
        return QString::fromLatin1(*latin1);
    return {};
}

bool HeldElsewhere(QClipboard::Mode mode)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    switch (mode) {
    case QClipboard::Clipboard:
        return !clipboard->ownsClipboard();
    case QClipboard::Selection:
        return clipboard->supportsSelection() && !clipboard->ownsSelection();
    default:
        return false;
    }
}

}  // namespace
#endif

void Read(QClipboard::Mode mode, QObject* receiver, std::function<void(const QString& text)> done)
{
#ifdef FRACTION_X11
    if (HeldElsewhere(mode)) {
        static const bool watching = [] {
            QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { ending = true; });
            return true;
        }();
        (void)watching;
        const char* selection = mode == QClipboard::Clipboard ? "CLIPBOARD" : "PRIMARY";
        QThreadPool::globalInstance()->start(
            [display = qgetenv("DISPLAY"), selection, to = QPointer<QObject>(receiver), done = std::move(done)] {
                const QString text = Fetch(display, selection);
                // The application outlives its thread pool's work.
                QMetaObject::invokeMethod(
                    qApp,
                    [to, done, text] {
                        if (to) done(text);
                    },
                    Qt::QueuedConnection);
            });
        return;
    }
#endif
    Q_UNUSED(receiver);
    done(QGuiApplication::clipboard()->text(mode));
}

}  // namespace pastetext

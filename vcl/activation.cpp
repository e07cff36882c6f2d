#include "vcl/activation.h"

#include <QGuiApplication>
#include <QWindow>

#ifdef FRACTION_WAYLAND_ACTIVATION
#include <QAbstractEventDispatcher>
#include <QByteArray>
#include <QPointer>
#include <QString>
#include <qpa/qplatformnativeinterface.h>

#include <wayland-client.h>

#include <algorithm>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "xdg-activation-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"
#endif

namespace activation {

#ifdef FRACTION_WAYLAND_ACTIVATION
namespace {

// The program's own view of the compositor, on the toolkit's Wayland
// connection: the toolkit's own objects and queue are never touched. Its
// objects live on a queue of its own, dispatched on the toolkit's thread
// each time its event loop is about to wait, so that the input events the
// compositor sends them never pile up. Nothing waits for the compositor at
// start-up: its globals are learnt as they come, and only a request that
// needs them before then waits for them.
class TFollower {
public:
    static TFollower* Instance() { return instance_.get(); }
    static void Start();

    bool Offered();
    bool Activate(QWindow* window);
    bool Focused(const QWindow* window) const;

private:
    struct Seat {
        TFollower* follower = nullptr;
        uint32_t name = 0;
        wl_seat* seat = nullptr;
        wl_pointer* pointer = nullptr;
        wl_touch* touch = nullptr;
        wl_keyboard* keyboard = nullptr;
        // the windows the seat's pointer is in and its keyboard's focus is on
        QPointer<QWindow> pointerWindow;
        QPointer<QWindow> keyboardWindow;
    };
    // The latest press in one of the program's windows.
    struct Press {
        bool seen = false;
        uint32_t serial = 0;
        wl_seat* seat = nullptr;
        QPointer<QWindow> window;
    };

    explicit TFollower(wl_display* display);
    bool Connect();
    void Dispatch() const;
    bool Roundtrip() const { return wl_display_roundtrip_queue(display_, queue_) >= 0; }
    void GlobalsKnown();
    void Pressed(const Seat& seat, uint32_t serial, QWindow* window);
    void RemoveSeat(uint32_t name);
    void DestroySeat(Seat& seat);

    static wl_surface* SurfaceOf(QWindow* window);
    static QWindow* WindowOf(wl_surface* surface);

    static const wl_registry_listener registryListener_;
    static const wl_callback_listener globalsListener_;
    static const wl_seat_listener seatListener_;
    static const wl_pointer_listener pointerListener_;
    static const wl_touch_listener touchListener_;
    static const wl_keyboard_listener keyboardListener_;
    static const xdg_activation_token_v1_listener tokenListener_;

    static std::unique_ptr<TFollower> instance_;

    wl_display* display_;
    wl_event_queue* queue_ = nullptr;
    wl_display* displayOnQueue_ = nullptr;  // a wrapper: what it creates is on queue_
    wl_registry* registry_ = nullptr;
    wl_callback* globalsSync_ = nullptr;  // answered once the globals are all told
    bool globalsKnown_ = false;
    xdg_activation_v1* activation_ = nullptr;
    std::vector<std::unique_ptr<Seat>> seats_;
    Press press_;
};

std::unique_ptr<TFollower> TFollower::instance_;

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// A seat's pointer or touch is given back with release from version 3 of
// the seat on; a seat of an older version knows no such request.
void LetGo(wl_pointer* pointer)
{
    if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION)
        wl_pointer_release(pointer);
    else
        wl_pointer_destroy(pointer);
}
void LetGo(wl_touch* touch)
{
    if (wl_touch_get_version(touch) >= WL_TOUCH_RELEASE_SINCE_VERSION)
        wl_touch_release(touch);
    else
        wl_touch_destroy(touch);
}
void LetGo(wl_keyboard* keyboard)
{
    if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION)
        wl_keyboard_release(keyboard);
    else
        wl_keyboard_destroy(keyboard);
}

void* IntegrationResource(const char* name)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native != nullptr ? native->nativeResourceForIntegration(QByteArray(name)) : nullptr;
}

void TFollower::Start()
{
    if (instance_ != nullptr || !OnWayland()) return;
    auto* display = static_cast<wl_display*>(IntegrationResource("wl_display"));
    if (display == nullptr) return;
    std::unique_ptr<TFollower> follower(new TFollower(display));
    if (!follower->Connect()) return;  // what was made stays: the connection is the toolkit's
    instance_ = std::move(follower);
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, qApp,
                     [] { instance_->Dispatch(); });
}

void TFollower::Dispatch() const
{
    // What the listeners asked goes out now, not at the toolkit's next flush.
    if (wl_display_dispatch_queue_pending(display_, queue_) > 0) wl_display_flush(display_);
}

TFollower::TFollower(wl_display* display) : display_(display) {}

bool TFollower::Connect()
{
    queue_ = wl_display_create_queue(display_);
    if (queue_ == nullptr) return false;
    displayOnQueue_ = static_cast<wl_display*>(wl_proxy_create_wrapper(display_));
    if (displayOnQueue_ == nullptr) return false;
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(displayOnQueue_), queue_);
    registry_ = wl_display_get_registry(displayOnQueue_);
    wl_registry_add_listener(registry_, &registryListener_, this);
    globalsSync_ = wl_display_sync(displayOnQueue_);
    wl_callback_add_listener(globalsSync_, &globalsListener_, this);
    return wl_display_flush(display_) >= 0 || errno == EAGAIN;
}

const wl_callback_listener TFollower::globalsListener_ = {
    [](void* data, wl_callback* /*callback*/, uint32_t /*serial*/) { static_cast<TFollower*>(data)->GlobalsKnown(); }};

// Qt's Wayland integration asks the compositor to activate the window
// that holds the toolkit's focus each time the focus object changes: a
// request nobody made, named by the serial of the latest input event. The
// toolkit hears of a new focus window only once a round trip to the
// compositor is answered, so on a busy machine it asks late, for a window
// the compositor has since moved the focus away from (to a box just opened
// by the click that serial names), and a compositor told to act on
// activation hands the focus back. The integration connects that handler
// to the application, with the application as its context, at start-up;
// nothing else does, so it alone is cut off. The program asks for
// activation itself, only on behalf of a press (BringToFront, stacking.h),
// and the toolkit's activateWindow still asks directly.
void StopFocusChangeActivation()
{
    QObject::disconnect(qApp, &QGuiApplication::focusObjectChanged, qApp, nullptr);
}

// Where the compositor offers no activation, nothing is followed.
void TFollower::GlobalsKnown()
{
    wl_callback_destroy(globalsSync_);
    globalsSync_ = nullptr;
    globalsKnown_ = true;
    if (activation_ != nullptr) {
        StopFocusChangeActivation();
        return;
    }
    press_ = Press{};
    for (const auto& seat : seats_) DestroySeat(*seat);
    seats_.clear();
    wl_registry_destroy(registry_);
    registry_ = nullptr;
}

bool TFollower::Offered()
{
    if (!globalsKnown_) Dispatch();
    if (!globalsKnown_) Roundtrip();
    return activation_ != nullptr;
}

const wl_registry_listener TFollower::registryListener_ = {
    [](void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
        auto* self = static_cast<TFollower*>(data);
        if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0) {
            if (self->activation_ == nullptr)
                self->activation_ = static_cast<xdg_activation_v1*>(
                    wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0) {
            auto seat = std::make_unique<Seat>();
            seat->follower = self;
            seat->name = name;
            // Version 3: pointers and touches are given back with release.
            seat->seat = static_cast<wl_seat*>(
                wl_registry_bind(registry, name, &wl_seat_interface, std::min<uint32_t>(version, 3)));
            wl_seat_add_listener(seat->seat, &seatListener_, seat.get());
            self->seats_.push_back(std::move(seat));
        }
    },
    [](void* data, wl_registry* /*registry*/, uint32_t name) { static_cast<TFollower*>(data)->RemoveSeat(name); }};

const wl_seat_listener TFollower::seatListener_ = {
    [](void* data, wl_seat* wlSeat, uint32_t capabilities) {
        auto* seat = static_cast<Seat*>(data);
        const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
        const bool hasTouch = (capabilities & WL_SEAT_CAPABILITY_TOUCH) != 0;
        const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
        if (hasKeyboard && seat->keyboard == nullptr) {
            seat->keyboard = wl_seat_get_keyboard(wlSeat);
            wl_keyboard_add_listener(seat->keyboard, &keyboardListener_, seat);
        } else if (!hasKeyboard && seat->keyboard != nullptr) {
            LetGo(seat->keyboard);
            seat->keyboard = nullptr;
            seat->keyboardWindow = nullptr;
        }
        if (hasPointer && seat->pointer == nullptr) {
            seat->pointer = wl_seat_get_pointer(wlSeat);
            wl_pointer_add_listener(seat->pointer, &pointerListener_, seat);
        } else if (!hasPointer && seat->pointer != nullptr) {
            LetGo(seat->pointer);
            seat->pointer = nullptr;
            seat->pointerWindow = nullptr;
        }
        if (hasTouch && seat->touch == nullptr) {
            seat->touch = wl_seat_get_touch(wlSeat);
            wl_touch_add_listener(seat->touch, &touchListener_, seat);
        } else if (!hasTouch && seat->touch != nullptr) {
            LetGo(seat->touch);
            seat->touch = nullptr;
        }
    },
    [](void* /*data*/, wl_seat* /*seat*/, const char* /*name*/) {}};

const wl_pointer_listener TFollower::pointerListener_ = {
    // enter
    [](void* data, wl_pointer* /*pointer*/, uint32_t /*serial*/, wl_surface* surface, wl_fixed_t /*x*/,
       wl_fixed_t /*y*/) { static_cast<Seat*>(data)->pointerWindow = WindowOf(surface); },
    // leave
    [](void* data, wl_pointer* /*pointer*/, uint32_t /*serial*/, wl_surface* /*surface*/) {
        static_cast<Seat*>(data)->pointerWindow = nullptr;
    },
    // motion
    [](void* /*data*/, wl_pointer* /*pointer*/, uint32_t /*time*/, wl_fixed_t /*x*/, wl_fixed_t /*y*/) {},
    // button
    [](void* data, wl_pointer* /*pointer*/, uint32_t serial, uint32_t /*time*/, uint32_t /*button*/,
       uint32_t state) {
        auto* seat = static_cast<Seat*>(data);
        if (state == WL_POINTER_BUTTON_STATE_PRESSED) seat->follower->Pressed(*seat, serial, seat->pointerWindow);
    },
    // axis, and the events of later versions than the one bound
    [](void* /*data*/, wl_pointer* /*pointer*/, uint32_t /*time*/, uint32_t /*axis*/, wl_fixed_t /*value*/) {},
    [](void* /*data*/, wl_pointer* /*pointer*/) {},
    [](void* /*data*/, wl_pointer* /*pointer*/, uint32_t /*source*/) {},
    [](void* /*data*/, wl_pointer* /*pointer*/, uint32_t /*time*/, uint32_t /*axis*/) {},
    [](void* /*data*/, wl_pointer* /*pointer*/, uint32_t /*axis*/, int32_t /*discrete*/) {},
    [](void* /*data*/, wl_pointer* /*pointer*/, uint32_t /*axis*/, int32_t /*value120*/) {}};

const wl_touch_listener TFollower::touchListener_ = {
    // down
    [](void* data, wl_touch* /*touch*/, uint32_t serial, uint32_t /*time*/, wl_surface* surface, int32_t /*id*/,
       wl_fixed_t /*x*/, wl_fixed_t /*y*/) {
        auto* seat = static_cast<Seat*>(data);
        seat->follower->Pressed(*seat, serial, WindowOf(surface));
    },
    // up, motion, frame, cancel, and the events of later versions than the one bound
    [](void* /*data*/, wl_touch* /*touch*/, uint32_t /*serial*/, uint32_t /*time*/, int32_t /*id*/) {},
    [](void* /*data*/, wl_touch* /*touch*/, uint32_t /*time*/, int32_t /*id*/, wl_fixed_t /*x*/, wl_fixed_t /*y*/) {},
    [](void* /*data*/, wl_touch* /*touch*/) {},
    [](void* /*data*/, wl_touch* /*touch*/) {},
    [](void* /*data*/, wl_touch* /*touch*/, int32_t /*id*/, wl_fixed_t /*major*/, wl_fixed_t /*minor*/) {},
    [](void* /*data*/, wl_touch* /*touch*/, int32_t /*id*/, wl_fixed_t /*orientation*/) {}};

const wl_keyboard_listener TFollower::keyboardListener_ = {
    // keymap: the toolkit reads the keys; the map is not kept
    [](void* /*data*/, wl_keyboard* /*keyboard*/, uint32_t /*format*/, int32_t fd, uint32_t /*size*/) { close(fd); },
    // enter
    [](void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/, wl_surface* surface, wl_array* /*keys*/) {
        static_cast<Seat*>(data)->keyboardWindow = WindowOf(surface);
    },
    // leave
    [](void* data, wl_keyboard* /*keyboard*/, uint32_t /*serial*/, wl_surface* /*surface*/) {
        static_cast<Seat*>(data)->keyboardWindow = nullptr;
    },
    // key, modifiers, and the repeat rate of later versions than the one bound
    [](void* /*data*/, wl_keyboard* /*keyboard*/, uint32_t /*serial*/, uint32_t /*time*/, uint32_t /*key*/,
       uint32_t /*state*/) {},
    [](void* /*data*/, wl_keyboard* /*keyboard*/, uint32_t /*serial*/, uint32_t /*depressed*/, uint32_t /*latched*/,
       uint32_t /*locked*/, uint32_t /*group*/) {},
    [](void* /*data*/, wl_keyboard* /*keyboard*/, int32_t /*rate*/, int32_t /*delay*/) {}};

const xdg_activation_token_v1_listener TFollower::tokenListener_ = {
    [](void* data, xdg_activation_token_v1* /*token*/, const char* token) {
        *static_cast<std::string*>(data) = token;
    }};

void TFollower::Pressed(const Seat& seat, uint32_t serial, QWindow* window)
{
    if (window == nullptr) return;
    press_.seen = true;
    press_.serial = serial;
    press_.seat = seat.seat;
    press_.window = window;
}

void TFollower::RemoveSeat(uint32_t name)
{
    const auto gone = std::find_if(seats_.begin(), seats_.end(), [name](const auto& seat) { return seat->name == name; });
    if (gone == seats_.end()) return;
    Seat& seat = **gone;
    if (press_.seat == seat.seat) press_ = Press{};
    DestroySeat(seat);
    seats_.erase(gone);
}

void TFollower::DestroySeat(Seat& seat)
{
    if (seat.pointer != nullptr) LetGo(seat.pointer);
    if (seat.touch != nullptr) LetGo(seat.touch);
    if (seat.keyboard != nullptr) LetGo(seat.keyboard);
    wl_seat_destroy(seat.seat);
}

wl_surface* TFollower::SurfaceOf(QWindow* window)
{
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    if (window == nullptr || window->handle() == nullptr || native == nullptr) return nullptr;
    return static_cast<wl_surface*>(native->nativeResourceForWindow(QByteArrayLiteral("surface"), window));
}

QWindow* TFollower::WindowOf(wl_surface* surface)
{
    if (surface == nullptr) return nullptr;
    const QWindowList windows = QGuiApplication::allWindows();
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [surface](QWindow* window) { return SurfaceOf(window) == surface; });
    return found != windows.end() ? *found : nullptr;
}

bool TFollower::Activate(QWindow* window)
{
    if (!Offered()) return false;
    // The compositor sends a press to each pointer of the client before the
    // release that ends the click, and the toolkit reads both from the one
    // connection: the press that led here is on this queue by now.
    Dispatch();
    wl_surface* target = SurfaceOf(window);
    wl_surface* pressedIn = SurfaceOf(press_.window);
    if (!press_.seen || target == nullptr || pressedIn == nullptr) return false;

    std::string token;
    xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(activation_);
    xdg_activation_token_v1_add_listener(request, &tokenListener_, &token);
    xdg_activation_token_v1_set_serial(request, press_.serial, press_.seat);
    xdg_activation_token_v1_set_surface(request, pressedIn);
    QString appId = QGuiApplication::desktopFileName();
    if (appId.endsWith(QLatin1String(".desktop"))) appId.chop(8);
    if (!appId.isEmpty()) xdg_activation_token_v1_set_app_id(request, appId.toUtf8().constData());
    xdg_activation_token_v1_commit(request);
    const bool answered = Roundtrip();
    xdg_activation_token_v1_destroy(request);
    if (!answered || token.empty()) return false;
    xdg_activation_v1_activate(activation_, token.c_str(), target);
    // A compositor that acts on the request gives the window the keyboard
    // focus as it handles it, before it answers what is asked next.
    Roundtrip();
    return true;
}

bool TFollower::Focused(const QWindow* window) const
{
    return std::any_of(seats_.begin(), seats_.end(),
                       [window](const auto& seat) { return window != nullptr && seat->keyboardWindow == window; });
}

}  // namespace

void FollowPresses() { TFollower::Start(); }

bool Offered() { return TFollower::Instance() != nullptr && TFollower::Instance()->Offered(); }

bool Activate(QWindow* window) { return TFollower::Instance() != nullptr && TFollower::Instance()->Activate(window); }

bool Focused(const QWindow* window) { return TFollower::Instance() != nullptr && TFollower::Instance()->Focused(window); }

void TakeBackMaximise(QWindow* window)
{
    // Qt asks nothing when the window's state is put back, since the
    // compositor has not maximised it yet. Asked in the same breath, the
    // compositor may never do it, and one answers nothing at all. Otherwise it
    // would answer with a maximised size that a fixed size cannot take, and
    // a compositor may end a program whose next frame is not that size. Asked twice,
    // a compositor does it once.
    if (!OnWayland()) return;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    void* toplevel = native != nullptr ? native->nativeResourceForWindow("xdg_toplevel", window) : nullptr;
    if (toplevel == nullptr || std::strcmp(wl_proxy_get_class(static_cast<wl_proxy*>(toplevel)), "xdg_toplevel") != 0)
        return;
    xdg_toplevel_unset_maximized(static_cast<xdg_toplevel*>(toplevel));
}

#else

void FollowPresses() {}
bool Offered() { return false; }
bool Activate(QWindow* /*window*/) { return false; }
bool Focused(const QWindow* /*window*/) { return false; }
void TakeBackMaximise(QWindow* /*window*/) {}

#endif

}  // namespace activation

#include "vcl/stacking.h"

#include "vcl/activation.h"
#include "vcl/x11.h"

#include <QAbstractNativeEventFilter>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>

namespace {

// How long a compositor that offers activation, and has not given the
// window the focus as it handled the request, is given to act on it later.
constexpr std::chrono::milliseconds kActivationWait{1000};

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

bool OnX11() { return QGuiApplication::platformName().startsWith(QLatin1String("xcb")); }

// Shows a hidden window again once the window manager has let go of it. A
// window manager frames a window while it is mapped, and removes its
// WM_STATE (or sets it to Withdrawn) once it has let go of it after an
// unmap; the window is not the client's to map again before that (ICCCM
// 4.1.4). Mapped again at once, it may stay unmapped: a window manager may lose such a
// request, so the box stayed off the screen while the program counted it
// as shown, and came back only with its owner, wherever that had been.
// The window manager's WM_STATE is what is waited for, however long it
// takes: a bound would map the window again too early on a busy machine,
// where the window manager answers late. A window shown again meanwhile by
// anyone, or destroyed, ends the wait (the waiter is the window's child).
class ShowOnceWithdrawn : public QObject, public QAbstractNativeEventFilter {
public:
    static void Start(QWidget* window)
    {
        auto* wait = new ShowOnceWithdrawn(window);
        qGuiApp->installNativeEventFilter(wait);
        // Asked after the filter is in place, so that no change is missed.
        if (x11::Withdrawn(wait->id_)) wait->Done();
    }

    bool nativeEventFilter(const QByteArray& /*type*/, void* message, qintptr* /*result*/) override
    {
        if (x11::StateChanged(message, id_) && x11::Withdrawn(id_)) QTimer::singleShot(0, this, [this] { Done(); });
        return false;
    }

private:
    explicit ShowOnceWithdrawn(QWidget* window) : QObject(window), window_(window), id_(x11::Window(window->winId())) {}
    ~ShowOnceWithdrawn() override { qGuiApp->removeNativeEventFilter(this); }

    void Done()
    {
        qGuiApp->removeNativeEventFilter(this);
        if (window_ != nullptr && !window_->isVisible()) window_->show();
        deleteLater();
    }

    QPointer<QWidget> window_;
    x11::Window id_;
};

// Maps a window on screen anew: hidden, then shown once the window system
// has let go of it.
void ShowAnew(QWidget* window)
{
    window->hide();
    if (OnX11())
        ShowOnceWithdrawn::Start(window);
    else
        window->show();
}

}  // namespace

TWindowStack::TWindowStack() { activation::FollowPresses(); }

void TWindowStack::Watch(QWidget* form)
{
    forms_.removeAll(nullptr);
    forms_.append(form);
    if (main_ == nullptr) main_ = form;
    form->installEventFilter(this);
}

QWidget* TWindowStack::OwnerForBox() const
{
    if (lastShown_ != nullptr && lastShown_->isVisible()) return lastShown_;
    return main_;
}

void TWindowStack::BringToFront(QWidget* window)
{
    window->raise();
    if (!OnWayland()) {
        window->activateWindow();
        return;
    }
    // A Wayland compositor lets a client raise nothing itself. Where it
    // offers activation, the window comes forward where it is, with the
    // focus: asked for on behalf of the press that led here, or else by the
    // toolkit with the serial of the last input event, which not every
    // compositor accepts. A compositor that acts on it gives the window the
    // focus as it handles the request, which is seen at once. Where
    // activation is missing, or the compositor does not act on it (one may
    // only mark the window urgent), a window mapped anew is put in
    // front and given the focus, at a place the compositor chooses.
    const bool asked = activation::Activate(window->windowHandle());
    if (!asked) window->activateWindow();
    if (asked && activation::Focused(window->windowHandle())) return;
    const auto showAnew = [window = QPointer<QWidget>(window)] {
        if (window == nullptr || !window->isVisible() || window->isActiveWindow()) return;
        window->hide();
        window->show();
    };
    if (activation::Offered())
        QTimer::singleShot(kActivationWait, window, showAnew);
    else
        showAnew();
}

bool TWindowStack::IsBox(const QWidget* form) { return form->property("KeepAbove").toBool(); }

bool TWindowStack::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
    auto* form = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Show:
        // Qt sends Show once the form counts as visible, before the window
        // system maps it: a transient parent set now is known at the mapping.
        if (IsBox(form)) {
            StayAbove(form, OwnerForBox(), true);
        } else {
            lastShown_ = form;
            for (const QPointer<QWidget>& other : forms_)
                if (other != nullptr && IsBox(other) && other->isVisible()) StayAbove(other, form, false);
        }
        break;
    default:
        break;
    }
    return false;
}

void TWindowStack::StayAbove(QWidget* box, QWidget* owner, bool beingShown)
{
    if (owner == nullptr || owner == box) return;
    box->winId();  // both need their native windows to be related
    owner->winId();
    if (box->windowHandle()->transientParent() == owner->windowHandle()) return;
    box->windowHandle()->setTransientParent(owner->windowHandle());
    // The window system learns of the new owner when the box is mapped, and
    // puts it above the owner if the owner is mapped by then: the box on
    // screen is mapped anew once the owner being shown now is.
    if (!beingShown) {
        QTimer::singleShot(0, box, [box] {
            if (box->isVisible()) ShowAnew(box);
        });
    }
}

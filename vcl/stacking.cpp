#include "vcl/stacking.h"

#include "vcl/activation.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>

namespace {

// How long a compositor that offers activation is given to act on it.
constexpr std::chrono::milliseconds kActivationWait{1000};

bool OnWayland() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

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
    // compositor accepts. Where activation is missing, or the compositor
    // does not act on it (sway by default only marks the window urgent), a
    // window mapped anew is put in front and given the focus, at a place the
    // compositor chooses.
    if (!activation::Activate(window->windowHandle())) window->activateWindow();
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
            if (!box->isVisible()) return;
            box->hide();
            box->show();
        });
    }
}

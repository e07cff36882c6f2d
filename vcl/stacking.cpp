#include "vcl/stacking.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace {

bool CompositorPlaces() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

}  // namespace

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
    // A Wayland compositor lets no client raise or activate its own window;
    // a window shown anew is put in front and given the focus.
    if (CompositorPlaces()) {
        window->hide();
        window->show();
        return;
    }
    window->raise();
    window->activateWindow();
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

#include "vcl/stacking.h"

#include <QEvent>
#include <QWindow>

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
    window->activateWindow();
}

bool TWindowStack::IsBox(const QWidget* form) { return form->property("KeepAbove").toBool(); }

bool TWindowStack::eventFilter(QObject* watched, QEvent* event)
{
    // Qt sends Show once the form counts as visible, before the window
    // system maps it: a transient parent set now is known at the mapping.
    if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
    auto* shown = static_cast<QWidget*>(watched);
    if (!shown->isWindow()) return false;
    if (IsBox(shown)) {
        StayAbove(shown, OwnerForBox(), true);
    } else {
        lastShown_ = shown;
        for (const QPointer<QWidget>& form : forms_)
            if (form != nullptr && IsBox(form) && form->isVisible()) StayAbove(form, shown, false);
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
    // The window system learns of the new owner when the box is mapped.
    if (!beingShown) {
        box->hide();
        box->show();
    }
}

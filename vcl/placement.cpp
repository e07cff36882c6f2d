#include "vcl/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVariant>

#include <algorithm>

namespace {

// What a form knows of its placing, kept on the form itself.
const char* const kPlaced = "placementPlaced";      // placed on a screen before
const char* const kIntended = "placementIntended";  // where it was put, its frame not yet seen

bool CompositorPlaces() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

// A box belongs to the form it is opened from (stacking.h).
bool IsBox(const QWidget* form) { return form->property("KeepAbove").toBool(); }

// The frame a window manager puts around a window before it has done so:
// its borders and the title bar of a common desktop.
const QMargins kLikelyFrame(4, 30, 4, 4);

QMargins FrameOf(const QWidget* form)
{
    const QRect frame = form->frameGeometry();
    const QRect client = form->geometry();
    if (frame != client)
        return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                frame.bottom() - client.bottom()};
    if (form->windowFlags() & Qt::FramelessWindowHint) return {};
    return kLikelyFrame;
}

QScreen* ScreenOf(const QWidget* form)
{
    if (QScreen* at = QGuiApplication::screenAt(form->frameGeometry().center())) return at;
    return form->screen();
}

}  // namespace

void TWindowPlacement::Watch(QWidget* form)
{
    if (main_ == nullptr) main_ = form;
    form->installEventFilter(this);
}

QRect TWindowPlacement::Inside(const QRect& frame, const QRect& area)
{
    QRect inside = frame;
    const auto fit = [](int start, int length, int areaStart, int areaLength) {
        if (length > areaLength) return areaStart;
        return std::clamp(start, areaStart, areaStart + areaLength - length);
    };
    inside.moveLeft(fit(frame.left(), frame.width(), area.left(), area.width()));
    inside.moveTop(fit(frame.top(), frame.height(), area.top(), area.height()));
    return inside;
}

bool TWindowPlacement::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType() || !static_cast<QWidget*>(watched)->isWindow()) return false;
    auto* form = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::Show:
        // Qt sends Show once the form counts as visible, before the window
        // system maps it: a position set now is known at the mapping.
        if (!CompositorPlaces()) Place(form);
        if (!IsBox(form)) lastShown_ = form;
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The window manager has framed the window: keep its real frame
        // inside, where it was put. Its position may not be that one yet.
        if (const QVariant intended = form->property(kIntended);
            intended.isValid() && form->frameGeometry() != form->geometry()) {
            form->setProperty(kIntended, QVariant());
            KeepInside(form, intended.toPoint());
        }
        break;
    default:
        break;
    }
    return false;
}

QScreen* TWindowPlacement::ScreenFor(const QWidget* shown) const
{
    const QWidget* from = lastShown_.data();
    if (IsBox(shown) && (from == nullptr || !from->isVisible())) from = main_.data();
    if (from != nullptr && from != shown && from->testAttribute(Qt::WA_WState_Created)) return ScreenOf(from);
    return QGuiApplication::primaryScreen();
}

void TWindowPlacement::Place(QWidget* shown)
{
    QScreen* screen = ScreenFor(shown);
    if (screen == nullptr) return;
    QPoint corner = screen->geometry().topLeft();
    if (shown->property(kPlaced).toBool()) {
        // Shown before: the same offset from the corner of the screen it is on.
        const QScreen* was = ScreenOf(shown);
        if (was == screen || was == nullptr) corner = shown->pos();
        else corner += shown->pos() - was->geometry().topLeft();
    } else {
        corner += shown->pos();
        shown->setProperty(kPlaced, true);
    }
    const QSize outer = shown->size().grownBy(FrameOf(shown));
    const QRect inside = Inside(QRect(corner, outer), screen->availableGeometry());
    if (inside.topLeft() != shown->pos()) shown->move(inside.topLeft());
    // Where the frame is still a guess, it is checked once the window has one.
    shown->setProperty(kIntended, shown->frameGeometry() == shown->geometry() ? QVariant(inside.topLeft()) : QVariant());
}

void TWindowPlacement::KeepInside(QWidget* form, QPoint intended)
{
    const QScreen* screen = QGuiApplication::screenAt(intended);
    if (screen == nullptr) return;
    const QRect inside = Inside(QRect(intended, form->frameGeometry().size()), screen->availableGeometry());
    if (inside.topLeft() != intended) form->move(inside.topLeft());
}

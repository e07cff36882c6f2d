#pragma once
// Which window of the program stays above which.
//
// A form whose layout says
//   KeepAbove    true: a box that, while shown, stays above the program's
//                other forms (a confirmation box)
// belongs, as a desktop's transient window, to the form shown last that is
// still on screen, or else to the main form; when another form is shown, the
// boxes on screen move to it. Where a window opens is placement.h's.
//
// The policy follows every showing of a form, whoever shows it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class TWindowStack : public QObject {
public:
    // Under Wayland, starts following the presses that activation is asked
    // for with (activation.h).
    TWindowStack();

    // Follows `form` from now on; the first form followed is the main form.
    void Watch(QWidget* form);

    // The form a box shown now belongs to.
    QWidget* OwnerForBox() const;

    // Brings a window already on screen to the front and gives it the focus:
    // under Wayland through the compositor's activation where it offers it
    // and acts on it, where the window is; elsewhere by showing it anew.
    static void BringToFront(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool IsBox(const QWidget* form);
    static void StayAbove(QWidget* box, QWidget* owner, bool beingShown);

    QList<QPointer<QWidget>> forms_;
    QPointer<QWidget> main_;
    QPointer<QWidget> lastShown_;
};

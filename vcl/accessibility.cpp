#include "vcl/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace {

class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Read().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> read = Read();
        return index >= 0 && index < read.size() ? QAccessible::queryAccessibleInterface(read.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr ? static_cast<int>(Read().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
    }

private:
    QList<QWidget*> Read() const
    {
        QList<QWidget*> read;
        for (QObject* object : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(object);
            if (control != nullptr && !control->isWindow() && !control->property("Decorative").toBool())
                read.append(control);
        }
        return read;
    }
};

QAccessibleInterface* FormAccessibleFactory(const QString& /*className*/, QObject* object)
{
    return object != nullptr && object->inherits("TForm") ? new FormAccessible(static_cast<QWidget*>(object))
                                                          : nullptr;
}

}  // namespace

void InstallFormAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(FormAccessibleFactory);
        return true;
    }();
    static_cast<void>(installed);
}

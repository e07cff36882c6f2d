#include "vcl/accessibility.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QValidator>
#include <QWidget>

#include <algorithm>

#include "vcl/controls.h"
#include "vcl/forms.h"

namespace {

// What Announce tells a screen reader, as an object of the form's own: a
// notification, which a screen reader reads out whenever it is shown, wherever
// the focus is. Nothing of it is drawn.
class Announcement : public QObject {
public:
    explicit Announcement(QWidget* form) : QObject(form) {}

    QString message;
    QString detail;
};

Announcement* AnnouncementOf(const QWidget* form)
{
    // By its C++ type: it has no meta-object of its own for findChild to tell it by.
    for (QObject* child : form->children())
        if (auto* announcement = dynamic_cast<Announcement*>(child)) return announcement;
    return nullptr;
}

class AnnouncementAccessible : public QAccessibleObject {
public:
    explicit AnnouncementAccessible(Announcement* announcement) : QAccessibleObject(announcement) {}

    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }
    QString text(QAccessible::Text t) const override
    {
        const auto* announcement = static_cast<const Announcement*>(object());
        switch (t) {
        case QAccessible::Name: return announcement->message;
        case QAccessible::Description: return announcement->detail;
        default: return {};
        }
    }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(object()->parent()); }
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
};

// Every form made after the main form, the main form being the first.
bool IsDialog(const QWidget* form) { return Application->MainForm() != nullptr && Application->MainForm() != form; }

// A label of a dialog that names no control is a line of the dialog's text.
bool IsPageText(const QLabel* label)
{
    const QWidget* form = label->parentWidget();
    return form != nullptr && form->inherits("TForm") && IsDialog(form) && label->buddy() == nullptr &&
           !label->property("Decorative").toBool();
}

// A line of a dialog's text: a paragraph, not a label, since Orca takes a
// dialog's short labels for the names of controls and leaves them out of the
// dialog's text (the author's name, two words). The dialog's description
// holds all its lines.
class PageTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PageTextAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::Paragraph) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? Label()->text() : QAccessibleWidget::text(t);
    }

    // QAccessibleTextInterface: a text that can be read, not selected.
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset) return {};
        return Label()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Label()->text().size()); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        const int count = characterCount();
        *startOffset = offset < 0 || offset > count ? -1 : 0;
        *endOffset = offset < 0 || offset > count ? -1 : count;
        return {};
    }
    QRect characterRect(int offset) const override
    {
        const QString shown = Label()->text();
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics metrics(Label()->font());
        const QRect line = Label()->contentsRect();
        QRect rect(line.left() + metrics.horizontalAdvance(shown.left(offset)), line.top(),
                   metrics.horizontalAdvance(shown.mid(offset, 1)), line.height());
        rect.moveTo(Label()->mapToGlobal(rect.topLeft()));
        return rect;
    }
    int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}

private:
    QLabel* Label() const { return static_cast<QLabel*>(widget()); }
};

class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}

    // A screen reader reads a dialog's text as it opens; the main form's text
    // is its controls'.
    QAccessible::Role role() const override
    {
        return IsDialog(widget()) ? QAccessible::Dialog : QAccessible::Window;
    }

    // A dialog's text, its lines in reading order; Orca reads it after the
    // title, as a dialog opens.
    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Description || role() != QAccessible::Dialog) return QAccessibleWidget::text(t);
        QList<const QLabel*> lines;
        for (QObject* object : Read())
            if (auto* label = qobject_cast<const QLabel*>(object); label != nullptr && IsPageText(label))
                lines.append(label);
        std::stable_sort(lines.begin(), lines.end(), [](const QLabel* a, const QLabel* b) {
            return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
        });
        QStringList text;
        for (const QLabel* line : lines) text << line->text();
        return text.join(QLatin1Char(' '));
    }

    int childCount() const override { return static_cast<int>(Read().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QObject*> read = Read();
        return index >= 0 && index < read.size() ? QAccessible::queryAccessibleInterface(read.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr ? static_cast<int>(Read().indexOf(child->object())) : -1;
    }

private:
    QList<QObject*> Read() const
    {
        QList<QObject*> read;
        for (QObject* object : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(object);
            if (control != nullptr && !control->isWindow() && !control->property("Decorative").toBool())
                read.append(control);
        }
        if (Announcement* announcement = AnnouncementOf(widget())) read.append(announcement);
        return read;
    }
};

// A box's text as a screen reader reads and writes it. As Qt's own line edit
// but for three things: the text is one run of attributes from its start to
// its end (Qt 6.4 answers an empty run at every offset, which makes Orca drop
// the last character of what it reads); a read-only box takes no text from
// a screen reader; and a text longer than a box holds is refused as a paste
// is.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit EditAccessible(TEdit* edit) : QAccessibleWidget(edit, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value) return Edit()->text();
        return QAccessibleWidget::text(t);
    }
    void setText(QAccessible::Text t, const QString& text) override
    {
        if (t == QAccessible::Value)
            Write(text);
        else
            QAccessibleWidget::setText(t, text);
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = Edit()->isReadOnly();
        state.selectableText = true;
        return state;
    }

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || !Edit()->hasSelectedText()) return;
        *startOffset = Edit()->selectionStart();
        *endOffset = *startOffset + Edit()->selectionLength();
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0) Edit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex == 0) Edit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int startOffset, int endOffset) const override
    {
        if (startOffset > endOffset) return {};
        return Edit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        // One run over the whole text: a box draws all of it in one font.
        const int count = characterCount();
        if (offset < 0 || offset > count) {
            *startOffset = *endOffset = -1;
            return {};
        }
        *startOffset = 0;
        *endOffset = count;
        return {};
    }
    QRect characterRect(int offset) const override
    {
        const QString shown = Edit()->text();
        if (offset < 0 || offset >= shown.size()) return {};
        // Measured from the cursor, where Qt draws it: the text scrolls in a box.
        const QFontMetrics metrics(Edit()->font());
        const QRect cursor = static_cast<const TEdit*>(Edit())->CursorRect();
        const int cursorAt = Edit()->cursorPosition();
        const int x = cursor.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(cursorAt));
        QRect rect(x, cursor.top(), metrics.horizontalAdvance(shown.mid(offset, 1)), cursor.height());
        rect.moveTo(Edit()->mapToGlobal(rect.topLeft()));
        return rect;
    }
    int offsetAtPoint(const QPoint& point) const override
    {
        return Edit()->cursorPositionAt(Edit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Edit()->setCursorPosition(endIndex);
        Edit()->setCursorPosition(startIndex);
    }

    // QAccessibleEditableTextInterface
    void deleteText(int startOffset, int endOffset) override
    {
        Write(Edit()->text().remove(startOffset, endOffset - startOffset));
    }
    void insertText(int offset, const QString& text) override { Write(Edit()->text().insert(offset, text)); }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        Write(Edit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    void Write(const QString& text)
    {
        auto* edit = static_cast<TEdit*>(Edit());
        if (edit->isReadOnly()) return;
        // Past the box's own limits a write is refused, as a paste is, by
        // the box's validator, which also says why.
        QString written = text;
        int position = 0;
        if (edit->validator()->validate(written, position) != QValidator::Acceptable) return;
        edit->setText(written);
    }
};

QAccessibleInterface* FormAccessibleFactory(const QString& className, QObject* object)
{
    if (object == nullptr) return nullptr;
    if (className == QLatin1String("TEdit")) return new EditAccessible(static_cast<TEdit*>(object));
    if (className == QLatin1String("TForm")) return new FormAccessible(static_cast<QWidget*>(object));
    if (className == QLatin1String("TLabel") && IsPageText(static_cast<QLabel*>(object)))
        return new PageTextAccessible(static_cast<QLabel*>(object));
    if (auto* announcement = dynamic_cast<Announcement*>(object)) return new AnnouncementAccessible(announcement);
    return nullptr;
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

void Announce(QWidget* form, const std::string& message, const std::string& detail)
{
    if (message.empty() && detail.empty()) return;
    Announcement* announcement = AnnouncementOf(form);
    if (announcement == nullptr) {
        announcement = new Announcement(form);
        // The form has one child more for a screen reader.
        QAccessibleEvent added(announcement, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&added);
    }
    announcement->message = QString::fromStdString(message);
    announcement->detail = QString::fromStdString(detail);
    // A notification is read out as it is shown: hidden first, it is shown
    // anew each time.
    QAccessibleEvent hidden(announcement, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
    QAccessibleEvent shown(announcement, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

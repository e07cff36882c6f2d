#pragma once
// Whether a window and its controls are as their Designer file lays them out
// (designer_layout.h), and what must hold whatever the layout says: every
// control whole in its window, no caption clipped, every text drawn in the
// face its layout names or in the program's stand-in for it, and the focus
// going round the layout's tab stops.
//
// Each check is a QtTest step: it stops at the first failed comparison.

#include <QAbstractButton>
#include <QDebug>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QtTest>

#include <optional>

#include "tests/ui/designer_layout.h"
#include "ui/program.h"
#include "vcl/forms.h"
#include "vcl/graphics.h"

namespace laid_out {

// The face a text whose layout names `family` is drawn in: the family itself
// where the system has it, else the program's stand-in for it; a family that
// is neither is drawn in no face this names.
inline QString NamedFace(const QString& family)
{
    if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) return family;
    for (const auto& [named, standIn] : FractionCalculatorProgram().fontStandIns)
        if (QString::fromStdString(named) == family) return QString::fromStdString(standIn);
    return family;
}

// `widget` draws in the font its layout describes (its own Font, or the
// nearest enclosing widget's), in the face that font names.
inline void CheckFont(const QWidget* widget, const DesignerLayout& layout, const LayoutWidget& laidOut)
{
    const QVariant described = layout.Inherited(laidOut, QStringLiteral("Font"));
    if (!described.isValid()) return;  // the system's font
    const std::optional<TFontDescription> font = ParseFontDescription(described.toString());
    QVERIFY2(font.has_value(), qPrintable(QStringLiteral("unreadable font \"%1\"").arg(described.toString())));
    QCOMPARE(widget->font().pixelSize(), font->pixels);
    QCOMPARE(widget->font().bold(), font->bold);
    QCOMPARE(widget->font().italic(), font->italic);
    QCOMPARE(QFontInfo(widget->font()).family(), NamedFace(font->family));
}

// The colour a layout property of `laidOut` gives, if it gives one.
inline std::optional<QColor> LaidOutColour(const LayoutWidget& laidOut, const QString& property)
{
    if (!laidOut.dynamic.contains(property)) return std::nullopt;
    const QColor colour(laidOut.dynamic.value(property).toString());
    if (!colour.isValid()) qFatal("%s: no colour %s", qPrintable(laidOut.name), qPrintable(property));
    return colour;
}

inline QString Shown(const QVariant& value)
{
    QString text;
    QDebug(&text) << value;
    return text;
}

// Every standard property the layout gives `widget` but those checked apart
// (its geometry, and a label's buddy) has the value the layout gives it.
inline void CheckProperties(const QWidget* widget, const LayoutWidget& laidOut)
{
    for (auto property = laidOut.properties.cbegin(); property != laidOut.properties.cend(); ++property) {
        const QString& name = property.key();
        QVariant value = property.value();
        if (name == QLatin1String("geometry") || name == QLatin1String("buddy")) continue;
        const QString what = laidOut.name + QLatin1Char('.') + name;
        if (value.metaType() == QMetaType::fromType<Qt::CursorShape>()) {
            QVERIFY2(widget->cursor().shape() == value.value<Qt::CursorShape>(), qPrintable(what));
            continue;
        }
        const QVariant live = widget->property(name.toLatin1().constData());
        QVERIFY2(live.isValid(), qPrintable(what + QStringLiteral(": no such property")));
        QVERIFY2(value.convert(live.metaType()), qPrintable(what + QStringLiteral(": of another type")));
        QVERIFY2(live == value,
                 qPrintable(QStringLiteral("%1 is %2, laid out as %3").arg(what, Shown(live), Shown(value))));
    }
}

// Every widget of `form`, the parts Qt makes inside a control too, lies
// whole inside the window.
inline void CheckWidgetsLieWhole(TForm* form)
{
    for (const QWidget* widget : form->findChildren<QWidget*>()) {
        if (widget->isHidden()) continue;
        const QRect inForm(widget->mapTo(form, QPoint(0, 0)), widget->size());
        QVERIFY2(form->rect().contains(inForm),
                 qPrintable(widget->objectName() + QStringLiteral(" is not whole in its window")));
    }
}

// The control called `name` of `form`: where, with what text, font, colour,
// picture and buddy its layout gives it, its caption unclipped. A hidden form
// is shown first, as its controls settle then.
inline void CheckControl(TForm* form, const DesignerLayout& layout, const QString& name)
{
    const LayoutWidget* laidOut = layout.Widget(name);
    QVERIFY2(laidOut != nullptr, qPrintable(name + QStringLiteral(" is not in ") + layout.path));
    form->Show();
    auto* control = form->findChild<QWidget*>(name);
    QVERIFY2(control != nullptr, qPrintable(name + QStringLiteral(" is not in the window")));
    QVERIFY2(control->inherits(qPrintable(laidOut->className)), qPrintable(laidOut->className));
    QCOMPARE(control->parentWidget()->objectName(), laidOut->parent);

    CheckProperties(control, *laidOut);
    if (QTest::currentTestFailed()) return;
    CheckFont(control, layout, *laidOut);
    if (QTest::currentTestFailed()) return;
    if (const std::optional<QColor> text = LaidOutColour(*laidOut, QStringLiteral("Color")))
        QCOMPARE(control->palette().color(control->foregroundRole()), *text);
    if (const std::optional<QColor> background = LaidOutColour(*laidOut, QStringLiteral("Background"))) {
        QCOMPARE(control->palette().color(control->backgroundRole()), *background);
        QVERIFY(control->autoFillBackground());
    }
    if (laidOut->dynamic.contains(QStringLiteral("Icon"))) {
        auto* button = qobject_cast<QAbstractButton*>(control);
        QVERIFY(button != nullptr);
        // The picture fills the size the layout shows it at.
        QCOMPARE(button->icon().pixmap(button->iconSize()).size(), button->iconSize());
    }

    const QRect geometry = laidOut->properties.value(QStringLiteral("geometry")).toRect();
    const QFontMetrics metrics(control->font());
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // Labels keep their corner and grow, never shrink, to fit their captions.
        QCOMPARE(label->pos(), geometry.topLeft());
        QCOMPARE(label->size(), geometry.size().expandedTo(label->sizeHint()));
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= label->width(), "caption clipped");
        QVERIFY2(metrics.height() <= label->height(), "caption clipped");
        if (laidOut->properties.contains(QStringLiteral("buddy"))) {
            const QString buddy = laidOut->properties.value(QStringLiteral("buddy")).toString();
            QVERIFY(label->buddy() != nullptr);
            QCOMPARE(label->buddy()->objectName(), buddy);
        }
    } else {
        QCOMPARE(control->geometry(), geometry);
        if (auto* button = qobject_cast<QAbstractButton*>(control); button != nullptr && !button->text().isEmpty())
            QVERIFY2(metrics.horizontalAdvance(button->text()) < button->width() - 4, "caption clipped");
    }
}

// The window itself: its size, title and the standard properties its layout
// gives it, its font, window colour and icon; and every widget in it whole.
inline void CheckForm(TForm* form, const DesignerLayout& layout)
{
    const LayoutWidget& laidOut = layout.Form();
    QCOMPARE(form->objectName(), laidOut.name);
    QVERIFY2(form->inherits(qPrintable(laidOut.className)), qPrintable(laidOut.className));
    form->Show();
    QCOMPARE(form->size(), laidOut.properties.value(QStringLiteral("geometry")).toRect().size());
    CheckProperties(form, laidOut);
    if (QTest::currentTestFailed()) return;
    CheckFont(form, layout, laidOut);
    if (QTest::currentTestFailed()) return;
    if (const std::optional<QColor> background = LaidOutColour(laidOut, QStringLiteral("Background")))
        QCOMPARE(form->palette().color(QPalette::Window), *background);
    if (laidOut.dynamic.contains(QStringLiteral("Icon"))) QVERIFY(!form->windowIcon().isNull());
    CheckWidgetsLieWhole(form);
}

// Tab goes round the layout's tab stops, in their order, and stops nowhere else.
inline void CheckTabOrder(TForm* form, const DesignerLayout& layout)
{
    QStringList order;
    QWidget* w = form;
    do {
        w = w->nextInFocusChain();
        if (w->window() == form && w != form && (w->focusPolicy() & Qt::TabFocus)) order << w->objectName();
    } while (w != form);
    QCOMPARE(order, layout.tabStops);
}

}  // namespace laid_out

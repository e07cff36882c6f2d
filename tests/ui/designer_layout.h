#pragma once
// A window's Qt Designer file as the window tests read it: each widget's
// class, name, enclosing widget and properties, and the tab order. The tests
// carry the program's layouts compiled in (under :/layouts/), so that what
// they expect of a control is what its layout says: a caption, a geometry or
// a font changed in Designer needs no change to a test.

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QMetaEnum>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QXmlStreamReader>

struct LayoutWidget {
    QString className;
    QString name;
    QString parent;  // the enclosing widget's name; empty for the form
    // The values by property name: QRect for a rect, QSize for a size, bool,
    // int, Qt::CursorShape, and the text of a string, cstring or enum.
    QMap<QString, QVariant> properties;  // standard properties, set through their setters
    QMap<QString, QVariant> dynamic;     // stdset="0": the layout properties of the windowing layer
};

struct DesignerLayout {
    QString path;
    QList<LayoutWidget> widgets;  // the form first, then its controls as the file lists them
    QStringList tabStops;

    const LayoutWidget& Form() const { return widgets.front(); }
    QList<LayoutWidget> Controls() const { return widgets.mid(1); }

    const LayoutWidget* Widget(const QString& name) const
    {
        for (const LayoutWidget& widget : widgets)
            if (widget.name == name) return &widget;
        return nullptr;
    }

    // A dynamic property of `widget`, or of the nearest enclosing widget that
    // gives it, as a form's font is its controls' unless they name their own.
    QVariant Inherited(const LayoutWidget& widget, const QString& property) const
    {
        for (const LayoutWidget* w = &widget; w != nullptr; w = Widget(w->parent))
            if (w->dynamic.contains(property)) return w->dynamic.value(property);
        return {};
    }
};

namespace designer {

// The value element the reader stands at, read to its end.
inline QVariant ReadValue(QXmlStreamReader& xml, const QString& path)
{
    const QString kind = xml.name().toString();
    if (kind == QLatin1String("string") || kind == QLatin1String("cstring") || kind == QLatin1String("enum"))
        return xml.readElementText();
    if (kind == QLatin1String("bool")) return xml.readElementText() == QLatin1String("true");
    if (kind == QLatin1String("number")) return xml.readElementText().toInt();
    if (kind == QLatin1String("cursorShape")) {
        const QString shape = xml.readElementText();
        bool known = false;
        const int value = QMetaEnum::fromType<Qt::CursorShape>().keyToValue(qPrintable(shape), &known);
        if (!known) qFatal("%s: no cursor shape %s", qPrintable(path), qPrintable(shape));
        return QVariant::fromValue(static_cast<Qt::CursorShape>(value));
    }
    if (kind == QLatin1String("rect") || kind == QLatin1String("size")) {
        QMap<QString, int> field;
        while (xml.readNextStartElement()) field[xml.name().toString()] = xml.readElementText().toInt();
        if (kind == QLatin1String("size")) return QSize(field["width"], field["height"]);
        return QRect(field["x"], field["y"], field["width"], field["height"]);
    }
    // Rather than pass over what the tests would not check.
    qFatal("%s: the tests' layout reader does not know <%s> values yet", qPrintable(path), qPrintable(kind));
    return {};
}

// The <widget> element the reader stands at, and the widgets inside it.
inline void ReadWidget(QXmlStreamReader& xml, const QString& parent, DesignerLayout& layout)
{
    LayoutWidget widget;
    widget.className = xml.attributes().value(QLatin1String("class")).toString();
    widget.name = xml.attributes().value(QLatin1String("name")).toString();
    widget.parent = parent;
    const qsizetype at = layout.widgets.size();
    layout.widgets.append(widget);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("widget")) {
            ReadWidget(xml, widget.name, layout);
        } else if (xml.name() == QLatin1String("property")) {
            const QString name = xml.attributes().value(QLatin1String("name")).toString();
            const bool standard = xml.attributes().value(QLatin1String("stdset")) != QLatin1String("0");
            if (!xml.readNextStartElement())
                qFatal("%s: property %s has no value", qPrintable(layout.path), qPrintable(name));
            const QVariant value = ReadValue(xml, layout.path);
            (standard ? layout.widgets[at].properties : layout.widgets[at].dynamic).insert(name, value);
            xml.skipCurrentElement();  // the end of <property>
        } else {
            xml.skipCurrentElement();
        }
    }
}

}  // namespace designer

// The layout in the Designer file at `path`; a file that cannot be read ends
// the test program.
inline DesignerLayout ReadLayout(const QString& path)
{
    DesignerLayout layout;
    layout.path = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("no layout %s", qPrintable(path));
    QXmlStreamReader xml(&file);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("ui"))
        qFatal("%s is no Designer file", qPrintable(path));
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("widget") && layout.widgets.isEmpty()) {
            designer::ReadWidget(xml, {}, layout);
        } else if (xml.name() == QLatin1String("tabstops")) {
            while (xml.readNextStartElement()) layout.tabStops << xml.readElementText();
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) qFatal("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    if (layout.widgets.isEmpty()) qFatal("%s lays out no form", qPrintable(path));
    return layout;
}

// The layout of the form called `form`, among those compiled into the test.
inline DesignerLayout LayoutOf(const QString& form)
{
    const QDir layouts(QStringLiteral(":/layouts"));
    for (const QString& file : layouts.entryList({QStringLiteral("*.ui")}, QDir::Files)) {
        DesignerLayout layout = ReadLayout(layouts.filePath(file));
        if (layout.Form().name == form) return layout;
    }
    qFatal("no layout in :/layouts lays out %s", qPrintable(form));
    return {};
}

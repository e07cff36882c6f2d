#pragma once
// The font family a control's layout names (its own "Font" property, or the
// nearest enclosing one's), and whether the control draws in that family or
// in the face the program puts in its place.

#include <QFont>
#include <QFontInfo>
#include <QRegularExpression>
#include <QWidget>

inline QString NamedFamily(const QWidget* widget)
{
    for (; widget != nullptr; widget = widget->parentWidget()) {
        const QString font = widget->property("Font").toString();
        const QRegularExpressionMatch quoted = QRegularExpression(QStringLiteral("\"([^\"]+)\"")).match(font);
        if (quoted.hasMatch()) return quoted.captured(1);
    }
    return {};
}

// The face a font of `family` is drawn in, by the same road any text takes.
inline QString FaceFor(const QString& family, const QFont& like)
{
    QFont font(like);
    font.setFamilies({family});
    return QFontInfo(font).family();
}

inline bool DrawsNamedFamily(const QWidget* widget)
{
    return QFontInfo(widget->font()).family() == FaceFor(NamedFamily(widget), widget->font());
}

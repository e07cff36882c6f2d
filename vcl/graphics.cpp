#include "vcl/graphics.h"

#include <QAbstractButton>
#include <QDir>
#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QPixmap>
#include <QPalette>
#include <QStringList>
#include <QWidget>

namespace {

// The button face of the classic light palette; Qt derives the rest (black
// text, white edit boxes, lighter and darker shades) from it.
const QColor kClassicButtonFace(239, 239, 239);

struct FontFamilies {
    std::vector<std::pair<QString, QString>> standIns;  // family, stand-in
    std::vector<std::pair<QString, QString>> drawn;     // looked up already
    QStringList installed;
};
FontFamilies families;

void SetColour(QWidget* widget, QPalette::ColorRole role, const QString& colour)
{
    QPalette palette = widget->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, role, QColor(colour));
    widget->setPalette(palette);
}

// The family to draw a layout's font family in: the family itself where the
// system has it, else its stand-in.
QString DrawnFamily(const QString& family)
{
    for (const auto& [named, drawn] : families.drawn)
        if (named == family) return drawn;
    // Asking Qt for a family the system lacks makes it search every installed
    // font for the nearest one, for each style and size; naming the stand-in
    // straight away skips that search.
    // The installed families, as listed: asking about each by name instead
    // would have fontconfig resolve it as an alias, at a cost every time.
    if (families.installed.isEmpty()) families.installed = QFontDatabase::families();
    QString drawn = family;
    if (!families.installed.contains(family, Qt::CaseInsensitive)) {
        for (const auto& [named, standIn] : families.standIns)
            if (named == family) drawn = standIn;
    }
    families.drawn.emplace_back(family, drawn);
    return drawn;
}

// Qt polishes every control (its style, and for a label its size in the
// face it draws) once the event loop runs, whether its window is shown or
// not. A control of a window not yet on screen is polished when the window
// is first shown instead, so that the windows hidden at start-up do not
// delay the first window's first paint (about 1.5 ms in bench/startup.sh).
// Other start-up work moved the same way gained less than a millisecond
// each when measured there (a label loading its face early, a form's font
// set after its controls, the font configuration and the session bus read
// on second threads), and is done where Qt does it. True for the event that
// this defers, which the caller then drops.
bool DeferredUntilShown(const QWidget* widget, const QEvent* event)
{
    return event->type() == QEvent::PolishRequest && !widget->window()->isVisible();
}

class LayoutProperties : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = static_cast<QWidget*>(watched);
        if (DeferredUntilShown(widget, event)) return true;
        if (event->type() != QEvent::DynamicPropertyChange) return false;
        const QByteArray name = static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName();
        const QString value = widget->property(name.constData()).toString();
        if (name == "Font") {
            SetLayoutFont(widget, value);
        } else if (name == "Color") {
            SetColour(widget, widget->foregroundRole(), value);
        } else if (name == "Background") {
            SetColour(widget, widget->backgroundRole(), value);
            widget->setAutoFillBackground(true);
        } else if (name == "Icon") {
            if (widget->isWindow())
                widget->setWindowIcon(ReadIcon(value));
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                button->setIcon(ReadIcon(value));
        }
        return false;
    }
};

}  // namespace

std::optional<TFontDescription> ParseFontDescription(const QString& described)
{
    TFontDescription font;
    const QStringList words = described.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    qsizetype i = 0;
    for (; i < words.size(); ++i) {
        if (words.at(i) == QLatin1String("bold") && !font.bold)
            font.bold = true;
        else if (words.at(i) == QLatin1String("italic") && !font.italic)
            font.italic = true;
        else
            break;
    }
    if (i == words.size() || !words.at(i).endsWith(QLatin1String("px"))) return std::nullopt;
    bool number = false;
    font.pixels = words.at(i).chopped(2).toInt(&number);
    if (!number || font.pixels <= 0) return std::nullopt;
    font.family = words.mid(i + 1).join(QLatin1Char(' '));
    if (font.family.startsWith(QLatin1Char('"'))) {
        if (font.family.size() < 2 || !font.family.endsWith(QLatin1Char('"'))) return std::nullopt;
        font.family = font.family.mid(1, font.family.size() - 2);
    }
    if (font.family.isEmpty() || font.family.contains(QLatin1Char('"'))) return std::nullopt;
    return font;
}

void SetFontStandIns(const std::vector<std::pair<std::string, std::string>>& standIns)
{
    families = {};
    for (const auto& [family, standIn] : standIns) {
        // Qt tries a family itself before its substitutes, so a system that
        // has the real face draws it.
        QFont::insertSubstitution(QString::fromStdString(family), QString::fromStdString(standIn));
        families.standIns.emplace_back(QString::fromStdString(family), QString::fromStdString(standIn));
    }
}

void SetLayoutFont(QWidget* widget, const QString& described)
{
    const std::optional<TFontDescription> read = ParseFontDescription(described);
    if (!read) {
        qWarning("%s: the layout's font \"%s\" is not [bold] [italic] <size>px <family>",
                 qPrintable(widget->objectName()), qPrintable(described));
        return;
    }
    QFont font;
    font.setBold(read->bold);
    font.setItalic(read->italic);
    font.setPixelSize(read->pixels);
    font.setFamilies({DrawnFamily(read->family)});
    widget->setFont(font);
}

namespace {

QIcon ReadIconFile(const QString& path, const QByteArray& format)
{
    // Told the format, Qt reads a picture straight away. Told nothing, as
    // QIcon::addFile tells it, it first loads every picture plugin it has to
    // ask each whether it reads the file.
    const int dot = path.lastIndexOf(QLatin1Char('.'));
    const bool suffixed = dot > path.lastIndexOf(QLatin1Char('/'));
    const QByteArray named = !format.isEmpty() ? format : suffixed ? path.mid(dot + 1).toLower().toLatin1() : QByteArray();
    QIcon icon;
    const auto add = [&](const QString& file, const QByteArray& kind) {
        QImageReader reader(file, kind);
        reader.setAutoDetectImageFormat(false);
        QImage picture;
        if (!reader.read(&picture)) return false;
        // The reader marks a NAME@2x picture as drawn for twice the density,
        // and QIcon would then count it as a picture of half its size, which
        // no ratio between 1 and 2 asks for: at 1.25 or 1.5 it would draw the
        // plain picture scaled up. Counted at its own size, it is the one
        // scaled down for every ratio above 1.
        picture.setDevicePixelRatio(1);
        icon.addPixmap(QPixmap::fromImage(std::move(picture)));
        return true;
    };
    // A folder of one picture a size: the window system and QIcon pick the
    // size they draw from all of them, at every density.
    if (const QDir folder(path); !suffixed && folder.exists()) {
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files))
            add(file.filePath(), file.suffix().toLower().toLatin1());
        return icon;
    }
    // A picture Qt does not read by itself is left to its plugins.
    if (named.isEmpty() || !add(path, named)) return QIcon(path);
    // On a denser screen, the picture drawn for it too; QIcon picks the
    // size it draws from those it has.
    if (qGuiApp->devicePixelRatio() > 1) {
        QString dense = path;
        dense.insert(suffixed ? dot : path.size(), QStringLiteral("@2x"));
        if (QFile::exists(dense)) add(dense, named);
    }
    return icon;
}

}  // namespace

QIcon ReadIcon(const QString& path, const QByteArray& format)
{
    // The program's own pictures, compiled into it, do not change while it
    // runs: each is read once a process (the tests make their windows again
    // for each case, and decoding the pictures was a tenth of that). The
    // icons share their pictures, as copies of one QIcon do. The pictures
    // live as long as the process.
    if (!path.startsWith(QLatin1Char(':'))) return ReadIconFile(path, format);
    static auto* const read = new QHash<QString, QIcon>;
    const bool dense = qGuiApp != nullptr && qGuiApp->devicePixelRatio() > 1;
    const QString key = path + QLatin1Char('\n') + QString::fromLatin1(format) + (dense ? QStringLiteral("\n@2x") : QString());
    if (const auto found = read->constFind(key); found != read->constEnd()) return *found;
    const QIcon icon = ReadIconFile(path, format);
    read->insert(key, icon);
    return icon;
}

void UseLayoutProperties(QWidget* widget)
{
    static LayoutProperties* const filter = new LayoutProperties;  // lives as long as the process
    widget->installEventFilter(filter);
}

void UseClassicPalette(QWidget* form)
{
    const QPalette classic(kClassicButtonFace);
    QPalette fixed = form->palette();
    // Role by role, keeping what the layout set itself (the form's window
    // colour): only a role set so counts as the form's own rather than
    // inherited from the desktop's palette, and so reaches its controls.
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto g = static_cast<QPalette::ColorGroup>(group);
            const auto r = static_cast<QPalette::ColorRole>(role);
            if (!fixed.isBrushSet(g, r)) fixed.setBrush(g, r, classic.brush(g, r));
        }
    }
    form->setPalette(fixed);
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (control->isWindow() || control->palette().isBrushSet(QPalette::Active, QPalette::Window)) continue;
        QPalette shades = control->palette();
        shades.setColor(QPalette::Window, kClassicButtonFace);
        control->setPalette(shades);
    }
}

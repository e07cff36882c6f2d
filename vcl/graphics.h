#pragma once
// Layout properties and drawing: the fonts, colours and pictures a form's
// Qt Designer file gives its widgets as dynamic properties, read when they
// are set, and the palette of a form with fixed colours.
//
//   Font         "[bold] [italic] <size>px <family>", as in bold 24px "Technical":
//                the words bold and italic in either order, a size in pixels
//                above 0, then the family, in double quotes or bare to the end.
//                A family the system lacks is drawn in the program's stand-in
//                (SetFontStandIns). A form's font is its controls' unless they
//                name their own; the form takes it once its controls exist.
//   Color        "#rrggbb": the text colour.
//   Background   "#rrggbb": a background of the widget's own; on a form, the
//                window colour.
//   Icon         the Qt resource path of a form's window icon or of a button's
//                picture, in the format its suffix names ("author.png"). A
//                picture drawn for a denser screen lies beside it with @2x
//                before the suffix ("author@2x.png"). An icon drawn at several
//                sizes is a folder of them, each in the format its suffix
//                names ("notebook", holding 16.png, 32.png, ...).
//
// A form whose layout gives its own window colour draws on it with the
// classic light palette (black text, white edit boxes, light buttons)
// whatever the desktop's colour theme, so that its texts stay readable; a
// form without one follows the theme.

#include <QByteArray>
#include <QFont>
#include <QIcon>
#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QWidget;

// A Font property, read.
struct TFontDescription {
    bool bold = false;
    bool italic = false;
    int pixels = 0;
    QString family;

    friend bool operator==(const TFontDescription&, const TFontDescription&) = default;
};

// Reads a Font property; nothing for a text outside the grammar above.
std::optional<TFontDescription> ParseFontDescription(const QString& described);

// The faces drawn for families the system lacks, as (family, stand-in)
// pairs; replaces those given before.
void SetFontStandIns(const std::vector<std::pair<std::string, std::string>>& standIns);

// Gives `widget` the font a Font property describes, in the family it is
// drawn in; a description outside the grammar is reported and changes nothing.
void SetLayoutFont(QWidget* widget, const QString& described);

// The picture at `path` (a Qt resource) in `format`, by default the one its
// suffix names, with the picture drawn for a denser screen where there is one;
// or every picture in the folder at `path`, each in the format its suffix names.
QIcon ReadIcon(const QString& path, const QByteArray& format = {});

// Has `widget` follow the properties above as its layout sets them. Until
// its window is first shown, a widget is not settled (polished): showing
// settles it anyway, and measuring the texts of windows no one sees yet only
// delays the first one.
void UseLayoutProperties(QWidget* widget);

// The classic light palette for `form`, whose layout fixes its window colour,
// and the shades of its controls' frames taken from the classic window
// colour rather than from the form's own.
void UseClassicPalette(QWidget* form);

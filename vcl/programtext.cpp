#include "vcl/programtext.h"

#include <QChar>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <optional>
#include <vector>

namespace {

bool IsVulgarFraction(char32_t c) { return QChar::decompositionTag(c) == QChar::Fraction; }

// Embeddings, overrides and isolates: they reorder what follows them. The
// marks (U+200E, U+200F, U+061C) only lean on their neighbours: they are
// passed over with the other format characters, and where they draw the
// digits out of their order, DrawnAsRead refuses the text.
bool ReordersText(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The line the box lays `text` out as: its paragraph's direction taken
// from the text, as a line edit takes it, on one line however long.
void LayOutAsTheBox(QTextLayout& layout, Qt::LayoutDirection direction = Qt::LayoutDirectionAuto)
{
    QTextOption option;
    option.setTextDirection(direction);
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

// Whether a format character shows where it stands. Most draw nothing; some
// (the Arabic number signs, the end of an ayah) are drawn like any other
// character, or as a box where no face has them. Told by drawing it, in the
// application's font and whatever face stands in for it, once for each.
// Without an application to draw with, none is taken as drawn.
bool DrawsItself(char32_t c)
{
    if (qGuiApp == nullptr) return false;
    static QHash<char32_t, bool> known;
    if (const auto found = known.constFind(c); found != known.constEnd()) return *found;
    const QFont font = QGuiApplication::font();
    const int room = 4 * QFontMetrics(font).height();
    // Not last on the line, where a soft hyphen shows.
    QTextLayout layout(QString::fromUcs4(&c, 1) + QLatin1Char(' '), font);
    LayOutAsTheBox(layout, Qt::LeftToRight);
    QImage picture(room, room, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        QPainter painter(&picture);
        painter.setPen(Qt::black);
        layout.draw(&painter, QPointF(room / 4, room / 4));
    }
    bool drawn = false;
    for (int y = 0; y < picture.height() && !drawn; ++y)
        for (int x = 0; x < picture.width() && !drawn; ++x) drawn = picture.pixel(x, y) != qRgb(255, 255, 255);
    known.insert(c, drawn);
    return drawn;
}

// One character as the program reads it, after normalisation: nothing for
// an invisible format character.
std::optional<char32_t> ReadCharacter(char32_t c)
{
    if (ReordersText(c)) return c;
    if (QChar::category(c) == QChar::Other_Format) {
        if (DrawsItself(c)) return c;  // kept, for the reader to refuse
        return std::nullopt;
    }
    if (QChar::category(c) == QChar::Number_DecimalDigit) return U'0' + static_cast<char32_t>(QChar::digitValue(c));
    switch (c) {
    case U'\u2044':  // FRACTION SLASH
    case U'\u2215':  // DIVISION SLASH
        return U'/';
    case U'\u2212':  // MINUS SIGN
        return U'-';
    default:
        return c;
    }
}

// Reads `segment` (no vulgar fraction in it) onto the end of `read`.
void ReadSegment(const QString& segment, QList<char32_t>& read)
{
    // Code point by code point: digits of some scripts lie beyond the first
    // 65536 characters, in two UTF-16 units each.
    for (const char32_t c : segment.normalized(QString::NormalizationForm_KC).toUcs4())
        if (const std::optional<char32_t> kept = ReadCharacter(c)) read.append(*kept);
}

// Where `read` is blanks, an optional sign, one vulgar fraction and blanks,
// the fraction's index in it.
std::optional<qsizetype> LoneVulgarFraction(const QList<char32_t>& read)
{
    qsizetype i = 0;
    while (i < read.size() && IsBlank(read[i])) ++i;
    if (i < read.size() && (read[i] == U'+' || read[i] == U'-')) ++i;
    if (i == read.size() || !IsVulgarFraction(read[i])) return std::nullopt;
    const qsizetype at = i++;
    while (i < read.size() && IsBlank(read[i])) ++i;
    if (i != read.size()) return std::nullopt;
    return at;
}


// A digit of a script written from right to left, whose readers read a
// fraction drawn right to left as written.
bool IsRightToLeftDigit(char32_t c)
{
    if (QChar::category(c) != QChar::Number_DecimalDigit) return false;
    switch (QChar::script(c)) {
    case QChar::Script_Arabic:
    case QChar::Script_Nko:
    case QChar::Script_Adlam:
    case QChar::Script_HanifiRohingya:
        return true;
    default:
        return false;
    }
}

// Whether `c` can set any part of a text right to left. Without one, every
// bidi level of the text is that of a left-to-right paragraph, so nothing
// is reordered.
bool MayRunRightToLeft(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirRLE:
    case QChar::DirRLO:
    case QChar::DirRLI:
    case QChar::DirFSI:
        return true;
    default:
        return false;
    }
}

bool IsSpaceLike(char32_t c) { return IsBlank(c) || QChar::isSpace(c); }

bool IsDrawnDigit(char32_t c)
{
    return QChar::category(c) == QChar::Number_DecimalDigit || QChar::digitValue(c) >= 0;
}

// A stretch of a text that the reader takes as one thing: a number, its
// digits in pieces where a format character stands between them, or a
// single other character.
struct Piece {
    qsizetype from;  // UTF-16 index of its first character
    qsizetype to;    // and of its last
};
struct Token {
    std::vector<Piece> pieces;
    bool number = false;
};

// Where the box draws the character at `at`: the left edge of its leftmost
// glyph, or nothing when it has no glyph.
std::optional<qreal> DrawnAt(const QTextLine& line, const QString& text, qsizetype at)
{
    const int length = text[at].isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    std::optional<qreal> left;
    for (const QGlyphRun& run : line.glyphRuns(static_cast<int>(at), length))
        for (const QPointF& position : run.positions())
            left = left ? std::min(*left, position.x()) : position.x();
    return left;
}

// Whether the box draws `text` in the order it is read: its numbers, signs
// and slashes from left to right, or, for a fraction wholly in the digits
// of a right-to-left script, from right to left, as its readers read them;
// and each number's digits from left to right. Decided from the places
// where Qt draws each of them, that is from the bidi levels it gives them.
bool DrawnAsRead(const QString& text)
{
    if (qGuiApp == nullptr) return true;  // nothing is drawn without one
    const QList<uint> characters = text.toUcs4();
    // Which letters stand where does not matter: a text with letters is
    // refused whatever their order. What is laid out is the text with each
    // run of one blank or one format character drawn as one, and each run of
    // digits of one direction as its first and last: the bidi levels of the
    // rest are the same, and a text of a million blanks is laid out at once.
    QString laidOut;
    std::vector<Token> tokens;
    bool allRightToLeft = true;
    bool broken = true;  // by a blank: the next digit starts a new token
    std::optional<char32_t> previous;
    for (const char32_t c : characters) {
        const QString unit = QString::fromUcs4(&c, 1);
        const bool repeated = previous == c;
        previous = c;
        if (IsSpaceLike(c)) {
            broken = true;
            if (!repeated) laidOut += unit;
        } else if (QChar::category(c) == QChar::Other_Format || QChar::category(c) == QChar::Other_Control) {
            if (repeated) continue;
            laidOut += unit;
            if (!tokens.empty() && tokens.back().number) tokens.back().pieces.push_back({-1, -1});
        } else if (IsDrawnDigit(c)) {
            allRightToLeft = allRightToLeft && IsRightToLeftDigit(c);
            if (broken || tokens.empty() || !tokens.back().number) tokens.push_back({{{-1, -1}}, true});
            Piece& piece = tokens.back().pieces.back();
            // The last digit of the run, not yet its first, gives way to this one.
            if (piece.from >= 0 && piece.to > piece.from &&
                QChar::direction(laidOut.mid(piece.to).toUcs4().front()) == QChar::direction(c)) {
                laidOut.truncate(piece.to);
            }
            if (piece.from < 0) piece.from = laidOut.size();
            piece.to = laidOut.size();
            laidOut += unit;
            broken = false;
        } else {
            tokens.push_back({{{laidOut.size(), laidOut.size()}}, false});
            laidOut += unit;
            broken = true;
        }
        // More than a sign, a number, a slash, a sign and a number is no
        // fraction in any order, and the reader refuses it as it is.
        if (tokens.size() > 5) return true;
    }
    QTextLayout layout(laidOut, QGuiApplication::font());
    LayOutAsTheBox(layout);
    const QTextLine line = layout.lineAt(0);
    std::vector<qreal> places;
    for (Token& token : tokens) {
        std::erase_if(token.pieces, [](const Piece& p) { return p.from < 0; });
        std::optional<qreal> previousEnd;
        qreal left = 0, right = 0;
        for (const Piece& piece : token.pieces) {
            const std::optional<qreal> first = DrawnAt(line, laidOut, piece.from);
            const std::optional<qreal> last = DrawnAt(line, laidOut, piece.to);
            if (!first || !last) return true;  // not drawn at all
            if (*last < *first) return false;
            if (previousEnd && *first < *previousEnd) return false;  // a number's digits out of order
            if (!previousEnd) left = *first;
            previousEnd = *last;
            right = *last;
        }
        places.push_back((left + right) / 2);
    }
    if (std::is_sorted(places.begin(), places.end())) return true;
    return allRightToLeft && std::is_sorted(places.rbegin(), places.rend());
}

// Raised and lowered digits ("²", "₃"): compatibility normalisation makes
// them digits, so that "2³" would read as 23. They read only as a whole
// raised numerator over a whole lowered denominator ("²/₃", "⁵⁄₈").
enum class Height { Level, Raised, Lowered };

Height HeightOf(char32_t c)
{
    const QChar::Decomposition tag = QChar::decompositionTag(c);
    if (tag != QChar::Super && tag != QChar::Sub) return Height::Level;
    const QList<uint> plain = QChar::decomposition(c).toUcs4();
    if (plain.size() != 1 || QChar::category(plain.front()) != QChar::Number_DecimalDigit) return Height::Level;
    return tag == QChar::Super ? Height::Raised : Height::Lowered;
}

// `c` as the reader takes it, alone.
char32_t Plain(char32_t c)
{
    const QList<uint> normal = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC).toUcs4();
    if (normal.size() != 1) return c;
    return ReadCharacter(normal.front()).value_or(c);
}

bool RaisedDigitsReadWhole(const QString& text)
{
    const QList<uint> characters = text.toUcs4();
    std::vector<char32_t> seen;
    for (const char32_t c : characters)
        if (QChar::category(c) != QChar::Other_Format) seen.push_back(c);
    std::size_t i = 0;
    const auto blanks = [&] {
        while (i < seen.size() && IsSpaceLike(Plain(seen[i]))) ++i;
    };
    const auto digits = [&](Height height) {
        const std::size_t from = i;
        while (i < seen.size() && HeightOf(seen[i]) == height) ++i;
        return i > from;
    };
    blanks();
    if (i < seen.size() && HeightOf(seen[i]) == Height::Level && (Plain(seen[i]) == U'+' || Plain(seen[i]) == U'-'))
        ++i;
    if (!digits(Height::Raised)) return false;
    blanks();
    if (i == seen.size() || HeightOf(seen[i]) != Height::Level || Plain(seen[i]) != U'/') return false;
    ++i;
    blanks();
    if (!digits(Height::Lowered)) return false;
    blanks();
    return i == seen.size();
}

// What in a text calls for a closer look: a raised or lowered digit, or a
// character that may set part of it right to left. One pass over the text
// as it is, since nearly every text has neither.
struct Findings {
    bool raisedOrLowered = false;
    bool rightToLeft = false;
};

Findings Look(const QString& text)
{
    Findings found;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (c < 0x80) continue;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(text[i], text[i + 1]), ++i;
        found.raisedOrLowered = found.raisedOrLowered || HeightOf(c) != Height::Level;
        found.rightToLeft = found.rightToLeft || MayRunRightToLeft(c);
    }
    return found;
}

}  // namespace

std::string ToProgramText(const QString& text)
{
    // Kept as typed, which the reader refuses: a text that the box shows as
    // another number than the one it would read.
    const Findings found = Look(text);
    if ((found.raisedOrLowered && !RaisedDigitsReadWhole(text)) || (found.rightToLeft && !DrawnAsRead(text)))
        return text.toStdString();
    // A vulgar fraction is set apart from normalisation, which would run
    // it into a number before it ("1½" into "11⁄2"). Every one lies in the
    // first 65536 characters, in one UTF-16 unit.
    QList<char32_t> read;
    read.reserve(text.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !IsVulgarFraction(text[i].unicode())) continue;
        ReadSegment(start == 0 && i == text.size() ? text : text.sliced(start, i - start), read);
        if (i < text.size()) read.append(text[i].unicode());
        start = i + 1;
    }
    if (const std::optional<qsizetype> at = LoneVulgarFraction(read)) {
        QList<char32_t> whole;
        ReadSegment(QString::fromUcs4(&read[*at], 1), whole);
        read.remove(*at);
        for (qsizetype i = 0; i < whole.size(); ++i) read.insert(*at + i, whole[i]);
    }
    return QString::fromUcs4(read.constData(), read.size()).toStdString();
}

std::string SystemDecimalSeparator()
{
#if defined(Q_OS_WIN)
    // The user's own setting.
    return QLocale::system().decimalPoint().toStdString();
#else
    // The C library's, which Qt set from the environment when it started:
    // what the system's own programs show beside Latin digits. Qt's system
    // locale gives the separator of the locale's native digits ("٫" in
    // Arabic and Persian), which no system shows next to Latin ones.
    const std::lconv* conventions = std::localeconv();
    return conventions != nullptr && conventions->decimal_point != nullptr && *conventions->decimal_point != '\0'
               ? conventions->decimal_point
               : ".";
#endif
}

std::string GroupedCount(unsigned long long count)
{
#if defined(Q_OS_WIN)
    std::string mark = QLocale::system().groupSeparator().toStdString();
#else
    const std::lconv* conventions = std::localeconv();
    std::string mark = conventions != nullptr && conventions->thousands_sep != nullptr ? conventions->thousands_sep : "";
#endif
    // The C locale groups nothing; its full stop leaves the comma free.
    if (mark.empty() && SystemDecimalSeparator() == ".") mark = ",";
    if (mark == SystemDecimalSeparator()) mark.clear();
    std::string digits = std::to_string(count);
    for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0 && !mark.empty(); at -= 3)
        digits.insert(static_cast<std::size_t>(at), mark);
    return digits;
}

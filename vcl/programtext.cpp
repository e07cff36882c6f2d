#include "vcl/programtext.h"

#include <QChar>
#include <QList>
#include <QLocale>

#include <clocale>
#include <cstddef>
#include <optional>

namespace {

bool IsVulgarFraction(char32_t c) { return QChar::decompositionTag(c) == QChar::Fraction; }

// Embeddings, overrides and isolates: they reorder what follows them. The
// marks (U+200E, U+200F, U+061C) only lean on their neighbours and are
// passed over with the other format characters.
bool ReordersText(char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// One character as the program reads it, after normalisation: nothing for
// an invisible format character.
std::optional<char32_t> ReadCharacter(char32_t c)
{
    if (ReordersText(c)) return c;
    if (QChar::category(c) == QChar::Other_Format) return std::nullopt;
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

bool CannotBeSeen(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::string ToProgramText(const QString& text)
{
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

std::string QuotedText(const QString& text)
{
    constexpr int kQuotedCharacters = 60;
    QString quoted = QStringLiteral("'");
    int count = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (count++ == kQuotedCharacters) {
            quoted += QStringLiteral("...");
            break;
        }
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (CannotBeSeen(c))
            quoted += QStringLiteral("<U+%1>").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
        else
            quoted += QString::fromUcs4(&c, 1);
    }
    return (quoted + QLatin1Char('\'')).toStdString();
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

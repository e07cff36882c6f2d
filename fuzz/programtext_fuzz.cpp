// Arbitrary Unicode along the whole road from a box's text to a fraction:
// ToProgramText, then the reading. What the box shows as something other
// than it holds must be refused, whatever else the text holds (each such
// rule is one line of kMustRefuse); every other text must read as a model of
// the Unicode reading says, written here afresh over the 8-bit model; and a
// text that reads as a fraction is never one the box refuses as too slow to
// draw.
//
// Input: bit 0 of byte 0 says how the rest is read, as UTF-16 (two bytes a
// unit, lone surrogates and all) or as UTF-8.
//
// What the box draws (a format character that shows, digits drawn out of
// their order) the reading tells from Qt's own layout, in the application's
// fonts: the target runs with an application on Qt's offscreen platform, and
// the model claims nothing of a text whose reading hangs on its drawing
// beyond what kMustRefuse says.

#include <QChar>
#include <QGuiApplication>
#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>

#include "arith/errors.h"
#include "arith/fraction.h"
#include "fuzz/reading_model.h"
#include "vcl/programtext.h"
#include "vcl/textcost.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

bool IsBlank(char32_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

bool IsVulgarFraction(char32_t c) { return QChar::decompositionTag(c) == QChar::Fraction; }

// The text as typed, in code points; a lone surrogate stands for itself.
std::u32string CodePoints(const QString& text)
{
    std::u32string points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            points += QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        } else {
            points += text[i].unicode();
        }
    }
    return points;
}

// How one character reads on its own: its compatibility form.
QString Plain(char32_t c) { return QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC); }

bool ReadsAsBlanks(char32_t c)
{
    const QString plain = Plain(c);
    return !plain.isEmpty() && std::all_of(plain.begin(), plain.end(), [](QChar b) { return IsBlank(b.unicode()); });
}

bool ReadsAsSign(char32_t c)
{
    const QString plain = Plain(c);
    return plain == u"+" || plain == u"-" || plain == u"\u2212";
}

bool Invisible(char32_t c) { return QChar::category(c) == QChar::Other_Format; }

// A raised (superscript) or lowered (subscript) digit: 'r' or 'l'.
char Height(char32_t c)
{
    const QChar::Decomposition tag = QChar::decompositionTag(c);
    const QString plain = QChar::decomposition(c);
    if ((tag != QChar::Super && tag != QChar::Sub) || plain.size() != 1 || !plain[0].isDigit()) return 0;
    return tag == QChar::Super ? 'r' : 'l';
}

// Raised or lowered digits read only as a whole raised numerator over a
// whole lowered denominator ("²/₃"): elsewhere they would run into the
// digits beside them ("2³" is not 23).
bool RaisedDigitsAstray(const std::u32string& text)
{
    std::string kinds;  // one letter a character the reading sees
    for (const char32_t c : text) {
        if (Invisible(c)) continue;
        const QString plain = Plain(c);
        kinds += Height(c) != 0                                ? Height(c)
                 : ReadsAsBlanks(c)                            ? 'b'
                 : ReadsAsSign(c)                              ? 's'
                 : plain == u"/" || plain == u"\u2044" || plain == u"\u2215" ? '/'
                                                               : 'x';
    }
    if (kinds.find_first_of("rl") == std::string::npos) return false;
    static const std::regex whole("b*s?r+b*/b*l+b*");
    return !std::regex_match(kinds, whole);
}

// Blanks, an optional sign directly before one vulgar fraction, and blanks:
// the one place a vulgar fraction stands for a fraction. The invisible
// format characters are not there.
bool LoneVulgarFraction(const std::u32string& text)
{
    std::size_t i = 0;
    const auto passed = [&](bool (*over)(char32_t)) {
        while (i < text.size() && (Invisible(text[i]) || over(text[i]))) ++i;
    };
    passed(ReadsAsBlanks);
    if (i < text.size() && ReadsAsSign(text[i])) ++i;
    passed([](char32_t) { return false; });
    if (i == text.size() || !IsVulgarFraction(text[i])) return false;
    ++i;
    passed(ReadsAsBlanks);
    return i == text.size();
}

// What the box would show as something other than it holds. Each rule
// holds of the text as typed; a text that any rule holds of must be refused.
struct MustRefuse {
    const char* what;
    bool (*holds)(const std::u32string& text);
};

const MustRefuse kMustRefuse[] = {
    {"an embedding, override or isolate, which draws what follows in another order",
     [](const std::u32string& t) {
         return std::any_of(t.begin(), t.end(),
                            [](char32_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); });
     }},
    {"a vulgar fraction beside a number, which would run into it",
     [](const std::u32string& t) {
         return std::any_of(t.begin(), t.end(), IsVulgarFraction) && !LoneVulgarFraction(t);
     }},
    {"raised or lowered digits but as a raised numerator over a lowered denominator", RaisedDigitsAstray},
    {"a format character drawn where it stands: the marks that number signs are written with",
     [](const std::u32string& t) {
         return std::any_of(t.begin(), t.end(), [](char32_t c) {
             return (c >= 0x0600 && c <= 0x0605) || c == 0x06DD || c == 0x070F || c == 0x0890 || c == 0x0891 ||
                    c == 0x08E2 || c == 0x110BD || c == 0x110CD;
         });
     }},
};

// Whether how the text reads hangs on how it is drawn: a format character
// other than the plainly invisible ones (which may be drawn, and is then
// refused), or a character that can set part of the text right to left
// (which may draw its digits out of their order, and is then refused).
bool ReadingHangsOnDrawing(const std::u32string& text)
{
    return std::any_of(text.begin(), text.end(), [](char32_t c) {
        if (Invisible(c) && !((c >= 0x200B && c <= 0x200E) || c == 0x2060 || c == 0xFEFF)) return true;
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
    });
}

// The Unicode reading, told as a user would be told it: compatibility
// forms are their plain forms, a digit of any script is its digit, the
// fraction and division slashes are "/", the minus sign is "-", and the
// invisible format characters are not there. The rest is the 8-bit model.
std::optional<Fraction> UnicodeModel(const QString& text)
{
    std::string plain;
    for (const char32_t c : CodePoints(text.normalized(QString::NormalizationForm_KC))) {
        if (QChar::category(c) == QChar::Other_Format) continue;
        if (QChar::category(c) == QChar::Number_DecimalDigit) {
            plain += static_cast<char>('0' + QChar::digitValue(c));
        } else if (c == U'\u2044' || c == U'\u2215') {
            plain += '/';
        } else if (c == U'\u2212') {
            plain += '-';
        } else if (c < 0x80) {
            plain += static_cast<char>(c);
        } else {
            return std::nullopt;  // nothing else can be part of a fraction
        }
    }
    return Model(plain);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) return 0;
    const auto* rest = reinterpret_cast<const char*>(data + 1);
    const auto length = static_cast<qsizetype>(size - 1);
    QString text;
    if ((data[0] & 1) != 0) {
        for (qsizetype i = 0; i + 1 < length; i += 2)
            text += QChar(static_cast<char16_t>(static_cast<std::uint8_t>(rest[i]) |
                                                static_cast<std::uint8_t>(rest[i + 1]) << 8));
    } else {
        text = QString::fromUtf8(rest, length);
    }

    const std::string read = ToProgramText(text);
    // What the program reads is well-formed UTF-8 (a byte order mark at its
    // start included).
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString back = utf8(QByteArrayView(read.data(), static_cast<qsizetype>(read.size())));
    Require(!utf8.hasError() && back.toStdString() == read);

    Fraction fraction{7, 9};
    bool reads = true;
    try {
        fraction.Parse(read);
    } catch (const EConvertError&) {
        reads = false;
        Require(fraction == Fraction{7, 9});  // a refused text changes nothing
    }

    const std::u32string typed = CodePoints(text);
    bool mustRefuse = false;
    for (const MustRefuse& rule : kMustRefuse) mustRefuse = mustRefuse || rule.holds(typed);
    const std::optional<Fraction> expected = UnicodeModel(text);
    if (mustRefuse) Require(!reads);
    // What reads, reads as the model says; what the model reads must read,
    // unless the drawing may have refused it.
    if (reads) Require(expected.has_value() && fraction == *expected);
    if (expected && !mustRefuse && !ReadingHangsOnDrawing(typed)) Require(reads);
    // A box takes every text that reads as a fraction, whatever it costs.
    if (reads) Require(CanBeFraction(text));
    return 0;
}

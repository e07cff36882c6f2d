#include "arith/fraction.h"

#include <cstdint>
#include <limits>
#include <string_view>

#include "vcl/sysutils.h"

namespace {

// A signed integer of up to 64 bits of magnitude. Every product of two 32-bit
// members, and every sum or difference of two such products, fits, so the
// operators compute their raw result exactly before reducing it.
struct Wide {
    bool negative = false;
    std::uint64_t magnitude = 0;
};

Wide FromInt32(std::int32_t v)
{
    const auto value = static_cast<std::int64_t>(v);
    return {value < 0, static_cast<std::uint64_t>(value < 0 ? -value : value)};
}

Wide Product(std::int32_t a, std::int32_t b)
{
    const Wide x = FromInt32(a);
    const Wide y = FromInt32(b);
    return {x.negative != y.negative, x.magnitude * y.magnitude};
}

Wide Sum(Wide a, Wide b)
{
    if (a.negative == b.negative) return {a.negative, a.magnitude + b.magnitude};
    if (a.magnitude >= b.magnitude) return {a.negative, a.magnitude - b.magnitude};
    return {b.negative, b.magnitude - a.magnitude};
}

Wide Negated(Wide a) { return {!a.negative, a.magnitude}; }

std::uint64_t GreatestCommonDivisor(std::uint64_t a, std::uint64_t b)
{
    while (b != 0) {
        const std::uint64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Lowest terms, signs untouched. Returns false, changing nothing, for a
// non-zero numerator over zero; a zero numerator becomes 0/1.
bool LowestTerms(Wide& num, Wide& den)
{
    if (num.magnitude != 0 && den.magnitude == 0) return false;
    if (num.magnitude == 0) {
        num = {false, 0};
        den = {false, 1};
        return true;
    }
    const std::uint64_t divisor = GreatestCommonDivisor(num.magnitude, den.magnitude);
    num.magnitude /= divisor;
    den.magnitude /= divisor;
    return true;
}

constexpr std::uint64_t kLargestPositive = std::numeric_limits<std::int32_t>::max();
constexpr std::uint64_t kLargestNegative = kLargestPositive + 1;  // magnitude of INT32_MIN

bool Fits(Wide a) { return a.magnitude <= (a.negative ? kLargestNegative : kLargestPositive); }

std::int32_t Narrowed(Wide a)
{
    const auto magnitude = static_cast<std::int64_t>(a.magnitude);
    return static_cast<std::int32_t>(a.negative ? -magnitude : magnitude);
}

Fraction Reduced(Wide num, Wide den)
{
    LowestTerms(num, den);
    if (!Fits(num) || !Fits(den))
        throw EIntOverflow("Integer overflow: the result does not fit in 32-bit numbers");
    return {Narrowed(num), Narrowed(den)};
}

// Longest stretch of the reader's text quoted back in an error message.
constexpr std::size_t kQuotedLength = 60;

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Bytes of a control character at the start of `text`, or 0: the C0 controls
// and DEL, the C1 controls (U+0080 to U+009F) and the line and paragraph
// separators (U+2028, U+2029), in UTF-8.
std::size_t ControlLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    if (byte(0) < 0x20 || byte(0) == 0x7F) return 1;
    if (text.size() >= 2 && byte(0) == 0xC2 && byte(1) >= 0x80 && byte(1) <= 0x9F) return 2;
    if (text.size() >= 3 && byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9)) return 3;
    return 0;
}

// The reader's text as an error message quotes it: at most kQuotedLength
// bytes, never cut inside a UTF-8 character, and on one line, with every
// control character shown as a blank.
std::string Quoted(std::string_view text)
{
    const bool shortened = text.size() > kQuotedLength;
    if (shortened) {
        std::size_t cut = kQuotedLength;
        while (cut > 0 && IsContinuationByte(text[cut])) --cut;
        text = text.substr(0, cut);
    }
    std::string out = "'";
    while (!text.empty()) {
        const std::size_t control = ControlLength(text);
        if (control != 0) {
            out += ' ';
            text.remove_prefix(control);
        } else {
            out += text.front();
            text.remove_prefix(1);
        }
    }
    if (shortened) out += "...";
    return out + "'";
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// One piece as atol reads it: blanks, an optional sign, digits up to the first
// non-digit; no digits read as 0. Values outside the 32-bit range are refused.
std::int32_t ReadInteger(std::string_view piece, std::string_view wholeText)
{
    std::size_t i = 0;
    while (i < piece.size() && IsBlank(piece[i])) ++i;
    bool negative = false;
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    std::uint64_t magnitude = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(piece[i] - '0');
        if (magnitude > kLargestNegative) break;  // out of range already; stop before it can wrap
    }
    const Wide value{negative, magnitude};
    if (!Fits(value))
        throw EConvertError(Quoted(wholeText) +
                            " is out of range: numbers must lie between -2147483648 and 2147483647");
    return Narrowed(value);
}

}  // namespace

bool Fraction::Parse(std::string text)
{
    const std::string_view all(text);
    const std::size_t firstSlash = all.find('/');
    if (firstSlash == std::string_view::npos) {
        // A whole number.
        numerator = ReadInteger(all, all);
        denominator = 1;
        return Reduce();
    }

    // Pieces as strtok cuts them with the delimiter "/": leading slashes are
    // skipped, a run of slashes is one separator, pieces past the second are
    // ignored.
    std::string_view pieces[2];
    int found = 0;
    std::size_t pos = 0;
    while (found < 2) {
        pos = all.find_first_not_of('/', pos);
        if (pos == std::string_view::npos) break;
        const std::size_t stop = all.find('/', pos);
        pieces[found++] = all.substr(pos, stop == std::string_view::npos ? all.size() - pos : stop - pos);
        if (stop == std::string_view::npos) break;
        pos = stop;
    }
    if (found < 2) throw EConvertError(Quoted(all) + " is not a valid fraction");

    const std::int32_t n = ReadInteger(pieces[0], all);
    const std::int32_t d = ReadInteger(pieces[1], all);
    numerator = n;
    denominator = d;
    return Reduce();
}

bool Fraction::Reduce()
{
    Wide num = FromInt32(numerator);
    Wide den = FromInt32(denominator);
    if (!LowestTerms(num, den)) return false;
    // Reducing never grows a magnitude, so both still fit.
    numerator = Narrowed(num);
    denominator = Narrowed(den);
    return true;
}

std::string Fraction::ToText() const
{
    return std::to_string(numerator) + " / " + std::to_string(denominator);
}

long double Fraction::ToDecimal() const
{
    if (denominator == 0) throw EZeroDivide("Floating point division by zero");
    return static_cast<long double>(numerator) / static_cast<long double>(denominator);
}

Fraction Fraction::operator+(Fraction right) const
{
    return Reduced(Sum(Product(numerator, right.denominator), Product(denominator, right.numerator)),
                   Product(denominator, right.denominator));
}

Fraction Fraction::operator-(Fraction right) const
{
    return Reduced(Sum(Product(numerator, right.denominator), Negated(Product(denominator, right.numerator))),
                   Product(denominator, right.denominator));
}

Fraction Fraction::operator*(Fraction right) const
{
    return Reduced(Product(numerator, right.numerator), Product(denominator, right.denominator));
}

Fraction Fraction::operator/(Fraction right) const
{
    return Reduced(Product(numerator, right.denominator), Product(denominator, right.numerator));
}

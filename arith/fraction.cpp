#include "arith/fraction.h"

#include <cstdint>
#include <limits>
#include <string_view>
#include <utility>

#include "arith/errors.h"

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

// Lowest terms, signs untouched. Returns false, changing nothing, for any
// fraction over zero, which has no value to reduce; a zero numerator over
// anything else becomes 0/1.
bool LowestTerms(Wide& num, Wide& den)
{
    if (den.magnitude == 0) return false;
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
// control character written as its code ("<U+000A>").
std::string Quoted(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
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
            // The code point of a control of one, two or three UTF-8 bytes.
            unsigned code = static_cast<unsigned char>(text[0]);
            if (control == 2) code = ((code & 0x1F) << 6) | (static_cast<unsigned char>(text[1]) & 0x3F);
            if (control == 3)
                code = ((code & 0x0F) << 12) | ((static_cast<unsigned char>(text[1]) & 0x3F) << 6) |
                       (static_cast<unsigned char>(text[2]) & 0x3F);
            out += "<U+";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xF];
            out += '>';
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

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One number of a fraction text, as read; its range is checked once the
// whole text is known to be a fraction.
struct Number {
    bool negative = false;
    std::uint64_t magnitude = 0;  // stops growing once past the 32-bit range
};

// Reads one number of a fraction text at `i`: blanks, an optional sign, one
// or more digits, blanks. Returns false when the text there is not one.
bool ReadNumber(std::string_view text, std::size_t& i, Number& number)
{
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) number.negative = text[i++] == '-';
    if (i == text.size() || !IsDigit(text[i])) return false;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        if (number.magnitude <= kLargestNegative)
            number.magnitude = number.magnitude * 10 + static_cast<std::uint64_t>(text[i] - '0');
    while (i < text.size() && IsBlank(text[i])) ++i;
    return true;
}

}  // namespace

EFractionText::EFractionText(const std::string& quoted, std::string reason)
    : EConvertError(quoted + reason), reason_(std::move(reason))
{
}

bool Fraction::Parse(std::string text)
{
    // A number, and optionally "/" and a second number; nothing else, so
    // that no text is ever read as a number near the one it looks like.
    const std::string_view all(text);
    std::size_t i = 0;
    Number n;
    Number d{false, 1};
    bool read = ReadNumber(all, i, n);
    if (read && i < all.size()) {
        read = all[i++] == '/';
        d = {};
        read = read && ReadNumber(all, i, d) && i == all.size();
    }
    if (!read) throw EFractionText(Quoted(all), " is not a fraction; type one such as 3/4, or a whole number such as 5");
    for (const Number& number : {n, d})
        if (!Fits({number.negative, number.magnitude}))
            throw EFractionText(Quoted(all), " is out of range: numbers must lie between -2147483648 and 2147483647");
    numerator = Narrowed({n.negative, n.magnitude});
    denominator = Narrowed({d.negative, d.magnitude});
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
    // Dividing by n/0 would put its zero into the numerator, and a number
    // divided by something without a value would look like one.
    if (right.denominator == 0 && right.numerator != 0) throw EZeroDivide("Floating point division by zero");
    return Reduced(Product(numerator, right.denominator), Product(denominator, right.numerator));
}

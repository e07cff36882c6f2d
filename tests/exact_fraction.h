#pragma once
// An exact reference for the fraction operators and the decimal text, in
// 128-bit integers: the compiler's own where it has them, a portable class
// elsewhere.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "arith/fraction.h"
#include "tests/portable_int128.h"

namespace exact {

#if defined(__SIZEOF_INT128__) && !defined(FRACTION_PORTABLE_INT128)
__extension__ typedef __int128 Int128;
#else
using Int128 = Portable128;
#endif

inline Int128 Magnitude(Int128 v) { return v < 0 ? -v : v; }

inline Int128 Gcd(Int128 a, Int128 b)
{
    while (b != 0) {
        const Int128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// Lowest terms with signs kept; anything over zero stays as it is, a zero
// numerator over anything else gives 0/1. Empty when a member does not fit
// in 32 bits.
inline std::optional<Fraction> Reduced(Int128 num, Int128 den)
{
    if (den == 0) {
    } else if (num == 0) {
        den = 1;
    } else {
        const Int128 g = Gcd(Magnitude(num), Magnitude(den));
        num /= g;
        den /= g;
    }
    auto fits = [](Int128 v) {
        return v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
    };
    if (!fits(num) || !fits(den)) return std::nullopt;
    return Fraction{static_cast<std::int32_t>(num), static_cast<std::int32_t>(den)};
}

// The exact results of the four operators, as they define them: the new
// numerator and denominator of the usual formulas, then reduced.
inline std::optional<Fraction> Sum(const Fraction& left, const Fraction& right)
{
    const Int128 p = left.numerator, q = left.denominator, r = right.numerator, s = right.denominator;
    return Reduced(p * s + q * r, q * s);
}

inline std::optional<Fraction> Difference(const Fraction& left, const Fraction& right)
{
    const Int128 p = left.numerator, q = left.denominator, r = right.numerator, s = right.denominator;
    return Reduced(p * s - q * r, q * s);
}

inline std::optional<Fraction> Product(const Fraction& left, const Fraction& right)
{
    const Int128 p = left.numerator, q = left.denominator, r = right.numerator, s = right.denominator;
    return Reduced(p * r, q * s);
}

inline std::optional<Fraction> Quotient(const Fraction& left, const Fraction& right)
{
    const Int128 p = left.numerator, q = left.denominator, r = right.numerator, s = right.denominator;
    return Reduced(p * s, q * r);
}

// A decimal number as digits × 10^power, with no trailing zero in digits.
struct Decimal {
    bool negative = false;
    Int128 digits = 0;
    int power = 0;
    friend bool operator==(const Decimal&, const Decimal&) = default;
};

inline Decimal Normalised(bool negative, Int128 digits, int power)
{
    if (digits == 0) return {};
    while (digits % 10 == 0) {
        digits /= 10;
        ++power;
    }
    return {negative, digits, power};
}

inline Int128 PowerOfTen(int k)
{
    Int128 p = 1;
    while (k-- > 0) p *= 10;
    return p;
}

// n/d (d not 0) rounded to 15 significant digits: one value, or both
// neighbours when n/d lies exactly half-way between them. Computed by scaling
// n/d to 15 digits before the point and dividing once.
inline std::vector<Decimal> RoundedTo15Digits(std::int32_t n, std::int32_t d)
{
    if (n == 0) return {Decimal{}};
    const bool negative = (n < 0) != (d < 0);
    const Int128 a = Magnitude(n), b = Magnitude(d);
    // e is the power of ten of the leading digit: 10^e <= a/b < 10^(e+1).
    int e = 10;
    while ((e >= 0 ? a < b * PowerOfTen(e) : a * PowerOfTen(-e) < b)) --e;
    const int shift = 14 - e;  // at most 24: a·10^shift stays below 2^112
    const Int128 scaled = a * PowerOfTen(shift);
    const Int128 q = scaled / b, twice = 2 * (scaled % b);
    std::vector<Decimal> out;
    if (twice <= b) out.push_back(Normalised(negative, q, -shift));
    if (twice >= b) out.push_back(Normalised(negative, q + 1, -shift));
    return out;
}

// The number a decimal text shows: "-0.00123", "4.5E-10", "1E15". Empty when
// the text is not in that form or has more than 15 significant digits.
inline std::optional<Decimal> ReadDecimal(std::string_view text, char separator)
{
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    Int128 digits = 0;
    int power = 0, count = 0, significant = 0;
    bool seenSeparator = false;
    std::size_t i = 0;
    for (; i < text.size() && text[i] != 'E'; ++i) {
        if (text[i] == separator && !seenSeparator) {
            seenSeparator = true;
            continue;
        }
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        digits = digits * 10 + (text[i] - '0');
        ++count;
        if (digits != 0) ++significant;
        if (seenSeparator) --power;
    }
    if (count == 0 || significant > 15) return std::nullopt;
    if (i < text.size()) {
        std::string_view exponent = text.substr(i + 1);
        const bool down = !exponent.empty() && exponent.front() == '-';
        if (down) exponent.remove_prefix(1);
        if (exponent.empty()) return std::nullopt;
        int e = 0;
        for (const char c : exponent) {
            if (c < '0' || c > '9') return std::nullopt;
            e = e * 10 + (c - '0');
        }
        power += down ? -e : e;
    }
    if (negative && digits == 0) return std::nullopt;  // "-0" is never shown
    return Normalised(negative, digits, power);
}

}  // namespace exact


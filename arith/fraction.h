#pragma once
// A common fraction of two 32-bit signed integers.
//
// Invariant after a successful Reduce: the members have no common divisor
// above 1, and a zero numerator comes with denominator 1. Signs are kept as
// they were read or computed: 1/-2 stays 1/-2 and -6/-8 reduces to -3/-4.
// A fraction over zero (5/0, 0/0) is a legal state without a value: Reduce
// leaves it alone, and whatever is computed from it is over zero too, or an
// error.

#include <cstdint>
#include <string>

#include "arith/errors.h"

// A text that is not a fraction. The message quotes the text, then gives
// the reason; Reason() alone is the part after the quote (" is not a
// fraction; ..."), for a caller that quotes the text in its own way.
class EFractionText : public EConvertError {
public:
    EFractionText(const std::string& quoted, std::string reason);
    const std::string& Reason() const noexcept { return reason_; }

private:
    std::string reason_;
};

class Fraction {
public:
    std::int32_t numerator = 0;
    std::int32_t denominator = 1;

    Fraction() = default;
    // Takes the members as given; does not reduce.
    constexpr Fraction(std::int32_t n, std::int32_t d) : numerator(n), denominator(d) {}

    // Reads a whole number or "numerator/denominator": blanks, an optional
    // sign, one or more decimal digits, blanks; then, optionally, one "/" and
    // the same again. Blanks are space, tab, line feed, vertical tab, form
    // feed and carriage return. Then reduces, and returns what Reduce returns.
    // Throws EFractionText for any other text, and for a number outside the
    // 32-bit range.
    bool Parse(std::string text);

    // Brings the fraction to lowest terms; returns false, changing nothing,
    // for a fraction over zero.
    bool Reduce();

    // "numerator / denominator", such as "5 / 6" or "1 / -2".
    std::string ToText() const;

    // The object is the left operand. The exact result is reduced and then
    // returned; EIntOverflow is thrown when a reduced member does not fit in
    // 32 bits. Dividing by a non-zero numerator over zero throws EZeroDivide.
    Fraction operator+(Fraction right) const;
    Fraction operator-(Fraction right) const;
    Fraction operator*(Fraction right) const;
    Fraction operator/(Fraction right) const;

    friend constexpr bool operator==(const Fraction&, const Fraction&) = default;
};

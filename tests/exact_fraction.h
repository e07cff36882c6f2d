#pragma once
// An exact reference for the fraction operators, in 128-bit integers (GCC and
// Clang), and the one way the tests, the fuzz target and the benchmark apply
// an operator given by its sign.

#include <cstdint>
#include <limits>
#include <optional>

#include "arith/fraction.h"

namespace exact {

__extension__ typedef __int128 Int128;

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

// Lowest terms with signs kept; a zero numerator gives 0/1, a non-zero one
// over zero stays as it is. Empty when a member does not fit in 32 bits.
inline std::optional<Fraction> Reduced(Int128 num, Int128 den)
{
    if (num == 0) {
        den = 1;
    } else if (den != 0) {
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

// The exact result of left OP right, OP one of + - * /, as the operators define
// it: the new numerator and denominator of the usual formulas, then reduced.
inline std::optional<Fraction> Result(const Fraction& left, char op, const Fraction& right)
{
    const Int128 p = left.numerator, q = left.denominator, r = right.numerator, s = right.denominator;
    switch (op) {
    case '+': return Reduced(p * s + q * r, q * s);
    case '-': return Reduced(p * s - q * r, q * s);
    case '*': return Reduced(p * r, q * s);
    default: return Reduced(p * s, q * r);
    }
}

}  // namespace exact

// left OP right through the Fraction operators, OP one of + - * /.
inline Fraction Apply(const Fraction& left, char op, const Fraction& right)
{
    switch (op) {
    case '+': return left + right;
    case '-': return left - right;
    case '*': return left * right;
    default: return left / right;
    }
}

// The four operators against exact 128-bit arithmetic over random operands,
// many of them at or next to the 32-bit limits, zero, or over zero.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <random>

#include "arith/fraction.h"
#include "vcl/sysutils.h"

namespace {

__extension__ typedef __int128 Int128;  // GCC and Clang

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

Int128 Magnitude(Int128 v) { return v < 0 ? -v : v; }

Int128 Gcd(Int128 a, Int128 b)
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
std::optional<Fraction> Exact(Int128 num, Int128 den)
{
    if (num == 0) {
        den = 1;
    } else if (den != 0) {
        const Int128 g = Gcd(Magnitude(num), Magnitude(den));
        num /= g;
        den /= g;
    }
    auto fits = [](Int128 v) { return v >= kMin && v <= kMax; };
    if (!fits(num) || !fits(den)) return std::nullopt;
    return Fraction{static_cast<std::int32_t>(num), static_cast<std::int32_t>(den)};
}

std::int32_t Operand(std::mt19937_64& rng)
{
    static constexpr std::int32_t kSpecial[] = {0,        1,        -1,       2,    -2,   kMax, kMax - 1,
                                                kMin,     kMin + 1, 65536,    -65536, 46341, -46341,
                                                1 << 30, -(1 << 30), 1836311903, 1134903170};
    switch (rng() % 4) {
    case 0: return kSpecial[rng() % std::size(kSpecial)];
    case 1: return static_cast<std::int32_t>(rng() % 201) - 100;
    case 2: return static_cast<std::int32_t>(static_cast<std::uint32_t>(rng()));
    default: return static_cast<std::int32_t>(static_cast<std::uint32_t>(rng() % 65536 + 65536 * (rng() % 2)));
    }
}

void ExpectMatches(const std::optional<Fraction>& exact, auto compute)
{
    if (exact) {
        EXPECT_EQ(compute(), *exact);
    } else {
        EXPECT_THROW(compute(), EIntOverflow);
    }
}

TEST(ExactReferenceTest, OperatorsMatchOrRaiseOverflow)
{
    std::mt19937_64 rng(20261222);
    for (int i = 0; i < 200000; ++i) {
        const Fraction a{Operand(rng), Operand(rng)};
        const Fraction b{Operand(rng), Operand(rng)};
        const Int128 p = a.numerator, q = a.denominator, r = b.numerator, s = b.denominator;
        SCOPED_TRACE(a.ToText() + " with " + b.ToText());
        ExpectMatches(Exact(p * s + q * r, q * s), [&] { return a + b; });
        ExpectMatches(Exact(p * s - q * r, q * s), [&] { return a - b; });
        ExpectMatches(Exact(p * r, q * s), [&] { return a * b; });
        ExpectMatches(Exact(p * s, q * r), [&] { return a / b; });
        if (HasFailure()) break;
    }
}

}  // namespace

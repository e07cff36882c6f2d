// The four operators against exact 128-bit arithmetic over random operands,
// many of them at or next to the 32-bit limits, zero, or over zero; and the
// decimal text against the exact value, rounded to 15 digits by another road.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <numeric>
#include <random>
#include <string>

#include "arith/decimal.h"
#include "arith/errors.h"
#include "arith/fraction.h"
#include "tests/exact_fraction.h"
#include "tests/operations_table.h"

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Picks one of four kinds of number with equal chance, so that edge values turn up far more often
// than in uniform 32-bit draws.
std::int32_t Operand(std::mt19937_64& rng)
{
    // 46341 is the smallest integer whose square, 2147488281, exceeds kMax, and 65536 squared is
    // 2^32. The last two are neighbouring Fibonacci numbers, the slowest kind of pair for Euclid's
    // algorithm.
    static constexpr std::int32_t kSpecial[] = {0,        1,        -1,       2,    -2,   kMax, kMax - 1,
                                                kMin,     kMin + 1, 65536,    -65536, 46341, -46341,
                                                1 << 30, -(1 << 30), 1836311903, 1134903170};
    switch (rng() % 4) {
    case 0: return kSpecial[rng() % std::size(kSpecial)];
    case 1: return static_cast<std::int32_t>(rng() % 201) - 100;
    case 2: return static_cast<std::int32_t>(static_cast<std::uint32_t>(rng()));
    // Gives 0 to 131071, a range in which the product of two operands may or may not fit in 32
    // bits.
    default: return static_cast<std::int32_t>(static_cast<std::uint32_t>(rng() % 65536 + 65536 * (rng() % 2)));
    }
}

TEST(ExactReferenceTest, OperatorsMatchOrRaiseOverflow)
{
    std::mt19937_64 rng(20261222);
    for (int i = 0; i < 200000; ++i) {
        const Fraction a{Operand(rng), Operand(rng)};
        const Fraction b{Operand(rng), Operand(rng)};
        for (const OperationRow& op : kOperations) {
            const std::optional<Fraction> expected = op.exact(a, b);
            const auto expression = [&] { return a.ToText() + ' ' + op.symbol + ' ' + b.ToText(); };
            // Tested before expected, so that an empty expected further down stands for overflow
            // alone.
            if (DividesByZero(op, b))
                ASSERT_THROW(Apply(a, op, b), EZeroDivide) << expression();
            else if (expected)
                ASSERT_EQ(Apply(a, op, b), *expected) << expression();
            else
                ASSERT_THROW(Apply(a, op, b), EIntOverflow) << expression();
        }
    }
}

// The decimal text of n/d shows n/d correctly rounded, in fixed notation
// exactly when 1E-5 <= |n/d| < 1E15.
testing::AssertionResult ShowsExactValue(std::int32_t n, std::int32_t d)
{
    const std::string text = QuotientToStr(n, d, ".");
    const std::optional<exact::Decimal> shown = exact::ReadDecimal(text, '.');
    if (!shown) return testing::AssertionFailure() << n << "/" << d << " shows malformed " << text;
    bool matches = false;
    for (const exact::Decimal& candidate : exact::RoundedTo15Digits(n, d)) matches = matches || *shown == candidate;
    if (!matches) return testing::AssertionFailure() << n << "/" << d << " shows " << text;
    const exact::Int128 a = exact::Magnitude(n), b = exact::Magnitude(d);
    // Cross-multiplied to stay in integers: 1/100000 gives 100000 >= 100000 and is fixed, 1/100001
    // gives 100000 < 100001 and is not. Zero would fail that comparison, so it has its own test. b
    // times 10^15 can pass 2E24, beyond 64 bits, hence the 128-bit terms.
    const bool fixed = n == 0 || (a * 100000 >= b && a < b * exact::PowerOfTen(15));
    // Equality is the failure here: fixed was due and an E is there, or an exponent was due and
    // none is.
    if (fixed == (text.find('E') != std::string::npos))
        return testing::AssertionFailure() << n << "/" << d << " in the wrong notation: " << text;
    return testing::AssertionSuccess();
}

TEST(ExactReferenceTest, DecimalOfEveryFractionWithSmallTerms)
{
    // gcd(0, d) is d, so zero is tried only as 0/1.
    for (std::int32_t d = 1; d <= 700; ++d)
        for (std::int32_t n = 0; n <= 700; ++n)
            if (std::gcd(n, d) == 1) {
                ASSERT_TRUE(ShowsExactValue(n, d));
            }
}

TEST(ExactReferenceTest, DecimalOfRandomFractions)
{
    std::mt19937_64 rng(20261223);
    for (int i = 0; i < 200000; ++i) {
        const std::int32_t n = Operand(rng);
        const std::int32_t d = Operand(rng);
        // QuotientToStr raises on a zero denominator, so such draws are skipped. Negative and
        // unreduced pairs do get through, unlike in the loops over small terms.
        if (d != 0) {
            ASSERT_TRUE(ShowsExactValue(n, d));
        }
    }
}

}  // namespace

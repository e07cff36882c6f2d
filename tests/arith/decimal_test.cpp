/*
 * Pins the text QuotientToStr gives for a numerator over a denominator: the exact quotient rounded
 * to 15 significant digits, without trailing zeros, using the caller's decimal separator. The
 * table covers signs, the 32-bit limits, rounding and the switch to exponent notation; the tests
 * after it cover a zero denominator and the separator. The last test reads an exception's message
 * through its base class.
 */
#include "arith/decimal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "arith/errors.h"
#include "tests/named_case.h"
#include "tests/raised_message.h"

namespace {

PRINT_ROWS_BY_NAME

struct QuotientCase {
    const char* name;
    std::int32_t numerator, denominator;
    const char* text;
};

class QuotientToStrTest : public testing::TestWithParam<QuotientCase> {};

TEST_P(QuotientToStrTest, ExactValueToFifteenDigits)
{
    const QuotientCase& c = GetParam();
    EXPECT_EQ(QuotientToStr(c.numerator, c.denominator, "."), c.text);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Ties go to the even digit: 1/4194304 is exactly 2.384185791015625E-7 and just loses its final 5,
// while 3/4194304, exactly 7.152557373046875E-7, rounds up to end in 8. 1/2161 has the digits
// 462748727440999 followed by 537, so the carry runs through the nines and the zeros it leaves are
// not shown. 1/100000 sits on the border and is still fixed; 1/100001 takes an exponent. kMin over
// -1 is 2147483648, one more than a 32-bit integer can hold.
INSTANTIATE_TEST_SUITE_P(
    Fractions, QuotientToStrTest,
    testing::Values(QuotientCase{"FiveSixths", 5, 6, "0.833333333333333"},
                    QuotientCase{"OneSixthRoundsUp", 1, 6, "0.166666666666667"},
                    QuotientCase{"MinusOneSixth", -1, 6, "-0.166666666666667"},
                    QuotientCase{"ThreeHalves", 3, 2, "1.5"},
                    QuotientCase{"NegativeDenominator", 1, -2, "-0.5"},
                    QuotientCase{"BothNegative", -1, -2, "0.5"},
                    QuotientCase{"Zero", 0, 1, "0"},
                    QuotientCase{"ZeroOverNegativeIsNotMinusZero", 0, -5, "0"},
                    QuotientCase{"Four", 4, 1, "4"},
                    QuotientCase{"DoubleWouldShowOneLess", 105, 11, "9.54545454545455"},
                    QuotientCase{"DoubleRoundingWouldDropADigit", 2954, 2099, "1.40733682706051"},
                    QuotientCase{"LargestMagnitude", kMin, -1, "2147483648"},
                    QuotientCase{"Smallest", kMin, 1, "-2147483648"},
                    QuotientCase{"TenDigitsThenFive", kMax, 3, "715827882.333333"},
                    QuotientCase{"SmallestFixed", 1, 100000, "0.00001"},
                    QuotientCase{"JustBelowFixed", 1, 100001, "9.99990000099999E-6"},
                    QuotientCase{"OneOverLargest", 1, kMax, "4.6566128752458E-10"},
                    QuotientCase{"OneOverSmallest", 1, kMin, "-4.65661287307739E-10"},
                    QuotientCase{"TieGoesToEvenDown", 1, 4194304, "2.38418579101562E-7"},
                    QuotientCase{"TieGoesToEvenUp", 3, 4194304, "7.15255737304688E-7"},
                    QuotientCase{"RepeatingSixesRoundUp", 2, 3, "0.666666666666667"},
                    QuotientCase{"CarryThroughNines", 1, 2161, "0.000462748727441"},
                    QuotientCase{"TenDigitsExact", 1999999999, 1000000000, "1.999999999"},
                    QuotientCase{"SixteenthDigitDecides", 1, 7, "0.142857142857143"}),
    RowName());

TEST(QuotientToStrTest, ZeroDenominatorRaisesZeroDivide)
{
    // 0/0 raises like 1/0, so a zero numerator must not be answered with "0" before the
    // denominator is looked at.
    for (const std::int32_t n : {1, -7, 0}) {
        EXPECT_EQ(RaisedMessage<EZeroDivide>([&] { (void)QuotientToStr(n, 0, "."); }),
                  std::string("Floating point division by zero"))
            << "for " << n << "/0";
    }
}

TEST(QuotientToStrTest, GivenSeparatorInBothNotations)
{
    EXPECT_EQ(QuotientToStr(1, 2, ","), "0,5");
    EXPECT_EQ(QuotientToStr(1, 3000000, ","), "3,33333333333333E-7");
    // 8/2 is whole, so no separator appears at all.
    EXPECT_EQ(QuotientToStr(8, 2, ","), "4");
}

TEST(ExceptionTest, WhatIsTheMessage)
{
    const EZeroDivide e("Floating point division by zero");
    const Exception& base = e;
    EXPECT_STREQ(base.what(), "Floating point division by zero");
    EXPECT_EQ(base.Message(), "Floating point division by zero");
}

}  // namespace

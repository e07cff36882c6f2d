/*
 * Pins how Fraction reads text, reduces, calculates and writes itself, mainly through tables of
 * named rows that feed parameterized tests, so a new case is usually one more row. Three rules run
 * through the tables. Signs stay on the term that carried them, except that zero becomes 0/1. A
 * zero denominator is accepted and carried along, with Parse and Reduce returning false for it. An
 * operator gives the exact reduced result or raises, and a Parse that raises leaves the fraction
 * as it was.
 */
#include "arith/fraction.h"

#include <gtest/gtest.h>

#include "tests/operations_table.h"
#include "tests/named_case.h"
#include "tests/raised_message.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "arith/errors.h"

namespace {

PRINT_ROWS_BY_NAME

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
// Its magnitude, 2147483648, does not fit in 32 bits, so rows with kMin catch code that negates a
// term or takes its absolute value in that width.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct ParseCase {
    const char* name;
    std::string text;
    Fraction expected;
    // False in the rows over zero and true in the others. It does not mean that something changed:
    // 7/2 is already in lowest terms and still gives true.
    bool reduced;  // what Parse returns
};

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, ReadsAndReduces)
{
    const ParseCase& c = GetParam();
    Fraction f;
    EXPECT_EQ(f.Parse(c.text), c.reduced);
    // The terms are compared one by one, so that a sign moved from one to the other is noticed
    // whatever Fraction's own == does.
    EXPECT_EQ(f.numerator, c.expected.numerator);
    EXPECT_EQ(f.denominator, c.expected.denominator);
}

// 6/-8 is divided by 2 and becomes 3/-4, with the minus left below, but 0/-5 becomes 0/1, as zero
// has a single form. A whole number gets the denominator 1. Blanks may stand around each number,
// and a plus sign is dropped. Leading zeros do not count towards the range, so a long run of them
// before 12, over 3, still reads as 4/1. 5/0 and 0/0 are read without an error and kept unreduced.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseTest,
    testing::Values(
        ParseCase{"Reduces", "6/8", {3, 4}, true},
        ParseCase{"NegativeNumerator", "-6/8", {-3, 4}, true},
        ParseCase{"NegativeDenominator", "6/-8", {3, -4}, true},
        ParseCase{"BothNegativeKeepSigns", "-6/-8", {-3, -4}, true},
        ParseCase{"ZeroOverZeroStays", "0/0", {0, 0}, false},
        ParseCase{"ZeroOverFive", "0/5", {0, 1}, true},
        ParseCase{"ZeroOverNegative", "0/-5", {0, 1}, true},
        ParseCase{"FiveOverZeroRefused", "5/0", {5, 0}, false},
        ParseCase{"BlanksAroundDigits", " 3 / 4 ", {3, 4}, true},
        ParseCase{"EveryBlankKind", "\t\n\v\f\r 7/\t2\r\n", {7, 2}, true},
        ParseCase{"PlusSign", "+5/10", {1, 2}, true},
        ParseCase{"DisplayFormReadsBack", "-5 / 6", {-5, 6}, true},
        ParseCase{"WholeNumber", "5", {5, 1}, true},
        ParseCase{"WholeNumberWithBlanksAndSign", " -7 ", {-7, 1}, true},
        ParseCase{"LeadingZeros", "007/14", {1, 2}, true},
        ParseCase{"LargestValues", "2147483647/-2147483648", {kMax, kMin}, true},
        ParseCase{"SmallestOverItself", "-2147483648/-2147483648", {-1, -1}, true},
        ParseCase{"SmallestOverTwo", "-2147483648/2", {-1073741824, 1}, true},
        ParseCase{"LeadingZerosDoNotCount", "000000000000000000012/0000000000003", {4, 1}, true},
        ParseCase{"FibonacciNeighbours", "1836311903/1134903170", {1836311903, 1134903170}, true}),
    RowName());

struct BadTextCase {
    const char* name;
    std::string text;
    // The full message: the text in quotes, written as a message shows it, then the reason.
    std::string message;
};

class ParseErrorTest : public testing::TestWithParam<BadTextCase> {};

TEST_P(ParseErrorTest, RaisesConvertErrorAndKeepsTheFraction)
{
    const BadTextCase& c = GetParam();
    // Differs from the default 0/1, so a Parse that resets the fraction or stores one term before
    // raising is caught by the comparison below.
    Fraction f{2, 3};
    EXPECT_EQ(RaisedMessage<EConvertError>([&] { f.Parse(c.text); }), c.message) << "for " << c.text;
    EXPECT_EQ(f, (Fraction{2, 3}));
}

// Parse accepts a zero denominator, so no row of the table below expects this message; the test of
// division by a number over zero does.
const std::string kZeroDivide = "Floating point division by zero";
// Comes straight after the closing quote, hence the leading blank; the same goes for kNot.
const std::string kRange = " is out of range: numbers must lie between -2147483648 and 2147483647";
const std::string kNot = " is not a fraction; type one such as 3/4, or a whole number such as 5";

// The form is judged before the size: 99999999999x is too large as well, yet it is reported as not
// a fraction. The range is lopsided, so 2147483648 is refused although -2147483648 is a valid
// term. Texts holding a NUL are built with an explicit length, since a plain literal would end at
// the NUL. Some literals are split in two because an escape would otherwise swallow the digit
// after it: the 2 after \xBB would count as a hex digit, and the 5 after \0 as an octal one.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseErrorTest,
    testing::Values(
        // Each of these once read as a number near the one typed, or as 0.
        BadTextCase{"DecimalPoint", "1.5/2", "'1.5/2'" + kNot},
        BadTextCase{"DecimalPointInWhole", "3.9", "'3.9'" + kNot},
        BadTextCase{"DecimalComma", "0,5", "'0,5'" + kNot},
        BadTextCase{"LetterOForZero", "1O/2", "'1O/2'" + kNot},
        BadTextCase{"LettersAfterDigits", "12abc/5", "'12abc/5'" + kNot},
        BadTextCase{"Letters", "abc", "'abc'" + kNot},
        BadTextCase{"LettersOverLetters", "abc/def", "'abc/def'" + kNot},
        BadTextCase{"ThirdPiece", "1/2/3", "'1/2/3'" + kNot},
        BadTextCase{"DoubledSlashes", "//3//4", "'//3//4'" + kNot},
        BadTextCase{"DoubledSlashBetween", "3//4", "'3//4'" + kNot},
        BadTextCase{"BlanksOnly", "   ", "'   '" + kNot},
        BadTextCase{"Empty", "", "''" + kNot},
        BadTextCase{"BlankSecondPiece", "5/ ", "'5/ '" + kNot},
        BadTextCase{"BlankAfterSign", "- 5", "'- 5'" + kNot},
        BadTextCase{"TwoSigns", "--5", "'--5'" + kNot},
        BadTextCase{"PlusMinus", "+-5/3", "'+-5/3'" + kNot},
        BadTextCase{"SignAfterDigits", "5-/1", "'5-/1'" + kNot},
        BadTextCase{"NoSecondPiece", "5/", "'5/'" + kNot},
        BadTextCase{"NoFirstPiece", "/5", "'/5'" + kNot},
        BadTextCase{"OnlySlashes", "///", "'///'" + kNot},
        BadTextCase{"BlankThenSlashAtEnd", "5 /", "'5 /'" + kNot},
        BadTextCase{"BlankInsideANumber", "1 2/3", "'1 2/3'" + kNot},
        BadTextCase{"KatakanaMiddleDot", "1\xE3\x83\xBB" "2", "'1\xE3\x83\xBB" "2'" + kNot},
        BadTextCase{"ArabicIndicDigitsUnmapped", "\xD9\xA1/\xD9\xA2", "'\xD9\xA1/\xD9\xA2'" + kNot},
        BadTextCase{"TextAfterANul", std::string("1/2\0" "5", 5), "'1/2<U+0000>5'" + kNot},
        BadTextCase{"ElevenNines", "99999999999/1", "'99999999999/1'" + kRange},
        BadTextCase{"JustAboveLargest", "1/2147483648", "'1/2147483648'" + kRange},
        BadTextCase{"JustBelowSmallest", "-2147483649/1", "'-2147483649/1'" + kRange},
        BadTextCase{"WholeNumberTooLarge", "3000000000", "'3000000000'" + kRange},
        BadTextCase{"FarTooManyDigits", "123456789012345678901234567890/7",
                    "'123456789012345678901234567890/7'" + kRange},
        BadTextCase{"OutOfRangeAndNotAFraction", "99999999999x", "'99999999999x'" + kNot},
        BadTextCase{"LongTextQuotedShort", std::string(70, '9') + "/1",
                    "'" + std::string(60, '9') + "...'" + kRange},
        BadTextCase{"ControlCharactersQuotedAsCodes", "\r\n5\x7F\x1B/", "'<U+000D><U+000A>5<U+007F><U+001B>/'" + kNot},
        BadTextCase{"NulQuotedAsCode", std::string("5\0/", 3), "'5<U+0000>/'" + kNot},
        BadTextCase{"UnicodeLineBreaksQuotedAsCodes", "5\xE2\x80\xA8\xC2\x85\xE2\x80\xA9/",
                    "'5<U+2028><U+0085><U+2029>/'" + kNot}),
    RowName());

TEST(ParseTest, ErrorMessageDoesNotSplitAMultiByteCharacter)
{
    // 59 ASCII bytes, then a two-byte character straddling the cut.
    const std::string text = std::string(59, 'x') + "\xC3\xA9" + "/";
    Fraction f;
    EXPECT_EQ(RaisedMessage<EConvertError>([&] { f.Parse(text); }), "'" + std::string(59, 'x') + "...'" + kNot);
}

struct ReduceCase {
    const char* name;
    // Rows may hold any pair of terms here, including ones over zero, because they are set
    // directly and not parsed.
    Fraction before;
    Fraction after;
    bool reduced;
};

class ReduceTest : public testing::TestWithParam<ReduceCase> {};

TEST_P(ReduceTest, LowestTermsWithSignsKept)
{
    const ReduceCase& c = GetParam();
    // Reduce changes the fraction in place, so it works on a copy of the const row.
    Fraction f = c.before;
    EXPECT_EQ(f.Reduce(), c.reduced);
    // Checked for refused rows too: there after equals before, so a false return must leave both
    // terms alone.
    EXPECT_EQ(f, c.after);
}

// 12/-18 has the common divisor 6 and becomes 2/-3. 0/-7 becomes 0/1, losing its sign. For kMin
// over itself the common divisor is 2147483648, which a signed 32-bit integer cannot hold, and the
// result must still be -1/-1. kMin is a power of two and kMax is odd, so that pair has nothing to
// cancel. Anything over zero is refused, even 0/0, where no common divisor exists to divide by.
INSTANTIATE_TEST_SUITE_P(
    Values, ReduceTest,
    testing::Values(ReduceCase{"AlreadyLowest", {5, 6}, {5, 6}, true},
                    ReduceCase{"NegativeDenominator", {12, -18}, {2, -3}, true},
                    ReduceCase{"ZeroNumeratorNegativeDenominator", {0, -7}, {0, 1}, true},
                    ReduceCase{"NonZeroOverZeroRefused", {-9, 0}, {-9, 0}, false},
                    ReduceCase{"ZeroOverZeroRefused", {0, 0}, {0, 0}, false},
                    ReduceCase{"SmallestOverZeroRefused", {kMin, 0}, {kMin, 0}, false},
                    ReduceCase{"SmallestOverItself", {kMin, kMin}, {-1, -1}, true},
                    ReduceCase{"SmallestOverLargest", {kMin, kMax}, {kMin, kMax}, true},
                    ReduceCase{"LargestOverOne", {kMax, 1}, {kMax, 1}, true},
                    ReduceCase{"LargestOverItselfNegated", {kMax, -kMax}, {1, -1}, true},
                    ReduceCase{"FibonacciNeighbours", {1836311903, 1134903170}, {1836311903, 1134903170}, true}),
    RowName());

// Operands stand in reading order, left first, whereas Calculator::Apply takes the right text
// first.
struct OperatorCase {
    const char* name;
    Fraction left;
    char op;
    Fraction right;
    std::optional<Fraction> expected;  // empty: the result does not fit
};

// Lets a row say what happens instead of showing a bare nullopt.
constexpr std::nullopt_t kOverflows = std::nullopt;

class OperatorTest : public testing::TestWithParam<OperatorCase> {};

TEST_P(OperatorTest, ComputesExactlyOrRaisesOverflow)
{
    const OperatorCase& c = GetParam();
    const Fraction left = c.left;
    const Fraction right = c.right;
    if (c.expected) {
        EXPECT_EQ(Apply(left, c.op, right), *c.expected);
    } else {
        EXPECT_EQ(RaisedMessage<EIntOverflow>([&] { (void)Apply(left, c.op, right); }),
                  std::string("Integer overflow: the result does not fit in 32-bit numbers"));
    }
    // Reached after both branches, so the operands must be unchanged after an overflow as well as
    // after a result.
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
}

// Rows over zero follow plain cross-multiplication: 5/0 + 1/2 is (5*2 + 1*0)/(0*2), or 10/0.
// Overflow is judged after reducing: 1/65536 + 1/65536 is 131072 over 2^32, which comes down to
// 1/32768 and fits, while 1/65536 squared stays 1 over 2^32 and raises. Adding kMin/kMin to itself
// makes the numerator 2^62 + 2^62 = 2^63, one past the signed 64-bit maximum, yet 2/1 is due. kMin
// divided by -1 fits as kMin/-1, but kMin times -1 needs 2147483648 on top and does not fit.
INSTANTIATE_TEST_SUITE_P(
    Expressions, OperatorTest,
    testing::Values(
        OperatorCase{"Half_plus_third", {1, 2}, '+', {1, 3}, Fraction{5, 6}},
        OperatorCase{"Half_minus_third", {1, 2}, '-', {1, 3}, Fraction{1, 6}},
        OperatorCase{"Third_minus_half", {1, 3}, '-', {1, 2}, Fraction{-1, 6}},
        OperatorCase{"Half_times_two_thirds", {1, 2}, '*', {2, 3}, Fraction{1, 3}},
        OperatorCase{"Half_over_third", {1, 2}, '/', {1, 3}, Fraction{3, 2}},
        OperatorCase{"Half_over_zero", {1, 2}, '/', {0, 1}, Fraction{1, 0}},
        OperatorCase{"NegativeHalf_plus_zero", {1, -2}, '+', {0, 1}, Fraction{1, -2}},
        OperatorCase{"NegativeHalves_times", {1, -2}, '*', {-1, 3}, Fraction{-1, -6}},
        // Nothing computed from a fraction over zero has a value.
        OperatorCase{"FiveOverZero_times_zero", {5, 0}, '*', {0, 1}, Fraction{0, 0}},
        OperatorCase{"FiveOverZero_plus_half", {5, 0}, '+', {1, 2}, Fraction{10, 0}},
        OperatorCase{"FiveOverZero_minus_threeOverZero", {5, 0}, '-', {3, 0}, Fraction{0, 0}},
        OperatorCase{"ZeroOverZero_plus_half", {0, 0}, '+', {1, 2}, Fraction{0, 0}},
        OperatorCase{"Half_over_zeroOverZero", {1, 2}, '/', {0, 0}, Fraction{0, 0}},
        OperatorCase{"Equal_minus_equal", {3, 4}, '-', {3, 4}, Fraction{0, 1}},
        OperatorCase{"TinyHalves_add", {1, 65536}, '+', {1, 65536}, Fraction{1, 32768}},
        OperatorCase{"Reciprocals_times", {65537, 65536}, '*', {65536, 65537}, Fraction{1, 1}},
        OperatorCase{"Smallest_over_minusOne", {kMin, 1}, '/', {-1, 1}, Fraction{kMin, -1}},
        OperatorCase{"Smallest_times_minusOne", {kMin, 1}, '*', {-1, 1}, kOverflows},
        OperatorCase{"SmallestOverItself_twice", {kMin, kMin}, '+', {kMin, kMin}, Fraction{2, 1}},
        OperatorCase{"Largest_minus_smallest", {kMax, 1}, '-', {kMin, 1}, kOverflows},
        OperatorCase{"Largest_plus_one", {kMax, 1}, '+', {1, 1}, kOverflows},
        OperatorCase{"Smallest_minus_one", {kMin, 1}, '-', {1, 1}, kOverflows},
        OperatorCase{"Largest_plus_minusLargest", {kMax, 1}, '+', {-kMax, 1}, Fraction{0, 1}},
        OperatorCase{"FiftyThousand_squared", {50000, 1}, '*', {50000, 1}, kOverflows},
        OperatorCase{"TinyDenominators_times", {1, 65536}, '*', {1, 65536}, kOverflows},
        OperatorCase{"Largest_over_half", {kMax, 1}, '/', {1, 2}, kOverflows},
        OperatorCase{"BigCancelling_times", {kMax, 65536}, '*', {65536, kMax}, Fraction{1, 1}}),
    RowName());

struct TextCase {
    const char* name;
    Fraction value;
    const char* text;
};

class ToTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(ToTextTest, BlankOnEachSideOfTheSlash) { EXPECT_EQ(GetParam().value.ToText(), GetParam().text); }

// ToText writes the terms as they are held: kMin over kMin is not reduced to -1 / -1 first, and a
// minus below the slash stays there.
INSTANTIATE_TEST_SUITE_P(Values, ToTextTest,
                         testing::Values(TextCase{"FiveSixths", {5, 6}, "5 / 6"},
                                         TextCase{"NegativeDenominator", {1, -2}, "1 / -2"},
                                         TextCase{"BothNegative", {-1, -2}, "-1 / -2"},
                                         TextCase{"Zero", {0, 1}, "0 / 1"},
                                         TextCase{"OneOverZero", {1, 0}, "1 / 0"},
                                         TextCase{"Longest", {kMin, kMin}, "-2147483648 / -2147483648"}),
                         RowName());

// Cross-multiplying 1/2 by the inverse of 5/0 would give 0/10, an ordinary zero, for a division
// that has no value, so this case raises. Divisors 0/1 and 0/0 do not: the operator table expects
// 1/0 and 0/0 for them, which already show a zero denominator.
TEST(FractionTest, DividingByANumberOverZeroRaisesZeroDivide)
{
    for (const Fraction right : {Fraction{5, 0}, Fraction{-1, 0}}) {
        EXPECT_EQ(RaisedMessage<EZeroDivide>([&] { (void)(Fraction{1, 2} / right); }), kZeroDivide)
            << "for 1 / 2 over " << right.ToText();
    }
}

// 0/1 is the reduced form of zero, so a new fraction has a value before anything is parsed into
// it.
TEST(FractionTest, StartsAsZeroOverOne)
{
    const Fraction f;
    EXPECT_EQ(f.numerator, 0);
    EXPECT_EQ(f.denominator, 1);
}

}  // namespace

/*
 * Drives Calculator through Apply, which takes an operator as a pointer to member and two operand
 * texts, then reads the right, left and result it leaves behind. The text of the right operand is
 * given and read first, while the result is left op right. The failure cases pin how far a failing
 * Apply gets: an operand read before the error stays, and the old result is kept.
 */
#include "arith/calculator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "arith/errors.h"
#include "tests/raised_message.h"

namespace {

TEST(CalculatorTest, StartsAtZeroAndShowsZeroOverOne)
{
    const Calculator calculator;
    EXPECT_EQ(calculator.right, (Fraction{0, 1}));
    EXPECT_EQ(calculator.left, (Fraction{0, 1}));
    EXPECT_EQ(calculator.result, (Fraction{0, 1}));
    EXPECT_EQ(calculator.ResultText(), "0 / 1");
}

TEST(CalculatorTest, RightTextComesFirstAndResultIsLeftOpRight)
{
    Calculator c;
    c.Apply(&Fraction::operator+, "2/4", "1/4");
    EXPECT_EQ(c.right, (Fraction{1, 2}));
    EXPECT_EQ(c.left, (Fraction{1, 4}));
    EXPECT_EQ(c.result, (Fraction{3, 4}));

    // Subtraction and division tell the order apart: 1/2 - 1/3 is 1/6, while swapped operands
    // would give -1/6.
    c.Apply(&Fraction::operator-, "1/3", "1/2");
    EXPECT_EQ(c.result, (Fraction{1, 6}));
    EXPECT_EQ(c.ResultText(), "1 / 6");

    c.Apply(&Fraction::operator/, "1/3", "1/2");
    EXPECT_EQ(c.result, (Fraction{3, 2}));

    c.Apply(&Fraction::operator*, "2/3", "1/2");
    EXPECT_EQ(c.result, (Fraction{1, 3}));

    // 0/4 reduces to 0/1, and 1/2 over it is kept as 1/0: dividing by plain zero raises nothing
    // here.
    c.Apply(&Fraction::operator/, "0/4", "1/2");
    EXPECT_EQ(c.result, (Fraction{1, 0}));
    EXPECT_EQ(c.ResultText(), "1 / 0");
}

TEST(CalculatorTest, BadLeftTextKeepsTheNewRightAndTheOldResult)
{
    Calculator c;
    c.Apply(&Fraction::operator+, "1/3", "1/2");
    // 7/8 is stored before "5/" fails, so right is new while left and result still belong to the
    // call before.
    EXPECT_THROW(c.Apply(&Fraction::operator+, "7/8", "5/"), EConvertError);
    EXPECT_EQ(c.right, (Fraction{7, 8}));
    EXPECT_EQ(c.left, (Fraction{1, 2}));
    EXPECT_EQ(c.result, (Fraction{5, 6}));
}

TEST(CalculatorTest, AReadingErrorSaysWhichTextItWas)
{
    struct Row {
        const char* right;
        const char* left;
        Operand failed;
    };
    // In the last row both texts are bad, and the right one is named because it is read first.
    for (const Row& row : {Row{"x", "1/2", Operand::Right}, Row{"1/2", "x", Operand::Left}, Row{"x", "y", Operand::Right}}) {
        Calculator c;
        const std::optional<EOperandText> error =
            RaisedError<EOperandText>([&] { c.Apply(&Fraction::operator/, row.right, row.left); });
        ASSERT_TRUE(error.has_value()) << "no error for " << row.right << " and " << row.left;
        EXPECT_EQ(error->Which(), row.failed) << row.right << " and " << row.left;
        EXPECT_EQ(error->Reason(), " is not a fraction; type one such as 3/4, or a whole number such as 5");
        EXPECT_EQ(error->Message(),
                  "'" + std::string(row.failed == Operand::Right ? row.right : row.left) + "'" + error->Reason());
    }
}

TEST(CalculatorTest, OverflowKeepsBothNewOperandsAndTheOldResult)
{
    Calculator c;
    c.Apply(&Fraction::operator+, "1/3", "1/2");
    // 50000 * 50000 is 2500000000, above 2147483647. Both texts have been read by then, so both
    // operands are replaced.
    EXPECT_THROW(c.Apply(&Fraction::operator*, "50000", "50000"), EIntOverflow);
    EXPECT_EQ(c.right, (Fraction{50000, 1}));
    EXPECT_EQ(c.left, (Fraction{50000, 1}));
    EXPECT_EQ(c.result, (Fraction{5, 6}));
}

}  // namespace

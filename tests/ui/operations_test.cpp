#include "ui/operations.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/click_cases.h"
#include "tests/named_case.h"
#include "tests/status_messages.h"
#include "arith/errors.h"

PRINT_ROWS_BY_NAME

namespace {

// The five texts of the calculator window, as a window would hold them.
struct Window {
    std::string left, right, answer = "old answer", decimal = "old decimal", status = "old status";

    // Writes what the update asks for; returns the error it carries, if any.
    std::exception_ptr Show(const FormUpdate& u)
    {
        if (u.status) status = *u.status;
        if (u.left) left = *u.left;
        if (u.right) right = *u.right;
        if (u.decimal) decimal = *u.decimal;
        if (u.answer) answer = *u.answer;
        return u.error;
    }
};

// The kind of error `error` holds, and its text.
std::pair<ErrorKind, std::string> Kind(std::exception_ptr error)
{
    if (!error) return {ErrorKind::None, ""};
    try {
        std::rethrow_exception(error);
    } catch (const EZeroDivide& e) {
        return {ErrorKind::ZeroDivide, e.Message()};
    } catch (const EConvertError& e) {
        return {ErrorKind::Convert, e.Message()};
    } catch (const EIntOverflow& e) {
        return {ErrorKind::Overflow, e.Message()};
    } catch (...) {
    }
    ADD_FAILURE() << "unexpected kind of error";
    return {ErrorKind::None, ""};
}

// The captions this test gives the boxes.
const char* const kLeftCaption = "On the left:";
const char* const kRightCaption = "On the right:";

// A box as the window hands it over: its texts here are ones a box quotes
// as they stand.
FractionBox Box(const std::string& text, const char* caption) { return {text, "'" + text + "'", caption}; }

FormUpdate Click(Calculator& calculator, Operation operation, const Window& window)
{
    return OperationRequest(calculator, operation, Box(window.left, kLeftCaption), Box(window.right, kRightCaption),
                            ".");
}

class OperationRequestTest : public testing::TestWithParam<ClickCase> {};

TEST_P(OperationRequestTest, ShowsOneMessageAndTheResult)
{
    const ClickCase& c = GetParam();
    // As in the window: each row follows a click that showed a result.
    Calculator calculator;
    Window window{"1/2", "1/3"};
    ASSERT_EQ(window.Show(Click(calculator, Operation::Add, window)), nullptr);
    ASSERT_EQ(window.answer, "5 / 6");
    window.left = c.left;
    window.right = c.right;
    const auto [kind, message] = Kind(window.Show(Click(calculator, c.operation, window)));
    EXPECT_EQ(window.status, c.status);
    EXPECT_EQ(window.answer, c.answer.value_or("5 / 6"));
    EXPECT_EQ(window.decimal, c.decimal.value_or("0.833333333333333"));
    EXPECT_EQ(kind, c.error);
    EXPECT_EQ(message, c.message.With(kLeftCaption, kRightCaption));
    EXPECT_EQ(window.left, c.left);
    EXPECT_EQ(window.right, c.right);
}

INSTANTIATE_TEST_SUITE_P(Clicks, OperationRequestTest, testing::ValuesIn(ClickCases()), RowName());

TEST(OperationRequestTest, ReadsRightTextIntoRightAndKeepsOperands)
{
    Calculator calculator;
    Click(calculator, Operation::Add, {"1/4", "2/4"});
    EXPECT_EQ(calculator.right, (Fraction{1, 2}));
    EXPECT_EQ(calculator.left, (Fraction{1, 4}));
    EXPECT_EQ(calculator.result, (Fraction{3, 4}));

    // A click with an empty box does not touch the calculator.
    Click(calculator, Operation::Add, {"", "7/8"});
    EXPECT_EQ(calculator.right, (Fraction{1, 2}));
    EXPECT_EQ(calculator.result, (Fraction{3, 4}));
}

TEST(OperationRequestTest, NamesTheBoxByTheCaptionAndQuoteItIsGiven)
{
    Calculator calculator;
    const FormUpdate update = OperationRequest(calculator, Operation::Add, {"1/2", "'1/2'", "Left:"},
                                               {"x", "'<U+202E>x'", "Right:"}, ".");
    const auto [kind, message] = Kind(update.error);
    EXPECT_EQ(kind, ErrorKind::Convert);
    EXPECT_EQ(message, "Right: '<U+202E>x' is not a fraction; type one such as 3/4, or a whole number such as 5");
}

TEST(OperationRequestTest, DecimalInTheSeparatorGiven)
{
    Calculator calculator;
    Window window{"1/2", "1/3"};
    window.Show(OperationRequest(calculator, Operation::Divide, Box("1/2", "L"), Box("1/3", "R"), ","));
    EXPECT_EQ(window.decimal, "1,5");
}

TEST(ClearRequestTest, EmptiesFourBoxesAndKeepsTheStatusAndCalculator)
{
    Calculator calculator;
    Window window{"1/2", "1/3"};
    window.Show(Click(calculator, Operation::Add, window));
    ASSERT_EQ(window.answer, "5 / 6");

    EXPECT_EQ(window.Show(ClearRequest()), nullptr);
    EXPECT_EQ(window.left, "");
    EXPECT_EQ(window.right, "");
    EXPECT_EQ(window.answer, "");
    EXPECT_EQ(window.decimal, "");
    EXPECT_EQ(window.status, status::kResultShown);
    EXPECT_EQ(calculator.result, (Fraction{5, 6}));
}

}  // namespace

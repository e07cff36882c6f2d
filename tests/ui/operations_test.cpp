#include "ui/operations.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/click_cases.h"
#include "tests/named_case.h"
#include "tests/numeric_locale.h"
#include "tests/status_messages.h"
#include "vcl/sysutils.h"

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

class OperationRequestTest : public testing::TestWithParam<ClickCase> {
protected:
    ScopedNumericLocale locale_{"C"};
};

TEST_P(OperationRequestTest, ShowsOneMessageAndTheResult)
{
    const ClickCase& c = GetParam();
    Calculator calculator;
    Window window{c.left, c.right};
    const auto [kind, message] =
        Kind(window.Show(OperationRequest(calculator, c.operation, window.left, window.right)));
    EXPECT_EQ(window.status, c.status);
    EXPECT_EQ(window.answer, c.answer.value_or("old answer"));
    EXPECT_EQ(window.decimal, c.decimal.value_or("old decimal"));
    EXPECT_EQ(kind, c.error);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(window.left, c.left);
    EXPECT_EQ(window.right, c.right);
}

INSTANTIATE_TEST_SUITE_P(Clicks, OperationRequestTest, testing::ValuesIn(ClickCases()), RowName());

TEST(OperationRequestTest, ReadsRightTextIntoRightAndKeepsOperands)
{
    Calculator calculator;
    OperationRequest(calculator, Operation::Add, "1/4", "2/4");
    EXPECT_EQ(calculator.right, (Fraction{1, 2}));
    EXPECT_EQ(calculator.left, (Fraction{1, 4}));
    EXPECT_EQ(calculator.result, (Fraction{3, 4}));

    // A click with an empty box does not touch the calculator.
    OperationRequest(calculator, Operation::Add, "", "7/8");
    EXPECT_EQ(calculator.right, (Fraction{1, 2}));
    EXPECT_EQ(calculator.result, (Fraction{3, 4}));
}

TEST(ClearRequestTest, EmptiesFourBoxesAndKeepsTheStatusAndCalculator)
{
    Calculator calculator;
    Window window{"1/2", "1/3"};
    window.Show(OperationRequest(calculator, Operation::Add, window.left, window.right));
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

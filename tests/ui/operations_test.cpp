#include "ui/operations.h"

#include <gtest/gtest.h>

#include "tests/named_case.h"
#include "tests/numeric_locale.h"

#include <optional>
#include <string>
#include <typeinfo>

#include "vcl/sysutils.h"

namespace {

PRINT_ROWS_BY_NAME

const std::string kA =
    "Hey person!  You must be a beginner!  In order to compute two fractions, you MUST put in values!";
const std::string kB =
    "Captain Varnok peers at you with pronounced irritation!  'Put a value in the left box, Ensign!'";
const std::string kC =
    "The ghost of Sir Bastimor blurs into being!  'PUT A VALUE IN THE RIGHT BOX!  Or suffer my great wrath!'";
const std::string kD = "RESULT IS DISPLAYED ABOVE!  Thank you for using Quenlor's Fraction Calculator!";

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

enum class Error { None, ZeroDivide, Convert, Overflow };

struct RequestCase {
    const char* name;
    std::string left, right;
    Operation operation;
    std::string status, answer, decimal;  // what the window shows afterwards
    Error error;
};

class OperationRequestTest : public testing::TestWithParam<RequestCase> {
protected:
    ScopedNumericLocale locale_{"C"};
};

Error Kind(std::exception_ptr error)
{
    if (!error) return Error::None;
    try {
        std::rethrow_exception(error);
    } catch (const EZeroDivide&) {
        return Error::ZeroDivide;
    } catch (const EConvertError&) {
        return Error::Convert;
    } catch (const EIntOverflow&) {
        return Error::Overflow;
    } catch (...) {
    }
    ADD_FAILURE() << "unexpected kind of error";
    return Error::None;
}

TEST_P(OperationRequestTest, ShowsOneMessageAndTheResult)
{
    const RequestCase& c = GetParam();
    Calculator calculator;
    Window window{c.left, c.right};
    const Error error = Kind(window.Show(OperationRequest(calculator, c.operation, window.left, window.right)));
    EXPECT_EQ(window.status, c.status);
    EXPECT_EQ(window.answer, c.answer);
    EXPECT_EQ(window.decimal, c.decimal);
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(window.left, c.left);
    EXPECT_EQ(window.right, c.right);
}

const std::string kOldA = "old answer";
const std::string kOldD = "old decimal";

INSTANTIATE_TEST_SUITE_P(
    Clicks, OperationRequestTest,
    testing::Values(
        RequestCase{"BothEmpty", "", "", Operation::Add, kA, kOldA, kOldD, Error::None},
        RequestCase{"LeftEmpty", "", "1/2", Operation::Subtract, kB, kOldA, kOldD, Error::None},
        RequestCase{"RightEmpty", "1/2", "", Operation::Multiply, kC, kOldA, kOldD, Error::None},
        RequestCase{"BlankLeftCountsAsFilled", " ", "1/2", Operation::Add, kD, "1 / 2", "0.5", Error::None},
        RequestCase{"Addition", "1/2", "1/3", Operation::Add, kD, "5 / 6", "0.833333333333333", Error::None},
        RequestCase{"Subtraction", "1/2", "1/3", Operation::Subtract, kD, "1 / 6", "0.166666666666667",
                    Error::None},
        RequestCase{"Multiplication", "1/2", "1/3", Operation::Multiply, kD, "1 / 6", "0.166666666666667",
                    Error::None},
        RequestCase{"Division", "1/2", "1/3", Operation::Divide, kD, "3 / 2", "1.5", Error::None},
        RequestCase{"SubtractionIsLeftMinusRight", "1/3", "1/2", Operation::Subtract, kD, "-1 / 6",
                    "-0.166666666666667", Error::None},
        RequestCase{"NegativeDenominatorKept", "1/-2", "0/1", Operation::Add, kD, "1 / -2", "-0.5", Error::None},
        RequestCase{"ZeroTimes", "6/8", "0/5", Operation::Multiply, kD, "0 / 1", "0", Error::None},
        RequestCase{"WholeNumbers", "4", "1", Operation::Divide, kD, "4 / 1", "4", Error::None},
        RequestCase{"DivisionByZeroShowsAnswerFirst", "1/2", "0/3", Operation::Divide, kD, "1 / 0", kOldD,
                    Error::ZeroDivide},
        RequestCase{"EnteredZeroDenominator", "5/0", "1/2", Operation::Add, kD, "10 / 0", kOldD,
                    Error::ZeroDivide},
        RequestCase{"UnreadableLeft", "5/", "1/2", Operation::Add, kD, kOldA, kOldD, Error::Convert},
        RequestCase{"OutOfRangeRight", "1/2", "99999999999", Operation::Add, kD, kOldA, kOldD, Error::Convert},
        RequestCase{"Overflow", "50000/1", "50000/1", Operation::Multiply, kD, kOldA, kOldD, Error::Overflow},
        RequestCase{"LargestResult", "-2147483648/1", "-1/1", Operation::Divide, kD, "-2147483648 / -1",
                    "2147483648", Error::None}),
    RowName());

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

struct MessageCase {
    const char* name;
    std::string left, right;
    std::string message;
};

class ErrorMessageTest : public testing::TestWithParam<MessageCase> {};

TEST_P(ErrorMessageTest, ReachesTheCallerNamingTheBox)
{
    const MessageCase& c = GetParam();
    Calculator calculator;
    const FormUpdate u = OperationRequest(calculator, Operation::Divide, c.left, c.right);
    ASSERT_TRUE(u.error);
    try {
        std::rethrow_exception(u.error);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), c.message);
    }
}

const std::string kRange = " is out of range: numbers must lie between -2147483648 and 2147483647";

INSTANTIATE_TEST_SUITE_P(
    Texts, ErrorMessageTest,
    testing::Values(
        MessageCase{"ZeroDivisorNamesNoBox", "1/2", "0/1", "Floating point division by zero"},
        MessageCase{"LeftUnreadable", "/5", "1/2", "Left Fraction: '/5' is not a valid fraction"},
        MessageCase{"RightUnreadable", "1/2", "5/", "Right Fraction: '5/' is not a valid fraction"},
        MessageCase{"BothUnreadableNamesTheRightReadFirst", "/5", "5/", "Right Fraction: '5/' is not a valid fraction"},
        MessageCase{"RightOutOfRange", "1/2", "1/2147483648", "Right Fraction: '1/2147483648'" + kRange},
        MessageCase{"LeftOutOfRangeRightFine", "-2147483649", "3", "Left Fraction: '-2147483649'" + kRange},
        MessageCase{"ControlCharactersShownAsBlanks", "1\n2\t/", "1/2", "Left Fraction: '1 2 /' is not a valid fraction"},
        MessageCase{"MarkupQuotedAsIs", "1/2", "99999999999<h1>HUGE</h1>/1",
                    "Right Fraction: '99999999999<h1>HUGE</h1>/1'" + kRange},
        MessageCase{"OverflowNamesNoBox", "50000", "1/50000", "Integer overflow: the result does not fit in 32-bit numbers"}),
    RowName());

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
    EXPECT_EQ(window.status, kD);
    EXPECT_EQ(calculator.result, (Fraction{5, 6}));
}

}  // namespace

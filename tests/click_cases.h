#pragma once
// One table of operation clicks: what the two fraction boxes hold, the
// button, and what the window shows afterwards. The windowless request
// (operations_test) and the real window (fraction_form_test) both run it.

#include <optional>
#include <string>
#include <vector>

#include "tests/status_messages.h"
#include "ui/operations.h"

enum class ErrorKind { None, ZeroDivide, Convert, Overflow };

struct ClickCase {
    const char* name;
    std::string left, right;
    Operation operation;
    std::string status;
    // Unset: the box keeps what it showed before the click.
    std::optional<std::string> answer, decimal;
    ErrorKind error;
    std::string message;  // the error box's text
};

inline const std::vector<ClickCase>& ClickCases()
{
    using namespace status;
    const auto kept = std::nullopt;
    const std::string range = " is out of range: numbers must lie between -2147483648 and 2147483647";
    const std::string zeroDivide = "Floating point division by zero";
    const std::string overflow = "Integer overflow: the result does not fit in 32-bit numbers";
    static const std::vector<ClickCase> cases = {
        {"BothEmpty", "", "", Operation::Add, kBothEmpty, kept, kept, ErrorKind::None, ""},
        {"LeftEmpty", "", "1/2", Operation::Subtract, kLeftEmpty, kept, kept, ErrorKind::None, ""},
        {"RightEmpty", "1/2", "", Operation::Multiply, kRightEmpty, kept, kept, ErrorKind::None, ""},
        {"BlankLeftCountsAsFilled", " ", "1/2", Operation::Add, kResultShown, "1 / 2", "0.5", ErrorKind::None, ""},
        {"Addition", "1/2", "1/3", Operation::Add, kResultShown, "5 / 6", "0.833333333333333", ErrorKind::None, ""},
        {"Subtraction", "1/2", "1/3", Operation::Subtract, kResultShown, "1 / 6", "0.166666666666667", ErrorKind::None, ""},
        {"Multiplication", "1/2", "1/3", Operation::Multiply, kResultShown, "1 / 6", "0.166666666666667", ErrorKind::None, ""},
        {"Division", "1/2", "1/3", Operation::Divide, kResultShown, "3 / 2", "1.5", ErrorKind::None, ""},
        {"SubtractionIsLeftMinusRight", "1/3", "1/2", Operation::Subtract, kResultShown, "-1 / 6",
         "-0.166666666666667", ErrorKind::None, ""},
        {"NegativeDenominatorKept", "1/-2", "0/1", Operation::Add, kResultShown, "1 / -2", "-0.5", ErrorKind::None, ""},
        {"ZeroTimes", "6/8", "0/5", Operation::Multiply, kResultShown, "0 / 1", "0", ErrorKind::None, ""},
        {"WholeNumbers", "4", "1", Operation::Divide, kResultShown, "4 / 1", "4", ErrorKind::None, ""},
        {"DivisionByZeroShowsAnswerFirst", "1/2", "0/3", Operation::Divide, kResultShown, "1 / 0", kept,
         ErrorKind::ZeroDivide, zeroDivide},
        {"EnteredZeroDenominator", "5/0", "1/2", Operation::Add, kResultShown, "10 / 0", kept,
         ErrorKind::ZeroDivide, zeroDivide},
        {"LeftUnreadable", "/5", "1/2", Operation::Divide, kResultShown, kept, kept, ErrorKind::Convert,
         "Left Fraction: '/5' is not a valid fraction"},
        {"RightUnreadable", "1/2", "5/", Operation::Divide, kResultShown, kept, kept, ErrorKind::Convert,
         "Right Fraction: '5/' is not a valid fraction"},
        {"BothUnreadableNamesTheRightReadFirst", "/5", "5/", Operation::Divide, kResultShown, kept, kept,
         ErrorKind::Convert, "Right Fraction: '5/' is not a valid fraction"},
        {"RightOutOfRange", "1/2", "1/2147483648", Operation::Add, kResultShown, kept, kept, ErrorKind::Convert,
         "Right Fraction: '1/2147483648'" + range},
        {"LeftOutOfRangeRightFine", "-2147483649", "3", Operation::Divide, kResultShown, kept, kept,
         ErrorKind::Convert, "Left Fraction: '-2147483649'" + range},
        {"ControlCharactersShownAsBlanks", "1\n2\t/", "1/2", Operation::Divide, kResultShown, kept, kept,
         ErrorKind::Convert, "Left Fraction: '1 2 /' is not a valid fraction"},
        {"MarkupQuotedAsIs", "1/2", "99999999999<h1>HUGE</h1>/1", Operation::Divide, kResultShown, kept, kept,
         ErrorKind::Convert, "Right Fraction: '99999999999<h1>HUGE</h1>/1'" + range},
        {"Overflow", "50000/1", "50000/1", Operation::Multiply, kResultShown, kept, kept, ErrorKind::Overflow,
         overflow},
        {"LargestResult", "-2147483648/1", "-1/1", Operation::Divide, kResultShown, "-2147483648 / -1",
         "2147483648", ErrorKind::None, ""},
    };
    return cases;
}

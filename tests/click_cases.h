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
    using enum Operation;
    const auto kept = std::nullopt;
    const std::string notFraction = " is not a fraction; type one such as 3/4, or a whole number such as 5";
    const std::string range = " is out of range: numbers must lie between -2147483648 and 2147483647";
    const std::string zeroDivide = "Floating point division by zero";
    const std::string overflow = "Integer overflow: the result does not fit in 32-bit numbers";
    const auto none = ErrorKind::None;
    const auto convert = ErrorKind::Convert;
    const auto byZero = ErrorKind::ZeroDivide;
    const auto left = [&](const std::string& text) { return "Left Fraction: '" + text + "'" + notFraction; };
    const auto right = [&](const std::string& text) { return "Right Fraction: '" + text + "'" + notFraction; };
    static const std::vector<ClickCase> cases = {
        {"BothEmpty", "", "", Add, kBothEmpty, kept, kept, none, ""},
        {"LeftEmpty", "", "1/2", Subtract, kLeftEmpty, kept, kept, none, ""},
        {"RightEmpty", "1/2", "", Multiply, kRightEmpty, kept, kept, none, ""},
        {"Addition", "1/2", "1/3", Add, kResultShown, "5 / 6", "0.833333333333333", none, ""},
        {"Subtraction", "1/2", "1/3", Subtract, kResultShown, "1 / 6", "0.166666666666667", none, ""},
        {"Multiplication", "1/2", "1/3", Multiply, kResultShown, "1 / 6", "0.166666666666667", none, ""},
        {"Division", "1/2", "1/3", Divide, kResultShown, "3 / 2", "1.5", none, ""},
        {"SubtractionIsLeftMinusRight", "1/3", "1/2", Subtract, kResultShown, "-1 / 6", "-0.166666666666667", none,
         ""},
        {"NegativeDenominatorKept", "1/-2", "0/1", Add, kResultShown, "1 / -2", "-0.5", none, ""},
        {"ZeroTimes", "6/8", "0/5", Multiply, kResultShown, "0 / 1", "0", none, ""},
        {"WholeNumbers", "4", "1", Divide, kResultShown, "4 / 1", "4", none, ""},
        {"BlanksAroundEverything", " 3 / 4 ", "\t+1/4", Add, kResultShown, "1 / 1", "1", none, ""},
        {"LeadingZeros", "007/14", "1", Multiply, kResultShown, "1 / 2", "0.5", none, ""},
        {"LargestResult", "-2147483648/1", "-1/1", Divide, kResultShown, "-2147483648 / -1", "2147483648", none, ""},
        // A fraction over zero has no value, and nothing computed from one is shown as a number.
        {"DivisionByZeroShowsAnswerFirst", "1/2", "0/3", Divide, kResultShown, "1 / 0", kept, byZero, zeroDivide},
        {"EnteredZeroDenominator", "5/0", "1/2", Add, kResultShown, "10 / 0", kept, byZero, zeroDivide},
        {"DivisionByANumberOverZero", "1/2", "5/0", Divide, kResultShown, kept, kept, byZero, zeroDivide},
        {"NumberOverZeroTimesZero", "5/0", "0/1", Multiply, kResultShown, "0 / 0", kept, byZero, zeroDivide},
        {"NumbersOverZeroSubtracted", "5/0", "3/0", Subtract, kResultShown, "0 / 0", kept, byZero, zeroDivide},
        {"ZeroOverZeroPlusHalf", "0/0", "1/2", Add, kResultShown, "0 / 0", kept, byZero, zeroDivide},
        // Texts that once read as a number near the one typed, or as 0.
        {"BlankLeftIsFilledButNoFraction", " ", "1/2", Add, kResultShown, kept, kept, convert, left(" ")},
        {"DecimalPoint", "1.5/2", "1/3", Add, kResultShown, kept, kept, convert, left("1.5/2")},
        {"DecimalComma", "0,5", "1/3", Add, kResultShown, kept, kept, convert, left("0,5")},
        {"LetterO", "1O/2", "1/3", Add, kResultShown, kept, kept, convert, left("1O/2")},
        {"LettersAfterDigits", "1/2", "12abc/5", Add, kResultShown, kept, kept, convert, right("12abc/5")},
        {"Letters", "abc", "1/3", Add, kResultShown, kept, kept, convert, left("abc")},
        {"ThirdPiece", "1/2/3", "1/3", Add, kResultShown, kept, kept, convert, left("1/2/3")},
        {"DoubledSlashes", "1/3", "//3//4", Add, kResultShown, kept, kept, convert, right("//3//4")},
        {"BlankSecondPiece", "1/3", "5/ ", Add, kResultShown, kept, kept, convert, right("5/ ")},
        {"BlankAfterSign", "- 5", "1/3", Add, kResultShown, kept, kept, convert, left("- 5")},
        {"LeftUnreadable", "/5", "1/2", Divide, kResultShown, kept, kept, convert, left("/5")},
        {"RightUnreadable", "1/2", "5/", Divide, kResultShown, kept, kept, convert, right("5/")},
        {"BothUnreadableNamesTheRightReadFirst", "/5", "5/", Divide, kResultShown, kept, kept, convert, right("5/")},
        {"ControlCharactersShownAsBlanks", "1\n2\t/", "1/2", Divide, kResultShown, kept, kept, convert,
         "Left Fraction: '1 2 /'" + notFraction},
        {"MarkupQuotedAsIs", "1/2", "<h1>HUGE</h1>/1", Divide, kResultShown, kept, kept, convert,
         right("<h1>HUGE</h1>/1")},
        {"RightOutOfRange", "1/2", "1/2147483648", Add, kResultShown, kept, kept, convert,
         "Right Fraction: '1/2147483648'" + range},
        {"LeftOutOfRangeRightFine", "-2147483649", "3", Divide, kResultShown, kept, kept, convert,
         "Left Fraction: '-2147483649'" + range},
        {"Overflow", "50000/1", "50000/1", Multiply, kResultShown, kept, kept, ErrorKind::Overflow, overflow},
    };
    return cases;
}

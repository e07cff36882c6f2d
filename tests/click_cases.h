#pragma once
// One table of operation clicks: what the two fraction boxes hold, the
// button, and what the window shows afterwards. The windowless request
// (operations_test) and the real window (fraction_form_test) both run it,
// each row after a click that showed a result. The texts are ones a box
// quotes as they stand; texts with invisible characters are the window's.

#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "tests/status_messages.h"
#include "ui/operations.h"

enum class ErrorKind { None, ZeroDivide, Convert, Overflow };

// The error box's text: for a reading error, the caption of the box that
// failed (given by the window), then `text`.
struct ClickMessage {
    std::optional<Operand> box;
    std::string text;

    ClickMessage(const char* plain) : text(plain) {}
    ClickMessage(std::string plain) : text(std::move(plain)) {}
    ClickMessage(Operand named, std::string rest) : box(named), text(std::move(rest)) {}

    bool empty() const { return !box && text.empty(); }
    // The whole text, with the captions of the two boxes.
    std::string With(const std::string& leftCaption, const std::string& rightCaption) const
    {
        if (!box) return text;
        return (*box == Operand::Left ? leftCaption : rightCaption) + " " + text;
    }
};

struct ClickCase {
    const char* name;
    std::string left, right;
    Operation operation;
    std::string status;
    // Unset: the box keeps what it showed before the click.
    std::optional<std::string> answer, decimal;
    ErrorKind error;
    ClickMessage message;
};

inline const std::vector<ClickCase>& ClickCases()
{
    using namespace status;
    using enum Operation;
    const auto kept = std::nullopt;
    const std::string notFraction = " is not a fraction; type one such as 3/4, or a whole number such as 5";
    const std::string range = " is out of range: numbers must lie between -2147483648 and 2147483647";
    const auto overZero = [](Operand box, const std::string& text) {
        return ClickMessage(box, "'" + text + "' has no value, as its denominator is 0; type a fraction whose denominator is not 0");
    };
    const std::string overflow = "Integer overflow: the result does not fit in 32-bit numbers";
    const auto none = ErrorKind::None;
    const auto convert = ErrorKind::Convert;
    const auto byZero = ErrorKind::ZeroDivide;
    const auto left = [&](const std::string& text) { return ClickMessage(Operand::Left, "'" + text + "'" + notFraction); };
    const auto right = [&](const std::string& text) {
        return ClickMessage(Operand::Right, "'" + text + "'" + notFraction);
    };
    // A click that computes no value shows none, and claims no result.
    const std::string noStatus;
    const std::string emptied;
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
        {"LongestAnswer", "-2147483648/2147483647", "-1", Divide, kResultShown, "-2147483648 / -2147483647",
         "1.00000000046566", none, ""},
        {"LongestDecimal", "1/-2147483648", "0", Add, kResultShown, "1 / -2147483648", "-4.65661287307739E-10", none,
         ""},
        // A fraction over zero has no value: it is shown, and nothing computed from it as a number.
        {"DivisionByZeroShowsAnswerOnly", "1/2", "0/3", Divide, noStatus, "1 / 0", emptied, byZero,
         ClickMessage(Operand::Right, "'0/3' is 0, so the answer 1 / 0 has no value: nothing can be divided by 0")},
        {"EnteredZeroDenominator", "5/0", "1/2", Add, noStatus, "10 / 0", emptied, byZero,
         overZero(Operand::Left, "5/0")},
        {"DivisionByANumberOverZero", "3/4", "1/0", Divide, noStatus, emptied, emptied, byZero,
         overZero(Operand::Right, "1/0")},
        {"NumberOverZeroTimesZero", "5/0", "0/1", Multiply, noStatus, "0 / 0", emptied, byZero,
         overZero(Operand::Left, "5/0")},
        {"NumbersOverZeroSubtracted", "5/0", "3/0", Subtract, noStatus, "0 / 0", emptied, byZero,
         overZero(Operand::Right, "3/0")},
        {"ZeroOverZeroPlusHalf", "0/0", "1/2", Add, noStatus, "0 / 0", emptied, byZero,
         overZero(Operand::Left, "0/0")},
        // Texts that once read as a number near the one typed, or as 0.
        {"BlankLeftIsFilledButNoFraction", " ", "1/2", Add, noStatus, emptied, emptied, convert, left(" ")},
        {"DecimalPoint", "1.5", "1/2", Add, noStatus, emptied, emptied, convert, left("1.5")},
        {"DecimalComma", "0,5", "1/3", Add, noStatus, emptied, emptied, convert, left("0,5")},
        {"LetterO", "1O/2", "1/3", Add, noStatus, emptied, emptied, convert, left("1O/2")},
        {"LettersAfterDigits", "1/2", "12abc/5", Add, noStatus, emptied, emptied, convert, right("12abc/5")},
        {"Letters", "abc", "1/3", Add, noStatus, emptied, emptied, convert, left("abc")},
        {"ThirdPiece", "1/2/3", "1/3", Add, noStatus, emptied, emptied, convert, left("1/2/3")},
        {"DoubledSlashes", "1/3", "//3//4", Add, noStatus, emptied, emptied, convert, right("//3//4")},
        {"BlankSecondPiece", "1/3", "5/ ", Add, noStatus, emptied, emptied, convert, right("5/ ")},
        {"BlankAfterSign", "- 5", "1/3", Add, noStatus, emptied, emptied, convert, left("- 5")},
        {"LeftUnreadable", "/5", "1/2", Divide, noStatus, emptied, emptied, convert, left("/5")},
        {"RightUnreadable", "1/2", "5/", Divide, noStatus, emptied, emptied, convert, right("5/")},
        {"BothUnreadableNamesTheRightReadFirst", "/5", "5/", Divide, noStatus, emptied, emptied, convert, right("5/")},
        {"MarkupQuotedAsIs", "1/2", "<h1>HUGE</h1>/1", Divide, noStatus, emptied, emptied, convert,
         right("<h1>HUGE</h1>/1")},
        // A whole number run into a vulgar fraction looks like a mixed number.
        {"MixedNumberRefused", "1\u00BD", "1/3", Add, noStatus, emptied, emptied, convert, left("1\u00BD")},
        {"MixedNumberWithBlankRefused", "1/3", "1 \u00BD", Add, noStatus, emptied, emptied, convert,
         right("1 \u00BD")},
        // Raised and lowered digits run into ordinary ones, or alone.
        {"RaisedDigitRunIntoANumber", "2\u00B3", "1/3", Add, noStatus, emptied, emptied, convert, left("2\u00B3")},
        {"RaisedDigitInTheDenominator", "1/3", "1/2\u00B2", Add, noStatus, emptied, emptied, convert,
         right("1/2\u00B2")},
        {"RaisedOverRaised", "3\u00B2/4\u00B2", "1/3", Multiply, noStatus, emptied, emptied, convert,
         left("3\u00B2/4\u00B2")},
        {"LoweredDigitInTheNumerator", "1/3", "1\u2082/3", Divide, noStatus, emptied, emptied, convert,
         right("1\u2082/3")},
        {"RightOutOfRange", "1/2", "1/2147483648", Add, noStatus, emptied, emptied, convert,
         ClickMessage(Operand::Right, "'1/2147483648'" + range)},
        {"LeftOutOfRangeRightFine", "-2147483649", "3", Divide, noStatus, emptied, emptied, convert,
         ClickMessage(Operand::Left, "'-2147483649'" + range)},
        {"LargestPlusOneOverflows", "2147483647", "1", Add, noStatus, emptied, emptied, ErrorKind::Overflow, overflow},
        {"Overflow", "50000/1", "50000/1", Multiply, noStatus, emptied, emptied, ErrorKind::Overflow, overflow},
    };
    return cases;
}

// Arbitrary bytes through reading, the four operators and a whole operation
// click. Every outcome must be an Exception or a well-formed fraction whose
// value is exactly the one computed; reading must agree with a model of the
// reading rules written here afresh, and the decimal text must show the
// exact value of the answer.
//
// Input: byte 0 picks the operation, byte 1 where the left text ends; the
// rest is the left text followed by the right text.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "arith/fraction.h"
#include "tests/exact_fraction.h"
#include "tests/operations_table.h"
#include "ui/operations.h"
#include "arith/errors.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

// Lowest terms, or anything over zero, which reduction leaves.
void RequireWellFormed(const Fraction& f)
{
    if (f.denominator == 0) return;
    if (f.numerator == 0) {
        Require(f.denominator == 1);
    } else {
        Require(exact::Gcd(exact::Magnitude(f.numerator), exact::Magnitude(f.denominator)) == 1);
    }
}

// The reading rules, as a user would be told them, by another road than the
// reader's: the whole text must match "blanks, an optional sign, digits,
// blanks", then optionally "/" and the same again; the numbers must lie in
// the 32-bit range. Anything else must be refused.
std::optional<Fraction> Model(std::string_view text)
{
    static const std::regex fraction("[ \t\n\v\f\r]*([+-]?)([0-9]+)[ \t\n\v\f\r]*"
                                     "(/[ \t\n\v\f\r]*([+-]?)([0-9]+)[ \t\n\v\f\r]*)?");
    std::match_results<std::string_view::const_iterator> parts;
    if (!std::regex_match(text.begin(), text.end(), parts, fraction)) return std::nullopt;
    const auto value = [](const std::string& sign, std::string digits) -> std::optional<std::int64_t> {
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        if (digits.size() > 10) return std::nullopt;
        const std::int64_t v = (sign == "-" ? -1 : 1) * std::stoll(digits);
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return v;
    };
    const std::optional<std::int64_t> n = value(parts[1].str(), parts[2].str());
    const std::optional<std::int64_t> d = parts[3].matched ? value(parts[4].str(), parts[5].str()) : 1;
    if (!n || !d) return std::nullopt;
    return exact::Reduced(*n, *d);  // reducing a 32-bit pair always fits
}

bool ReadFraction(const std::string& text, Fraction& out)
{
    const std::optional<Fraction> expected = Model(text);
    const Fraction before{7, 9};
    out = before;
    try {
        out.Parse(text);
    } catch (const EConvertError&) {
        Require(!expected.has_value());
        Require(out == before);  // a refused text changes nothing
        return false;
    }
    Require(expected.has_value() && out == *expected);
    RequireWellFormed(out);
    // What is shown reads back as the same fraction.
    Fraction again;
    again.Parse(out.ToText());
    Require(again == out);
    return true;
}

// Whenever the exact reduced result fits, the operator gives it; otherwise it
// raises EIntOverflow. Dividing by a number over zero raises EZeroDivide.
void CheckOperator(const Fraction& a, const OperationRow& op, const Fraction& b)
{
    const std::optional<Fraction> expected = op.exact(a, b);
    try {
        const Fraction result = Apply(a, op, b);
        Require(!DividesByZero(op, b));
        Require(expected.has_value() && result == *expected);
        RequireWellFormed(result);
    } catch (const EIntOverflow&) {
        Require(!DividesByZero(op, b) && !expected.has_value());
    } catch (const EZeroDivide&) {
        Require(DividesByZero(op, b));
    }
}

// The decimal text shows the exact value rounded to 15 significant digits.
void CheckDecimal(const Fraction& f, const std::string& text)
{
    const std::optional<exact::Decimal> shown = exact::ReadDecimal(text, '.');
    Require(shown.has_value());
    bool matches = false;
    for (const exact::Decimal& candidate : exact::RoundedTo15Digits(f.numerator, f.denominator))
        matches = matches || *shown == candidate;
    Require(matches);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const OperationRow& operation = kOperations[data[0] % kOperations.size()];
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t cut = rest.empty() ? 0 : data[1] % (rest.size() + 1);
    const std::string leftText = rest.substr(0, cut);
    const std::string rightText = rest.substr(cut);

    Fraction a;
    Fraction b;
    const bool leftReads = ReadFraction(leftText, a);
    const bool rightReads = ReadFraction(rightText, b);
    if (leftReads && rightReads) {
        for (const OperationRow& op : kOperations) CheckOperator(a, op, b);
    }

    Calculator calculator;
    const FractionBox leftBox{leftText, "'" + leftText + "'", "Left Fraction:"};
    const FractionBox rightBox{rightText, "'" + rightText + "'", "Right Fraction:"};
    const FormUpdate update = OperationRequest(calculator, operation.operation, leftBox, rightBox, ".");
    Require(update.status.has_value());
    Require(!update.left && !update.right);
    if (update.answer && !update.answer->empty()) RequireWellFormed(calculator.result);
    // Nothing without a value is shown as a number: an answer over zero comes
    // with the division-by-zero error, and without a decimal.
    if (update.answer && calculator.result.denominator == 0 && !update.answer->empty())
        Require(update.error && update.decimal == "");
    if (update.decimal && !update.decimal->empty()) {
        Require(update.answer.has_value() && calculator.result.denominator != 0 && !update.error);
        CheckDecimal(calculator.result, *update.decimal);
    }
    if (update.error) {
        // A click that computes no value leaves none beside the error, and claims none.
        Require(update.status == "" && update.decimal == "" && update.answer.has_value());
        try {
            std::rethrow_exception(update.error);
        } catch (const EConvertError& e) {
            // Named after the box that failed: the right one is read first.
            const bool both = !leftText.empty() && !rightText.empty();
            Require(both && !(leftReads && rightReads) && update.answer == "");
            const std::string box = rightReads ? "Left Fraction: " : "Right Fraction: ";
            Require(e.Message().compare(0, box.size(), box) == 0);
        } catch (const Exception&) {
        } catch (...) {
            std::abort();
        }
    }
    return 0;
}

// Arbitrary bytes through reading, the four operators and a whole operation
// click. Every outcome must be an Exception or a well-formed fraction whose
// value is exactly the one computed.
//
// Input: byte 0 picks the operation, byte 1 where the left text ends; the
// rest is the left text followed by the right text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "arith/fraction.h"
#include "tests/exact_fraction.h"
#include "ui/operations.h"
#include "vcl/sysutils.h"

namespace {

void Require(bool condition)
{
    if (!condition) std::abort();
}

// Lowest terms, or a non-zero numerator over zero, which reduction leaves.
void RequireWellFormed(const Fraction& f)
{
    if (f.numerator == 0) {
        Require(f.denominator == 1);
    } else if (f.denominator != 0) {
        Require(exact::Gcd(exact::Magnitude(f.numerator), exact::Magnitude(f.denominator)) == 1);
    }
}

bool ReadFraction(const std::string& text, Fraction& out)
{
    try {
        out.Parse(text);
    } catch (const Exception&) {
        return false;
    }
    RequireWellFormed(out);
    // What is shown reads back as the same fraction.
    Fraction again;
    again.Parse(out.ToText());
    Require(again == out);
    return true;
}

// Whenever the exact reduced result fits, the operator gives it; otherwise it
// raises EIntOverflow.
void CheckOperator(const Fraction& a, char op, const Fraction& b)
{
    const std::optional<Fraction> expected = exact::Result(a, op, b);
    try {
        const Fraction result = Apply(a, op, b);
        Require(expected.has_value() && result == *expected);
        RequireWellFormed(result);
    } catch (const EIntOverflow&) {
        Require(!expected.has_value());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    const auto operation = static_cast<Operation>(data[0] % 4);
    const std::string rest(reinterpret_cast<const char*>(data + 2), size - 2);
    const std::size_t cut = rest.empty() ? 0 : data[1] % (rest.size() + 1);
    const std::string leftText = rest.substr(0, cut);
    const std::string rightText = rest.substr(cut);

    Fraction a;
    Fraction b;
    if (ReadFraction(leftText, a) && ReadFraction(rightText, b)) {
        for (const char op : {'+', '-', '*', '/'}) CheckOperator(a, op, b);
    }

    Calculator calculator;
    const FormUpdate update = OperationRequest(calculator, operation, leftText, rightText);
    Require(update.status.has_value());
    Require(!update.left && !update.right);
    if (update.answer) RequireWellFormed(calculator.result);
    if (update.error) {
        try {
            std::rethrow_exception(update.error);
        } catch (const Exception&) {
        } catch (...) {
            std::abort();
        }
    }
    return 0;
}

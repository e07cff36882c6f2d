// Arbitrary bytes through reading, the four operators and a whole operation
// click. Every outcome must be an Exception or a well-formed fraction whose
// value is exactly the one computed.
//
// Input: byte 0 picks the operation, byte 1 where the left text ends; the
// rest is the left text followed by the right text.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "arith/fraction.h"
#include "ui/operations.h"
#include "vcl/sysutils.h"

namespace {

__extension__ typedef __int128 Int128;

Int128 Magnitude(Int128 v) { return v < 0 ? -v : v; }

Int128 Gcd(Int128 a, Int128 b)
{
    while (b != 0) {
        const Int128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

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
        Require(Gcd(Magnitude(f.numerator), Magnitude(f.denominator)) == 1);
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

template <typename Compute>
void CheckOperator(Int128 num, Int128 den, Compute compute)
{
    Fraction result;
    try {
        result = compute();
    } catch (const EIntOverflow&) {
        return;
    }
    RequireWellFormed(result);
    if (den == 0 || result.denominator == 0) {
        // Zero denominators pass through reduction untouched, zero numerators become 0/1.
        Require(num == 0 ? result == Fraction(0, 1) : (result.denominator == 0 && result.numerator == num));
    } else {
        Require(static_cast<Int128>(result.numerator) * den == num * result.denominator);
        Require((result.denominator < 0) == (den < 0) || num == 0);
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
        const Int128 p = a.numerator, q = a.denominator, r = b.numerator, s = b.denominator;
        CheckOperator(p * s + q * r, q * s, [&] { return a + b; });
        CheckOperator(p * s - q * r, q * s, [&] { return a - b; });
        CheckOperator(p * r, q * s, [&] { return a * b; });
        CheckOperator(p * s, q * r, [&] { return a / b; });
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

/*
 * Each operand's text goes through Fraction::Parse, and a failure is rethrown with its side
 * attached, before the chosen operator runs.
 */
#include "arith/calculator.h"

#include <utility>

namespace {

void Read(Fraction& operand, std::string text, Operand which)
{
    try {
        operand.Parse(std::move(text));
    } catch (const EFractionText& error) {
        throw EOperandText(which, error);
    }
}

}  // namespace

void Calculator::Apply(Operator op, std::string rightText, std::string leftText)
{
    // When both texts are bad, the error names the right one.
    Read(right, std::move(rightText), Operand::Right);
    Read(left, std::move(leftText), Operand::Left);
    result = (left.*op)(right);
}

std::string Calculator::ResultText() const { return result.ToText(); }

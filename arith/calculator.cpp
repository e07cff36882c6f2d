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

void Calculator::ReadOperands(std::string rightText, std::string leftText)
{
    Read(right, std::move(rightText), Operand::Right);
    Read(left, std::move(leftText), Operand::Left);
}

void Calculator::Add(std::string rightText, std::string leftText)
{
    ReadOperands(std::move(rightText), std::move(leftText));
    result = left + right;
}

void Calculator::Subtract(std::string rightText, std::string leftText)
{
    ReadOperands(std::move(rightText), std::move(leftText));
    result = left - right;
}

void Calculator::Multiply(std::string rightText, std::string leftText)
{
    ReadOperands(std::move(rightText), std::move(leftText));
    result = left * right;
}

void Calculator::Divide(std::string rightText, std::string leftText)
{
    ReadOperands(std::move(rightText), std::move(leftText));
    result = left / right;
}

std::string Calculator::ResultText() const { return result.ToText(); }

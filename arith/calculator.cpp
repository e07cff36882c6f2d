#include "arith/calculator.h"

#include <utility>

void Calculator::ReadOperands(std::string rightText, std::string leftText)
{
    right.Parse(std::move(rightText));
    left.Parse(std::move(leftText));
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

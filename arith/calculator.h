#pragma once
// Applies one operation to the texts of the two fraction boxes and keeps the
// operands as last read and the latest result.

#include <string>

#include "arith/fraction.h"

class Calculator {
public:
    Fraction right;
    Fraction left;
    Fraction result;

    // Each reads the right text into `right`, then the left text into `left`,
    // and sets `result` to left OP right. An error leaves the operation where
    // it stood: members already written keep their new values.
    void Add(std::string rightText, std::string leftText);
    void Subtract(std::string rightText, std::string leftText);
    void Multiply(std::string rightText, std::string leftText);
    void Divide(std::string rightText, std::string leftText);

    std::string ResultText() const;

private:
    void ReadOperands(std::string rightText, std::string leftText);
};

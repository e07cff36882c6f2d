#pragma once
// Applies one operation to the texts of the two fraction boxes and keeps the
// operands as last read and the latest result.

#include <string>

#include "arith/fraction.h"

// The two texts of an operation, in the order they are read.
enum class Operand { Right, Left };

// A text of an operation that could not be read, and which of the two it was.
class EOperandText : public EFractionText {
public:
    EOperandText(Operand operand, const EFractionText& error) : EFractionText(error), operand_(operand) {}
    Operand Which() const noexcept { return operand_; }

private:
    Operand operand_;
};

class Calculator {
public:
    // One of the Fraction operators: the object is the left operand.
    using Operator = Fraction (Fraction::*)(Fraction) const;

    Fraction right;
    Fraction left;
    Fraction result;

    // Reads the right text into `right`, then the left text into `left`, and
    // sets `result` to left OP right. A text that does not read raises
    // EOperandText, naming it; any error leaves the operation where it
    // stood: members already written keep their new values.
    void Apply(Operator op, std::string rightText, std::string leftText);

    std::string ResultText() const;
};

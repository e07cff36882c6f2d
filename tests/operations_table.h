#pragma once
// The four operations, once, for the tests, the fuzz target and the
// benchmark: the program's operation, the sign the tests' tables write it
// with, the button of the calculator window that runs it, the Fraction
// operator and its exact reference.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "arith/fraction.h"
#include "tests/exact_fraction.h"
#include "ui/operations.h"

struct OperationRow {
    Operation operation;
    char symbol;
    const char* button;
    Fraction (Fraction::*apply)(Fraction) const;
    std::optional<Fraction> (*exact)(const Fraction&, const Fraction&);
    // Whether a right operand over zero with a non-zero numerator is refused
    // with a division-by-zero error, as dividing by it is.
    bool refusesNumberOverZero;
};

inline constexpr std::array<OperationRow, 4> kOperations = {{
    {Operation::Add, '+', "AddButton", &Fraction::operator+, &exact::Sum, false},
    {Operation::Subtract, '-', "SubButton", &Fraction::operator-, &exact::Difference, false},
    {Operation::Multiply, '*', "MultButton", &Fraction::operator*, &exact::Product, false},
    {Operation::Divide, '/', "DivButton", &Fraction::operator/, &exact::Quotient, true},
}};

inline const OperationRow& OperationOf(char symbol)
{
    for (const OperationRow& row : kOperations)
        if (row.symbol == symbol) return row;
    throw std::invalid_argument(std::string("no operation is written '") + symbol + "'");
}

inline const OperationRow& OperationOf(Operation operation)
{
    for (const OperationRow& row : kOperations)
        if (row.operation == operation) return row;
    throw std::invalid_argument("unknown operation");
}

// left OP right through the Fraction operator the row names.
inline Fraction Apply(const Fraction& left, const OperationRow& row, const Fraction& right)
{
    return (left.*row.apply)(right);
}

inline Fraction Apply(const Fraction& left, char symbol, const Fraction& right)
{
    return Apply(left, OperationOf(symbol), right);
}

// Whether left OP right is refused as a division by zero.
inline bool DividesByZero(const OperationRow& row, const Fraction& right)
{
    return row.refusesNumberOverZero && right.denominator == 0 && right.numerator != 0;
}

#pragma once
// The logic behind the calculator window's four operation buttons and CLEAR,
// on texts alone: the window copies its box texts in, and writes back what the
// answer says.

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "arith/calculator.h"

enum class Operation { Add, Subtract, Multiply, Divide };

// The operations, one row each: the operation, the name of the button that
// runs it in the calculator window's layout (prog6.ui), and the Fraction
// operator it applies. The window binds every button named here to its
// operation; an operation more is a row more and its button in the layout.
struct OperationEntry {
    Operation operation;
    const char* button;
    Calculator::Operator apply;
};

inline constexpr std::array<OperationEntry, 4> kOperationTable = {{
    {Operation::Add, "AddButton", &Fraction::operator+},
    {Operation::Subtract, "SubButton", &Fraction::operator-},
    {Operation::Multiply, "MultButton", &Fraction::operator*},
    {Operation::Divide, "DivButton", &Fraction::operator/},
}};

// One fraction box as the window hands it to a request.
struct FractionBox {
    std::string text;     // what the program reads in it
    std::string quoted;   // its own text as a message quotes it, quotes included
    std::string caption;  // the caption of the label that names it ("Left Fraction:")
};

// What one click asks the window to show. A field left unset keeps what its
// control shows; `error`, when set, is raised once the texts are written.
struct FormUpdate {
    std::optional<std::string> left;
    std::optional<std::string> right;
    std::optional<std::string> decimal;
    std::optional<std::string> answer;
    std::optional<std::string> status;
    std::exception_ptr error;
};

// One operation click on the given boxes. Sets exactly one status message;
// when both boxes are filled, applies the operation's row of kOperationTable
// through `calculator` and answers with the result text and its decimal
// text, written with `decimalSeparator`.
//
// A click that computes no value shows none and claims none: an answer over
// zero ("1 / 0") is shown without a decimal; when reading or computing fails,
// the answer and the decimal are emptied. Either way the status line is
// emptied and the error travels in the answer. A reading error is an
// EOperandText that says which box it was and names it by its caption in
// its message, quoting it ("Left Fraction: '5/' is not a fraction; ...").
FormUpdate OperationRequest(Calculator& calculator, Operation operation, const FractionBox& left,
                            const FractionBox& right, std::string_view decimalSeparator);

// CLEAR: empties the left, right, decimal and answer texts, in that order;
// leaves the status line and the calculator alone.
FormUpdate ClearRequest();

#pragma once
// The logic behind the calculator window's four operation buttons and CLEAR,
// on texts alone: the window copies its box texts in, and writes back what the
// answer says.

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "arith/calculator.h"

enum class Operation { Add, Subtract, Multiply, Divide };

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

// One operation click on the given box texts. Sets exactly one status message;
// when both boxes are filled, runs the operation through `calculator` and
// answers with the result text and its decimal text. An error while reading or
// computing leaves the answer and decimal texts alone; a reading error names
// the box it came from by its caption ("Left Fraction: '5/' is not a
// fraction; ..."). A zero denominator in the result gives the answer text and no
// decimal text. Either way the error travels in the answer. The decimal text
// uses `decimalSeparator`, or the LC_NUMERIC locale's when it is empty.
FormUpdate OperationRequest(Calculator& calculator, Operation operation, std::string leftText,
                            std::string rightText, std::string_view decimalSeparator = {});

// CLEAR: empties the left, right, decimal and answer texts, in that order;
// leaves the status line and the calculator alone.
FormUpdate ClearRequest();

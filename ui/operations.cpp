#include "ui/operations.h"

#include <utility>

#include "vcl/sysutils.h"

namespace {

const char* const kBothEmpty =
    "Hey person!  You must be a beginner!  In order to compute two fractions, you MUST put in values!";
const char* const kLeftEmpty =
    "Captain Varnok peers at you with pronounced irritation!  'Put a value in the left box, Ensign!'";
const char* const kRightEmpty =
    "The ghost of Sir Bastimor blurs into being!  'PUT A VALUE IN THE RIGHT BOX!  Or suffer my great wrath!'";
const char* const kResultShown =
    "RESULT IS DISPLAYED ABOVE!  Thank you for using Quenlor's Fraction Calculator!";

// The captions of the two fraction boxes, which a reading error names.
const char* const kLeftCaption = "Left Fraction:";
const char* const kRightCaption = "Right Fraction:";

void Run(Calculator& calculator, Operation operation, std::string rightText, std::string leftText)
{
    switch (operation) {
    case Operation::Add: calculator.Add(std::move(rightText), std::move(leftText)); break;
    case Operation::Subtract: calculator.Subtract(std::move(rightText), std::move(leftText)); break;
    case Operation::Multiply: calculator.Multiply(std::move(rightText), std::move(leftText)); break;
    case Operation::Divide: calculator.Divide(std::move(rightText), std::move(leftText)); break;
    }
}

}  // namespace

FormUpdate OperationRequest(Calculator& calculator, Operation operation, std::string leftText,
                            std::string rightText, std::string_view decimalSeparator)
{
    FormUpdate update;
    const std::string& L = leftText;
    const std::string& R = rightText;

    // Four independent tests; their conditions exclude one another.
    if (L.empty() && R.empty()) update.status = kBothEmpty;
    if (L.empty() && !R.empty()) update.status = kLeftEmpty;
    if (R.empty() && !L.empty()) update.status = kRightEmpty;
    if (!L.empty() && !R.empty()) update.status = kResultShown;

    if (L.empty() || R.empty()) return update;

    try {
        try {
            Run(calculator, operation, rightText, leftText);  // right text first
        } catch (const EConvertError& error) {
            // The right text is read first, so if it reads on its own, the
            // left one is the one that failed.
            bool rightReads = true;
            try {
                Fraction scratch;
                scratch.Parse(rightText);
            } catch (const EConvertError&) {
                rightReads = false;
            }
            throw EConvertError(std::string(rightReads ? kLeftCaption : kRightCaption) + " " + error.Message());
        }
        update.answer = calculator.ResultText();
        Fraction shown;
        shown.Parse(calculator.ResultText());
        // The exact value of the fraction shown, not of a rounded floating one.
        update.decimal = decimalSeparator.empty() ? QuotientToStr(shown.numerator, shown.denominator)
                                                  : QuotientToStr(shown.numerator, shown.denominator, decimalSeparator);
    } catch (const Exception&) {
        update.error = std::current_exception();
    }
    return update;
}

FormUpdate ClearRequest()
{
    FormUpdate update;
    update.left = "";
    update.right = "";
    update.decimal = "";
    update.answer = "";
    return update;
}

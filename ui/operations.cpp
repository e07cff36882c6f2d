#include "ui/operations.h"

#include "arith/decimal.h"
#include "arith/errors.h"

namespace {

const char* const kBothEmpty =
    "Hey person!  You must be a beginner!  In order to compute two fractions, you MUST put in values!";
const char* const kLeftEmpty =
    "Captain Varnok peers at you with pronounced irritation!  'Put a value in the left box, Ensign!'";
const char* const kRightEmpty =
    "The ghost of Sir Bastimor blurs into being!  'PUT A VALUE IN THE RIGHT BOX!  Or suffer my great wrath!'";
const char* const kResultShown =
    "RESULT IS DISPLAYED ABOVE!  Thank you for using Quenlor's Fraction Calculator!";

const OperationEntry& EntryOf(Operation operation)
{
    for (const OperationEntry& entry : kOperationTable)
        if (entry.operation == operation) return entry;
    throw Exception("unknown operation");
}

}  // namespace

FormUpdate OperationRequest(Calculator& calculator, Operation operation, const FractionBox& left,
                            const FractionBox& right, std::string_view decimalSeparator)
{
    FormUpdate update;
    const std::string& L = left.text;
    const std::string& R = right.text;

    // Four independent tests; their conditions exclude one another.
    if (L.empty() && R.empty()) update.status = kBothEmpty;
    if (L.empty() && !R.empty()) update.status = kLeftEmpty;
    if (R.empty() && !L.empty()) update.status = kRightEmpty;
    if (!L.empty() && !R.empty()) update.status = kResultShown;

    if (L.empty() || R.empty()) return update;

    try {
        try {
            calculator.Apply(EntryOf(operation).apply, R, L);  // right text first
        } catch (const EOperandText& error) {
            // The box's own text, as it shows it, under its caption.
            const FractionBox& box = error.Which() == Operand::Right ? right : left;
            throw EOperandText(error.Which(), EFractionText(box.caption + " " + box.quoted, error.Reason()));
        }
        update.answer = calculator.ResultText();
        // The exact value of the result shown, not of a rounded floating one.
        const Fraction& shown = calculator.result;
        update.decimal = QuotientToStr(shown.numerator, shown.denominator, decimalSeparator);
    } catch (const Exception&) {
        // Nothing from before stays beside the error: an answer without a
        // value keeps no decimal, and a failed click shows no answer at all.
        if (!update.answer) update.answer = "";
        update.decimal = "";
        update.status = "";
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

#pragma once
// The four status-line messages, written out here apart from the program's
// own copy, so that a typo in the program fails the tests.

#include <string>

namespace status {

inline const std::string kBothEmpty =
    "Hey person!  You must be a beginner!  In order to compute two fractions, you MUST put in values!";
inline const std::string kLeftEmpty =
    "Captain Varnok peers at you with pronounced irritation!  'Put a value in the left box, Ensign!'";
inline const std::string kRightEmpty =
    "The ghost of Sir Bastimor blurs into being!  'PUT A VALUE IN THE RIGHT BOX!  Or suffer my great wrath!'";
inline const std::string kResultShown =
    "RESULT IS DISPLAYED ABOVE!  Thank you for using Quenlor's Fraction Calculator!";

}  // namespace status

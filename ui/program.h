#pragma once
// What the calculator tells the windowing layer about itself: its name, its
// application icon, the faces drawn for the layouts' fonts, and the hint
// printed when there is no desktop to show the windows on.

#include <string>

#include "vcl/forms.h"

// `startedAs` is how the program was started (its argv[0]), which the hint
// repeats.
TProgramInfo FractionCalculatorProgram(const std::string& startedAs = "fraction-calculator");

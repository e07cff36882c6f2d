#pragma once
// What the calculator tells the windowing layer about itself: its name, its
// application icon, the faces drawn for the layouts' fonts, and the hint
// printed when there is no desktop to show the windows on; and its windows.

#include <string>

#include "vcl/startup.h"

// `startedAs` is how the program was started (its argv[0]), which the hint
// repeats.
TProgramInfo FractionCalculatorProgram(const std::string& startedAs = "fraction-calculator");

// Has the application object make the three windows, in the order the
// program starts them: the calculator window (the main form, shown), then
// the author window and the exit box (hidden).
void CreateFractionCalculatorForms();

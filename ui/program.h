#pragma once
// What the calculator tells the windowing layer about itself: its name, its
// application icon, the faces drawn for the layouts' fonts, and the hint
// printed when there is no desktop to show the windows on.

#include "vcl/forms.h"

TProgramInfo FractionCalculatorProgram();

#include "ui/program.h"

TProgramInfo FractionCalculatorProgram()
{
    TProgramInfo program;
    program.name = "fraction-calculator";
    program.icon = ":/MAINICON";
    // Faces the layouts name that a Linux desktop seldom has, and the free
    // faces drawn in their place (installed with the program's fonts).
    program.fontStandIns = {
        {"MS Sans Serif", "Liberation Sans"},    // same metrics
        {"Times New Roman", "Liberation Serif"},  // same metrics
        {"Verdana", "DejaVu Sans"},
        {"Fixedsys", "DejaVu Sans Mono"},  // drawn bold by the layouts, as the bitmap face is heavy
        {"Technical", "Routed Gothic Narrow Half Italic"},  // drafting lettering
        {"BinnerD", "League Spartan"},                      // display face of nearly the same widths
    };
    program.noDisplayHint =
        "The calculator shows its windows on a desktop; to try it without one, run it under\n"
        "xvfb-run, for example: xvfb-run -a build/app/fraction-calculator\n";
    return program;
}

// The program's entry point: the application object makes the windows and
// runs the event loop until "YES" in the exit box or until the calculator
// window is closed.

#include "ui/program.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"

// Only the name the program was started by is looked at, for the hint shown
// when there is no desktop; the arguments are not read.
int main(int /*argc*/, char* argv[])
{
    try {
        Application->Title = "Fraction Calculator";
        Application->Initialize(FractionCalculatorProgram(argv[0] != nullptr ? argv[0] : ""));
        CreateFractionCalculatorForms();
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    }
    return 0;
}

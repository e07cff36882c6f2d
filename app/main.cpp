// The program's entry point: the application object makes the windows and
// runs the event loop until "YES" in the exit box or until the calculator
// window is closed.

#include "ui/AboutMe.h"
#include "ui/ExitForm.h"
#include "ui/prog6.h"
#include "ui/program.h"
#include "vcl/forms.h"
#include "vcl/sysutils.h"

int main()
{
    try {
        Application->Title = "Fraction Calculator";
        Application->Initialize(FractionCalculatorProgram());
        Application->CreateForm(FractionForm);
        Application->CreateForm(AboutAuthor);
        Application->CreateForm(ExitBox);
        Application->Run();
    } catch (const Exception& error) {
        Application->ShowException(error);
    }
    return 0;
}

#include "ui/program.h"

#include "ui/AboutMe.h"
#include "ui/ExitForm.h"
#include "ui/prog6.h"
#include "vcl/forms.h"

namespace {

// A word the shell reads back as it stands.
std::string ShellWord(const std::string& word)
{
    if (!word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
                                                "-_./+,:=@%") == std::string::npos)
        return word;
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

TProgramInfo FractionCalculatorProgram(const std::string& startedAs)
{
    TProgramInfo program;
    program.name = "fraction-calculator";
    program.icon = ":/MAINICON";  // a folder of one picture a size
    // Also the Wayland app id. On X11 the window class is the name above,
    // which the desktop entry gives as its StartupWMClass.
    program.desktopFileName = FRACTION_APP_ID;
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
    // The boxes' face: whatever the person types or pastes is drawn in it.
    program.anyTextFamilies = {"MS Sans Serif"};
    program.noDisplayHint =
        "The calculator shows its windows on a desktop; to try it without one, run it under\n"
        "xvfb-run, for example: xvfb-run -a " +
        ShellWord(startedAs.empty() ? program.name : startedAs) + "\n";
    return program;
}

void CreateFractionCalculatorForms()
{
    Application->CreateForm(FractionForm);
    Application->CreateForm(AboutAuthor);
    Application->CreateForm(ExitBox);
}

#include "vcl/startup.h"

#include <QApplication>

#include <string>

#include "vcl/startdiagnosis.h"

std::unique_ptr<QApplication> StartToolkit(const TProgramInfo& program)
{
    RequireGraphicalSession(program.name, program.noDisplayHint);
    // The toolkit gets the program's name only; the user's arguments are
    // not the toolkit's to read. QApplication keeps these for its lifetime.
    static std::string name;
    static int argc = 1;
    static char* argv[] = {nullptr, nullptr};
    name = program.name;
    argv[0] = name.data();
    const TStartWatch watch(program.name);
    return std::make_unique<QApplication>(argc, argv);
}

// The program's entry point: the application object makes the windows and
// runs the event loop until "YES" in the exit box or until the calculator
// window is closed. An error raised in a window's handler is shown by the
// layer's guard around every handler, and the loop carries on; nothing else
// on this road raises one.

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include "ui/program.h"
#include "vcl/forms.h"

namespace {

// --help and --version, answered on standard output before any display is
// needed, as a desktop program's are; the process then ends with 0. Every
// other argument is left unread.
void AnswerInformationOptions(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i] != nullptr ? argv[i] : "");
    QCoreApplication::setApplicationName(QStringLiteral("fraction-calculator"));
    QCoreApplication::setApplicationVersion(QStringLiteral(FRACTION_VERSION));
    QCommandLineParser parser;
    // -help and -version as well; nor does a word of toolkit options such as
    // -reverse read as a row of one-letter options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "A desktop calculator for common fractions: type two fractions such as 3/4,\n"
        "click an operation, and read the result in lowest terms with its decimal value.\n"
        "\n"
        "Other arguments are not read, the Qt toolkit's own options (such as -platform)\n"
        "included; the toolkit's environment variables (such as QT_QPA_PLATFORM) are."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    // Unknown arguments are no error: they are not read.
    static_cast<void>(parser.parse(arguments));
    if (!parser.isSet(help) && !parser.isSet(version)) return;
    // The parser names the program as it was started from the application
    // object's arguments; one without a display, given that name only.
    int coreArgc = 1;
    char* coreArgv[] = {argv[0], nullptr};
    const QCoreApplication core(coreArgc, coreArgv);
    if (parser.isSet(help)) parser.showHelp(0);
    parser.showVersion();
}

}  // namespace

// Only the name the program was started by is looked at, for the hint shown
// when there is no desktop, unless --help or --version is asked for.
int main(int argc, char* argv[])
{
    if (argc > 1) AnswerInformationOptions(argc, argv);
    Application->Title = "Fraction Calculator";
    Application->Initialize(FractionCalculatorProgram(argv[0] != nullptr ? argv[0] : ""));
    CreateFractionCalculatorForms();
    Application->Run();
    return 0;
}

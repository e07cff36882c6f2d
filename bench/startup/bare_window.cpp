// The baseline for the start-up measurement: a bare Qt 6 window of the
// calculator window's size, and nothing else. Given "caption", it also shows
// one line of text, which is what brings in the system's font configuration.

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv)
{
    const bool caption = argc > 1 && std::strcmp(argv[1], "caption") == 0;
    QApplication app(argc, argv);
    QWidget window;
    window.resize(534, 484);
    window.setWindowTitle(QStringLiteral("bare window"));
    if (caption) (new QLabel(QStringLiteral("FRACTION CALCULATOR!"), &window))->move(72, 32);
    window.show();
    return QApplication::exec();
}

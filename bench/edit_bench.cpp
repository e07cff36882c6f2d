// A fraction box at its limits: a key typed into a box that holds a million
// characters, drawn as the screen would show it, beside the same work on a
// bare QLineEdit without a length limit, the floor Qt itself sets (with Qt's
// default limit of 32767 it would hold only the start of the text and look
// fast); and a paste of 12 MB, which the box refuses. Runs on Qt's offscreen
// platform.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>

#include <exception>
#include <limits>

#include "vcl/controls.h"
#include "vcl/forms.h"

namespace {

void SendKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(to, &release);
}

// A key and its BackSpace at the end of a million characters, each drawn.
void TypeIntoAMillionCharacters(benchmark::State& state, QLineEdit& edit)
{
    edit.resize(113, 45);
    edit.show();
    edit.setText(QString(1000000, QLatin1Char(' ')) + QStringLiteral("1/2"));
    if (edit.text().size() != 1000003) state.SkipWithError("the box does not hold the whole text");
    edit.end(false);
    edit.repaint();
    for (auto _ : state) {
        SendKey(&edit, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
        edit.repaint();
        SendKey(&edit, Qt::Key_Backspace, Qt::NoModifier, QString());
        edit.repaint();
    }
    state.SetLabel("one key and its backspace, each drawn");
}

void BM_TypeIntoAMillionCharacters(benchmark::State& state)
{
    TEdit edit;
    TypeIntoAMillionCharacters(state, edit);
}
BENCHMARK(BM_TypeIntoAMillionCharacters)->Unit(benchmark::kMillisecond);

// The floor: Qt's own line edit, its length unlimited.
void BM_TypeIntoAMillionCharactersBareQt(benchmark::State& state)
{
    QLineEdit edit;
    edit.setMaxLength(std::numeric_limits<int>::max());
    TypeIntoAMillionCharacters(state, edit);
}
BENCHMARK(BM_TypeIntoAMillionCharactersBareQt)->Unit(benchmark::kMillisecond);

void BM_RefuseA12MegabytePaste(benchmark::State& state)
{
    Application->OnException = [](const std::exception&) {};
    TEdit edit;
    edit.show();
    edit.setText(QStringLiteral("1/2"));
    QApplication::clipboard()->setText(QString(12 << 20, QLatin1Char(' ')) + QStringLiteral("1/3"));
    for (auto _ : state) SendKey(&edit, Qt::Key_V, Qt::ControlModifier, QString());
    if (edit.text() != QStringLiteral("1/2")) state.SkipWithError("the paste was not refused");
    Application->OnException = nullptr;
}
BENCHMARK(BM_RefuseA12MegabytePaste)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

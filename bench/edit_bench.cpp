// A fraction box at its limits: a key typed into a box that holds a million
// characters, drawn as the screen would show it, beside the same work on a
// bare QLineEdit without a length limit, the floor Qt itself sets (with Qt's
// default limit of 32767 it would hold only the start of the text and look
// fast); pastes of short texts of nine scripts into a box that fits its text
// to its width, beside the same bare QLineEdit; pastes the box refuses: 12 MB,
// and texts that Qt would take seconds to lay out; and a key typed into a
// box that holds as many characters slow to draw as it takes, and as a
// fraction may hold. Runs on Qt's offscreen platform, or on the one
// QT_QPA_PLATFORM names (xcb on a private Xvfb for a real window).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRandomGenerator>

#include <exception>
#include <limits>
#include <string>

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

// A key and its BackSpace at the end of `text`, each drawn; the box must
// hold the whole text before and after.
void TypeAtTheEnd(benchmark::State& state, QLineEdit& edit, const QString& text)
{
    edit.resize(113, 45);
    edit.show();
    edit.setText(text);
    if (edit.text() != text) state.SkipWithError("the box does not hold the whole text");
    edit.end(false);
    edit.repaint();
    for (auto _ : state) {
        SendKey(&edit, Qt::Key_4, Qt::NoModifier, QStringLiteral("4"));
        edit.repaint();
        SendKey(&edit, Qt::Key_Backspace, Qt::NoModifier, QString());
        edit.repaint();
    }
    if (edit.text() != text) state.SkipWithError("the box did not take the keys");
    state.SetLabel("one key and its backspace, each drawn");
}

// Registers `work` as `name`, in a fraction box, and as `name`BareQt, in Qt's
// own line edit with its length unlimited: the floor Qt itself sets.
bool InABoxAndOnBareQt(const std::string& name, void (*work)(benchmark::State&, QLineEdit&))
{
    benchmark::RegisterBenchmark(name.c_str(), [work](benchmark::State& state) {
        TEdit edit;
        work(state, edit);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((name + "BareQt").c_str(), [work](benchmark::State& state) {
        QLineEdit edit;
        edit.setMaxLength(std::numeric_limits<int>::max());
        work(state, edit);
    })->Unit(benchmark::kMillisecond);
    return true;
}

// A key at the end of a million characters.
const bool kTypeIntoAMillionCharacters =
    InABoxAndOnBareQt("BM_TypeIntoAMillionCharacters", [](benchmark::State& state, QLineEdit& edit) {
        TypeAtTheEnd(state, edit, QString(1000000, QLatin1Char(' ')) + QStringLiteral("1/2"));
    });

// The digits of 5०๐4𝟎𑁪২༩६: Latin, Devanagari, Thai, mathematical bold,
// Brahmi, Bengali and Tibetan, most of them in a face of their own; nine of
// them are wider than a fraction box, which draws them smaller.
const char32_t kScriptDigits[] = {U'5', U'\u0966', U'\u0E50', U'4', U'\U0001D7CE', U'\U0001106A', U'\u09E8', U'\u0F29', U'\u096C'};

// Nine digits of those scripts, a different text for each `index` up to
// 9 to the power 9: a box remembers the sizes it fitted to the texts it held.
QString NineScripts(unsigned index)
{
    std::u32string digits;
    for (int i = 0; i < 9; ++i, index /= 9) digits += kScriptDigits[(index + static_cast<unsigned>(i)) % 9];
    return QString::fromStdU32String(digits);
}

// A paste of a text of nine scripts over the whole box, drawn, each time a
// text the box has not held.
void PasteNineScripts(benchmark::State& state, QLineEdit& edit)
{
    edit.resize(113, 45);
    edit.show();
    edit.setFocus();
    unsigned index = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QApplication::clipboard()->setText(NineScripts(index++));
        edit.selectAll();
        state.ResumeTiming();
        SendKey(&edit, Qt::Key_V, Qt::ControlModifier, QString());
        edit.repaint();
    }
    if (edit.text() != NineScripts(index - 1)) state.SkipWithError("the paste was not taken");
    state.SetLabel("one paste, drawn");
}

void BM_PasteNineScriptsIntoAFittedBox(benchmark::State& state)
{
    TEdit edit;
    edit.setProperty("Font", QStringLiteral("32px \"Liberation Sans\""));
    edit.setProperty("FitText", true);
    PasteNineScripts(state, edit);
    if (QFontInfo(edit.font()).pixelSize() >= 32) state.SkipWithError("the box did not fit its text");
}
BENCHMARK(BM_PasteNineScriptsIntoAFittedBox)->Unit(benchmark::kMillisecond);

// The floor: Qt's own line edit in the box's face, at its one size.
void BM_PasteNineScriptsBareQt(benchmark::State& state)
{
    QLineEdit edit;
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(32);
    edit.setFont(font);
    PasteNineScripts(state, edit);
}
BENCHMARK(BM_PasteNineScriptsBareQt)->Unit(benchmark::kMillisecond);

// Pastes the box refuses, each drawn: 12 MB, past its limit; and texts too
// slow to draw, each answered within a fraction of a second where Qt's own
// line edit would take seconds: a digit and a million combining marks;
// 200 KB of random bytes, every other one a NUL.
void RefusePaste(benchmark::State& state, const QString& pasted)
{
    Application->OnException = [](const std::exception&) {};
    TEdit edit;
    edit.show();
    edit.setText(QStringLiteral("1/2"));
    QApplication::clipboard()->setText(pasted);
    for (auto _ : state) {
        SendKey(&edit, Qt::Key_V, Qt::ControlModifier, QString());
        edit.repaint();
    }
    if (edit.text() != QStringLiteral("1/2")) state.SkipWithError("the paste was not refused");
    Application->OnException = nullptr;
}

void BM_RefuseA12MegabytePaste(benchmark::State& state)
{
    RefusePaste(state, QString(12 << 20, QLatin1Char(' ')) + QStringLiteral("1/3"));
}
BENCHMARK(BM_RefuseA12MegabytePaste)->Unit(benchmark::kMillisecond);

void BM_RefuseAMillionCombiningMarks(benchmark::State& state)
{
    RefusePaste(state, QStringLiteral("1") + QString(1000000, QChar(0x0301)));
}
BENCHMARK(BM_RefuseAMillionCombiningMarks)->Unit(benchmark::kMillisecond);

void BM_RefuseRandomBytesWithNULs(benchmark::State& state)
{
    QByteArray noise(200000, '\0');
    QRandomGenerator random(7);
    for (qsizetype i = 0; i < noise.size(); i += 2) noise[i] = static_cast<char>(random.bounded(256));
    RefusePaste(state, QString::fromLatin1(noise));
}
BENCHMARK(BM_RefuseRandomBytesWithNULs)->Unit(benchmark::kMillisecond);

// A key at the end of the slowest text the box takes that is not a
// fraction: as many characters that no face has as it holds.
const bool kTypeAfterTheMostSlowCharacters =
    InABoxAndOnBareQt("BM_TypeAfterTheMostSlowCharacters", [](benchmark::State& state, QLineEdit& edit) {
        TypeAtTheEnd(state, edit, QString(TEdit::kMostSlowCharacters, QChar(0x0378)));
    });

// A key at the end of the slowest fraction the box takes: as many tag
// characters, which no face has, as a fraction may hold, before 1/2.
const bool kTypeAfterTheMostSlowFractionCharacters =
    InABoxAndOnBareQt("BM_TypeAfterTheMostSlowFractionCharacters", [](benchmark::State& state, QLineEdit& edit) {
        const char32_t tag = 0xE0030;
        TypeAtTheEnd(state, edit,
                     QString::fromUcs4(&tag, 1).repeated(TEdit::kMostSlowFractionCharacters) + QStringLiteral("1/2"));
    });

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

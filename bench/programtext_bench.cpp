// Turning a box's text into the text the program reads: an ordinary one, and
// pastes of a megabyte, plain ASCII, full of characters that normalisation
// changes, and with a right-to-left mark, whose order is read from the
// layout; and the slowest fractions a box takes. Runs on Qt's offscreen
// platform.

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QString>

#include "vcl/programtext.h"

namespace {

void BM_ToProgramText(benchmark::State& state, const QString& text)
{
    for (auto _ : state) benchmark::DoNotOptimize(ToProgramText(text));
}

const QString kOrdinary = QStringLiteral("3/4");
const QString kMegabyteBlanks = QString(1 << 20, QLatin1Char(' ')) + QStringLiteral("1/2");
// No-break spaces: two bytes each in UTF-8, so half a million make a megabyte.
const QString kMegabyteNoBreak = QString(1 << 19, QChar(0x00A0)) + QStringLiteral("\u00BD");

BENCHMARK_CAPTURE(BM_ToProgramText, ordinary, kOrdinary);
BENCHMARK_CAPTURE(BM_ToProgramText, megabyte_blanks, kMegabyteBlanks)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ToProgramText, megabyte_no_break_spaces, kMegabyteNoBreak)->Unit(benchmark::kMillisecond);
const QString kMegabyteRightToLeft = QString(1 << 20, QLatin1Char(' ')) + QStringLiteral("\u200F1/2");
BENCHMARK_CAPTURE(BM_ToProgramText, megabyte_blanks_right_to_left_mark, kMegabyteRightToLeft)
    ->Unit(benchmark::kMillisecond);
const QString kOrdinaryRightToLeft = QStringLiteral("\u200F\u06F1/\u200F\u06F2");
BENCHMARK_CAPTURE(BM_ToProgramText, persian_with_marks, kOrdinaryRightToLeft);
// The slowest fractions a box takes, as many characters its face lacks as
// a fraction may hold: Arabic-Indic zeros, whose order is read from the
// layout, and tag characters, which no face has.
const QString kMostSlowRightToLeft = QString(32768, QChar(0x0660)) + QStringLiteral("\u0661/\u0662");
BENCHMARK_CAPTURE(BM_ToProgramText, most_slow_fraction_right_to_left, kMostSlowRightToLeft)
    ->Unit(benchmark::kMillisecond);
const QString kMostSlowTags = QString::fromUcs4(U"\U000E0030").repeated(32768) + QStringLiteral("1/2");
BENCHMARK_CAPTURE(BM_ToProgramText, most_slow_fraction_tags, kMostSlowTags)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// The process draws from a part of the installed fonts (vcl/fontset.h):
// every character must be drawn in the same face as with all of them, in
// every family the layouts name and, for text of any script, in the boxes'
// family upright and italic and in the default font. The same probe runs
// twice, side by side in processes of its own, once with every installed
// font and once narrowed as the program narrows them, and the faces must
// agree. Run under FONTCONFIG_FILE for another set of installed fonts.

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QGlyphRun>
#include <QProcess>
#include <QRawFont>
#include <QTextLayout>
#include <QTimer>
#include <QtGui/private/qfontengine_p.h>
#include <QtGui/private/qrawfont_p.h>
#include <QtTest>

#include <dlfcn.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "ui/program.h"
#include "vcl/fontset.h"
#include "vcl/graphics.h"

// Qt makes a fallback engine for each font and script a text is drawn in,
// and each engine asks fontconfig the same questions again: the families
// the text falls back to (a sort of every installed font) and, one family
// after another until one has the character, the face that family is drawn
// in (a match against every installed font). Most of the probe's work went
// into those repeated answers. fontconfig answers from its configuration
// and the pattern asked about alone, and the probe changes neither after it
// has narrowed the fonts, so while it lays out the pairs each answer is
// kept and given again: Qt gets the answers it would get, each worked out
// once. The answers are keyed on the configuration they came from, the
// pattern's values and how strongly each is bound.
namespace answers {

bool kept = false;  // set by the probe; every other process asks fontconfig itself

// Whether two patterns of the same values (FcPatternEqual) bind each alike,
// which FcPatternEqual leaves out and matching weighs.
bool SameBindings(const FcPattern* a, const FcPattern* b)
{
    FcPatternIter at;
    FcPatternIter bt;
    FcPatternIterStart(a, &at);
    FcPatternIterStart(b, &bt);
    if (!FcPatternIterIsValid(a, &at)) return true;
    do {
        const int count = FcPatternIterValueCount(a, &at);
        for (int i = 0; i < count; ++i) {
            FcValue value;
            FcValueBinding one = FcValueBindingStrong;
            FcValueBinding other = FcValueBindingStrong;
            if (FcPatternIterGetValue(a, &at, i, &value, &one) != FcPatternIterGetValue(b, &bt, i, &value, &other) ||
                one != other)
                return false;
        }
        FcPatternIterNext(b, &bt);
    } while (FcPatternIterNext(a, &at));
    return true;
}

struct Question {
    FcConfig* config;
    FcPattern* pattern;  // a copy of the caller's, owned here
    FcBool trim;
    bool operator==(const Question& other) const
    {
        return config == other.config && trim == other.trim && FcPatternEqual(pattern, other.pattern) == FcTrue &&
               SameBindings(pattern, other.pattern);
    }
};

// fontconfig's own hash of a pattern leaves out the languages it has no
// table of, and the sorts Qt asks for often differ by such a language
// alone: their names are hashed too.
struct Hash {
    std::size_t operator()(const Question& question) const
    {
        std::size_t hash = FcPatternHash(question.pattern);
        FcLangSet* languages = nullptr;
        for (int i = 0; FcPatternGetLangSet(question.pattern, FC_LANG, i, &languages) == FcResultMatch; ++i) {
            FcStrSet* names = FcLangSetGetLangs(languages);
            FcStrList* list = FcStrListCreate(names);
            while (FcChar8* name = FcStrListNext(list))
                hash = hash * 31u + std::hash<std::string_view>()(reinterpret_cast<const char*>(name));
            FcStrListDone(list);
            FcStrSetDestroy(names);
        }
        return std::hash<const void*>()(question.config) ^ (hash * 31u + static_cast<std::size_t>(question.trim));
    }
};

template <class Answer>
struct Kept {
    Answer* answer;
    FcResult result;
};

std::mutex guard;
std::unordered_map<Question, Kept<FcPattern>, Hash> matches;
std::unordered_map<Question, Kept<FcFontSet>, Hash> sorts;

template <class Function>
Function* Real(const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

}  // namespace answers

extern "C" FcPattern* FcFontMatch(FcConfig* config, FcPattern* p, FcResult* result)
{
    static auto* const real = answers::Real<FcPattern*(FcConfig*, FcPattern*, FcResult*)>("FcFontMatch");
    if (!answers::kept) return real(config, p, result);
    const std::lock_guard lock(answers::guard);
    answers::Question question{config != nullptr ? config : FcConfigGetCurrent(), p, FcFalse};
    auto found = answers::matches.find(question);
    if (found == answers::matches.end()) {
        FcResult got = FcResultNoMatch;
        FcPattern* answer = real(config, p, &got);
        question.pattern = FcPatternDuplicate(p);
        found = answers::matches.emplace(question, answers::Kept<FcPattern>{answer, got}).first;
    }
    if (result != nullptr) *result = found->second.result;
    // Referenced once more, as fontconfig's sorts give the fonts of its
    // configuration: Qt only reads a match and destroys it.
    if (found->second.answer != nullptr) FcPatternReference(found->second.answer);
    return found->second.answer;
}

extern "C" FcFontSet* FcFontSort(FcConfig* config, FcPattern* p, FcBool trim, FcCharSet** csp, FcResult* result)
{
    static auto* const real =
        answers::Real<FcFontSet*(FcConfig*, FcPattern*, FcBool, FcCharSet**, FcResult*)>("FcFontSort");
    if (!answers::kept || csp != nullptr) return real(config, p, trim, csp, result);
    const std::lock_guard lock(answers::guard);
    answers::Question question{config != nullptr ? config : FcConfigGetCurrent(), p, trim};
    auto found = answers::sorts.find(question);
    if (found == answers::sorts.end()) {
        FcResult got = FcResultNoMatch;
        FcFontSet* answer = real(config, p, trim, nullptr, &got);
        question.pattern = FcPatternDuplicate(p);
        found = answers::sorts.emplace(question, answers::Kept<FcFontSet>{answer, got}).first;
    }
    if (result != nullptr) *result = found->second.result;
    const FcFontSet* answer = found->second.answer;
    if (answer == nullptr) return nullptr;
    // The same fonts, each referenced once more, as fontconfig's own sort
    // references the fonts of its configuration.
    FcFontSet* copy = FcFontSetCreate();
    for (int i = 0; i < answer->nfont; ++i) {
        FcPatternReference(answer->fonts[i]);
        FcFontSetAdd(copy, answer->fonts[i]);
    }
    return copy;
}

namespace {

bool Drawable(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Other_NotAssigned:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Space:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return false;
    default:
        return true;
    }
}

// Every decimal digit of every script, which the boxes read, and a few
// characters of each script spread over its range, which a message may
// quote as typed.
std::vector<char32_t> Samples()
{
    constexpr int kPerScript = 8;
    std::map<int, int> sizes;
    for (char32_t c = 0x21; c < 0x110000; ++c)
        if (Drawable(c)) ++sizes[QChar::script(c)];
    std::map<int, int> seen;
    std::vector<char32_t> samples;
    for (char32_t c = 0x21; c < 0x110000; ++c) {
        if (!Drawable(c)) continue;
        const int script = QChar::script(c);
        const int step = sizes[script] / kPerScript + 1;
        if (QChar::category(c) == QChar::Number_DecimalDigit || seen[script]++ % step == 0) samples.push_back(c);
    }
    return samples;
}

// The font file and face that draw `c` in `font`, or "none".
QString DrawnIn(const QFont& font, char32_t c)
{
    QTextLayout layout(QString::fromUcs4(&c, 1), font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QString drawn;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        bool missing = run.glyphIndexes().isEmpty();
        for (const quint32 glyph : run.glyphIndexes()) missing = missing || glyph == 0;
        const QFontEngine* engine = run.rawFont().isValid() ? QRawFontPrivate::get(run.rawFont())->fontEngine : nullptr;
        if (missing || engine == nullptr) {
            drawn += QStringLiteral("none ");
            continue;
        }
        drawn += QString::fromLocal8Bit(engine->faceId().filename) + QLatin1Char(':') +
                 QString::number(engine->faceId().index) + QLatin1Char(' ');
    }
    return drawn;
}

// The probe's own process: one line a font and character.
int PrintFaces(bool narrowed)
{
    int argc = 1;
    char name[] = "drawn_faces_test";
    char* argv[] = {name, nullptr};
    const QApplication application(argc, argv);
    const TProgramInfo program = FractionCalculatorProgram();
    if (narrowed) {
        const TFontCount count = NarrowInstalledFonts(program.fontStandIns, program.anyTextFamilies);
        std::fprintf(stderr, "narrowed to %d of %d fonts\n", count.kept, count.installed);
        if (count.kept == 0) return 1;
    }
    SetFontStandIns(program.fontStandIns);
    answers::kept = true;
    std::vector<QFont> fonts;
    const auto add = [&](QFont font, bool bold, bool italic) {
        font.setPixelSize(20);
        font.setBold(bold);
        font.setItalic(italic);
        fonts.push_back(font);
    };
    for (const auto& [family, standIn] : program.fontStandIns)
        for (const QString& named : {QString::fromStdString(family), QString::fromStdString(standIn)})
            for (const int style : {0, 1, 2, 3}) add(QFont(named), style & 1, style & 2);
    std::vector<QFont> anyText;
    for (const std::string& family : program.anyTextFamilies)
        for (const bool italic : {false, true}) {
            add(QFont(QString::fromStdString(family)), false, italic);
            anyText.push_back(fonts.back());
        }
    add(QApplication::font(), false, false);
    anyText.push_back(fonts.back());
    add(QApplication::font(), true, false);
    add(QApplication::font(), false, true);
    const std::vector<char32_t> samples = Samples();
    // A font named twice (a layout family that also draws text of any
    // script) is laid out once; its lines are written again.
    std::vector<std::pair<QFont, QByteArray>> done;
    for (const QFont& font : fonts) {
        auto before = std::find_if(done.begin(), done.end(), [&](const auto& d) { return d.first == font; });
        if (before == done.end()) {
            const bool everyScript = std::find(anyText.begin(), anyText.end(), font) != anyText.end();
            const QByteArray which = font.toString().toUtf8();
            QByteArray lines;
            for (const char32_t c : everyScript ? samples : std::vector<char32_t>{U'A', U'g', U'5', U'/', U'!'})
                lines += which + '\t' + QByteArrayLiteral("U+") +
                         QByteArray::number(static_cast<unsigned>(c), 16).toUpper().rightJustified(4, '0') + '\t' +
                         DrawnIn(font, c).toLocal8Bit() + '\n';
            done.emplace_back(font, lines);
            before = done.end() - 1;
        }
        const QByteArray& lines = before->second;
        std::fwrite(lines.constData(), 1, static_cast<std::size_t>(lines.size()), stdout);
    }
    // The thousands of font engines the pairs made are left to the end of
    // the process: tearing them down one by one took a tenth of the probe.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

}  // namespace

class DrawnFacesTest : public QObject {
    Q_OBJECT

    // The probe's lines for one set of fonts, started at once; Lines reads
    // them when it has ended.
    static std::unique_ptr<QProcess> Start(const char* set)
    {
        auto probe = std::make_unique<QProcess>();
        probe->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--faces"), QString::fromLatin1(set)});
        return probe;
    }

    // Waits for every probe, reading what each writes as it comes, so that
    // none waits for the test to read its output.
    static void WaitFor(const std::vector<QProcess*>& probes)
    {
        const auto allEnded = [&] {
            return std::all_of(probes.begin(), probes.end(),
                               [](const QProcess* probe) { return probe->state() == QProcess::NotRunning; });
        };
        QEventLoop loop;
        for (QProcess* probe : probes)
            QObject::connect(probe, &QProcess::stateChanged, &loop, [&] {
                if (allEnded()) loop.quit();
            });
        // Without narrowing, falling back costs a match against every installed font.
        QTimer::singleShot(600000, &loop, &QEventLoop::quit);
        if (!allEnded()) loop.exec();
    }

    static QStringList Lines(QProcess& probe)
    {
        if (probe.state() != QProcess::NotRunning || probe.exitStatus() != QProcess::NormalExit || probe.exitCode() != 0)
            return {};
        return QString::fromUtf8(probe.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private slots:
    void everyCharacterIsDrawnInTheSameFace()
    {
        // Both sets side by side, each probe in a process of its own.
        const auto wholeProbe = Start("whole");
        const auto narrowedProbe = Start("narrowed");
        WaitFor({wholeProbe.get(), narrowedProbe.get()});
        const QStringList whole = Lines(*wholeProbe);
        const QStringList narrowed = Lines(*narrowedProbe);
        QVERIFY(!whole.isEmpty());
        QCOMPARE(narrowed.size(), whole.size());
        QStringList differing;
        for (qsizetype i = 0; i < whole.size(); ++i)
            if (whole[i] != narrowed[i]) differing << whole[i] + QStringLiteral("  narrowed: ") + narrowed[i].section(QLatin1Char('\t'), 2);
        QVERIFY2(differing.isEmpty(), qPrintable(QStringLiteral("%1 of %2 differ, such as\n").arg(differing.size()).arg(whole.size()) +
                                                 differing.mid(0, 12).join(QLatin1Char('\n'))));
        // Some characters are drawn at all, outside the boxes' own face.
        const auto fallenBack = std::count_if(whole.begin(), whole.end(), [](const QString& line) {
            return !line.contains(QLatin1String("none")) && !line.contains(QLatin1String("Liberation"));
        });
        QVERIFY(fallenBack > 0);
    }
};

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--faces") == 0) return PrintFaces(std::strcmp(argv[2], "narrowed") == 0);
    // The test itself draws nothing: it starts the probes and compares.
    QCoreApplication application(argc, argv);
    DrawnFacesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "drawn_faces_test.moc"

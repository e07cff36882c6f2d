#include "vcl/fontset.h"

#include <QApplication>
#include <QFont>

#ifdef FRACTION_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstddef>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#endif

namespace {

#ifdef FRACTION_FONTCONFIG

// A family name as fontconfig and Qt compare them: without regard to case.
std::string Folded(const FcChar8* name)
{
    FcChar8* folded = FcStrDowncase(name);
    std::string text(reinterpret_cast<const char*>(folded));
    FcStrFree(folded);
    return text;
}

std::string Folded(const std::string& name) { return Folded(reinterpret_cast<const FcChar8*>(name.c_str())); }

// What the choice reads of an installed font.
struct Font {
    std::vector<std::string> families;  // folded; the first is the one Qt lists it under
    std::pair<int, int> style;          // fontconfig's weight and slant
    FcCharSet* characters = nullptr;    // owned by the font
};

struct Installed {
    FcFontSet* set = nullptr;
    std::vector<Font> fonts;
    std::unordered_map<const FcPattern*, std::size_t> index;
};

Installed Read(FcFontSet* set)
{
    Installed installed{set, {}, {}};
    installed.fonts.resize(static_cast<std::size_t>(set->nfont));
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* pattern = set->fonts[i];
        Font& font = installed.fonts[static_cast<std::size_t>(i)];
        FcChar8* family = nullptr;
        for (int k = 0; FcPatternGetString(pattern, FC_FAMILY, k, &family) == FcResultMatch; ++k)
            font.families.push_back(Folded(family));
        if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &font.style.first) != FcResultMatch)
            font.style.first = FC_WEIGHT_REGULAR;
        if (FcPatternGetInteger(pattern, FC_SLANT, 0, &font.style.second) != FcResultMatch)
            font.style.second = FC_SLANT_ROMAN;
        if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &font.characters) != FcResultMatch) font.characters = nullptr;
        installed.index.emplace(pattern, static_cast<std::size_t>(i));
    }
    return installed;
}

// The faces that text in `family` at `slant` falls back to. Qt goes through
// the installed families in the order fontconfig sorts them for the text's
// font, and draws a character in the first family whose face for that font
// (the family's face fontconfig sorts first) has it. Each family whose face
// draws a character no family before it draws is kept, with that face's
// style; the styles of every family's first face are noted too, so that a
// family kept for another font keeps its face for this one. Returns the
// family the text is drawn in first.
std::string FallBacks(FcConfig* config, const Installed& installed, const std::string& family, int slant,
               std::unordered_set<std::string>& kept, std::unordered_map<std::string, std::set<std::pair<int, int>>>& styles)
{
    FcPattern* wanted = FcPatternCreate();
    FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(wanted, FC_SLANT, slant);
    FcConfigSubstitute(config, wanted, FcMatchPattern);
    FcDefaultSubstitute(wanted);
    FcResult result = FcResultMatch;
    FcFontSet* all = installed.set;
    FcFontSet* sorted = FcFontSetSort(config, &all, 1, wanted, FcFalse, nullptr, &result);
    FcPatternDestroy(wanted);
    if (sorted == nullptr) return {};
    std::string first;
    FcCharSet* drawn = FcCharSetCreate();
    std::unordered_set<std::string> met;
    for (int i = 0; i < sorted->nfont; ++i) {
        const auto found = installed.index.find(sorted->fonts[i]);
        if (found == installed.index.end()) continue;
        const Font& font = installed.fonts[found->second];
        if (font.families.empty() || !met.insert(font.families.front()).second) continue;
        if (first.empty()) first = font.families.front();
        styles[font.families.front()].insert(font.style);
        if (font.characters != nullptr && !FcCharSetIsSubset(font.characters, drawn)) {
            kept.insert(font.families.front());
            FcCharSetMerge(drawn, font.characters, nullptr);
        }
    }
    FcCharSetDestroy(drawn);
    FcFontSetDestroy(sorted);
    return first;
}

#endif

}  // namespace

TFontCount NarrowInstalledFonts(const std::vector<std::pair<std::string, std::string>>& standIns,
                                const std::vector<std::string>& anyText)
{
#ifdef FRACTION_FONTCONFIG
    // The system's rules and font folders, as any program reads them
    // (FONTCONFIG_FILE included), without their fonts yet.
    FcConfig* config = FcInitLoadConfig();
    if (config == nullptr) return {};
    // The installed fonts, from the folders' caches, as the application's
    // own: the rules that leave fonts out apply to them as to the system's.
    // The folders are then forgotten, so that the configuration holds no
    // fonts but the ones put back below.
    std::vector<std::string> folders;
    if (FcStrList* list = FcConfigGetFontDirs(config)) {
        while (FcChar8* folder = FcStrListNext(list)) folders.emplace_back(reinterpret_cast<const char*>(folder));
        FcStrListDone(list);
    }
    for (const std::string& folder : folders)
        FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()));
    FcFontSet* set = FcConfigGetFonts(config, FcSetApplication);
    const bool forgotten = FcConfigParseAndLoadFromMemory(
        config, reinterpret_cast<const FcChar8*>("<fontconfig><reset-dirs/></fontconfig>"), FcFalse);
    if (set == nullptr || set->nfont == 0 || !forgotten) {
        FcConfigDestroy(config);
        return {};
    }
    const Installed installed = Read(set);

    std::unordered_set<std::string> named;
    for (const auto& [family, standIn] : standIns) {
        named.insert(Folded(family));
        named.insert(Folded(standIn));
    }
    for (const std::string& family : anyText) named.insert(Folded(family));
    // A layout's family is drawn in itself where the system has it, else in
    // its stand-in.
    const auto drawnIn = [&](const std::string& family) {
        const std::string folded = Folded(family);
        for (const Font& font : installed.fonts)
            if (std::find(font.families.begin(), font.families.end(), folded) != font.families.end()) return family;
        for (const auto& [layoutFamily, standIn] : standIns)
            if (layoutFamily == family) return standIn;
        return family;
    };
    std::unordered_set<std::string> kept;
    std::unordered_map<std::string, std::set<std::pair<int, int>>> styles;
    for (const std::string& family : anyText) {
        FallBacks(config, installed, drawnIn(family), FC_SLANT_ROMAN, kept, styles);
        FallBacks(config, installed, drawnIn(family), FC_SLANT_ITALIC, kept, styles);
    }
    std::set<std::string> defaults{QGuiApplication::font().family().toStdString(),
                                   QApplication::font("QMessageBox").family().toStdString()};
    // The family the default font is drawn in keeps all its faces, as a
    // named one: Qt draws window titles and the like in it, bold too.
    for (const std::string& family : defaults) named.insert(FallBacks(config, installed, family, FC_SLANT_ROMAN, kept, styles));

    // In the order installed: Qt prefers the last of two faces of the same
    // style, and fontconfig the first of two that match alike.
    std::vector<FcPattern*> chosen;
    for (std::size_t i = 0; i < installed.fonts.size(); ++i) {
        const Font& font = installed.fonts[i];
        const bool stays = std::any_of(font.families.begin(), font.families.end(), [&](const std::string& family) {
            if (named.count(family) > 0) return true;
            if (kept.count(family) == 0) return false;
            const auto noted = styles.find(family);
            return noted != styles.end() && noted->second.count(font.style) > 0;
        });
        if (!stays) continue;
        FcPatternReference(set->fonts[i]);
        chosen.push_back(set->fonts[i]);
    }
    const TFontCount count{static_cast<int>(chosen.size()), set->nfont};
    // The application's fonts again, the chosen ones alone. Naming no file
    // makes an empty set of them, as Qt does for fonts it adds from memory.
    FcConfigAppFontClear(config);
    FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(""));
    FcFontSet* narrowed = FcConfigGetFonts(config, FcSetApplication);
    for (FcPattern* font : chosen) {
        if (narrowed == nullptr || !FcFontSetAdd(narrowed, font)) FcPatternDestroy(font);
    }
    if (narrowed == nullptr || !FcConfigSetCurrent(config)) {
        FcConfigDestroy(config);
        return {};
    }
    FcConfigDestroy(config);  // the current configuration holds it
    return count;
#else
    static_cast<void>(standIns);
    static_cast<void>(anyText);
    return {};
#endif
}

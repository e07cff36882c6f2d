#include "vcl/textcost.h"

#include <QChar>

#include <algorithm>
#include <string>
#include <string_view>


namespace {

// Right to left, left to right, or neither (digits, blanks, punctuation).
int StrongDirection(char32_t c)
{
    switch (QChar::direction(c)) {
    case QChar::DirL:
        return 1;
    case QChar::DirR:
    case QChar::DirAL:
        return 2;
    default:
        return 0;
    }
}

// A script of its own, not one shared by all (digits, blanks) nor taken
// from the character before (marks).
bool OwnScript(QChar::Script script)
{
    return script != QChar::Script_Common && script != QChar::Script_Inherited && script != QChar::Script_Unknown;
}

}  // namespace

bool TextCostCounter::FaceHas(char32_t c)
{
    if (c < 0x10000) {
        std::uint8_t& known = basicPlane_[c];
        if (known == 0) known = face_.supportsCharacter(c) ? 1 : 2;
        return known == 1;
    }
    const auto known = otherPlanes_.constFind(c);
    if (known != otherPlanes_.constEnd()) return *known;
    return *otherPlanes_.insert(c, face_.supportsCharacter(c));
}

TextCost TextCostCounter::Count(const QString& text, const QFont& font)
{
    // What a face has does not change with its size.
    QFont unsized = font;
    unsized.setPixelSize(16);
    if (const QString key = unsized.key(); key != faceKey_) {
        faceKey_ = key;
        face_ = QRawFont::fromFont(unsized);
        basicPlane_.assign(0x10000, 0);
        otherPlanes_.clear();
    }
    TextCost cost;
    qsizetype marks = 0;
    int direction = 0;
    QChar::Script script = QChar::Script_Common;
    // A change of script or of direction starts a run of Qt's layout.
    const auto follows = [&](QChar::Script own, int strong) {
        if (OwnScript(own) && own != script) {
            if (script != QChar::Script_Common) ++cost.slowCharacters;
            script = own;
        }
        if (strong != 0 && strong != direction) {
            if (direction != 0) ++cost.slowCharacters;
            direction = strong;
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (c >= 0x20 && c < 0x7F) {
            // Printable ASCII, which every face has, told apart without
            // Qt's tables: a letter is Latin and runs left to right.
            marks = 0;
            if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') follows(QChar::Script_Latin, 1);
            continue;
        }
        const bool mark = QChar::isMark(c);
        marks = mark ? marks + 1 : 0;
        cost.longestMarkRun = std::max(cost.longestMarkRun, marks);
        // Every mark makes Qt shape a cluster, however short its run.
        if (mark || !FaceHas(c)) ++cost.slowCharacters;
        follows(QChar::script(c), StrongDirection(c));
    }
    return cost;
}

bool CanBeFraction(const QString& text)
{
    // Character by character, each by its compatibility form: no fraction
    // character combines with another in normalisation, and reading the
    // whole text at once would cost as much as its layout where it is long
    // (seconds, for a long run of Hangul letters or of combining marks).
    const auto fractionCharacter = [](char32_t c) {
        if (QChar::isMark(c)) return false;
        for (const char32_t plain : QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KC).toUcs4()) {
            const bool part = (plain < 0x80 && std::string_view(" \t\n\v\f\r0123456789+-/").find(static_cast<char>(plain)) !=
                                                   std::string_view::npos) ||
                              QChar::category(plain) == QChar::Number_DecimalDigit ||
                              QChar::category(plain) == QChar::Other_Format || plain == U'\u2044' ||
                              plain == U'\u2215' || plain == U'\u2212';
            if (!part) return false;
        }
        return true;
    };
    QHash<char32_t, bool> known;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if ((c >= '0' && c <= '9') || c == ' ' || c == '/' || c == '+' || c == '-') continue;
        auto found = known.constFind(c);
        if (found == known.constEnd()) found = known.insert(c, fractionCharacter(c));
        if (!*found) return false;
    }
    return true;
}

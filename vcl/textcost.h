#pragma once
// What a text costs Qt to lay out, counted cheaply enough to be counted on
// every change of a box, so that a box can refuse a text that would freeze
// its window before it takes it.
//
// Measured in a real window on Debian 12 with Qt 6.4: a character of
// the box's own face costs about half a microsecond; a character it lacks
// makes Qt search the other installed faces for it, up to 25 microseconds
// each where none has it; every change of script or direction starts a run
// of its own, a few microseconds each; every combining mark makes Qt shape
// a cluster, up to 5 microseconds where it follows a sign or a blank; and a
// run of marks costs more than in proportion to its length
// (a million after one digit: ten seconds and more).

#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>

#include <cstdint>
#include <vector>

struct TextCost {
    // The longest run of combining marks in a row.
    qsizetype longestMarkRun = 0;
    // Characters the face lacks, combining marks, and changes of script or
    // direction.
    qsizetype slowCharacters = 0;
};

// Counts the cost of texts drawn in one face, remembering which characters
// the face has.
class TextCostCounter {
public:
    TextCost Count(const QString& text, const QFont& font);

private:
    bool FaceHas(char32_t c);

    QString faceKey_;
    QRawFont face_;
    std::vector<std::uint8_t> basicPlane_;  // 0 not looked up, 1 has, 2 lacks
    QHash<char32_t, bool> otherPlanes_;
};

// Whether every character of `text` reads as part of a fraction (a digit of
// any script, a sign, a slash, a blank) or is passed over by the reading:
// a text that is, or is on its way to being, a fraction.
bool CanBeFraction(const QString& text);

// How a message quotes a typed text: as typed, with what cannot be seen
// written as its code, shortened by what the quote shows.

#include "arith/quoted.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/named_case.h"

namespace {

PRINT_ROWS_BY_NAME

struct QuoteCase {
    const char* name;
    std::string typed;  // UTF-8
    // Holds the enclosing quotes too, and the dots of a shortened text stand inside them.
    std::string quoted;
};

class QuotedTextTest : public testing::TestWithParam<QuoteCase> {};

TEST_P(QuotedTextTest, AsTypedWithCodes)
{
    EXPECT_EQ(QuotedText(GetParam().typed), GetParam().quoted);
}

// Takes four bytes of UTF-8 but counts as one character when a quote is shortened.
const std::string kOsmanya = "\xF0\x90\x92\xA1";  // U+104A1, four bytes

// Returns an empty string when times is zero or less.
std::string Repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
}

// At most 60 shown characters are kept, so 60 sevens stay whole and 61 are cut. A code counts at
// its written length: each "1/2" with its line break takes 3 + 8 = 11, five of them take 55, and
// one more "1/2" makes 58, after which the next code would pass 60. A code goes in whole or not at
// all: after 55 sevens it would end at 63, so the dots follow at once. Bytes that form no valid
// UTF-8 pass through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Quotes, QuotedTextTest,
    testing::Values(
        QuoteCase{"Plain", "1/2", "'1/2'"},
        QuoteCase{"Empty", "", "''"},
        QuoteCase{"BlanksStayBlanks", " 1 /\u00A02", "' 1 /\u00A02'"},
        QuoteCase{"DigitsInTheirOwnScript", "\u0661\u0662/1", "'\u0661\u0662/1'"},
        QuoteCase{"Nul", std::string("1/2\0", 4), "'1/2<U+0000>'"},
        QuoteCase{"TabAndLineFeed", "1\t2\n", "'1<U+0009>2<U+000A>'"},
        QuoteCase{"DeleteAndEscape", "\r5\x7F\x1B/", "'<U+000D>5<U+007F><U+001B>/'"},
        QuoteCase{"NextLineControl", "5\u0085", "'5<U+0085>'"},
        QuoteCase{"LineSeparator", "1/2\u2028", "'1/2<U+2028>'"},
        QuoteCase{"ParagraphSeparator", "\u20291/2", "'<U+2029>1/2'"},
        QuoteCase{"Override", "\u202E2/1\u202C", "'<U+202E>2/1<U+202C>'"},
        QuoteCase{"RightToLeftMark", "\u200F1", "'<U+200F>1'"},
        QuoteCase{"ArabicNumberSign", "\u06001/2", "'<U+0600>1/2'"},
        QuoteCase{"SoftHyphen", "1\u00AD2", "'1<U+00AD>2'"},
        QuoteCase{"FormatCharacterBeyondTheFirstPlane", "1\U000E0001", "'1<U+E0001>'"},
        QuoteCase{"DigitBeyondTheFirstPlane", kOsmanya, "'" + kOsmanya + "'"},
        QuoteCase{"SixtyCharactersWhole", std::string(60, '7'), "'" + std::string(60, '7') + "'"},
        QuoteCase{"LongerShortened", std::string(61, '7'), "'" + std::string(60, '7') + "...'"},
        QuoteCase{"ShortenedByCharactersNotBytes", std::string(30, '7') + Repeated(kOsmanya, 40),
                  "'" + std::string(30, '7') + Repeated(kOsmanya, 30) + "...'"},
        QuoteCase{"TwoByteCharacterAtTheCutKept", std::string(59, 'x') + "\u00E9/", "'" + std::string(59, 'x') + "\u00E9...'"},
        // A column of fractions: each line break shows as eight characters.
        QuoteCase{"CodesCountAsShown", Repeated("1/2\n", 20), "'" + Repeated("1/2<U+000A>", 5) + "1/2...'"},
        QuoteCase{"CodeNeverCut", std::string(55, '7') + "\n8", "'" + std::string(55, '7') + "...'"},
        QuoteCase{"ByteThatIsNotUtf8Kept", "1\xFF/2", "'1\xFF/2'"},
        QuoteCase{"TruncatedCharacterKeptAsBytes", "1\xE2\x80", "'1\xE2\x80'"}),
    RowName());

TEST(WrittenAsCodeTest, VisibleCharactersAreNot)
{
    // These include a no-break space, a fraction slash and a digit above U+FFFF, so being outside
    // ASCII is no reason for a code. The cast prints the number, as C++20 deletes stream output of
    // char32_t.
    for (const char32_t c : {U' ', U'7', U'/', U'-', U'\u00A0', U'\u00BD', U'\u0661', U'\u2044', U'\U000104A1'})
        EXPECT_FALSE(WrittenAsCode(c)) << static_cast<unsigned>(c);
}

}  // namespace

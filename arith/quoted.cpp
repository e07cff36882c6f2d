/*
 * Turns typed UTF-8 into the quoted form a message shows. QuotedText takes one character at a time
 * from DecodeOne, asks WrittenAsCode whether it must appear as a code, and appends whole pieces
 * until the next would pass the limit. Bytes that do not decode are copied unchanged, one by one.
 */
#include "arith/quoted.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

// General category Cf, Unicode 15.
constexpr std::array<std::pair<char32_t, char32_t>, 21> kFormatCharacters{{
    {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
    {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
    {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
    {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
    {0xE0020, 0xE007F},
}};

struct Decoded {
    char32_t code = 0;
    std::size_t length = 1;
    bool valid = false;
};

// The character at the start of `text`, or a byte that is not UTF-8.
Decoded DecodeOne(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // `text` must not be empty: its first byte is read unchecked.
    const unsigned lead = byte(0);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {lead, 1, false};
    }
    // A failed sequence gives up only its first byte, so the caller tries the next one as a lead
    // of its own.
    if (text.size() < length) return {lead, 1, false};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return {lead, 1, false};
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // `least` turns down overlong forms: E0 80 AF has the right shape but yields U+002F, below
    // 0x800. Surrogates are no characters either.
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {lead, 1, false};
    return {code, length, true};
}

std::string Code(char32_t c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string digits;
    // Digits come lowest first and go in front, padded to four: 0x0A gives <U+000A>, 0xE0001 gives
    // <U+E0001>.
    for (char32_t rest = c; rest != 0 || digits.size() < 4; rest >>= 4) digits.insert(digits.begin(), kHex[rest & 0xF]);
    return "<U+" + digits + ">";
}

}  // namespace

bool WrittenAsCode(char32_t c)
{
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
    if (c == 0x2028 || c == 0x2029) return true;
    for (const auto& [first, last] : kFormatCharacters)
        if (c >= first && c <= last) return true;
    return false;
}

std::string QuotedText(std::string_view utf8)
{
    std::string quoted = "'";
    std::size_t shown = 0;
    while (!utf8.empty()) {
        const Decoded c = DecodeOne(utf8);
        std::string piece;
        std::size_t width = 1;
        if (c.valid && WrittenAsCode(c.code)) {
            piece = Code(c.code);
            width = piece.size();
        } else {
            piece = std::string(utf8.substr(0, c.length));
        }
        // After 55 plain characters, the 8 of <U+2028> would make 63, so the quote stops before
        // it; exactly 60 still fits.
        if (shown + width > kQuotedCharacters) {
            quoted += "...";
            break;
        }
        quoted += piece;
        shown += width;
        utf8.remove_prefix(c.length);
    }
    return quoted + "'";
}

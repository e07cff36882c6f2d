#pragma once
// How a message quotes a text that someone typed: the one quoting of the
// program, used by the reader's errors and by the window's alike.

#include <string>
#include <string_view>

// Longest stretch of a quoted text, in the characters the quote shows.
inline constexpr std::size_t kQuotedCharacters = 60;

// Whether `c` cannot be seen where it stands, so that a quote writes it as
// its code: the controls (U+0000 to U+001F, U+007F to U+009F), the format
// characters (general category Cf: the direction marks, zero-width spaces
// and joiners, U+FEFF, the Arabic number signs, the tags ...), and the line
// and paragraph separators.
bool WrittenAsCode(char32_t c);

// `utf8` in single quotes, as typed: digits in their own script, blanks as
// blanks, every character WrittenAsCode as its code ("<U+2028>"). At most
// kQuotedCharacters characters of what the quote shows, a code counting
// with all its characters, never cut inside a character or a code; a
// longer text is shortened there and ends with "...". A byte that is not
// UTF-8 counts as one character and is kept as it is.
std::string QuotedText(std::string_view utf8);

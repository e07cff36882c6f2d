#pragma once
// The one road from a control's Unicode text to the 8-bit text the program
// reads, so that a character that looks like a digit, a slash or a minus
// sign reads as one; how a message quotes such a text; and the number
// conventions of the texts the program shows.

#include <QString>

#include <string>

// Compatibility normalisation (NFKC: full-width digits become digits, a
// no-break space a blank); then a decimal digit of any script (Arabic-Indic,
// Persian, Devanagari, Thai, ...) becomes the ASCII digit of the same value,
// the fraction slash U+2044 and the division slash U+2215 become "/", the
// minus sign U+2212 becomes "-", and invisible format characters (the
// direction marks that right-to-left text carries, zero-width spaces and
// joiners, U+FEFF) are dropped. The whole text, NULs included. UTF-8.
//
// Two kinds of character are kept as they are, so that the reader refuses
// them, because the box shows them as something other than they hold:
//   - a vulgar fraction ("½") anywhere but as the whole number of the box
//     ("½", "-½"): "1½" would otherwise read as 11/2;
//   - the bidirectional embeddings, overrides and isolates (U+202A to
//     U+202E, U+2066 to U+2069), which show the digits in another order.
std::string ToProgramText(const QString& text);

// `text` as a message quotes it, in single quotes: the characters as they
// were typed, digits in their own script, except that every character that
// cannot be seen (controls, the line and paragraph separators, format
// characters) is written as its code, such as <U+2028>. Blanks stay blanks.
// At most 60 characters of the text, then "...". UTF-8.
std::string QuotedText(const QString& text);

// The decimal separator the system's own number formatting uses: on Unix
// the C library's LC_NUMERIC (which Qt sets from the environment as it
// starts), on Windows the user's setting. UTF-8.
std::string SystemDecimalSeparator();

// `count` with its digits grouped in thousands as the system's number
// formatting groups them ("1,048,576"), or ungrouped where a group mark
// could be taken for the decimal separator.
std::string GroupedCount(unsigned long long count);

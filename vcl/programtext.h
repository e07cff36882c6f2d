#pragma once
// The one road from a control's Unicode text to the 8-bit text the program
// reads, so that a character that looks like a digit, a slash or a minus
// sign reads as one, and a text shown as something other than it holds is
// refused; and the number conventions of the texts the program shows.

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
// Kept as they are, so that the reader refuses them, is what the box shows
// as something other than it holds:
//   - a vulgar fraction ("½") anywhere but as the whole number of the box
//     ("½", "-½"): "1½" would otherwise read as 11/2;
//   - the bidirectional embeddings, overrides and isolates (U+202A to
//     U+202E, U+2066 to U+2069), which show the digits in another order;
//   - a format character that is drawn (U+0600, the Arabic number sign;
//     U+06DD, the end of an ayah), told by drawing it.
// And the whole text is kept as typed when
//   - the box draws it in another order than it is read: the bidi levels
//     Qt lays it out with put its numbers, signs and slashes out of their
//     order ("12", U+200F, "/", U+200F, "34" is drawn 34/12). A fraction
//     wholly in the digits of a right-to-left script may be drawn right to
//     left, as its readers read it;
//   - it holds raised or lowered digits other than as a whole raised
//     numerator over a whole lowered denominator ("²/₃"): "2³" would read
//     as 23.
// Deciding what is drawn needs the application's fonts: without a
// QGuiApplication nothing is taken as drawn, or drawn out of order.
std::string ToProgramText(const QString& text);

// The decimal separator the system's own number formatting uses: on Unix
// the C library's LC_NUMERIC (which Qt sets from the environment as it
// starts), on Windows the user's setting. UTF-8.
std::string SystemDecimalSeparator();

// `count` with its digits grouped in thousands as the system's number
// formatting groups them ("1,048,576"), or ungrouped where a group mark
// could be taken for the decimal separator.
std::string GroupedCount(unsigned long long count);

#pragma once
// The one road from a control's Unicode text to the 8-bit text the program
// reads, so that a character that looks like a digit, a slash or a minus
// sign reads as one; and the decimal separator of the texts it shows.

#include <QString>

#include <string>

// Compatibility normalisation (NFKC: full-width digits become digits, "½"
// becomes "1⁄2", a no-break space a blank); then a decimal digit of any
// script (Arabic-Indic, Persian, Devanagari, Thai, ...) becomes the ASCII
// digit of the same value, the fraction slash U+2044 and the division slash
// U+2215 become "/", the minus sign U+2212 becomes "-", and invisible format
// characters (the direction marks that right-to-left text carries,
// zero-width spaces and joiners, U+FEFF) are dropped. The whole text, NULs
// included. UTF-8.
std::string ToProgramText(const QString& text);

// The decimal separator the system's own number formatting uses: on Unix
// the C library's LC_NUMERIC (which Qt sets from the environment as it
// starts), on Windows the user's setting. UTF-8.
std::string SystemDecimalSeparator();

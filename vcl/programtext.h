#pragma once
// The one road from a control's Unicode text to the 8-bit text the program
// reads, so that a character that looks like a digit, a slash or a minus
// sign reads as one; and the decimal separator of the texts it shows.

#include <QString>

#include <string>

// Compatibility normalisation (NFKC: full-width digits become digits, "½"
// becomes "1⁄2", a no-break space a blank), then the fraction slash U+2044
// and the division slash U+2215 become "/" and the minus sign U+2212 becomes
// "-". Like an 8-bit text, the result ends at the first NUL. UTF-8.
std::string ToProgramText(const QString& text);

// The decimal separator of the user's locale, as the system tells it on
// every platform (the C library's locale is the user's only on Unix, and
// only once a program asks for it). UTF-8.
std::string SystemDecimalSeparator();

#pragma once
// GoogleTest shows a Fraction in a failure as its text ("5 / 6"), rather
// than as its bytes. Every GoogleTest file that compares or prints fractions
// includes this header, so that all the files of a test program print them
// alike.

#include <ostream>

#include "arith/fraction.h"

// Found by argument-dependent lookup, as Fraction is declared in the global
// namespace too.
inline void PrintTo(const Fraction& fraction, std::ostream* out) { *out << fraction.ToText(); }

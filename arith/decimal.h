#pragma once
// The decimal text of a fraction, as the decimal box shows it.

#include <cstdint>
#include <string>
#include <string_view>

// The exact value of numerator / denominator rounded to 15 significant
// digits in integer arithmetic alone: no floating value, so no rounding on
// the way. An exact tie goes to the even neighbour. General number format:
// fixed notation for magnitudes from 0.00001 up to (not including) 10^15,
// scientific ("1E-6", "4.6566128752458E-10", "1E15") otherwise; no trailing
// zeros and no trailing separator; zero is "0" whatever the signs. Throws
// EZeroDivide "Floating point division by zero" when the denominator is 0.
std::string QuotientToStr(std::int32_t numerator, std::int32_t denominator, std::string_view decimalSeparator);

/*
 * Holds the text of an error and turns a double into text. The two-argument FloatToStr lets
 * to_chars do the rounding, takes its scientific text apart into sign, digits and exponent, and
 * lays these out again in fixed or scientific notation. The one-argument form only finds the
 * locale's separator and passes it on.
 */
#include "vcl/sysutils.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <utility>

Exception::Exception(std::string message) : message_(std::move(message)) {}

const char* Exception::what() const noexcept { return message_.c_str(); }

namespace {

constexpr int kSignificantDigits = 15;
// Decimal exponents shown in fixed notation: 1E-5 up to 9.99...E14.
constexpr int kLowestFixedExponent = -5;
constexpr int kHighestFixedExponent = 14;

}  // namespace

std::string FloatToStr(double value, std::string_view decimalSeparator)
{
    // These three must go first: to_chars writes no exponent for NaN or infinity, and the code
    // below relies on finding an 'e'.
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";  // both zeros

    // to_chars rounds correctly and never looks at the locale.
    char buffer[64];
    // The precision counts the digits after the point, so one less than the significant digits.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value,
                                         std::chars_format::scientific, kSignificantDigits - 1);
    if (ec != std::errc()) return "0";  // cannot happen: the buffer holds any double
    const std::string_view text(buffer, static_cast<std::size_t>(end - buffer));

    // text is [-]d.dddddddddddddde[+-]xx
    const bool negative = text.front() == '-';
    const std::size_t ePos = text.find('e');
    std::string digits;
    // Drops the sign and the point: -125 arrives as "-1.25000000000000e+02" and leaves "125" once
    // the zeros are trimmed, with exponent 2.
    for (char c : text.substr(0, ePos))
        if (c >= '0' && c <= '9') digits += c;
    const int exponent = std::atoi(std::string(text.substr(ePos + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= kLowestFixedExponent && exponent <= kHighestFixedExponent) {
        if (exponent < 0) {
            out += '0';
            out += decimalSeparator;
            // 0.00125 has digits "125" and exponent -3, so two zeros follow the separator.
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const auto whole = static_cast<std::size_t>(exponent) + 1;
            // 1200 has digits "12" and exponent 3: four whole places, two of them filled with
            // zeros. 123.45 has more digits than its three whole places and is split after "123".
            if (digits.size() <= whole) {
                out += digits;
                out.append(whole - digits.size(), '0');
            } else {
                out += digits.substr(0, whole);
                out += decimalSeparator;
                out += digits.substr(whole);
            }
        }
    } else {
        out += digits.front();
        if (digits.size() > 1) {
            out += decimalSeparator;
            out += digits.substr(1);
        }
        out += 'E';
        // to_string writes neither a plus sign nor leading zeros, giving "1E15".
        out += std::to_string(exponent);
    }
    return out;
}

std::string FloatToStr(double value)
{
    const std::lconv* conventions = std::localeconv();
    const char* separator = conventions && conventions->decimal_point && *conventions->decimal_point
                                ? conventions->decimal_point
                                : ".";
    return FloatToStr(value, separator);
}

#include "arith/decimal.h"

#include <cstdlib>
#include <utility>

#include "arith/errors.h"

namespace {

constexpr int kSignificantDigits = 15;
// Decimal exponents shown in fixed notation: 1E-5 up to 9.99...E14.
constexpr int kLowestFixedExponent = -5;
constexpr int kHighestFixedExponent = 14;

// The general number format of the value 0.d1d2d3... × 10^(exponent + 1),
// that is d1.d2d3... × 10^exponent, for non-zero significant `digits`.
std::string GeneralFormat(bool negative, std::string digits, int exponent, std::string_view decimalSeparator)
{
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent >= kLowestFixedExponent && exponent <= kHighestFixedExponent) {
        if (exponent < 0) {
            out += '0';
            out += decimalSeparator;
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out += digits;
        } else {
            const auto whole = static_cast<std::size_t>(exponent) + 1;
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
        out += std::to_string(exponent);
    }
    return out;
}

}  // namespace

std::string QuotientToStr(std::int32_t numerator, std::int32_t denominator, std::string_view decimalSeparator)
{
    if (denominator == 0) throw EZeroDivide("Floating point division by zero");
    if (numerator == 0) return "0";
    const bool negative = (numerator < 0) != (denominator < 0);
    // Magnitudes up to 2^31: every remainder times ten stays far inside 64 bits.
    const std::uint64_t b = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(denominator)));
    const std::uint64_t whole = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(numerator))) / b;
    std::uint64_t r = static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(numerator))) % b;

    // Long division: the whole part's digits, then one digit per step, with
    // the leading zeros of a value below 1 counted in the exponent.
    std::string digits = whole != 0 ? std::to_string(whole) : std::string();
    int exponent = static_cast<int>(digits.size()) - 1;
    while (digits.size() < kSignificantDigits) {
        r *= 10;
        const auto digit = static_cast<char>('0' + r / b);
        r %= b;
        if (digits.empty() && digit == '0') {
            --exponent;
            continue;
        }
        digits += digit;
    }

    // What is left, r/b of a unit in the last place, decides the rounding.
    const std::uint64_t twice = 2 * r;
    const bool up = twice > b || (twice == b && (digits.back() - '0') % 2 == 1);
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    return GeneralFormat(negative, std::move(digits), exponent, decimalSeparator);
}

#pragma once
// The reading rules of a box's 8-bit text as a user would be told them,
// written afresh for the fuzz targets, by another road than the reader's.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "arith/fraction.h"
#include "tests/exact_fraction.h"

// The reading rules, as a user would be told them, by another road than the
// reader's: the whole text must match "blanks, an optional sign, digits,
// blanks", then optionally "/" and the same again; the numbers must lie in
// the 32-bit range. Anything else must be refused.
inline std::optional<Fraction> Model(std::string_view text)
{
    static const std::regex fraction("[ \t\n\v\f\r]*([+-]?)([0-9]+)[ \t\n\v\f\r]*"
                                     "(/[ \t\n\v\f\r]*([+-]?)([0-9]+)[ \t\n\v\f\r]*)?");
    std::match_results<std::string_view::const_iterator> parts;
    if (!std::regex_match(text.begin(), text.end(), parts, fraction)) return std::nullopt;
    const auto value = [](const std::string& sign, std::string digits) -> std::optional<std::int64_t> {
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        if (digits.size() > 10) return std::nullopt;
        const std::int64_t v = (sign == "-" ? -1 : 1) * std::stoll(digits);
        if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
        return v;
    };
    const std::optional<std::int64_t> n = value(parts[1].str(), parts[2].str());
    const std::optional<std::int64_t> d = parts[3].matched ? value(parts[4].str(), parts[5].str()) : 1;
    if (!n || !d) return std::nullopt;
    return exact::Reduced(*n, *d);  // reducing a 32-bit pair always fits
}


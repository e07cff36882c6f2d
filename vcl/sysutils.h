#pragma once
// The windowing layer's toolkit-free part: the error family every handler may
// raise, and the number-to-text conversion behind the decimal box.

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// Base of every error the program reports to the user; what() is the text
// shown in the error box.
class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    const char* what() const noexcept override;
    const std::string& Message() const noexcept { return message_; }

private:
    std::string message_;
};

// A text that cannot be read as the value it should hold.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An integer result that does not fit the type it must be stored in.
class EIntOverflow : public Exception {
public:
    using Exception::Exception;
};

// A floating-point division whose divisor is zero.
class EZeroDivide : public Exception {
public:
    using Exception::Exception;
};

// General number format with 15 significant digits, correctly rounded: fixed
// notation for magnitudes from 0.00001 up to (not including) 10^15, scientific
// ("1E-6", "4.6566128752458E-10", "1E15") otherwise; no trailing zeros and no
// trailing separator; negative zero gives "0".
std::string FloatToStr(double value, std::string_view decimalSeparator);

// The exact value of numerator / denominator in the same format, rounded to
// 15 significant digits in integer arithmetic alone: no floating value, so no
// rounding on the way. An exact tie goes to the even neighbour. Throws
// EZeroDivide "Floating point division by zero" when the denominator is 0.
std::string QuotientToStr(std::int32_t numerator, std::int32_t denominator, std::string_view decimalSeparator);

#pragma once
// The errors the program reports to the person: every one is an Exception,
// whose what() is the text the error box shows. The arithmetic raises them,
// and the windowing layer's guard around handlers catches them.

#include <exception>
#include <string>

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

// A division whose divisor is zero.
class EZeroDivide : public Exception {
public:
    using Exception::Exception;
};

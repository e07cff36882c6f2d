#pragma once
// The message of the error a call is expected to raise, for a test to compare:
//   EXPECT_EQ(RaisedMessage<EZeroDivide>([&] { (void)(left / right); }), expected);
// A call that raises nothing gives no message, which compares unequal to any
// and is printed as nullopt; an error of another type goes on up to the test.

#include <optional>
#include <string>
#include <utility>

// The error itself, for a test that looks at more than its message.
template <class Error, class Call>
[[nodiscard]] std::optional<Error> RaisedError(Call&& call)
{
    try {
        std::forward<Call>(call)();
    } catch (const Error& error) {
        return error;
    }
    return std::nullopt;
}

template <class Error, class Call>
[[nodiscard]] std::optional<std::string> RaisedMessage(Call&& call)
{
    if (const std::optional<Error> error = RaisedError<Error>(std::forward<Call>(call))) return std::string(error->what());
    return std::nullopt;
}

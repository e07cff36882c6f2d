#pragma once
// The message of the error a call is expected to raise, for a test to compare:
//   EXPECT_EQ(RaisedMessage<EZeroDivide>([&] { (void)f.ToDecimal(); }), expected);
// A call that raises nothing gives no message, which compares unequal to any
// and is printed as nullopt; an error of another type goes on up to the test.

#include <optional>
#include <string>
#include <utility>

template <class Error, class Call>
[[nodiscard]] std::optional<std::string> RaisedMessage(Call&& call)
{
    try {
        std::forward<Call>(call)();
    } catch (const Error& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

/*
 * Keeps the message, so what()'s pointer lasts while the object does.
 */
#include "arith/errors.h"

#include <utility>

Exception::Exception(std::string message) : message_(std::move(message)) {}

const char* Exception::what() const noexcept { return message_.c_str(); }

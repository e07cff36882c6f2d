#pragma once
// Table rows in the tests carry a `name`. Writing PRINT_ROWS_BY_NAME in the
// namespace that declares the rows makes GoogleTest print that name, rather
// than raw bytes, when it lists or reports a parameterised case.

#include <ostream>

#define PRINT_ROWS_BY_NAME                                  \
    template <typename Row>                                 \
        requires requires(const Row& row) { row.name; }     \
    void PrintTo(const Row& row, std::ostream* out)         \
    {                                                       \
        *out << row.name;                                   \
    }

#pragma once
// Table rows in the tests carry a `name`. Writing PRINT_ROWS_BY_NAME in the
// namespace that declares the rows makes GoogleTest print that name, rather
// than raw bytes, when it lists or reports a parameterised case; RowName names
// each instantiated case after its row.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#define PRINT_ROWS_BY_NAME                                  \
    template <typename Row>                                 \
        requires requires(const Row& row) { row.name; }     \
    void PrintTo(const Row& row, std::ostream* out)         \
    {                                                       \
        *out << row.name;                                   \
    }

// The last argument of INSTANTIATE_TEST_SUITE_P: the case is called as its row.
struct RowName {
    template <typename Row>
    std::string operator()(const testing::TestParamInfo<Row>& info) const
    {
        return std::string(info.param.name);
    }
};

#pragma once
// Switches LC_NUMERIC for one test and puts back what was there before, even
// when the test fails half-way.

#include <clocale>
#include <initializer_list>
#include <string>

class ScopedNumericLocale {
public:
    // Tries each name in turn; active() tells whether one was installed.
    explicit ScopedNumericLocale(std::initializer_list<const char*> names)
        : saved_(std::setlocale(LC_NUMERIC, nullptr))
    {
        for (const char* name : names)
            if (std::setlocale(LC_NUMERIC, name) != nullptr) {
                active_ = true;
                break;
            }
    }
    ~ScopedNumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
    ScopedNumericLocale(const ScopedNumericLocale&) = delete;
    ScopedNumericLocale& operator=(const ScopedNumericLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string saved_;
    bool active_ = false;
};

/*
 * Keeps a number as a sign beside an unsigned 128-bit magnitude. The binary operators settle the
 * sign themselves, hand the magnitudes as Words to the private helpers, and pass the outcome to
 * Make, which puts sign and magnitude together again. The helpers know nothing of signs. The class
 * rests on zero having a single form, with negative_ false: Make and unary minus both see to it,
 * and the comparisons depend on it.
 */
#pragma once
// A signed 128-bit integer from two 64-bit words and a sign, for the exact
// references on targets whose compilers have no __int128 (32-bit x86 and
// ARM, MSVC). Just the arithmetic the references use, written for
// clearness rather than speed; values stay far inside 128 bits there, so
// overflow is not handled.

#include <compare>
#include <concepts>
#include <cstdint>
#include <type_traits>

namespace exact {

class Portable128 {
public:
    constexpr Portable128() = default;
    template <std::integral T>
    constexpr Portable128(T value)  // NOLINT: converts like a built-in integer
    {
        if constexpr (std::is_signed_v<T>) negative_ = value < 0;
        // Negating after the cast to unsigned gives the right magnitude even for the lowest 64-bit
        // value, whose negation would overflow as a signed number. For -5 the cast gives 2^64 - 5,
        // and 0 minus that wraps to 5.
        lo_ = negative_ ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    }

    template <std::integral T>
    constexpr explicit operator T() const
    {
        // Only the low word takes part, so the value must fit in T; 2^64 would come out as 0.
        const std::uint64_t low = negative_ ? 0 - lo_ : lo_;
        return static_cast<T>(static_cast<std::int64_t>(low));
    }

    friend constexpr Portable128 operator-(Portable128 a)
    {
        // A zero is left alone, or it would become a negative zero, unequal to the ordinary one.
        if (!a.IsZero()) a.negative_ = !a.negative_;
        return a;
    }

    friend constexpr Portable128 operator+(Portable128 a, Portable128 b)
    {
        if (a.negative_ == b.negative_) return Make(a.negative_, Add(a.Magnitude(), b.Magnitude()));
        // With opposite signs the smaller magnitude is taken from the larger, as Sub requires, and
        // the larger one's sign wins: 3 + -5 gives -2.
        if (Less(a.Magnitude(), b.Magnitude())) return Make(b.negative_, Sub(b.Magnitude(), a.Magnitude()));
        return Make(a.negative_, Sub(a.Magnitude(), b.Magnitude()));
    }
    friend constexpr Portable128 operator-(Portable128 a, Portable128 b) { return a + -b; }

    friend constexpr Portable128 operator*(Portable128 a, Portable128 b)
    {
        return Make(a.negative_ != b.negative_, Mul(a.Magnitude(), b.Magnitude()));
    }

    // Truncating division, as the built-in integers divide.
    friend constexpr Portable128 operator/(Portable128 a, Portable128 b)
    {
        return Make(a.negative_ != b.negative_, DivMod(a.Magnitude(), b.Magnitude()).quotient);
    }
    friend constexpr Portable128 operator%(Portable128 a, Portable128 b)
    {
        // The remainder takes the sign of the dividend, so that a == (a / b) * b + a % b holds: -7
        // / 2 is -3 and -7 % 2 is -1.
        return Make(a.negative_, DivMod(a.Magnitude(), b.Magnitude()).remainder);
    }

    Portable128& operator+=(Portable128 b) { return *this = *this + b; }
    Portable128& operator-=(Portable128 b) { return *this = *this - b; }
    Portable128& operator*=(Portable128 b) { return *this = *this * b; }
    Portable128& operator/=(Portable128 b) { return *this = *this / b; }
    Portable128& operator%=(Portable128 b) { return *this = *this % b; }
    Portable128& operator++() { return *this += 1; }

    // Compares sign and words member by member, which is right only while zero has one form.
    friend constexpr bool operator==(Portable128 a, Portable128 b) = default;
    friend constexpr std::strong_ordering operator<=>(Portable128 a, Portable128 b)
    {
        if (a == b) return std::strong_ordering::equal;
        if (a.negative_ != b.negative_) return a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
        const bool smaller = Less(a.Magnitude(), b.Magnitude());
        // Between two negatives the larger magnitude is the lesser number: for -5 and -3, smaller
        // is false and negative_ true, so the answer is less.
        return smaller != a.negative_ ? std::strong_ordering::less : std::strong_ordering::greater;
    }

private:
    struct Words {
        std::uint64_t hi = 0, lo = 0;
    };
    struct QuotientRemainder {
        Words quotient, remainder;
    };

    constexpr bool IsZero() const { return hi_ == 0 && lo_ == 0; }
    constexpr Words Magnitude() const { return {hi_, lo_}; }

    static constexpr Portable128 Make(bool negative, Words m)
    {
        Portable128 v;
        v.hi_ = m.hi;
        v.lo_ = m.lo;
        v.negative_ = negative && !v.IsZero();
        return v;
    }

    static constexpr bool Less(Words a, Words b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }
    static constexpr Words Add(Words a, Words b)
    {
        const std::uint64_t lo = a.lo + b.lo;
        // An unsigned sum that wrapped is smaller than either operand, which reveals the carry
        // into the high word.
        return {a.hi + b.hi + (lo < a.lo ? 1 : 0), lo};
    }
    static constexpr Words Sub(Words a, Words b)  // a >= b
    {
        return {a.hi - b.hi - (a.lo < b.lo ? 1 : 0), a.lo - b.lo};
    }

    // The full product of two 64-bit words, through 32-bit halves.
    static constexpr Words MulWords(std::uint64_t a, std::uint64_t b)
    {
        const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
        const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
        // Three values below 2^32 cannot overflow 64 bits; what exceeds 32 bits here is carried
        // into the high word below.
        const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
        return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFFu)};
    }
    static constexpr Words Mul(Words a, Words b)
    {
        Words product = MulWords(a.lo, b.lo);
        // The cross products weigh 2^64, so they go to the high word alone; a.hi * b.hi would
        // weigh 2^128 and is left out.
        product.hi += a.hi * b.lo + a.lo * b.hi;
        return product;
    }

    // Shift-and-subtract long division, one bit at a time; plain 64-bit
    // division when both fit, as most do.
    static constexpr QuotientRemainder DivMod(Words a, Words b)
    {
        if (a.hi == 0 && b.hi == 0) return {{0, a.lo / b.lo}, {0, a.lo % b.lo}};
        Words quotient, remainder;
        for (int bit = 127; bit >= 0; --bit) {
            // The remainder is below b before each step, so after doubling and taking in the next
            // bit of a, one subtraction at most brings it back below b. For 2^64 / 3 it runs 1, 2,
            // then 4, which becomes 1 and sets quotient bit 62; the pattern repeats down to bit 0
            // and leaves remainder 1.
            remainder = {(remainder.hi << 1) | (remainder.lo >> 63), remainder.lo << 1};
            const std::uint64_t word = bit >= 64 ? a.hi : a.lo;
            remainder.lo |= (word >> (bit % 64)) & 1;
            if (!Less(remainder, b)) {
                remainder = Sub(remainder, b);
                if (bit >= 64)
                    quotient.hi |= std::uint64_t{1} << (bit - 64);
                else
                    quotient.lo |= std::uint64_t{1} << bit;
            }
        }
        return {quotient, remainder};
    }

    bool negative_ = false;
    std::uint64_t hi_ = 0, lo_ = 0;  // the magnitude
};

}  // namespace exact

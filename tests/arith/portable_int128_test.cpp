// The portable 128-bit integer that stands in for __int128 on 32-bit
// targets computes what the compiler's own does. Where there is no
// __int128, the exact-reference tests themselves run on the portable one.

#include "tests/portable_int128.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <random>

namespace {

using exact::Portable128;

TEST(PortableInt128Test, SmallValuesAsBuiltIn)
{
    for (const std::int64_t a : std::initializer_list<std::int64_t>{0, 1, -1, 7, -7, INT64_C(1) << 40, -(INT64_C(1) << 40),
                                                                   INT64_MAX, INT64_MIN + 1})
        for (const std::int64_t b : std::initializer_list<std::int64_t>{1, -1, 3, -3, 1000000007, -(INT64_C(1) << 33)}) {
            const Portable128 x = a, y = b;
            EXPECT_EQ(static_cast<std::int64_t>(x / y), a / b) << a << " / " << b;
            EXPECT_EQ(static_cast<std::int64_t>(x % y), a % b) << a << " % " << b;
            EXPECT_EQ(x < y, a < b);
            EXPECT_EQ(x == y, a == b);
        }
    EXPECT_EQ(-Portable128(0), Portable128(0));
    EXPECT_EQ(Portable128(5) - Portable128(5), Portable128(0));
}

TEST(PortableInt128Test, LargeProductsDivideBack)
{
    // 10^24 times a 31-bit number, as the decimal reference forms them.
    Portable128 ten24 = 1;
    for (int i = 0; i < 24; ++i) ten24 *= 10;
    const Portable128 scaled = Portable128(2147483647) * ten24;
    EXPECT_EQ(scaled / ten24, Portable128(2147483647));
    EXPECT_EQ(scaled % ten24, Portable128(0));
    EXPECT_EQ((scaled + 12345) % 1000000, Portable128(12345));
    EXPECT_EQ(-scaled / ten24, Portable128(-2147483647));
    EXPECT_GT(scaled, ten24);
    EXPECT_LT(-scaled, Portable128(INT64_MIN));
}

#if defined(__SIZEOF_INT128__)
__extension__ typedef __int128 BuiltIn;

// Whether two values agree: their signs, and their quotients and
// remainders by 2^64.
bool Same(Portable128 p, BuiltIn b)
{
    const Portable128 two64 = Portable128(INT64_C(1) << 32) * Portable128(INT64_C(1) << 32);
    const BuiltIn builtInTwo64 = static_cast<BuiltIn>(1) << 64;
    const Portable128 high = p / two64, low = p % two64;
    const BuiltIn builtInHigh = b / builtInTwo64, builtInLow = b % builtInTwo64;
    return (p < 0) == (b < 0) && static_cast<std::int64_t>(high) == static_cast<std::int64_t>(builtInHigh) &&
           static_cast<std::uint64_t>(low) == static_cast<std::uint64_t>(builtInLow);
}

TEST(PortableInt128Test, AgreesWithTheBuiltInOnRandomValues)
{
    std::mt19937_64 rng(128);
    for (int i = 0; i < 20000; ++i) {
        // Operands of up to 62 bits, so that products stay inside 124 bits.
        const auto draw = [&] {
            const int bits = static_cast<int>(rng() % 62) + 1;
            const auto v = static_cast<std::int64_t>(rng() >> (64 - bits));
            return rng() % 2 ? v : -v;
        };
        const std::int64_t a = draw(), b = draw(), c = draw();
        const Portable128 pa = a, pb = b, pc = c;
        const BuiltIn ba = a, bb = b, bc = c;
        ASSERT_TRUE(Same(pa * pb + pc, ba * bb + bc)) << a << " * " << b << " + " << c;
        ASSERT_TRUE(Same(pa * pb - pc, ba * bb - bc)) << a << " * " << b << " - " << c;
        if (c != 0) {
            ASSERT_TRUE(Same((pa * pb) / pc, (ba * bb) / bc)) << a << " * " << b << " / " << c;
            ASSERT_TRUE(Same((pa * pb) % pc, (ba * bb) % bc)) << a << " * " << b << " % " << c;
        }
        ASSERT_EQ(pa * pb < pc * pc, ba * bb < bc * bc);
    }
}
#endif

}  // namespace

#include "helpers/RoundToInt.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

struct RoundCase {
    float value;
    int rounded;
};

// Halves go to the even neighbour; beyond int a finite value holds at its end.
TEST(RoundToInt, HalvesToEvenAndTheEndsOfIntForWhatItCannotHold) {
    const int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    const RoundCase cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {-0.5f, 0},
        {-2.5f, -2},
        {2.4999998f, 2},
        {-3.7f, -4},
        {2147483520.0f, 2147483520},  // the largest float below 2^31
        {2147483648.0f, kMax},        // 2^31
        {3e38f, kMax},
        {-2147483648.0f, kMin},
        {-2147483904.0f, kMin},  // the next float below -2^31
        {-3e38f, kMin},
        {kNaN, 0},
        {kInf, 0},
        {-kInf, 0},
    };
    for (const RoundCase& c : cases) EXPECT_EQ(RoundToInt(c.value), c.rounded) << c.value;
    EXPECT_EQ(RoundToSaturated<long long>(-3e9f), -3000000000LL);
    EXPECT_EQ(RoundToSaturated<long long>(9223372036854775808.0f), std::numeric_limits<long long>::max());
    EXPECT_EQ(RoundToSaturated<long long>(-9223372036854775808.0f), std::numeric_limits<long long>::min());
}

struct Low32Case {
    float value;
    uint32_t bits;
};

// What a 32-bit sum keeps of the nearest integer, however large.
TEST(RoundToLow32Bits, KeepsTheLow32BitsOfTheNearestInteger) {
    const Low32Case cases[] = {
        {126.5f, 126u},
        {-1.0f, 0xFFFFFFFFu},
        {2295000064.0f, 2295000064u},    // beyond int, within 32 bits
        {4294967296.0f + 512.0f, 512u},  // 2^32 is lost
        {-4294967296.0f - 512.0f, 0xFFFFFE00u},
        {1099511627776.0f * 3 + 262144.0f, 262144u},  // 3 * 2^40 + 2^18
        {9223372036854775808.0f, 0u},                 // 2^63 and beyond: multiples of 2^40
        {3e38f, 0u},
        {kNaN, 0u},
        {kInf, 0u},
        {-kInf, 0u},
    };
    for (const Low32Case& c : cases) EXPECT_EQ(RoundToLow32Bits(c.value), c.bits) << c.value;
}

}  // namespace

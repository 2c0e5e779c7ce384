// The helpers' float-to-integer conversions, for values from files and frame
// times as much as for their own: never undefined, whatever the value.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// The nearest Int, a half going to the even neighbour; a finite value beyond
// Int gives its nearer end; NaN and infinities give 0.
template <typename Int>
Int RoundToSaturated(float v) {
    const float r = std::nearbyint(v);
    if (!std::isfinite(r)) return 0;
    // Int holds [-2^digits, 2^digits); both bounds are exact in a float.
    constexpr float kEnd = 2.0f * static_cast<float>(Int(1) << (std::numeric_limits<Int>::digits - 1));
    if (r >= kEnd) return std::numeric_limits<Int>::max();
    if (r < -kEnd) return std::numeric_limits<Int>::min();
    return static_cast<Int>(r);
}

inline int RoundToInt(float v) { return RoundToSaturated<int>(v); }

// The low 32 bits of the nearest integer, a half going to the even
// neighbour, as a 32-bit sum keeps them; NaN and infinities give 0.
inline uint32_t RoundToLow32Bits(float v) {
    const float r = std::nearbyint(v);
    // From 2^63 on, a float is a multiple of 2^40: its low 32 bits are 0.
    constexpr float kEnd = 9223372036854775808.0f;
    if (!(r >= -kEnd && r < kEnd)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(r));
}

// Text in UTF-16 or UTF-32 as an editor saves it, byte for byte, written
// here rather than by the converter under test.
#pragma once

#include <string>

enum class ByteOrder { kLittleEndian, kBigEndian };

// Each code unit in the given order, after a byte-order mark when asked.
template <class Unit>
std::string Encoded(const std::basic_string<Unit>& text, ByteOrder order, bool withMark) {
    const std::basic_string<Unit> units = withMark ? Unit(0xFEFF) + text : text;
    std::string bytes;
    for (Unit unit : units) {
        for (size_t i = 0; i < sizeof(Unit); ++i) {
            const size_t shift = 8 * (order == ByteOrder::kLittleEndian ? i : sizeof(Unit) - 1 - i);
            bytes += static_cast<char>((static_cast<unsigned long>(unit) >> shift) & 0xFF);
        }
    }
    return bytes;
}

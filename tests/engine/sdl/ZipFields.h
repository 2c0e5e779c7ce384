// Little-endian fields of zip headers, for the tests that damage packs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace enginetest {

inline uint32_t ReadField(const std::string& bytes, size_t at, int length) {
    uint32_t value = 0;
    for (int i = length - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

inline void Write32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

}  // namespace enginetest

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

// Where the header of the entry named lies: its local header for "PK\3\4",
// its record in the central directory for "PK\1\2"; npos when absent.
inline size_t FindHeader(const std::string& pack, const char* signature, const std::string& name) {
    const bool central = signature[2] == 1;
    const size_t lengthAt = central ? 28 : 26, nameAt = central ? 46 : 30;
    for (size_t at = pack.find(signature, 0, 4); at != std::string::npos; at = pack.find(signature, at + 4, 4))
        if (at + nameAt <= pack.size() && pack.compare(at + nameAt, ReadField(pack, at + lengthAt, 2), name) == 0)
            return at;
    return std::string::npos;
}

inline void Write32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
}

}  // namespace enginetest

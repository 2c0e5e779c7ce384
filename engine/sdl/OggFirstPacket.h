// Which codec an Ogg stream carries, told by how its first packet begins.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace gfxsdl {

// True for an Ogg stream whose first packet, on the first page, begins with
// the `length` bytes at `start`.
inline bool OggFirstPacketBegins(const uint8_t* data, size_t size, const char* start, size_t length) {
    if (size < 27 || std::memcmp(data, "OggS", 4) != 0) return false;
    const size_t packet = 27 + size_t(data[26]);
    return packet + length <= size && std::memcmp(data + packet, start, length) == 0;
}

}  // namespace gfxsdl

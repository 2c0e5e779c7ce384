#include "engine/sdl/Tga.h"

#include "engine/sdl/ByteOrder.h"

#include <algorithm>

namespace gfxsdl {

bool TgaHoldsAllTexels(const uint8_t* d, size_t size) {
    if (size < 18) return false;
    const uint64_t mapBytes = d[1] ? uint64_t(Little16(d + 5)) * ((d[7] + 7u) / 8) : 0;
    const uint64_t texelBytes = (d[16] + 7u) / 8;
    uint64_t at = 18 + d[0] + mapBytes;
    uint64_t left = uint64_t(Little16(d + 12)) * Little16(d + 14);
    // Types 9 to 11 are run-length coded.
    if (d[2] < 9) return at + left * texelBytes <= size;
    // Packets: a count byte, then one texel for a run or that many for raw ones.
    while (left > 0) {
        if (at >= size) return false;
        const uint8_t packet = d[at++];
        const uint64_t count = std::min<uint64_t>((packet & 0x7Fu) + 1, left);
        const uint64_t bytes = (packet & 0x80) ? texelBytes : count * texelBytes;
        if (bytes > size - at) return false;
        at += bytes;
        left -= count;
    }
    return true;
}

}  // namespace gfxsdl

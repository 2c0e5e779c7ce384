/*
 * Finds where a WAVE file's chunks begin and makes a copy in which the first chunk claiming more
 * bytes than remain is cut down to what remains.
 */
#include "engine/sdl/WaveChunks.h"

#include "engine/sdl/ByteOrder.h"

#include <cstring>

namespace gfxsdl {

size_t FirstWaveChunk(const uint8_t* data, size_t size) {
    if (size >= 12 && std::memcmp(data, "RIFF", 4) == 0 && std::memcmp(data + 8, "WAVE", 4) == 0) return 12;
    if (size >= 4 && std::memcmp(data, "WAVE", 4) == 0) return 4;
    return 0;
}

std::vector<uint8_t> FitWaveChunks(const uint8_t* data, size_t size) {
    const size_t first = data ? FirstWaveChunk(data, size) : 0;
    if (first == 0) return {};
    std::vector<uint8_t> copy;
    // Each chunk is padded to an even length.
    for (size_t at = first; at + 8 <= size;) {
        const size_t available = size - at - 8;
        const size_t claimed = Little32(data + at + 4);
        // For example, with size 100 and a chunk at 12 claiming 1000, available is 80, so the copy
        // claims 80. The cut chunk then ends at the data's end, so the walk stops.
        if (claimed > available) {
            copy.assign(data, data + size);
            PutLittle32(copy.data() + at + 4, static_cast<uint32_t>(available));
            break;
        }
        at += 8 + claimed + (claimed & 1);
    }
    return copy;
}

}  // namespace gfxsdl

#include "engine/sdl/FlacMetadata.h"

#include <cstring>

namespace gfxsdl {

namespace {

constexpr size_t kStreamInfo = 4 + 34;  // block header and fields
constexpr uint8_t kLastBlock = 0x80;

size_t BlockLength(const uint8_t* header) { return size_t(header[1]) << 16 | size_t(header[2]) << 8 | header[3]; }

// Where the frames begin: after the block marked last; 0 when the file ends
// before that.
size_t MetadataEnd(const uint8_t* data, size_t size) {
    for (size_t at = 4; at + 4 <= size;) {
        const size_t end = at + 4 + BlockLength(data + at);
        if (end > size) return 0;
        if (data[at] & kLastBlock) return end;
        at = end;
    }
    return 0;
}

}  // namespace

FittedSound FitFlacMetadata(const uint8_t* data, size_t size) {
    FittedSound fitted;
    if (!data || size < 4 || std::memcmp(data, "fLaC", 4) != 0) return fitted;
    const size_t frames = MetadataEnd(data, size);
    if (frames == 0) {
        fitted.refusal = kNothingToPlay;
    } else if ((data[4] & ~kLastBlock) != 0 || BlockLength(data + 4) != kStreamInfo - 4) {
        fitted.refusal = "it does not begin with a STREAMINFO block";
    } else if (frames > 4 + kStreamInfo) {
        fitted.copy.resize(4 + kStreamInfo + (size - frames));
        std::memcpy(fitted.copy.data(), data, 4 + kStreamInfo);
        std::memcpy(fitted.copy.data() + 4 + kStreamInfo, data + frames, size - frames);
        fitted.copy[4] |= kLastBlock;
    }
    return fitted;
}

}  // namespace gfxsdl

#include "engine/sdl/FlacMetadata.h"

#include <cstddef>
#include <cstring>

namespace gfxsdl {

namespace {

constexpr size_t kStreamInfo = 4 + 34;  // block header and fields
constexpr uint8_t kLastBlock = 0x80;
// The byte of STREAMINFO that holds the channel count less one, in bits 3-1.
constexpr size_t kChannels = 8 + 12;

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

uint8_t Crc8(const uint8_t* data, size_t size) {
    uint8_t crc = 0;
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) crc = static_cast<uint8_t>(crc & 0x80 ? crc << 1 ^ 0x07 : crc << 1);
    }
    return crc;
}

// The channels of the frame whose header begins at `at` (sync code, fields,
// a CRC-8 that matches), 0 when none does.
unsigned FrameChannels(const uint8_t* data, size_t size, size_t at) {
    if (at + 5 > size || data[at] != 0xFF || (data[at + 1] & 0xFE) != 0xF8) return 0;
    const unsigned assignment = data[at + 3] >> 4;
    if (assignment > 10) return 0;
    // The coded frame or sample number: its first byte says how long it is.
    const uint8_t lead = data[at + 4];
    size_t length = 5;
    if (lead >= 0x80) {
        int ones = 0;
        while (ones < 8 && lead & (0x80 >> ones)) ++ones;
        if (ones < 2 || ones > 7) return 0;
        length += ones - 1;
    }
    const unsigned blockSize = data[at + 2] >> 4, rate = data[at + 2] & 0x0F;
    length += blockSize == 6 ? 1 : blockSize == 7 ? 2 : 0;
    length += rate == 12 ? 1 : rate == 13 || rate == 14 ? 2 : 0;
    if (at + length >= size || Crc8(data + at, length) != data[at + length]) return 0;
    // 8 to 10 are the two channels of a stereo pair.
    return assignment < 8 ? assignment + 1 : 2;
}

// The channels of the first frame the decoder finds from `from` on, seeking
// sync codes as it does; 0 when there is none.
unsigned FirstFrameChannels(const uint8_t* data, size_t size, size_t from) {
    for (size_t at = from; at < size; ++at)
        if (unsigned channels = FrameChannels(data, size, at)) return channels;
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
    } else {
        std::vector<uint8_t> copy(data, data + size);
        copy.erase(copy.begin() + 4 + kStreamInfo, copy.begin() + static_cast<std::ptrdiff_t>(frames));
        copy[4] |= kLastBlock;
        // The reader takes the channel count from STREAMINFO and reads that
        // many channels of every frame: more than the frames carry crashes it.
        const unsigned channels = FirstFrameChannels(data, size, frames);
        const bool fewer = channels && channels < (copy[kChannels] >> 1 & 7) + 1u;
        if (fewer) copy[kChannels] = static_cast<uint8_t>((copy[kChannels] & ~0x0E) | (channels - 1) << 1);
        if (fewer || frames > 4 + kStreamInfo) fitted.copy = std::move(copy);
    }
    return fitted;
}

}  // namespace gfxsdl

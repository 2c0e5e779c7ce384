#include "engine/sdl/AiffChunks.h"

#include "engine/sdl/ByteOrder.h"

#include <cstring>

namespace gfxsdl {

namespace {

// Channels, frame count, bits per sample and rate.
constexpr size_t kCommonFields = 18;

// Cuts the claim at `at` to `most`; true when it claimed more.
bool CutClaim(std::vector<uint8_t>& bytes, size_t at, size_t most) {
    if (Big32(&bytes[at]) <= most) return false;
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(most >> (24 - 8 * i));
    return true;
}

// The whole frames of the sound data chunk at `sound` (its data after its
// header), from where its offset field says the frames begin.
size_t FramesHeld(const std::vector<uint8_t>& bytes, size_t common, size_t sound) {
    const size_t frameBytes = Big16(&bytes[common]) * ((Big16(&bytes[common + 6]) + 7) / 8);
    const size_t end = sound + Big32(&bytes[sound - 4]);
    const size_t start = sound + 8 + (sound + 4 <= bytes.size() ? Big32(&bytes[sound]) : 0);
    return frameBytes && start < end ? (end - start) / frameBytes : 0;
}

}  // namespace

FittedSound FitAiffChunks(const uint8_t* data, size_t size) {
    FittedSound fitted;
    if (!data || size < 12 || std::memcmp(data, "FORM", 4) != 0) return fitted;
    const bool aiff = std::memcmp(data + 8, "AIFF", 4) == 0;
    if (!aiff && std::memcmp(data + 8, "8SVX", 4) != 0) return fitted;
    std::vector<uint8_t> bytes(data, data + size);
    bool cut = false;
    // As the reader walks: until it has the last of both chunks it needs,
    // each padded to an even length; a chunk of no length ends the walk.
    const char* const format = aiff ? "COMM" : "VHDR";
    const char* const sound = aiff ? "SSND" : "BODY";
    size_t formatAt = 0, soundAt = 0;  // where their data begins
    for (size_t at = 12; at < size && !(formatAt && soundAt);) {
        // The reader takes the bytes of a header cut short for the high ones
        // of its claim: the copy ends before it.
        if (at + 8 > size) {
            bytes.resize(at);
            cut = true;
            break;
        }
        cut = CutClaim(bytes, at + 4, size - at - 8) || cut;
        const size_t length = Big32(&bytes[at + 4]);
        if (length == 0) break;
        if (std::memcmp(&bytes[at], format, 4) == 0) formatAt = at + 8;
        if (std::memcmp(&bytes[at], sound, 4) == 0) soundAt = at + 8;
        at += 8 + length + (length & 1);
    }
    cut = CutClaim(bytes, 4, bytes.size() - 8) || cut;
    // The reader reads as many frames as COMM counts from SSND, wherever the
    // file ends.
    if (aiff && formatAt && soundAt) {
        const bool described = formatAt + kCommonFields <= bytes.size();
        if (described) cut = CutClaim(bytes, formatAt + 2, FramesHeld(bytes, formatAt, soundAt)) || cut;
        if (!described || Big32(&bytes[formatAt + 2]) == 0) fitted.refusal = kNothingToPlay;
    }
    if (cut && fitted.refusal.empty()) fitted.copy = std::move(bytes);
    return fitted;
}

}  // namespace gfxsdl

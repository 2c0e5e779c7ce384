/*
 * Estimates how many bytes the mixer's conversion of a WAV, AIFF or 8SVX sound to the device
 * format would take, and refuses it past INT_MAX. ReadSampledSound reads the channels, rate, frame
 * count and decoded sample width from the header chunks. ConversionBytes multiplies these by
 * growth factors for rate, channel count and sample width. ConversionRefusal turns the result into
 * kTooLongToConvert or an empty string, and data it cannot read is never refused.
 */
#include "engine/sdl/ConversionSize.h"

#include "engine/sdl/ByteOrder.h"
#include "engine/sdl/WaveChunks.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace gfxsdl {

namespace {

constexpr uint32_t kPcm = 1, kMsAdpcm = 2, kFloat = 3, kImaAdpcm = 0x11, kExtensible = 0xFFFE;

// Where a chunk of this name begins its data, or 0: the first of it, walking
// chunks padded to even lengths from `at`; a claim counts only the bytes
// the file holds.
size_t FindChunk(const uint8_t* data, size_t size, size_t at, const char* name, bool big, size_t& length) {
    while (at + 8 <= size) {
        // The claim is cut to the bytes left, so the walk never steps past the end.
        length = std::min<size_t>(big ? Big32(data + at + 4) : Little32(data + at + 4), size - at - 8);
        if (std::memcmp(data + at, name, 4) == 0) return at + 8;
        // In IFF a chunk of no length ends the walk. In RIFF the walk goes on 8 bytes further.
        if (length == 0 && big) return 0;
        at += 8 + length + (length & 1);
    }
    return 0;
}

uint32_t DecodedBytes(uint32_t tag, uint32_t bits) {
    if (tag == kFloat) return 4;
    if (tag != kPcm) return 2;  // A-law, mu-law and ADPCM decode to 16 bits
    // 24-bit PCM is counted as 4 bytes.
    return bits <= 8 ? 1 : bits <= 16 ? 2 : 4;
}

bool ReadWave(const uint8_t* data, size_t size, SampledSound& sound) {
    const size_t first = FirstWaveChunk(data, size);
    if (first == 0) return false;
    size_t formatLength = 0, dataLength = 0;
    const size_t format = FindChunk(data, size, first, "fmt ", false, formatLength);
    const size_t samples = FindChunk(data, size, first, "data", false, dataLength);
    if (!format || !samples || formatLength < 16) return false;
    uint32_t tag = Little16(data + format);
    // For WAVE_FORMAT_EXTENSIBLE, the real tag is read at byte 24 of "fmt ".
    if (tag == kExtensible && formatLength >= 26) tag = Little16(data + format + 24);
    sound.channels = Little16(data + format + 2);
    sound.rate = Little32(data + format + 4);
    const uint32_t block = Little16(data + format + 12), bits = Little16(data + format + 14);
    if (sound.channels == 0 || block == 0) return false;
    sound.sampleBytes = DecodedBytes(tag, bits);
    // ADPCM holds at least 4 bits a sample, headers of its blocks aside.
    const bool adpcm = tag == kMsAdpcm || tag == kImaAdpcm;
    // ADPCM: 1000 data bytes in stereo give 1000 * 2 / 2 = 1000 frames. PCM divides by the block
    // size: 1000 / 4 = 250.
    sound.frames = adpcm ? uint64_t(dataLength) * 2 / sound.channels : dataLength / block;
    return true;
}

// An 80-bit IEEE extended number, as the mixer reads a rate: whole hertz,
// and at least 1.
double Extended(const uint8_t* p) {
    // Removes the exponent bias of 16383 and the 63 places of the mantissa's binary point.
    const int exponent = int((p[0] & 0x7F) << 8 | p[1]) - 16383 - 63;
    const uint64_t mantissa = uint64_t(Big32(p + 2)) << 32 | Big32(p + 6);
    const double value = std::ldexp(double(mantissa), exponent);
    // A negative rate counts as 1. Others are capped at 1e12 and floored to whole hertz.
    return (p[0] & 0x80) ? 1 : std::max(1.0, std::floor(std::min(value, 1e12)));
}

bool ReadIff(const uint8_t* data, size_t size, SampledSound& sound) {
    if (size < 12 || std::memcmp(data, "FORM", 4) != 0) return false;
    const bool aiff = std::memcmp(data + 8, "AIFF", 4) == 0;
    if (!aiff && std::memcmp(data + 8, "8SVX", 4) != 0) return false;
    size_t formatLength = 0, bodyLength = 0;
    const size_t format = FindChunk(data, size, 12, aiff ? "COMM" : "VHDR", true, formatLength);
    if (!format || formatLength < (aiff ? 18u : 14u)) return false;
    if (aiff) {
        sound.channels = Big16(data + format);
        // The claimed count is taken as it stands, not limited to what SSND holds.
        sound.frames = Big32(data + format + 2);
        const uint32_t bits = Big16(data + format + 6);
        sound.sampleBytes = bits <= 8 ? 1 : bits <= 16 ? 2 : 4;
        sound.rate = Extended(data + format + 8);
        return sound.channels != 0;
    }
    if (!FindChunk(data, size, 12, "BODY", true, bodyLength)) return false;
    sound.channels = 1;
    sound.sampleBytes = 1;
    sound.frames = bodyLength;
    // The 8SVX rate is at byte 12 of VHDR; a rate of 0 counts as 1.
    sound.rate = std::max(1u, Big16(data + format + 12));
    return true;
}

}  // namespace

bool ReadSampledSound(const uint8_t* data, size_t size, SampledSound& sound) {
    sound = SampledSound();
    return data && (ReadWave(data, size, sound) || ReadIff(data, size, sound));
}

uint64_t ConversionBytes(const SampledSound& sound, const DeviceFormat& device) {
    const auto growth = [](double to, double from) {
        // The ratio is rounded up, and a shrink counts as 1: 8000 Hz to 44100 Hz gives
        // ceil(5.5125) = 6.
        return from > 0 && to > from ? uint64_t(std::ceil(to / from)) : 1;
    };
    const uint64_t rate = growth(device.frequency, sound.rate);
    const uint64_t channels = growth(device.channels, sound.channels);
    const uint64_t sample = growth(2, sound.sampleBytes);
    // In floating point: a header's counts can take the product past 64 bits.
    const long double bytes =
        static_cast<long double>(sound.frames) * sound.channels * sound.sampleBytes * rate * channels * sample;
    // The count saturates at UINT64_MAX instead of wrapping.
    return bytes >= static_cast<long double>(UINT64_MAX) ? UINT64_MAX : static_cast<uint64_t>(bytes);
}

std::string ConversionRefusal(const uint8_t* data, size_t size, const DeviceFormat& device) {
    SampledSound sound;
    // Data that is neither WAV nor IFF, or has unreadable headers, gets no refusal here.
    if (!ReadSampledSound(data, size, sound) || ConversionBytes(sound, device) <= uint64_t(INT_MAX)) return {};
    return kTooLongToConvert;
}

}  // namespace gfxsdl

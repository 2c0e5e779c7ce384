// The memory the mixer takes to convert a WAV, AIFF or 8SVX sound for the
// audio device. It counts that size in an int: a sound at a rate of a few
// hertz, upsampled thousands of times, made it wrap and load as a fraction
// of its length, or ask for more memory than there is.
#pragma once

#include "engine/sdl/FittedSound.h"

#include <cstddef>
#include <cstdint>

namespace gfxsdl {

constexpr char kTooLongToConvert[] = "converted for the audio device it would take more than 2 GB";

// A sound's samples as its header describes them, once decoded.
struct SampledSound {
    uint64_t frames = 0;
    uint32_t channels = 0;
    uint32_t sampleBytes = 0;  // after decoding: 1, 2 or 4
    double rate = 0;           // hertz
};

// The sound a WAV, AIFF or 8SVX header describes; false for any other data,
// or a header without the fields.
bool ReadSampledSound(const uint8_t* data, size_t size, SampledSound& sound);

// What the conversion takes at most: the decoded samples times each step's
// growth (rate, channels, sample size), each rounded up.
uint64_t ConversionBytes(const SampledSound& sound, const DeviceFormat& device);

// The refusal of a sound too long to convert, or empty.
std::string ConversionRefusal(const uint8_t* data, size_t size, const DeviceFormat& device);

}  // namespace gfxsdl

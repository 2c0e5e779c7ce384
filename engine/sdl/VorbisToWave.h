// Ogg Vorbis sounds decoded through libvorbisfile into a WAV in the audio
// device's own format, which SDL2_mixer's WAV reader takes as it is. The
// mixer's own conversion of a Vorbis sound at another rate than the
// device's dropped the samples its resampler held at the end.
#pragma once

#include "engine/sdl/FittedSound.h"

#include <cstddef>
#include <cstdint>

namespace gfxsdl {

// Empty for data that is no Ogg Vorbis stream. Otherwise the WAV of the
// samples libvorbisfile decodes, 16 bits, through SDL's audio stream for
// another rate or channel count; a hole in the stream is skipped. The sound
// ends at another error, before a chained stream of other channels or rate
// than the first (one of the same layout plays on), or where it would take
// the WAV past what SDL reads from memory (2 GiB). Refused as holding no
// sound when no sample decodes or its headers cannot be read, and with the
// reason when libvorbisfile cannot be opened.
FittedSound VorbisToWave(const uint8_t* data, size_t size, const DeviceFormat& device);

}  // namespace gfxsdl

// MP3 sounds decoded through libmpg123 into a WAV in the audio device's own
// format, which SDL2_mixer's WAV reader takes as it is. The mixer's own
// conversion of an MP3 at another rate than the device's dropped the
// samples its resampler held at the end.
#pragma once

#include "engine/sdl/FittedSound.h"

#include <cstddef>
#include <cstdint>

namespace gfxsdl {

// Empty for data that starts neither with an ID3v2 tag nor with an MPEG
// audio frame header, and for data libmpg123 cannot open. Otherwise the WAV
// of the samples libmpg123 decodes, 16 bits, trimmed of the encoder's delay
// and padding as LAME's tag says, through SDL's audio stream for another
// rate or channel count. The sound ends at an error, before frames of other
// channels or rate than the first, or where it would take the WAV past what
// SDL reads from memory (2 GiB). Refused as holding no sound when no sample
// decodes, and with the reason when libmpg123 cannot be opened.
FittedSound Mp3ToWave(const uint8_t* data, size_t size, const DeviceFormat& device);

}  // namespace gfxsdl

// FLAC sounds, native or in Ogg, decoded through libFLAC into a WAV in the
// audio device's own format, which SDL2_mixer's WAV reader takes as it is.
// The mixer's own FLAC reader reads as many channels of every frame as
// STREAMINFO counts: a frame holding fewer crashed it.
#pragma once

#include "engine/sdl/FittedSound.h"

#include <cstddef>
#include <cstdint>

namespace gfxsdl {

// Empty for data that is no FLAC file or Ogg FLAC stream. Otherwise the WAV
// of the frames libFLAC decodes, converted as the mixer's FLAC reader did:
// samples cut or widened to 16 bits, the centre of three channels mixed into
// the sides at half, and SDL's audio stream for another rate or channel
// count, fed frame by frame; a damaged frame is skipped, or silent, as
// libFLAC makes it. The sound ends before a frame whose channels, bits per
// sample or rate differ from the first frame's, or that would take the WAV
// past what SDL reads from memory (2 GiB). Refused as holding no sound when
// no frame decodes, and with the reason when libFLAC cannot be opened.
FittedSound FlacToWave(const uint8_t* data, size_t size, const DeviceFormat& device);

}  // namespace gfxsdl

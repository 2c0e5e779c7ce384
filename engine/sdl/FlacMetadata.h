// FLAC sounds with their metadata cut down to STREAMINFO, the one block that
// decoding needs. SDL2_mixer's reader keeps the memory it took for the stream
// and the tags of every file whose metadata it then cannot read to the end (a
// file cut short in it, a damaged tag), and an effect has no use for tags,
// seek tables, pictures or padding. It also trusts STREAMINFO's channel count
// over the frames', and reads past what a frame holds when that is more.
#pragma once

#include "engine/sdl/FittedSound.h"

#include <cstddef>
#include <cstdint>

namespace gfxsdl {

// The sound with STREAMINFO as its only metadata block, counting no more
// channels than its first frame carries, followed by its frames; refused when
// the file ends inside the metadata (no frame is there) or does not begin
// with a whole STREAMINFO. An empty result for data that is no FLAC file, or
// needs none of this.
FittedSound FitFlacMetadata(const uint8_t* data, size_t size);

}  // namespace gfxsdl

// A sound's bytes as SDL2_mixer is to read them, after the engine looked at
// its header: some of the mixer's readers trust what a header claims and,
// when the file does not hold it, fail and keep the memory they took.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfxsdl {

// The reason for a sound that holds not one frame to play.
constexpr char kNothingToPlay[] = "it holds no sound";

struct FittedSound {
    // The sound with its header mended; empty: the sound as it is.
    std::vector<uint8_t> copy;
    // Why the mixer is not asked at all: it would fail and keep memory.
    // Empty when it is.
    std::string refusal;
};

}  // namespace gfxsdl

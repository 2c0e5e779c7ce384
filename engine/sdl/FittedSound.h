// A sound's bytes as SDL2_mixer is to read them, after the engine looked at
// them: some of the mixer's readers trust what a header claims and, when the
// file does not hold it, fail and keep the memory they took; its FLAC reader
// is not given FLAC at all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gfxsdl {

// The reason for a sound that holds not one frame to play.
constexpr char kNothingToPlay[] = "it holds no sound";

// What the audio device plays: the mixer converts every sound to it.
struct DeviceFormat {
    int frequency = 44100;
    int channels = 2;  // of 16-bit samples
};

struct FittedSound {
    // The bytes the mixer is to read instead: the sound with its header
    // mended, or decoded into a WAV. Empty: the sound as it is.
    std::vector<uint8_t> copy;
    // Why the mixer is not asked at all: it would fail and keep memory.
    // Empty when it is.
    std::string refusal;
};

}  // namespace gfxsdl

// A sound decoded by the engine, made into a WAV in the audio device's own
// format, which SDL2_mixer's WAV reader takes as it is. The decoder writes
// 16-bit little-endian interleaved samples; SDL's audio stream converts them
// when their rate or channels differ from the device's, and the sound keeps
// its whole length at the device's rate.
#pragma once

#include "engine/sdl/FittedSound.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gfxsdl {

class DeviceWave {
public:
    // The frames a decoder hands over at a time: as many as the mixer read
    // at once (its device buffer). SDL converts the ends of each piece apart
    // from the rest, and rounds them otherwise for other pieces.
    static constexpr size_t kReadFrames = 1024;

    // `fileBytes`: the size of the file decoded, which bounds the first
    // size the WAV reserves.
    DeviceWave(const DeviceFormat& device, size_t fileBytes);

    // Takes samples of `channels` at `rate` from now on. `fileFrames` is a
    // guess, from the file's bytes, of the frames it holds: twice it is
    // reserved (at most 32 times the file's bytes), never written, so the
    // part no sample reaches takes no memory. False for a rate past a
    // mebihertz, or when SDL cannot convert that layout.
    bool Start(unsigned channels, unsigned rate, double fileFrames);
    bool Started() const { return m_Rate != 0; }

    // Room for `frames` frames to be written, then given with Add. Null when
    // they would take the WAV past what SDL reads from memory (2 GiB), or
    // when resampled they would overflow SDL's audio stream.
    uint8_t* Room(size_t frames);
    // The frames written to the room, into the WAV. False when SDL fails.
    bool Add();

    // The WAV; refused as holding no sound when it holds no sample.
    FittedSound Finish();

private:
    uint8_t* Grow(size_t bytes);
    bool Drain();
    bool Put(const std::vector<uint8_t>& samples);
    void End();

    DeviceFormat m_Device;
    size_t m_FileBytes;
    unsigned m_Channels = 0, m_Rate = 0;
    uint64_t m_Frames = 0;           // put into SDL's audio stream
    std::vector<uint8_t> m_Wave;     // header, then the samples
    std::vector<uint8_t> m_Samples;  // to resample
    std::unique_ptr<SDL_AudioStream, decltype(&SDL_FreeAudioStream)> m_Stream{nullptr, SDL_FreeAudioStream};
};

}  // namespace gfxsdl

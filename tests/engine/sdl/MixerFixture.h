// Engine tests that look at the mixer's own chunks: the mixer the engine
// opened with its sound, and the device's format.
#pragma once

#include "EngineFixture.h"
#include "engine/sdl/FittedSound.h"
#include "engine/sdl/MixerLibrary.h"

#include <SDL.h>

#include <cstdint>
#include <string>

namespace enginetest {

class MixerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        mixer = gfxsdl::OpenMixerLibrary(error);
        ASSERT_NE(mixer, nullptr) << error;
        Uint16 format = 0;
        ASSERT_NE(mixer->QuerySpec(&device.frequency, &format, &device.channels), 0) << "no audio device";
        frameBytes = static_cast<uint32_t>(SDL_AUDIO_BITSIZE(format) / 8 * device.channels);
    }

    // The samples of the chunk the mixer makes of a sound; empty when it
    // makes none.
    std::string Chunk(const std::string& sound) const {
        Mix_Chunk* chunk = mixer->LoadWAV_RW(SDL_RWFromConstMem(sound.data(), static_cast<int>(sound.size())), 1);
        if (!chunk) return {};
        std::string samples(reinterpret_cast<const char*>(chunk->abuf), chunk->alen);
        mixer->FreeChunk(chunk);
        return samples;
    }

    // The chunk the mixer makes of the WAV the engine fitted a sound into.
    std::string Chunk(const gfxsdl::FittedSound& fitted) const {
        return Chunk(std::string(fitted.copy.begin(), fitted.copy.end()));
    }

    const gfxsdl::MixerLibrary* mixer = nullptr;
    gfxsdl::DeviceFormat device;
    uint32_t frameBytes = 0;
};

}  // namespace enginetest

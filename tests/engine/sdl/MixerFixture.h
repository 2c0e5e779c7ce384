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

    const gfxsdl::MixerLibrary* mixer = nullptr;
    gfxsdl::DeviceFormat device;
    uint32_t frameBytes = 0;
};

}  // namespace enginetest

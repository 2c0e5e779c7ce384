// The mixer's chunks as the engine takes them: whole frames of the device,
// in no more memory than they need.
#include "MixerFixture.h"
#include "SoundFiles.h"
#include "engine/sdl/MixerLibrary.h"

#include <SDL.h>
#include <malloc.h>

#include <string>

using namespace enginetest;

namespace {

using MixerLibraryTest = MixerTest;

// The mixer mixes 3 and 6 channels of an odd number of frames down into a
// chunk that ends inside a frame, where its panning runs past the end.
TEST_F(MixerLibraryTest, AChunkHoldsWholeFramesOfTheDevice) {
    bool shown = false;
    for (const char* channels : {"2", "3", "6"}) {
        const std::string name = std::string(channels) + ".wav";
        const std::string wav =
            Encoded(name, std::string("sox -R -n -r 44100 -c ") + channels + " -b 16 OUT synth 4411s pinknoise");
        ASSERT_FALSE(wav.empty()) << name;
        Mix_Chunk* raw = mixer->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        Mix_Chunk* chunk = gfxsdl::LoadChunk(*mixer, wav.data(), wav.size(), frameBytes);
        ASSERT_TRUE(raw && chunk) << name;
        shown = shown || raw->alen % frameBytes != 0;
        EXPECT_EQ(chunk->alen, raw->alen - raw->alen % frameBytes) << name;
        mixer->FreeChunk(raw);
        mixer->FreeChunk(chunk);
    }
    EXPECT_TRUE(shown) << "no sound here makes the mixer end a chunk inside a frame";
}

// The mixer converts a sound in a buffer sized for its largest step, and
// keeps all of it with the chunk.
TEST_F(MixerLibraryTest, AChunkKeepsNoMoreMemoryThanItsSound) {
    bool shown = false;
    for (const char* format : {"-r 44100 -c 1 -b 16", "-r 22050 -c 2 -b 16", "-r 30000 -c 1 -b 8"}) {
        const std::string wav = Encoded("sound.wav", std::string("sox -R -n ") + format + " OUT synth 2 sine 440");
        ASSERT_FALSE(wav.empty()) << format;
        Mix_Chunk* raw = mixer->LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
        Mix_Chunk* chunk = gfxsdl::LoadChunk(*mixer, wav.data(), wav.size(), frameBytes);
        ASSERT_TRUE(raw && chunk) << format;
        shown = shown || malloc_usable_size(raw->abuf) > 2 * size_t(raw->alen);
        EXPECT_EQ(std::string(chunk->abuf, chunk->abuf + chunk->alen), std::string(raw->abuf, raw->abuf + chunk->alen))
            << format;
        EXPECT_LE(malloc_usable_size(chunk->abuf), chunk->alen + size_t(8192)) << format;
        mixer->FreeChunk(raw);
        mixer->FreeChunk(chunk);
    }
    EXPECT_TRUE(shown) << "no sound here makes the mixer keep more than twice its memory";
}

}  // namespace

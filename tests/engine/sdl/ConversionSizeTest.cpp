// Sounds at a rate of a few hertz, as sox writes them (relabelling a sound
// made at 8 kHz): the mixer's conversion to the device's rate grows them
// thousands of times.
#include "EngineFixture.h"
#include "SoundFiles.h"
#include "engine/sdl/ConversionSize.h"

#include <climits>

using namespace enginetest;

namespace {

gfxsdl::SampledSound Read(const std::string& bytes) {
    gfxsdl::SampledSound sound;
    EXPECT_TRUE(gfxsdl::ReadSampledSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sound));
    return sound;
}

class LowRateSoundTest : public EngineTest {};

}  // namespace

// The counts the mixer's conversion takes, each step rounded up: rate, then
// channels, then 8 bits to 16.
TEST(ConversionSizeTest, EachStepGrowsTheSoundRoundedUp) {
    const gfxsdl::DeviceFormat device{44100, 2};
    struct Case {
        gfxsdl::SampledSound sound;
        uint64_t bytes;
    } cases[] = {
        {{44100, 2, 2, 44100}, 44100 * 4},   {{22050, 2, 2, 22050}, 22050 * 4 * 2},
        {{1000, 2, 2, 44099}, 1000 * 4 * 2}, {{1000, 1, 1, 8000}, 1000 * 6 * 2 * 2},
        {{1000, 2, 4, 48000}, 1000 * 8},     {{25000, 1, 2, 1}, 25000ull * 2 * 44100 * 2},
        {{1ull << 62, 8, 4, 1}, UINT64_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(gfxsdl::ConversionBytes(c.sound, device), c.bytes) << c.sound.frames << " at " << c.sound.rate;
}

// Too long to convert is refused with its reason, before the mixer wraps its
// count and loads a fraction of the sound, or fails for want of memory.
TEST_F(LowRateSoundTest, OneTooLongOnceConvertedIsRefusedWithItsReason) {
    struct Sound {
        const char* name;
        const char* command;
        uint64_t frames;
        bool taken;
    } sounds[] = {
        {"one-hertz.wav", "sox -R -n -r 8000 -c 1 -b 16 WAV synth 3.125 sine 440 && sox -r 1 WAV OUT", 25000, false},
        {"one-hertz-ima.wav", "sox -R -n -r 8000 -c 1 -b 16 WAV synth 3.125 sine 440 && sox -r 1 WAV -e ima-adpcm OUT",
         0, false},
        {"two-hertz.aiff", "sox -R -n -r 8000 -c 1 -b 16 WAV synth 3.125 sine 440 && sox -r 2 WAV OUT", 25000, false},
        {"two-hertz.8svx", "sox -R -n -r 8000 -c 1 -b 8 WAV synth 3.75 sine 440 && sox -r 2 WAV OUT", 30000, false},
        {"hundred-hertz.aiff", "sox -R -n -r 100 -c 1 -b 16 OUT synth 11 sine 20", 1100, true},
        {"hundred-hertz.wav", "sox -R -n -r 100 -c 2 -b 8 OUT synth 11 sine 20", 1100, true},
    };
    for (const Sound& s : sounds) {
        const std::string bytes = Encoded(s.name, s.command);
        ASSERT_FALSE(bytes.empty()) << "sox cannot write " << s.name;
        if (s.frames) {
            EXPECT_EQ(Read(bytes).frames, s.frames) << s.name;
        }
        const HEFFECT effect = gfx->Effect_Load((TempFolder() + s.name).c_str());
        EXPECT_EQ(effect != 0, s.taken) << s.name;
        gfx->Effect_Free(effect);
        const std::string line =
            "Effect_Load: cannot decode " + TempFolder() + s.name + ": " + gfxsdl::kTooLongToConvert;
        EXPECT_EQ(ReadFile(LogPath()).find(line) != std::string::npos, !s.taken) << s.name;
    }
}

// Only WAV, AIFF and 8SVX headers are read; a header without its fields says nothing.
TEST(ConversionSizeTest, OtherDataIsNotRead) {
    gfxsdl::SampledSound sound;
    for (const std::string& bytes : {std::string("OggS") + std::string(60, '\0'), std::string("RIFF\0\0\0\0WAVE", 12),
                                     std::string("FORM\0\0\0\x04"
                                                 "AIFF",
                                                 12),
                                     std::string()})
        EXPECT_FALSE(gfxsdl::ReadSampledSound(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), sound));
}

// MP3 sounds decoded by the engine into a WAV the mixer reads as it is,
// against what the mixer's own MP3 reader made of them.
#include "MixerFixture.h"
#include "SoundFiles.h"
#include "engine/sdl/Mp3ToWave.h"

#include <string>

using namespace enginetest;

namespace {

class Mp3ToWaveTest : public MixerTest {
protected:
    gfxsdl::FittedSound Decoded(const std::string& mp3) const {
        return gfxsdl::Mp3ToWave(reinterpret_cast<const uint8_t*>(mp3.data()), mp3.size(), device);
    }
    static std::string Noise(int rate, int channels, const std::string& options = "") {
        return "ffmpeg -nostdin -y -f lavfi -i anoisesrc=seed=7:d=0.5:c=pink:r=" + std::to_string(rate) + " -ac " +
               std::to_string(channels) + " -c:a libmp3lame " + options + " -f mp3 OUT";
    }
};

// At the device's rate, with LAME's tag and without, with an ID3 tag and
// without: every sample as the mixer's reader gave it, trimmed of the
// encoder's delay and padding as it was.
TEST_F(Mp3ToWaveTest, AnMp3AtTheDevicesRateGivesTheMixersSamples) {
    for (const char* options : {"", "-write_xing 0", "-id3v2_version 0", "-write_id3v1 1 -b:a 320k"}) {
        for (int channels : {1, 2}) {
            const std::string mp3 = Encoded("noise.mp3", Noise(device.frequency, channels, options));
            ASSERT_FALSE(mp3.empty()) << options;
            const std::string mixers = Chunk(mp3);
            ASSERT_FALSE(mixers.empty()) << options << channels;
            EXPECT_TRUE(Chunk(Decoded(mp3)) == mixers) << options << " " << channels;
        }
    }
}

// Frames of another rate or channels after the first's end the sound.
TEST_F(Mp3ToWaveTest, FramesOfAnotherLayoutEndTheSound) {
    // Without LAME's tag, which would end the sound at the first file's
    // length whatever follows.
    const std::string first = Encoded("first.mp3", Noise(device.frequency, 2, "-write_xing 0 -id3v2_version 0"));
    const std::string same = Encoded("same.mp3", Noise(device.frequency, 2, "-write_xing 0 -id3v2_version 0"));
    const std::string mono = Encoded("mono.mp3", Noise(device.frequency, 1, "-write_xing 0 -id3v2_version 0"));
    const std::string rate = Encoded("rate.mp3", Noise(22050, 2, "-write_xing 0 -id3v2_version 0"));
    ASSERT_FALSE(first.empty() || same.empty() || mono.empty() || rate.empty());
    const size_t alone = Decoded(first).copy.size(), both = Decoded(first + same).copy.size();
    ASSERT_GT(alone, 44u);
    EXPECT_GT(both, alone + (alone - 44) / 2);
    EXPECT_EQ(Decoded(first + mono).copy.size(), alone);
    EXPECT_EQ(Decoded(first + rate).copy.size(), alone);
}

// An MP3 without a frame holds no sound; what is no MP3 is left to the
// mixer, and so is what libmpg123 cannot open.
TEST_F(Mp3ToWaveTest, AnMp3WithoutAFrameHoldsNoSoundAndOtherSoundsAreLeftAlone) {
    const std::string mp3 = Encoded("noise.mp3", Noise(22050, 1));
    ASSERT_FALSE(mp3.empty());
    for (const std::string& nothing : {std::string("ID3\x04\0\0\0\0\0\0", 10), std::string("\xFF\xFB\x90\x00", 4)}) {
        const gfxsdl::FittedSound fitted = Decoded(nothing);
        EXPECT_TRUE(fitted.copy.empty());
        EXPECT_EQ(fitted.refusal, gfxsdl::kNothingToPlay) << nothing.size();
    }
    for (const std::string& other : {std::string("\xFF\xFF\xFF\xFF", 4), std::string("ID"), Wave(0.1)}) {
        const gfxsdl::FittedSound fitted = Decoded(other);
        EXPECT_TRUE(fitted.copy.empty() && fitted.refusal.empty()) << other.size();
    }
}

}  // namespace

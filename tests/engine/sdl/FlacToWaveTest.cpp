// FLAC sounds decoded by the engine into a WAV the mixer reads as it is,
// against what the mixer's own FLAC reader made of them.
#include "MixerFixture.h"
#include "SoundFiles.h"
#include "engine/sdl/FlacToWave.h"

#include <SDL.h>

#include <string>
#include <vector>

using namespace enginetest;

namespace {

constexpr size_t kWaveHeader = 44;

class FlacToWaveTest : public MixerTest {
protected:
    gfxsdl::FittedSound Decoded(const std::string& flac) const {
        return gfxsdl::FlacToWave(reinterpret_cast<const uint8_t*>(flac.data()), flac.size(), device);
    }

    // The samples of the WAV the engine makes of a FLAC; empty when none.
    std::string Samples(const std::string& flac) const {
        const gfxsdl::FittedSound fitted = Decoded(flac);
        return fitted.copy.size() > kWaveHeader ? std::string(fitted.copy.begin() + kWaveHeader, fitted.copy.end())
                                                : std::string();
    }

    // The chunk the mixer makes of the WAV the engine makes of a FLAC.
    std::string EngineChunk(const std::string& flac) const { return Chunk(Decoded(flac)); }

    // The mixer's samples, and after them, for a sound at another rate,
    // the tail its conversion dropped.
    void ExpectTheSameSamples(const std::string& flac, const std::string& mixers, const std::string& what) const {
        const std::string engine = EngineChunk(flac);
        EXPECT_GE(engine.size(), mixers.size()) << what;
        EXPECT_TRUE(engine.compare(0, mixers.size(), mixers) == 0) << what;
    }
};

// Bits, channels and rates as sox, ffmpeg and flac write them, resampled or
// mixed down to the device's format or not: every sample as before, and at
// another rate the end SDL's flush dropped.
TEST_F(FlacToWaveTest, AFlacTheMixersReaderTookGivesTheSameSamples) {
    const std::string noise = " synth 0.3 pinknoise";
    const std::string ffmpeg = "ffmpeg -nostdin -y -f lavfi -i anoisesrc=seed=7:d=0.3:c=pink:r=";
    const std::pair<const char*, std::string> encoders[] = {
        {"44100-mono-16.flac", "sox -R -n -r 44100 -c 1 -b 16 OUT" + noise},
        {"44100-stereo-24.flac", "sox -R -n -r 44100 -c 2 -b 24 OUT" + noise},
        {"44100-5.1-16.flac", "sox -R -n -r 44100 -c 6 -b 16 OUT" + noise},
        {"22050-stereo-16.flac", "sox -R -n -r 22050 -c 2 -b 16 OUT" + noise},
        {"48000-mono-24.flac", "sox -R -n -r 48000 -c 1 -b 24 OUT" + noise},
        {"8000-5.1-24.flac", "sox -R -n -r 8000 -c 6 -b 24 OUT" + noise},
        {"ffmpeg-48000-stereo-16.flac", ffmpeg + "48000 -ac 2 OUT"},
        {"ffmpeg-44100-stereo-24.flac", ffmpeg + "44100 -ac 2 -sample_fmt s32 OUT"},
        {"flac-44100-3-16.flac",
         "sox -R -n -r 44100 -c 3 -b 16 WAV" + noise + " && flac -s -f --channel-map=none -o OUT WAV"},
        {"flac-96000-7-16.flac",
         "sox -R -n -r 96000 -c 7 -b 16 WAV" + noise + " && flac -s -f --channel-map=none -o OUT WAV"},
        {"flac-32000-mono-24.flac", "sox -R -n -r 32000 -c 1 -b 24 WAV" + noise + " && flac -s -f -o OUT WAV"},
    };
    for (const auto& encoder : encoders) {
        const std::string flac = Encoded(encoder.first, encoder.second);
        ASSERT_FALSE(flac.empty()) << encoder.second;
        const std::string before = Chunk(flac);
        ASSERT_FALSE(before.empty()) << encoder.first;
        ExpectTheSameSamples(flac, before, encoder.first);
    }
}

// What the mixer's reader did not take (8 and 32 bits a sample, FLAC in
// Ogg) gives the samples of a FLAC it takes that holds the same sound.
TEST_F(FlacToWaveTest, EightOrThirtyTwoBitsOrFlacInOggGiveTheSoundTheyHold) {
    const std::string noise = " synth 0.3 pinknoise";
    const std::string eight = Encoded("8.flac", "sox -R -n -r 22050 -c 1 -b 8 OUT" + noise);
    const std::string sixteen = Encoded("16.flac", "sox -R -n -r 44100 -c 2 -b 16 OUT" + noise);
    // The same samples in FLACs the mixer took: widening is exact, the low
    // bits zeros.
    const std::pair<std::string, std::string> sounds[] = {
        {eight, Encoded("8-as-16.flac", "sox " + Quoted("8.flac") + " -b 16 OUT")},
        {Encoded("32.flac", "sox " + Quoted("16.flac") + " -b 32 WAV && flac -s -f -o OUT WAV"), sixteen},
        {Encoded("16.oga", "flac -s -f --ogg -o OUT " + Quoted("16.flac")), sixteen},
    };
    for (const auto& sound : sounds) {
        ASSERT_FALSE(sound.first.empty() || sound.second.empty());
        const std::string expected = Chunk(sound.second);
        ASSERT_FALSE(expected.empty());
        ExpectTheSameSamples(sound.first, expected, std::to_string(sound.first.size()));
    }
}

class FlacFramesTest : public FlacToWaveTest {
protected:
    void SetUp() override {
        FlacToWaveTest::SetUp();
        // Repeatable noise (-R): where a damaged frame's search for the next
        // one stops depends on the bytes.
        whole = Encoded("frames.flac", "sox -R -n -r 44100 -c 2 -b 16 OUT synth 1 pinknoise");
        frames = FlacFrames(whole);
        ASSERT_GE(frames.size(), 8u) << "sox writes frames of 4096 samples";
    }
    // The sound up to frame `i`.
    std::string Before(size_t i) const { return whole.substr(0, frames[i]); }

    std::string whole;
    std::vector<size_t> frames;
};

// A frame whose channels, bits per sample or rate differ from the first
// frame's ends the sound: the frames before it play, none after. The
// mixer's reader read as many channels as the stream has of every frame,
// and crashed on a longer frame of one.
TEST_F(FlacFramesTest, ALaterFrameOfOtherChannelsBitsOrRateEndsTheSound) {
    const std::string before = Samples(Before(3));
    ASSERT_FALSE(before.empty());
    const std::string after = whole.substr(frames[4]);
    for (const FlacFrameCodes& codes : {FlacFrameCodes{0, 4, 9}, FlacFrameCodes{1, 6, 9}, FlacFrameCodes{1, 4, 10}})
        EXPECT_TRUE(Samples(Before(3) + RewrittenFlacFrame(whole, frames[3], codes) + after) == before)
            << codes.channels << " " << codes.bits << " " << codes.rate;
    // The same frame in the stream's own format is played, 65535 samples of
    // silence, and so are the frames after it.
    const std::string same = Samples(Before(3) + RewrittenFlacFrame(whole, frames[3], {1, 4, 9}) + after);
    const size_t rest = Samples(whole).size() - Samples(Before(4)).size();
    EXPECT_EQ(same.size(), before.size() + 65535 * 4 + rest);
    EXPECT_EQ(same.substr(before.size(), 65535 * 4), std::string(65535 * 4, '\0'));
}

// A FLAC cut short gives its frames before the cut, however many samples its
// STREAMINFO claims: the copy grows as frames come.
TEST_F(FlacFramesTest, AFlacCutShortGivesItsWholeFramesBeforeTheCut) {
    const std::string expected = Samples(Before(4));
    ASSERT_FALSE(expected.empty());
    std::string cut = whole.substr(0, (frames[4] + frames[5]) / 2);
    EXPECT_TRUE(Samples(cut) == expected);
    // Total samples: the low four bits of STREAMINFO's byte 13, then four bytes.
    const size_t info = FlacBlock(cut, 0);
    ASSERT_NE(info, std::string::npos);
    cut[info + 13] = static_cast<char>(Byte(cut, info + 13) | 0x0F);
    cut.replace(info + 14, 4, "\xFF\xFF\xFF\xFF");
    EXPECT_TRUE(Samples(cut) == expected);
}

// A damaged frame is silent, as libFLAC makes it, and so may be the frames
// its search for the next one runs over; the frames before play as they
// are, the sound keeps its length, and its last frame plays as it is.
TEST_F(FlacFramesTest, ADamagedFrameLeavesTheOthersAsTheyAre) {
    std::string damaged = whole;
    const size_t middle = (frames[4] + frames[5]) / 2;
    damaged[middle] = static_cast<char>(~damaged[middle]);
    const std::string samples = Samples(damaged), all = Samples(whole);
    const std::string before = Samples(Before(4)), last = all.substr(Samples(Before(frames.size() - 1)).size());
    ASSERT_EQ(samples.size(), all.size());
    EXPECT_TRUE(samples.compare(0, before.size(), before) == 0);
    EXPECT_TRUE(samples.compare(samples.size() - last.size(), last.size(), last) == 0);
}

// SDL's audio stream crashes on a frame to be resampled to billions of
// samples: a first frame of 65535 samples at 1 Hz holds no sound. The same
// frame at 8 kHz plays.
TEST_F(FlacFramesTest, AFrameAtAFewHertzIsNotResampledToGigabytes) {
    const auto atRate = [&](const char* hertz) {
        return Before(0) + RewrittenFlacFrame(whole, frames[0], {0, 4, 13, std::string(hertz, 2)});
    };
    EXPECT_EQ(Decoded(atRate("\x00\x01")).refusal, gfxsdl::kNothingToPlay);
    EXPECT_FALSE(Samples(atRate("\x1F\x40")).empty());
}

// No frame to decode: refused as holding no sound. What is no FLAC is left
// to the mixer.
TEST_F(FlacFramesTest, AFlacWithoutAFrameHoldsNoSoundAndOtherSoundsAreLeftAlone) {
    for (const std::string& nothing :
         {std::string("fLaC"), Before(0), whole.substr(0, frames[0] + 12), "fLaC" + std::string(4096, 'x')}) {
        const gfxsdl::FittedSound fitted = Decoded(nothing);
        EXPECT_TRUE(fitted.copy.empty());
        EXPECT_EQ(fitted.refusal, gfxsdl::kNothingToPlay) << nothing.size();
    }
    const std::string vorbis = Encoded("vorbis.ogg", "sox -R -n -r 22050 -c 1 OUT synth 0.1 sine 440");
    ASSERT_FALSE(vorbis.empty());
    for (const std::string& other : {vorbis, std::string("fLa"), std::string("OggS"), Wave(0.1)}) {
        const gfxsdl::FittedSound fitted = Decoded(other);
        EXPECT_TRUE(fitted.copy.empty() && fitted.refusal.empty()) << other.substr(0, 4);
    }
}

}  // namespace

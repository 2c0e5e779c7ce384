// Ogg Vorbis sounds decoded by the engine into a WAV the mixer reads as it
// is, against what the mixer's own Vorbis reader made of them.
#include "MixerFixture.h"
#include "SoundFiles.h"
#include "engine/sdl/VorbisToWave.h"

#include <string>

using namespace enginetest;

namespace {

class VorbisToWaveTest : public MixerTest {
protected:
    gfxsdl::FittedSound Decoded(const std::string& ogg) const {
        return gfxsdl::VorbisToWave(reinterpret_cast<const uint8_t*>(ogg.data()), ogg.size(), device);
    }
    // Each link of a chain has its own serial number.
    static std::string Noise(int rate, int channels, int serial = 0) {
        return "ffmpeg -nostdin -y -f lavfi -i anoisesrc=seed=7:d=0.5:c=pink:r=" + std::to_string(rate) + " -ac " +
               std::to_string(channels) + " -c:a libvorbis -fflags +bitexact -serial_offset " + std::to_string(serial) +
               " OUT";
    }
};

// At the device's rate, one channel to six: every sample as the mixer's
// reader gave it, its channels mixed down by SDL as the mixer did.
TEST_F(VorbisToWaveTest, AVorbisAtTheDevicesRateGivesTheMixersSamples) {
    for (int channels : {1, 2, 3, 6}) {
        const std::string ogg = Encoded("noise.ogg", Noise(device.frequency, channels));
        ASSERT_FALSE(ogg.empty());
        const std::string mixers = Chunk(ogg);
        ASSERT_FALSE(mixers.empty()) << channels;
        EXPECT_TRUE(Chunk(Decoded(ogg)) == mixers) << channels;
    }
}

// Chained streams: a link of the first's layout plays on, one of another
// rate or channels ends the sound.
TEST_F(VorbisToWaveTest, AChainedStreamOfAnotherLayoutEndsTheSound) {
    const std::string first = Encoded("first.ogg", Noise(device.frequency, 2));
    const std::string same = Encoded("same.ogg", Noise(device.frequency, 2, 1));
    const std::string mono = Encoded("mono.ogg", Noise(device.frequency, 1, 2));
    const std::string rate = Encoded("rate.ogg", Noise(22050, 2, 3));
    ASSERT_FALSE(first.empty() || same.empty() || mono.empty() || rate.empty());
    const std::string alone = Chunk(Decoded(first));
    ASSERT_FALSE(alone.empty());
    EXPECT_EQ(Chunk(Decoded(first + same)).size(), 2 * alone.size());
    EXPECT_TRUE(Chunk(Decoded(first + mono + same)) == alone);
    EXPECT_TRUE(Chunk(Decoded(first + rate)) == alone);
}

// Headers that do not read hold no sound; what is no Ogg Vorbis is left to
// the mixer.
TEST_F(VorbisToWaveTest, BrokenHeadersHoldNoSoundAndOtherSoundsAreLeftAlone) {
    const std::string ogg = Encoded("noise.ogg", Noise(22050, 1));
    ASSERT_FALSE(ogg.empty());
    std::string damaged = ogg;
    damaged[40] ^= 1;  // its rate: the first page's checksum fails
    for (const std::string& nothing : {ogg.substr(0, 60), damaged}) {
        const gfxsdl::FittedSound fitted = Decoded(nothing);
        EXPECT_TRUE(fitted.copy.empty());
        EXPECT_EQ(fitted.refusal, gfxsdl::kNothingToPlay) << nothing.size();
    }
    const std::string opus = Encoded("opus.ogg", "ffmpeg -nostdin -y -f lavfi -i sine=d=0.1 -c:a libopus OUT");
    const std::string flac = Encoded("flac.oga", "ffmpeg -nostdin -y -f lavfi -i sine=d=0.1 -c:a flac -f ogg OUT");
    ASSERT_FALSE(opus.empty() || flac.empty());
    for (const std::string& other : {opus, flac, std::string("OggS"), Wave(0.1)}) {
        const gfxsdl::FittedSound fitted = Decoded(other);
        EXPECT_TRUE(fitted.copy.empty() && fitted.refusal.empty()) << other.size();
    }
}

// Ogg's page checksum: CRC-32 of polynomial 0x04C11DB7, unreflected, over
// the page with its checksum field zero.
void MendOggPageCrc(std::string& ogg, size_t page, size_t length) {
    ogg.replace(page + 22, 4, 4, '\0');
    uint32_t crc = 0;
    for (size_t i = page; i < page + length; ++i) {
        crc ^= uint32_t(static_cast<uint8_t>(ogg[i])) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = crc & 0x80000000u ? crc << 1 ^ 0x04C11DB7u : crc << 1;
    }
    for (int i = 0; i < 4; ++i) ogg[page + 22 + i] = static_cast<char>(crc >> (8 * i));
}

// A header that claims a rate past any real sound's, two megahertz or two
// gigahertz, holds no sound: SDL's resampler would keep samples in
// proportion to it.
TEST_F(VorbisToWaveTest, ARateOfMegahertzHoldsNoSound) {
    const std::string ogg = Encoded("noise.ogg", Noise(22050, 1));
    ASSERT_FALSE(ogg.empty());
    // The first page holds the identification header alone; its rate is
    // four bytes from the packet's 12th.
    const size_t packet = 27 + Byte(ogg, 26), length = packet + Byte(ogg, 27);
    for (const char* rate : {"\xFF\xFF\xFF\x7F", "\x01\x00\x20\x00"}) {
        std::string claims = ogg;
        claims.replace(packet + 12, 4, rate, 4);
        MendOggPageCrc(claims, 0, length);
        EXPECT_EQ(Decoded(claims).refusal, gfxsdl::kNothingToPlay);
    }
    // The same file at its own rate, its checksum mended alike, plays.
    std::string same = ogg;
    MendOggPageCrc(same, 0, length);
    EXPECT_TRUE(same == ogg);
}

}  // namespace

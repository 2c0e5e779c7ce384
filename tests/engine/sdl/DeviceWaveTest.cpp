// Sounds the engine decodes, at another rate than the device's: the WAV it
// builds holds as many frames as the sound lasts at the device's rate.
#include "MixerFixture.h"
#include "SoundFiles.h"
#include "engine/sdl/FlacToWave.h"
#include "engine/sdl/Mp3ToWave.h"
#include "engine/sdl/VorbisToWave.h"

#include <string>

using namespace enginetest;

namespace {

constexpr size_t kWaveHeader = 44;

class DeviceWaveTest : public MixerTest {};

// What ffmpeg decodes of each file, scaled to the device's rate, is what the
// engine gives: SDL's flush gave nothing, or fewer frames, for some of them,
// and the mixer's own conversion of Vorbis and MP3 dropped up to 64 ms.
TEST_F(DeviceWaveTest, ASoundAtAnotherRateKeepsItsWholeLength) {
    using Decoder = gfxsdl::FittedSound (*)(const uint8_t*, size_t, const gfxsdl::DeviceFormat&);
    struct Codec {
        const char* name;
        const char* container;
        Decoder decoder;
    };
    const Codec codecs[] = {{"flac", "flac", gfxsdl::FlacToWave},
                            {"libvorbis", "ogg", gfxsdl::VorbisToWave},
                            {"libmp3lame", "mp3", gfxsdl::Mp3ToWave}};
    for (const Codec& codec : codecs) {
        for (int rate : {8000, 22050, 32000, 48000}) {
            const std::string name = std::string(codec.name) + "-" + std::to_string(rate);
            const std::string sound =
                Encoded(name, "ffmpeg -nostdin -y -f lavfi -i sine=frequency=440:duration=2:sample_rate=" +
                                  std::to_string(rate) + " -c:a " + codec.name + " -f " + codec.container + " OUT");
            ASSERT_FALSE(sound.empty()) << name;
            const std::string decoded =
                Encoded(name + ".raw", "ffmpeg -nostdin -y -i " + Quoted(name) + " -f s16le -ac 1 OUT");
            const uint64_t frames = decoded.size() / 2;
            const gfxsdl::FittedSound fitted =
                codec.decoder(reinterpret_cast<const uint8_t*>(sound.data()), sound.size(), device);
            ASSERT_GT(fitted.copy.size(), kWaveHeader) << name;
            const uint64_t expected = (frames * unsigned(device.frequency) + unsigned(rate) / 2) / unsigned(rate);
            EXPECT_EQ((fitted.copy.size() - kWaveHeader) / frameBytes, expected) << name;
            EXPECT_EQ(Chunk(fitted).size(), expected * frameBytes) << name;
        }
    }
}

}  // namespace

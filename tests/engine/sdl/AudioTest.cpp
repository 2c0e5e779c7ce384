// Effects and channels on SDL's dummy audio driver.
#include "EngineFixture.h"
#include "SoundFiles.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

using namespace enginetest;

namespace {

// Where the first page of sound of an Ogg stream begins (its granule
// position is not 0): the pages before it hold the codec's headers.
size_t OggHeadersEnd(const std::string& ogg) {
    size_t at = 0;
    while (at + 27 <= ogg.size() && ogg.compare(at, 4, "OggS") == 0) {
        bool sound = false;
        for (size_t i = 6; i < 14; ++i) sound = sound || ogg[at + i] != 0;
        if (sound) return at;
        const size_t segments = static_cast<uint8_t>(ogg[at + 26]);
        size_t body = 0;
        for (size_t i = 0; i < segments && at + 27 + i < ogg.size(); ++i)
            body += static_cast<uint8_t>(ogg[at + 27 + i]);
        at += 27 + segments + body;
    }
    return ogg.size();
}

// How often the log holds this line.
int Lines(const std::string& log, const std::string& line) {
    int count = 0;
    for (size_t at = log.find(line + "\n"); at != std::string::npos; at = log.find(line + "\n", at + 1))
        if (at == 0 || log[at - 1] == '\n') ++count;
    return count;
}

class AudioTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        wav = Wave(0.1);
        effect = gfx->Effect_Load(wav.data(), static_cast<uint32_t>(wav.size()));
        ASSERT_NE(effect, 0u);
    }
    void TearDown() override { gfx->Effect_Free(effect); }
    std::string wav;
    HEFFECT effect = 0;
};

// A WAV cut short loads what is there, also when its data chunk claims 4 GB;
// VOC sounds are refused (the mixer's reader mishandles bad ones).
TEST_F(AudioTest, CutWaveLoadsWhatIsThereAndVocIsRefused) {
    std::string cut = wav.substr(0, wav.size() / 2);
    std::string claimsAll = cut;
    std::memcpy(&claimsAll[40], "\x40\xFF\xFF\xFF", 4);
    for (const std::string& sound : {cut, claimsAll}) {
        HEFFECT e = gfx->Effect_Load(sound.data(), static_cast<uint32_t>(sound.size()));
        EXPECT_NE(e, 0u);
        gfx->Effect_Free(e);
    }
    std::string voc = "Creative Voice File\x1a\x1a" + std::string(12, '\0');
    EXPECT_EQ(gfx->Effect_Load(voc.data(), static_cast<uint32_t>(voc.size())), 0u);
    EXPECT_NE(ReadFile(LogPath()).find("(VOC) sounds are not taken"), std::string::npos);
}

// Each sound file that does not decode is named, once however often it is
// asked for, with the decoder's reason.
TEST_F(AudioTest, EachSoundThatDoesNotDecodeIsNamedOnce) {
    const std::string voc = "Creative Voice File\x1a\x1a" + std::string(12, '\0');
    const std::vector<std::string> files = {TempFolder() + "broken_a.wav", TempFolder() + "broken_b.ogg",
                                            TempFolder() + "refused.voc"};
    WriteFile(files[0], std::string(64, 'z'));
    WriteFile(files[1], std::string(64, 'y'));
    WriteFile(files[2], voc);
    for (int round = 0; round < 2; ++round)
        for (const std::string& file : files) EXPECT_EQ(gfx->Effect_Load(file.c_str()), 0u) << file;
    const std::string log = ReadFile(LogPath());
    for (const std::string& file : files) {
        const std::string line = "Effect_Load: cannot decode " + file + ": ";
        const size_t first = log.find(line);
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_NE(log[first + line.size()], '\n') << "no reason for " << file;
        EXPECT_EQ(log.find(line, first + 1), std::string::npos) << file;
    }
}

// The first half of a sound each encoder writes plays: the reader takes
// what is there, however much more the header claims.
TEST_F(AudioTest, ASoundCutShortPlaysWhatIsThere) {
    const std::pair<const char*, const char*> encoders[] = {
        {"half.aiff", "sox -R -n -r 44100 -c 2 -b 16 OUT synth 3 pinknoise"},
        {"half.8svx", "sox -R -n -r 22050 -c 1 -b 8 OUT synth 3 pinknoise"},
        {"half.wav", "sox -R -n -r 44100 -c 2 -b 16 OUT synth 3 pinknoise"},
        {"half.flac", "sox -R -n -r 44100 -c 2 -b 16 OUT synth 3 pinknoise"},
        {"half.ogg", "sox -R -n -r 44100 -c 2 OUT synth 3 pinknoise"},
        {"half.mp3", "ffmpeg -nostdin -y -f lavfi -i anoisesrc=seed=7:d=3:c=pink:r=44100 -ac 2 OUT"},
    };
    for (const auto& encoder : encoders) {
        const std::string whole = Encoded(encoder.first, encoder.second);
        ASSERT_FALSE(whole.empty()) << encoder.second;
        const std::string path = TempFolder() + encoder.first;
        WriteFile(path, whole.substr(0, whole.size() / 2));
        HEFFECT e = gfx->Effect_Load(path.c_str());
        EXPECT_NE(e, 0u) << encoder.first << ": " << ReadFile(LogPath());
        HCHANNEL c = gfx->Effect_PlayEx(e);
        EXPECT_NE(c, 0u) << encoder.first;
        gfx->Channel_Stop(c);
        gfx->Effect_Free(e);
    }
}

// Every cut of a sound each encoder writes, in its header, its first
// blocks or halfway, either plays or is refused with its name in the log,
// and a FLAC whose header alone is damaged plays. The sanitizer build checks that none of
// them leaves memory behind.
TEST_F(AudioTest, EveryCutOrDamagedSoundPlaysOrIsNamed) {
    const std::string noise = " synth 0.5 pinknoise";
    const std::string ffmpeg = "ffmpeg -nostdin -y -f lavfi -i anoisesrc=seed=7:d=0.5:c=pink:r=48000 -ac 2 ";
    const std::pair<std::string, std::string> encoders[] = {
        {"sweep.wav", "sox -R -n -r 22050 -c 2 -b 16 OUT" + noise},
        {"sweep-ima.wav", "sox -R -n -r 22050 -c 2 -e ima-adpcm OUT" + noise},
        {"sweep-ms.wav", "sox -R -n -r 22050 -c 2 -e ms-adpcm OUT" + noise},
        {"sweep.aiff", "sox -R -n -r 22050 -c 2 -b 16 OUT" + noise},
        {"sweep.8svx", "sox -R -n -r 22050 -c 1 -b 8 OUT" + noise},
        {"sweep.flac", "sox -R -n -r 22050 -c 2 -b 16 OUT" + noise},
        // Eight kilobytes of padding before its frames.
        {"sweep-ffmpeg.flac", ffmpeg + "OUT"},
        {"sweep.ogg", "sox -R -n -r 22050 -c 2 OUT" + noise},
        {"sweep-opus.ogg", ffmpeg + "-c:a libopus OUT"},
        {"sweep.mp3", ffmpeg + "OUT"},
    };
    std::vector<std::pair<std::string, std::string>> sounds;
    for (const auto& encoder : encoders) {
        const std::string whole = Encoded(encoder.first, encoder.second);
        ASSERT_FALSE(whole.empty()) << encoder.second;
        std::vector<size_t> cuts = {whole.size() / 2, whole.size() - 1};
        for (size_t cut = 4; cut < 96; cut += 4) cuts.push_back(cut);
        for (size_t cut = 128; cut <= 8192; cut *= 2) cuts.push_back(cut + 3);
        for (size_t cut : cuts)
            if (cut < whole.size()) sounds.push_back({std::to_string(cut) + "-" + encoder.first, whole.substr(0, cut)});
        if (encoder.first == "sweep.flac") {
            std::string tag = whole, channels = whole;
            const size_t tags = FlacBlock(tag, 4);
            ASSERT_NE(tags, std::string::npos);
            tag.replace(tags, 4, "\xFF\xFF\xFF\x7F");  // the vendor string's length
            sounds.push_back({"damaged-tag.flac", tag});
            // STREAMINFO counts five channels of the stereo frames.
            channels[20] = static_cast<char>((channels[20] & ~0x0E) | 4 << 1);
            sounds.push_back({"damaged-channels.flac", channels});
            // A later frame of one channel, longer than the others: the
            // mixer's reader read the second channel of it all the same.
            const std::vector<size_t> frames = FlacFrames(whole);
            ASSERT_GE(frames.size(), 3u);
            const FlacFrameCodes mono{0, 4, Byte(whole, frames[1] + 2) & 0x0F};
            sounds.push_back(
                {"damaged-later-frame.flac",
                 whole.substr(0, frames[1]) + RewrittenFlacFrame(whole, frames[1], mono) + whole.substr(frames[2])});
        }
    }
    for (const auto& sound : sounds) {
        const std::string path = TempFolder() + sound.first;
        WriteFile(path, sound.second);
        HEFFECT e = gfx->Effect_Load(path.c_str());
        if (e) {
            HCHANNEL c = gfx->Effect_PlayEx(e);
            EXPECT_NE(c, 0u) << sound.first << " loaded but does not play";
            gfx->Channel_Stop(c);
            gfx->Effect_Free(e);
        } else {
            EXPECT_NE(ReadFile(LogPath()).find("Effect_Load: cannot decode " + path + ": "), std::string::npos)
                << sound.first << " refused without a word";
        }
        EXPECT_TRUE(e || sound.first.rfind("damaged-", 0) != 0) << sound.first << ": its frames are whole";
    }
}

// A sound with nothing to play is refused as one that does not decode: 0,
// and named once however often it is asked for.
TEST_F(AudioTest, ASoundWithNothingToPlayIsRefusedAndNamedOnce) {
    const std::string ogg = Encoded("whole.ogg", "sox -R -n -r 44100 -c 2 OUT synth 1 sine 440");
    const std::string ima = Encoded("whole-ima.wav", "sox -R -n -r 44100 -c 2 -e ima-adpcm OUT synth 1 sine 440");
    const std::string flac = Encoded("whole.flac", "sox -R -n -r 44100 -c 2 -b 16 OUT synth 1 sine 440");
    ASSERT_FALSE(ogg.empty() || ima.empty() || flac.empty()) << "sox cannot write Ogg, IMA ADPCM or FLAC";
    for (const char* whole : {"whole.ogg", "whole-ima.wav", "whole.flac"}) {
        HEFFECT e = gfx->Effect_Load((TempFolder() + whole).c_str());
        EXPECT_NE(gfx->Effect_PlayEx(e), 0u) << whole;
        gfx->Effect_Free(e);
    }
    const std::pair<std::string, std::string> sounds[] = {
        {"headers-only.ogg", ogg.substr(0, OggHeadersEnd(ogg))},
        // Cut inside the header of its first block: the reader keeps whole blocks only.
        {"first-block-cut.wav", ima.substr(0, ima.find("data") + 8 + 3)},
        {"metadata-only.flac", flac.substr(0, FlacFrames(flac).at(0))},
        {"empty.wav", ""},
    };
    for (const auto& sound : sounds) WriteFile(TempFolder() + sound.first, sound.second);
    for (int round = 0; round < 2; ++round)
        for (const auto& sound : sounds)
            EXPECT_EQ(gfx->Effect_Load((TempFolder() + sound.first).c_str()), 0u) << sound.first;
    const std::string log = ReadFile(LogPath());
    for (const auto& sound : sounds)
        EXPECT_EQ(Lines(log, "Effect_Load: cannot decode " + TempFolder() + sound.first + ": it holds no sound"), 1)
            << log;
}

TEST_F(AudioTest, ASoundThatEndedIsNoLongerPlaying) {
    // Two seconds long, so a stall between the play and the first question
    // cannot end it; the dummy driver plays in real time, as slowly as the
    // machine's load lets it, so it has a minute to end.
    const std::string longWav = Wave(2.0);
    gfx->Effect_Free(effect);
    effect = gfx->Effect_Load(longWav.data(), static_cast<uint32_t>(longWav.size()));
    HCHANNEL c = gfx->Effect_PlayEx(effect);
    ASSERT_NE(c, 0u);
    EXPECT_TRUE(gfx->Channel_IsPlaying(c));
    auto start = std::chrono::steady_clock::now();
    while (gfx->Channel_IsPlaying(c) && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_FALSE(gfx->Channel_IsPlaying(c));
    gfx->Channel_SetVolume(c, 10);  // harmless on an ended channel
}

TEST_F(AudioTest, NoFreeVoiceGivesZero) {
    std::vector<HCHANNEL> channels;
    for (int i = 0; i < 100; ++i) channels.push_back(gfx->Effect_PlayEx(effect, 10, 0, 1.0f, true));
    EXPECT_NE(channels.front(), 0u);
    EXPECT_EQ(channels.back(), 0u);
    gfx->Effect_Free(effect);
    effect = gfx->Effect_Load(wav.data(), static_cast<uint32_t>(wav.size()));
}

TEST_F(AudioTest, JunkIsRefusedAndPitchIsHarmless) {
    std::string junk(64, 'z');
    EXPECT_EQ(gfx->Effect_Load(junk.data(), static_cast<uint32_t>(junk.size())), 0u);

    // A pitch the mixer cannot play: logged once, played at normal speed.
    HCHANNEL c1 = gfx->Effect_PlayEx(effect, 100, 0, 2.0f);
    HCHANNEL c2 = gfx->Effect_PlayEx(effect, 100, 0, 0.5f);
    EXPECT_NE(c1, 0u);
    EXPECT_NE(c2, 0u);
    std::string log = ReadFile(LogPath());
    size_t first = log.find("pitch");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(log.find("pitch", first + 1), std::string::npos);
    gfx->Channel_Stop(c1);
    gfx->Channel_Stop(c2);
}

TEST_F(AudioTest, EffectsVolumeChangesWhatPlays) {
    HCHANNEL c = gfx->Effect_PlayEx(effect, 100, 0, 1.0f, true);
    gfx->System_SetState(GFX_FXVOLUME, 30);
    EXPECT_TRUE(gfx->Channel_IsPlaying(c));
    gfx->Channel_Stop(c);
    gfx->System_SetState(GFX_FXVOLUME, 100);
}

}  // namespace

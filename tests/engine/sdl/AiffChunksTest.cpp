// AIFF and 8SVX header claims cut to the bytes that are there.
#include "engine/sdl/AiffChunks.h"
#include "tests/engine/sdl/FittedSoundText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Big(uint32_t v, int bytes) {
    std::string s;
    for (int i = bytes - 1; i >= 0; --i) s += static_cast<char>(v >> (8 * i) & 0xFF);
    return s;
}

std::string Form(const std::string& type, const std::string& chunks) {
    return "FORM" + Big(static_cast<uint32_t>(4 + chunks.size()), 4) + type + chunks;
}

// 16-bit stereo at 22050 Hz: four bytes a frame.
std::string Comm(uint32_t frames) {
    return "COMM" + Big(18, 4) + Big(2, 2) + Big(frames, 4) + Big(16, 2) + "\x40\x0D\xAC\x44" + std::string(6, '\0');
}

// Sound data claiming `claimed` bytes after its header, of which `present`
// follow: `offset` bytes before the first frame.
std::string Ssnd(uint32_t claimed, size_t present, uint32_t offset = 0) {
    return "SSND" + Big(8 + claimed, 4) + Big(offset, 4) + Big(0, 4) + std::string(present, 's');
}

enginetest::FittedText Fit(const std::string& sound) { return enginetest::FitText(gfxsdl::FitAiffChunks, sound); }

}  // namespace

TEST(AiffChunksTest, ClaimsBeyondTheEndAreCutToWhatIsThere) {
    // The file ends 201 bytes into sound data that claims 400 (100 frames):
    // 50 whole frames are there.
    const std::string cut = Form("AIFF", Comm(100) + Ssnd(400, 201));
    EXPECT_EQ(Fit(cut).bytes, Form("AIFF", Comm(50) + Ssnd(201, 201)));

    // The frames count from the offset on; an odd chunk before them is padded.
    const std::string name = "NAME" + Big(3, 4) + "abc" + std::string(1, '\0');
    EXPECT_EQ(Fit(Form("AIFF", name + Comm(100) + Ssnd(400, 120, 40))).bytes,
              Form("AIFF", name + Comm(20) + Ssnd(120, 120, 40)));
    // Sound data first, its format after it, counting more than there is.
    EXPECT_EQ(Fit(Form("AIFF", Ssnd(40, 40) + Comm(100))).bytes, Form("AIFF", Ssnd(40, 40) + Comm(10)));

    // 8SVX: the sound chunk's claim is its length.
    const std::string vhdr = "VHDR" + Big(20, 4) + std::string(12, '\0') + Big(8000, 2) + std::string(6, '\0');
    const std::string body = "BODY" + Big(500, 4) + std::string(30, 'b');
    EXPECT_EQ(Fit(Form("8SVX", vhdr + body)).bytes, Form("8SVX", vhdr + "BODY" + Big(30, 4) + std::string(30, 'b')));

    // A chunk header cut short would be read as a claim: the copy ends before it.
    EXPECT_EQ(Fit(Form("AIFF", Comm(100) + "SSND\x00\x02")).bytes, Form("AIFF", Comm(100)));

    for (const std::string& untouched : {Form("AIFF", Comm(100) + Ssnd(400, 400)),
                                         Form("AIFF", Comm(10) + Ssnd(400, 400)), "RIFF" + Big(100, 4) + "WAVE",
                                         std::string("FORM\0\0\0\x04"
                                                     "AIFC",
                                                     12),
                                         std::string("FORM")}) {
        const enginetest::FittedText fitted = Fit(untouched);
        EXPECT_TRUE(fitted.bytes.empty() && fitted.refusal.empty()) << untouched.substr(0, 12);
    }
}

// The reader would fail on these and keep what it took for them.
TEST(AiffChunksTest, SoundDataWithoutAWholeFrameIsNothingToPlay) {
    const std::string comm = Comm(100);
    const std::string noChannels = "COMM" + Big(18, 4) + Big(0, 2) + comm.substr(10);
    for (const std::string& empty :
         {Form("AIFF", comm + Ssnd(400, 3)), Form("AIFF", comm + Ssnd(400, 0)), Form("AIFF", Comm(0) + Ssnd(400, 400)),
          Form("AIFF", comm + Ssnd(400, 40, 100)), Form("AIFF", noChannels + Ssnd(400, 400)),
          // Its format cut short after the sound data.
          Form("AIFF", Ssnd(400, 400) + comm.substr(0, 16))})
        EXPECT_EQ(Fit(empty).refusal, gfxsdl::kNothingToPlay);
}

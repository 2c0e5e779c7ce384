// FLAC metadata cut down to STREAMINFO before the mixer reads it.
#include "engine/sdl/FlacMetadata.h"
#include "tests/engine/sdl/FittedSoundText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Block(int type, bool last, const std::string& body) {
    const size_t n = body.size();
    return std::string{static_cast<char>(type | (last ? 0x80 : 0)), static_cast<char>(n >> 16),
                       static_cast<char>(n >> 8 & 0xFF), static_cast<char>(n & 0xFF)} +
           body;
}

const std::string kInfo(34, 'i');
// A frame's sync code, then its bytes.
const std::string kFrames = std::string("\xFF\xF8") + "frames";

enginetest::FittedText Fit(const std::string& sound) { return enginetest::FitText(gfxsdl::FitFlacMetadata, sound); }

}  // namespace

TEST(FlacMetadataTest, OnlyStreamInfoIsLeftBeforeTheFrames) {
    const std::string tagged =
        "fLaC" + Block(0, false, kInfo) + Block(4, false, "tags!") + Block(1, true, std::string(10, '\0')) + kFrames;
    EXPECT_EQ(Fit(tagged).bytes, "fLaC" + Block(0, true, kInfo) + kFrames);
    // Also when the tags are damaged: the reader never sees them.
    EXPECT_EQ(Fit("fLaC" + Block(0, false, kInfo) + Block(4, true, "\xFF\xFF\xFF\xFF") + kFrames).bytes,
              "fLaC" + Block(0, true, kInfo) + kFrames);

    for (const std::string& untouched : {"fLaC" + Block(0, true, kInfo) + kFrames, "fLaC" + Block(0, true, kInfo),
                                         std::string("OggS") + kFrames, std::string("fLa")}) {
        const enginetest::FittedText fitted = Fit(untouched);
        EXPECT_TRUE(fitted.bytes.empty() && fitted.refusal.empty()) << untouched;
    }
}

// The reader would read as many channels of each frame as STREAMINFO says.
TEST(FlacMetadataTest, StreamInfoCountsNoMoreChannelsThanTheFirstFrame) {
    // sox's header of a mono frame, its CRC-8 last.
    const std::string mono = std::string("\xFF\xF8\x74\x08\x00\x03\x1F\xF7", 8) + "subframe";
    // The channels less one are in bits 3-1.
    std::string stereoInfo = kInfo, monoInfo = kInfo;
    stereoInfo[12] = 0x02;
    monoInfo[12] = 0x00;
    EXPECT_EQ(Fit("fLaC" + Block(0, true, stereoInfo) + mono).bytes, "fLaC" + Block(0, true, monoInfo) + mono);

    std::string badCrc = mono;
    badCrc[7] = '\xF6';
    for (const std::string& untouched :
         {"fLaC" + Block(0, true, stereoInfo) + badCrc, "fLaC" + Block(0, true, monoInfo) + mono}) {
        const enginetest::FittedText fitted = Fit(untouched);
        EXPECT_TRUE(fitted.bytes.empty() && fitted.refusal.empty());
    }
}

TEST(FlacMetadataTest, MetadataThatRunsPastTheEndOrDoesNotBeginWithStreamInfoIsRefused) {
    const std::string whole = "fLaC" + Block(0, false, kInfo) + Block(4, true, "tags!") + kFrames;
    for (size_t cut : {size_t(6), size_t(20), size_t(42), size_t(45), whole.size() - kFrames.size() - 1})
        EXPECT_EQ(Fit(whole.substr(0, cut)).refusal, gfxsdl::kNothingToPlay) << cut;
    for (const std::string& other : {"fLaC" + Block(1, false, "pad") + Block(0, true, kInfo) + kFrames,
                                     "fLaC" + Block(0, true, kInfo.substr(0, 20)) + kFrames})
        EXPECT_EQ(Fit(other).refusal, "it does not begin with a STREAMINFO block");
}

// Picture types and sizes read from headers, and the size limit, before any
// decoder allocates for what a header claims.
#include "engine/sdl/PictureHeader.h"

#include <gtest/gtest.h>

#include <string>

using gfxsdl::PictureHeader;
using gfxsdl::PictureType;

namespace {

// Each int is appended as one char, so only values from 0 to 255 stand for the byte meant.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

// The eight-byte signature, an IHDR chunk length of 13, then width and height big-endian; the five
// zero bytes fill IHDR's remaining fields, and no chunk CRC follows.
std::string Png(uint32_t width, uint32_t height) {
    std::string s = Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}) + "IHDR";
    for (uint32_t v : {width, height})
        s += Bytes({int(v >> 24), int(v >> 16 & 0xFF), int(v >> 8 & 0xFF), int(v & 0xFF)});
    return s + std::string(5, '\0');
}

// SOI, an APP0 segment of 16 bytes, padding, then a baseline or progressive frame.
std::string Jpeg(int marker, int width, int height) {
    // The APP0 length of 16 counts its own two bytes, hence 14 filler bytes; the 0xFF before the
    // marker is a fill byte. The frame segment gives precision 8, height then width big-endian,
    // and one component: Jpeg(0xC0, 320, 200) ends 00 C8 01 40 01.
    return Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16}) + std::string(14, 'j') + Bytes({0xFF, 0xFF, marker, 0, 11, 8}) +
           Bytes({height >> 8, height & 0xFF, width >> 8, width & 0xFF, 1});
}

// Twelve zero bytes stand for the file size, reserved and pixel-offset fields, so the DIB header
// size lands at offset 14.
std::string Bmp(int dibSize, int width, int height) {
    std::string s = "BM" + std::string(12, '\0') + Bytes({dibSize, 0, 0, 0});
    auto put32 = [&](int v) {
        // The cast to uint32_t writes a negative height in two's complement: -2 becomes FE FF FF
        // FF and INT32_MIN becomes 00 00 00 80.
        for (int shift = 0; shift < 32; shift += 8) s += static_cast<char>((static_cast<uint32_t>(v) >> shift) & 0xFF);
    };
    if (dibSize == 12) {
        // A 12-byte DIB header holds 16-bit little-endian sizes: 300 becomes 2C 01.
        s += Bytes({width & 0xFF, width >> 8, height & 0xFF, height >> 8});
    } else {
        put32(width);
        put32(height);
    }
    return s + std::string(8, '\0');
}

// Zero id length and no colour map; the nine zero bytes are map spec and origin, so width and
// height sit little-endian at 12 to 15, then depth 32 and descriptor 0x28.
std::string Tga(int type, int width, int height) {
    return Bytes({0, 0, type}) + std::string(9, '\0') + Bytes({width & 0xFF, width >> 8, height & 0xFF, height >> 8}) +
           Bytes({32, 0x28});
}

// The sizes are int64_t so that 0xFFFFFFFF and 2^31 fit as expected values.
struct HeaderCase {
    const char* what;
    std::string data;
    PictureType type;
    int64_t width, height;
};

}  // namespace

TEST(PictureHeaderTest, TypeAndSizeFromTheFirstBytes) {
    // A cut file keeps its type but reports 0 by 0. A top-down BMP's negative height reads as its
    // magnitude, so INT32_MIN gives 2^31.
    const HeaderCase cases[] = {
        {"png", Png(640, 480), PictureType::Png, 640, 480},
        {"png claiming 4G x 4G", Png(0xFFFFFFFF, 0xFFFFFFFF), PictureType::Png, 0xFFFFFFFF, 0xFFFFFFFF},
        {"png cut before IHDR", Png(1, 1).substr(0, 10), PictureType::Png, 0, 0},
        {"jpeg baseline after APP0", Jpeg(0xC0, 320, 200), PictureType::Jpeg, 320, 200},
        {"jpeg progressive", Jpeg(0xC2, 65535, 7), PictureType::Jpeg, 65535, 7},
        {"jpeg DHT is no frame", Jpeg(0xC4, 9, 9), PictureType::Jpeg, 0, 0},
        {"jpeg cut in its segments", Jpeg(0xC0, 1, 1).substr(0, 12), PictureType::Jpeg, 0, 0},
        {"bmp", Bmp(40, 3, 2), PictureType::Bmp, 3, 2},
        {"bmp rows top-down", Bmp(40, 3, -2), PictureType::Bmp, 3, 2},
        {"bmp lowest height", Bmp(40, 3, INT32_MIN), PictureType::Bmp, 3, int64_t(1) << 31},
        {"bmp of OS/2", Bmp(12, 300, 2), PictureType::Bmp, 300, 2},
        {"tga true-colour", Tga(2, 59136, 65024), PictureType::Tga, 59136, 65024},
        {"tga run-length grey", Tga(11, 4, 5), PictureType::Tga, 4, 5},
        {"tga of no known type", Tga(7, 4, 5), PictureType::Unknown, 0, 0},
        {"tga colour-mapped with its map", Bytes({0, 1, 1, 0, 0, 2, 0, 24, 0, 0, 0, 0, 4, 0, 5, 0, 8, 0}),
         PictureType::Tga, 4, 5},
        {"tga colour-mapped without a map", Tga(1, 4, 5), PictureType::Unknown, 0, 0},
        {"tga of no known depth", Tga(2, 4, 5).replace(16, 1, 1, char(12)), PictureType::Unknown, 0, 0},
        // One 32 x 32 image of 0x1800 bytes at 22, after the directory.
        {"ico", Bytes({0, 0, 1, 0, 1, 0, 32, 32, 0, 0, 1, 0, 32, 0, 0, 0x18, 0, 0, 22, 0, 0, 0}), PictureType::Unknown,
         0, 0},
        // Its image's size, 0x180000 bytes, puts a TGA's depth of 24 in byte 16.
        {"cur", Bytes({0, 0, 2, 0, 1, 0, 32, 32, 0, 0, 4, 0, 4, 0, 0, 0, 0x18, 0, 22, 0, 0, 0}), PictureType::Unknown,
         0, 0},
        {"gif", "GIF89a" + std::string(20, '\0'), PictureType::Unknown, 0, 0},
        {"svg", "<svg width='99999' height='99999'/>", PictureType::Unknown, 0, 0},
        {"empty", "", PictureType::Unknown, 0, 0},
    };
    for (const HeaderCase& c : cases) {
        // The test data lives in a std::string, so its chars are handed over as bytes.
        PictureHeader header =
            gfxsdl::ReadPictureHeader(reinterpret_cast<const uint8_t*>(c.data.data()), c.data.size());
        EXPECT_EQ(header.type, c.type) << c.what;
        EXPECT_EQ(header.width, c.width) << c.what;
        EXPECT_EQ(header.height, c.height) << c.what;
    }
}

TEST(PictureHeaderTest, SizeLimit) {
    // The type is set only so that the header looks read; these cases check the size limit alone.
    auto allowed = [](int64_t width, int64_t height) {
        PictureHeader header;
        header.type = PictureType::Png;
        header.width = width;
        header.height = height;
        return gfxsdl::PictureSizeAllowed(header);
    };
    EXPECT_TRUE(allowed(1, 1));
    // 16384 by 4096 and 8192 by 8192 are both 2^26 texels, the largest area these cases accept.
    EXPECT_TRUE(allowed(16384, 4096));
    EXPECT_TRUE(allowed(8192, 8192));
    // A side of 16385 is refused even when the area is tiny, so each side has its own bound
    // besides the area.
    EXPECT_FALSE(allowed(16385, 1));
    EXPECT_FALSE(allowed(1, 16385));
    EXPECT_FALSE(allowed(8192, 8193));
    // A zero side is refused rather than taken as an empty picture.
    EXPECT_FALSE(allowed(0, 5));
    EXPECT_FALSE(allowed(5, 0));
}

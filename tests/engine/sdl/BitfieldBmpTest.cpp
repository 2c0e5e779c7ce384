// BMPs of bit fields as the header lays them out: masks inside a long info
// header or after one of 40 bytes, rows bottom-up or top-down, fields of any
// width, alpha or none.
#include "engine/sdl/BitfieldBmp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void Put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A BMP of `pixels` (rows top-down, `width` each) with an info header of
// `infoSize` bytes; the masks fill its end or follow it.
std::string Bmp(int bits, int compression, uint32_t infoSize, const std::vector<uint32_t>& masks,
                const std::vector<uint32_t>& pixels, int width, bool topDown) {
    const int height = static_cast<int>(pixels.size()) / width;
    const size_t stride = (size_t(width) * bits / 8 + 3) / 4 * 4;
    const uint32_t offset = 14 + (infoSize > 40 ? infoSize : 40 + 4 * uint32_t(masks.size()));
    std::string s = "BM";
    Put(s, offset + uint32_t(stride * height), 4);
    Put(s, 0, 4);
    Put(s, offset, 4);
    Put(s, infoSize, 4);
    Put(s, uint32_t(width), 4);
    Put(s, uint32_t(topDown ? -height : height), 4);
    Put(s, 1, 2);
    Put(s, uint32_t(bits), 2);
    Put(s, uint32_t(compression), 4);
    s += std::string(20, '\0');
    for (uint32_t mask : masks) Put(s, mask, 4);
    s.resize(offset, '\0');
    for (int row = 0; row < height; ++row) {
        const int y = topDown ? row : height - 1 - row;
        for (int x = 0; x < width; ++x) Put(s, pixels[size_t(y * width + x)], bits / 8);
        s.resize(offset + stride * (row + 1), '\0');
    }
    return s;
}

bool Decode(const std::string& bmp, gfxsdl::DecodedImage& image) {
    std::string error;
    return gfxsdl::DecodeBitfieldBmp(reinterpret_cast<const uint8_t*>(bmp.data()), bmp.size(), image, error);
}

}  // namespace

TEST(BitfieldBmpTest, FieldsAndRowsAsTheHeaderSays) {
    struct Case {
        const char* what;
        std::string bmp;
        std::vector<uint32_t> texels;
    } cases[] = {
        {"4:4:4 after a header of 40, bottom-up",
         Bmp(16, 3, 40, {0xF00, 0xF0, 0xF}, {0x0F00, 0x00F0, 0x000A, 0x0123}, 2, false),
         {0xFFFF0000, 0xFF00FF00, 0xFF0000AA, 0xFF112233}},
        {"alpha bit fields after a header of 40, top-down",
         Bmp(32, 6, 40, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, {0x80112233, 0x00445566}, 2, true),
         {0x80112233, 0x00445566}},
        {"10:10:10 in a header of 124, no alpha",
         Bmp(32, 3, 124, {0x3FF00000, 0xFFC00, 0x3FF, 0}, {0x3FF00200, 0x000003FF}, 2, false),
         {0xFFFF007F, 0xFF0000FF}},
        {"5:6:5 without red in a header of 52",
         Bmp(16, 3, 52, {0, 0x7E0, 0x1F}, {0xFFFF, 0x0019}, 2, false),
         {0xFF00FFFF, 0xFF0000CD}},
    };
    for (const Case& c : cases) {
        gfxsdl::DecodedImage image;
        ASSERT_TRUE(gfxsdl::IsBitfieldBmp(reinterpret_cast<const uint8_t*>(c.bmp.data()), c.bmp.size())) << c.what;
        ASSERT_TRUE(Decode(c.bmp, image)) << c.what;
        EXPECT_EQ(image.width, 2) << c.what;
        EXPECT_EQ(image.argb, c.texels) << c.what;
    }
}

TEST(BitfieldBmpTest, AFileEndingBeforeItsLastRowIsRefused) {
    // Rows of 3 16-bit pixels: 6 bytes and 2 of padding.
    const std::string bmp = Bmp(16, 3, 40, {0xF00, 0xF0, 0xF}, {1, 2, 3, 4, 5, 6}, 3, false);
    gfxsdl::DecodedImage whole, cut;
    EXPECT_TRUE(Decode(bmp.substr(0, bmp.size() - 2), whole)) << "the last row's padding may go";
    EXPECT_FALSE(Decode(bmp.substr(0, bmp.size() - 3), cut));
    EXPECT_TRUE(cut.argb.empty());
}

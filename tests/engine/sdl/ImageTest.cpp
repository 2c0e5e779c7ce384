// Texture_Load of PNG, JPEG, BMP and TGA, from memory, from disk and from a pack.
#include "EngineFixture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

using namespace enginetest;

namespace {

const uint32_t kTexels[6] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, 0xFF000000, 0x00000000};

SDL_Surface* Picture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = kTexels[y * 3 + x];
    return s;
}

// The picture as a 32-bit uncompressed TGA, rows top-down.
std::string Tga() { return enginetest::Tga(3, 2, std::vector<uint32_t>(kTexels, kTexels + 6)); }

// Runs a shell command in the tests' folder: pictures are made by the real
// encoders, as a game maker makes them.
bool Make(const std::string& command) { return std::system(("cd '" + TempFolder() + "' && " + command).c_str()) == 0; }

// A Pillow script for the system's Python, which has Pillow.
std::string Pillow(const std::string& code) { return "/usr/bin/python3 -c \"from PIL import Image; " + code + "\""; }

// A file the test makes, and the one row of texels it must draw as.
struct PictureCase {
    const char* file;
    std::string make;
    std::vector<uint32_t> texels;
};

class ImageTest : public EngineTest {
protected:
    void ExpectPicture(HTEXTURE tex, bool alpha, int tolerance) {
        ASSERT_NE(tex, 0u);
        EXPECT_EQ(gfx->Texture_GetWidth(tex, true), 3);
        EXPECT_EQ(gfx->Texture_GetHeight(tex, true), 2);
        EXPECT_EQ(gfx->Texture_GetWidth(tex, false), 3);
        std::vector<uint32_t> texels = ReadTexture(tex);
        ASSERT_EQ(texels.size(), 6u);
        for (int i = 0; i < 6; ++i) {
            uint32_t expected = alpha ? kTexels[i] : (kTexels[i] | 0xFF000000u);
            if (alpha || (kTexels[i] >> 24) == 0xFF) {
                EXPECT_TRUE(ColorNear(texels[static_cast<size_t>(i)], expected, tolerance)) << i;
            }
        }
        gfx->Texture_Free(tex);
    }

    void ExpectDrawnAs(const PictureCase& c) {
        ASSERT_TRUE(Make(c.make)) << c.file;
        HTEXTURE tex = gfx->Texture_Load((TempFolder() + c.file).c_str());
        ASSERT_NE(tex, 0u) << c.file;
        EXPECT_EQ(gfx->Texture_GetWidth(tex), static_cast<int>(c.texels.size())) << c.file;
        EXPECT_EQ(gfx->Texture_GetHeight(tex), 1) << c.file;
        EXPECT_EQ(ReadTexture(tex), c.texels) << c.file;
        gfx->Texture_Free(tex);
    }
};

TEST_F(ImageTest, PngFromDiskAndFromMemory) {
    std::string path = TempFolder() + "picture.png";
    SDL_Surface* s = Picture();
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    ExpectPicture(gfx->Texture_Load(path.c_str()), true, 0);
    std::string bytes = ReadFile(path);
    ExpectPicture(gfx->Texture_Load(bytes.data(), static_cast<uint32_t>(bytes.size())), true, 0);
}

// Samples as the file holds them (16-bit ones by their high byte, no gamma
// applied), with the transparency its tRNS gives: a grey value or colour
// compared at the file's own depth, or an alpha per palette entry.
TEST_F(ImageTest, PngsOfEveryLayoutDrawAsTheirSamplesAndTransparencySay) {
    const PictureCase cases[] = {
        {"grey8-trns.png",
         Pillow("im = Image.new('L', (4, 1)); im.putdata([0, 7, 200, 255]); im.save('grey8-trns.png', transparency=7)"),
         {0xFF000000, 0x00070707, 0xFFC8C8C8, 0xFFFFFFFF}},
        {"grey1-trns.png",
         Pillow("im = Image.new('1', (4, 1)); im.putdata([0, 255, 0, 255]); im.save('grey1-trns.png', transparency=1)"),
         {0xFF000000, 0x00FFFFFF, 0xFF000000, 0x00FFFFFF}},
        {"grey2-trns.png",
         "echo P2 4 1 3 0 1 2 3 | pnmtopng -transparent '#555555' >grey2-trns.png",
         {0xFF000000, 0x00555555, 0xFFAAAAAA, 0xFFFFFFFF}},
        {"grey4-trns-interlaced.png",
         "echo P2 4 1 15 0 4 8 15 | pnmtopng -interlace -transparent '#444444' >grey4-trns-interlaced.png",
         {0xFF000000, 0x00444444, 0xFF888888, 0xFFFFFFFF}},
        // 0x1235 is not the transparent 0x1234, though both draw as 0x12.
        {"grey16-trns.png",
         "echo P2 4 1 65535 0 4660 4661 65535 | pnmtopng -transparent =rgb:1234/1234/1234 >grey16-trns.png",
         {0xFF000000, 0x00121212, 0xFF121212, 0xFFFFFFFF}},
        {"grey-alpha.png",
         Pillow("im = Image.new('LA', (4, 1)); im.putdata([(0, 255), (100, 0), (200, 128), (255, 255)]); "
                "im.save('grey-alpha.png')"),
         {0xFF000000, 0x00646464, 0x80C8C8C8, 0xFFFFFFFF}},
        {"palette-alpha.png",
         Pillow("im = Image.new('P', (4, 1)); im.putpalette([255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9]); "
                "im.putdata([0, 1, 2, 3]); im.save('palette-alpha.png', bits=2, transparency=bytes([0, 128]))"),
         {0x00FF0000, 0x8000FF00, 0xFF0000FF, 0xFF090909}},
        {"rgb-trns.png",
         Pillow("im = Image.new('RGB', (4, 1)); im.putdata([(1, 2, 3), (200, 100, 50), (1, 2, 4), (0, 0, 0)]); "
                "im.save('rgb-trns.png', transparency=(1, 2, 3))"),
         {0x00010203, 0xFFC86432, 0xFF010204, 0xFF000000}},
        // ImageMagick writes its gamma (gAMA) too.
        {"rgba16-interlaced.png",
         Pillow("im = Image.new('RGBA', (4, 1)); im.putdata([(255, 0, 0, 255), (0, 255, 0, 128), (0, 0, 255, 0), "
                "(18, 52, 86, 255)]); im.save('rgba8.png')") +
             " && /usr/bin/convert rgba8.png -interlace PNG PNG64:rgba16-interlaced.png",
         {0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF123456}},
    };
    for (const PictureCase& c : cases) ExpectDrawnAs(c);
}

TEST_F(ImageTest, BmpAndTga) {
    std::string bmp = TempFolder() + "picture.bmp";
    SDL_Surface* s = Picture();
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0);
    ASSERT_EQ(SDL_SaveBMP(rgb, bmp.c_str()), 0);
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(s);
    ExpectPicture(gfx->Texture_Load(bmp.c_str()), false, 0);

    std::string tga = Tga();
    std::string tgaPath = TempFolder() + "picture.TGA";
    WriteFile(tgaPath, tga);
    ExpectPicture(gfx->Texture_Load(tgaPath.c_str()), true, 0);
    ExpectPicture(gfx->Texture_Load(tga.data(), static_cast<uint32_t>(tga.size())), true, 0);
}

TEST_F(ImageTest, JpegFromAPack) {
    std::string folder = TempFolder() + "jpeg_pack/";
    std::system(("mkdir -p '" + folder + "images'").c_str());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFF3080C0);
    ASSERT_EQ(IMG_SaveJPG(s, (folder + "images/Photo.jpg").c_str(), 95), 0);
    SDL_FreeSurface(s);
    std::string zip = TempFolder() + "jpeg_pack.zip";
    ASSERT_EQ(std::system(("cd '" + folder + "' && zip -q -r -P pw '" + zip + "' . >/dev/null").c_str()), 0);
    ASSERT_TRUE(gfx->Resource_AttachPack(zip.c_str(), "pw"));
    HTEXTURE tex = gfx->Texture_Load("images\\photo.JPG");
    ASSERT_NE(tex, 0u);
    for (uint32_t texel : ReadTexture(tex)) EXPECT_TRUE(ColorNear(texel, 0xFF3080C0, 6));
    gfx->Texture_Free(tex);
}

// ImageMagick writes CMYK JPEGs as print work has them: inverted, with an
// Adobe marker, here as YCCK.
TEST_F(ImageTest, ACmykJpegDrawsInItsColours) {
    ASSERT_TRUE(Make(Pillow("im = Image.new('RGB', (16, 8), (10, 200, 90)); im.paste((200, 100, 50), (8, 0, 16, 8)); "
                            "im.save('cmyk-source.png')") +
                     " && /usr/bin/convert cmyk-source.png -colorspace CMYK -quality 95 cmyk.jpg"));
    HTEXTURE tex = gfx->Texture_Load((TempFolder() + "cmyk.jpg").c_str());
    ASSERT_NE(tex, 0u);
    std::vector<uint32_t> texels = ReadTexture(tex);
    ASSERT_EQ(texels.size(), 128u);
    EXPECT_TRUE(ColorNear(texels[4 * 16 + 3], 0xFF0AC85A, 4));
    EXPECT_TRUE(ColorNear(texels[4 * 16 + 12], 0xFFC86432, 4));
    gfx->Texture_Free(tex);
}

// Each file loads whole; its first half draws nothing (no texture rather
// than rows made up) and the log names it.
TEST_F(ImageTest, APictureCutShortDrawsNothingAndIsNamedInTheLog) {
    // Noise, which no encoder can squeeze much.
    ASSERT_TRUE(
        Make(Pillow("import random; random.seed(5); im = Image.new('RGB', (40, 30)); "
                    "im.putdata([tuple(random.randrange(256) for _ in range(3)) for _ in range(1200)]); "
                    "im.save('noise.ppm'); im.save('noise.png'); im.save('noise.bmp'); im.save('noise.tga'); "
                    "im.save('noise-rle.tga', compression='tga_rle')")));
    const std::pair<const char*, std::string> cases[] = {
        {"baseline.jpg", "cjpeg -quality 90 noise.ppm >baseline.jpg"},
        {"progressive.jpg", "cjpeg -progressive noise.ppm >progressive.jpg"},
        {"noise.png", "true"},
        {"noise.bmp", "true"},
        {"noise.tga", "true"},
        {"noise-rle.tga", "true"},
        {"bitfields.bmp", "ffmpeg -loglevel error -y -i noise.png -pix_fmt rgb444le bitfields.bmp"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Make(c.second)) << c.first;
        const std::string whole = TempFolder() + c.first, cut = TempFolder() + "cut-" + c.first;
        HTEXTURE tex = gfx->Texture_Load(whole.c_str());
        EXPECT_NE(tex, 0u) << c.first;
        gfx->Texture_Free(tex);
        const std::string bytes = ReadFile(whole);
        WriteFile(cut, bytes.substr(0, bytes.size() / 2));
        EXPECT_EQ(gfx->Texture_Load(cut.c_str()), 0u) << c.first;
        EXPECT_NE(ReadFile(LogPath()).find("Texture_Load: cannot decode " + cut + ": "), std::string::npos) << c.first;
    }
}

// Some writers leave the end marker off: a picture of one scan has every row
// then, and draws as the whole file does. A progressive one may lack scans,
// which cannot be told from there, so it is refused as cut short.
TEST_F(ImageTest, ABaselineJpegWithoutItsEndMarkerDrawsWhole) {
    ASSERT_TRUE(Make(Pillow("import random; random.seed(7); im = Image.new('RGB', (40, 30)); "
                            "im.putdata([tuple(random.randrange(256) for _ in range(3)) for _ in range(1200)]); "
                            "im.save('eoi.ppm')")));
    for (const char* options : {"-quality 90", "-quality 75 -optimize -restart 1"}) {
        ASSERT_TRUE(Make(std::string("cjpeg ") + options + " eoi.ppm >eoi.jpg"));
        const std::string whole = TempFolder() + "eoi.jpg", open = TempFolder() + "open.jpg";
        const std::string bytes = ReadFile(whole);
        ASSERT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9") << options;
        WriteFile(open, bytes.substr(0, bytes.size() - 2));
        HTEXTURE expected = gfx->Texture_Load(whole.c_str()), tex = gfx->Texture_Load(open.c_str());
        ASSERT_NE(tex, 0u) << options;
        EXPECT_EQ(ReadTexture(tex), ReadTexture(expected)) << options;
        gfx->Texture_Free(tex);
        gfx->Texture_Free(expected);
    }
}

// A progressive picture whose last scan is repeated: each copy costs a pass
// over the whole picture, so past 500 scans it is refused.
TEST_F(ImageTest, AJpegOfTooManyScansIsRefused) {
    ASSERT_TRUE(Make(Pillow("import random; random.seed(9); im = Image.new('RGB', (40, 30)); "
                            "im.putdata([tuple(random.randrange(256) for _ in range(3)) for _ in range(1200)]); "
                            "im.save('scans.ppm')") +
                     " && cjpeg -progressive scans.ppm >scans.jpg"));
    const std::string bytes = ReadFile(TempFolder() + "scans.jpg");
    const size_t last = bytes.rfind("\xFF\xDA");
    ASSERT_NE(last, std::string::npos);
    const std::string scan = bytes.substr(last, bytes.size() - 2 - last);
    int scans = 0;
    for (size_t at = bytes.find("\xFF\xDA"); at != std::string::npos; at = bytes.find("\xFF\xDA", at + 2)) ++scans;
    for (const int total : {500, 501}) {
        std::string repeated = bytes.substr(0, bytes.size() - 2);
        for (int i = scans; i < total; ++i) repeated += scan;
        const std::string path = TempFolder() + "scans-" + std::to_string(total) + ".jpg";
        WriteFile(path, repeated + "\xFF\xD9");
        const HTEXTURE tex = gfx->Texture_Load(path.c_str());
        EXPECT_EQ(tex != 0, total == 500) << total;
        gfx->Texture_Free(tex);
    }
    EXPECT_NE(ReadFile(LogPath()).find("Texture_Load: cannot decode " + TempFolder() +
                                       "scans-501.jpg: it has more than 500 scans"),
              std::string::npos);
}

// 16- and 32-bit BMPs whose pixels are bit fields: ffmpeg's 4:4:4, which
// SDL2_image does not take, its 5:6:5 and 5:5:5, and ImageMagick's with alpha.
TEST_F(ImageTest, BmpsOfBitFieldsDrawInTheirColours) {
    // ffmpeg converts through YUV, which blurs single texels: blocks of 8 x 8
    // of colours 4 bits hold, compared at their middles.
    const uint32_t blocks[4] = {0xFFFF0000, 0xFF00FF00, 0xFF1188EE, 0xFF445566};
    ASSERT_TRUE(
        Make(Pillow("im = Image.new('RGB', (32, 8)); "
                    "[im.paste(c, (8 * i, 0, 8 * i + 8, 8)) for i, c in enumerate([(255, 0, 0), (0, 255, 0), "
                    "(17, 136, 238), (68, 85, 102)])]; im.save('blocks.png')")));
    const std::pair<const char*, int> converted[] = {{"rgb444le", 17}, {"rgb565le", 8}, {"rgb555le", 8}};
    for (const auto& c : converted) {
        const std::string file = std::string("blocks-") + c.first + ".bmp";
        ASSERT_TRUE(Make("ffmpeg -loglevel error -y -i blocks.png -pix_fmt " + std::string(c.first) + " " + file));
        HTEXTURE tex = gfx->Texture_Load((TempFolder() + file).c_str());
        ASSERT_NE(tex, 0u) << file;
        const std::vector<uint32_t> texels = ReadTexture(tex);
        ASSERT_EQ(texels.size(), 256u) << file;
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(ColorNear(texels[4 * 32 + 8 * i + 4], blocks[i], c.second)) << file;
        gfx->Texture_Free(tex);
    }
    const std::string rgba = Pillow(
        "im = Image.new('RGBA', (4, 1)); im.putdata([(255, 0, 0, 255), (0, 255, 0, 136), (0, 0, 255, 0), "
        "(17, 136, 238, 255)]); im.save('rgba.png')");
    const std::vector<uint32_t> exact = {0xFFFF0000, 0x8800FF00, 0x000000FF, 0xFF1188EE};
    const PictureCase cases[] = {
        {"argb4444.bmp", rgba + " && /usr/bin/convert rgba.png -define bmp:subtype=ARGB4444 argb4444.bmp", exact},
        {"argb8888.bmp", rgba + " && /usr/bin/convert rgba.png argb8888.bmp", exact},
    };
    for (const PictureCase& c : cases) ExpectDrawnAs(c);
}

// ICO files begin as a colour-mapped TGA might; they are none of the four.
TEST_F(ImageTest, AnIconIsRefusedAsNoPictureOfTheFourTypes) {
    ASSERT_TRUE(Make(Pillow("Image.new('RGB', (40, 30), (10, 200, 90)).save('icon.png')") +
                     " && /usr/bin/convert icon.png icon.ico"));
    const std::string path = TempFolder() + "icon.ico";
    EXPECT_EQ(gfx->Texture_Load(path.c_str()), 0u);
    EXPECT_NE(ReadFile(LogPath()).find("Texture_Load: cannot decode " + path + ": not a PNG, JPEG, BMP or TGA picture"),
              std::string::npos);
}

TEST_F(ImageTest, FailuresGiveZero) {
    EXPECT_EQ(gfx->Texture_Load("no/such/image.png"), 0u);
    EXPECT_EQ(gfx->Texture_Load(nullptr), 0u);
    std::string junk(100, 'j');
    EXPECT_EQ(gfx->Texture_Load(junk.data(), static_cast<uint32_t>(junk.size())), 0u);
    // A TGA header of no width: the decoder hands back an empty surface.
    std::string empty = Tga().substr(0, 18);
    empty[12] = 0;
    EXPECT_EQ(gfx->Texture_Load(empty.data(), static_cast<uint32_t>(empty.size())), 0u);
    // Twenty bytes that claim 15 GB of texels are refused before decoding.
    std::string huge = Tga().substr(0, 18) + "xy";
    huge[12] = huge[13] = huge[15] = static_cast<char>(0xE7);
    EXPECT_EQ(gfx->Texture_Load(huge.data(), static_cast<uint32_t>(huge.size())), 0u);
    EXPECT_NE(ReadFile(LogPath()).find("texels is not taken"), std::string::npos);
    // A GIF is none of the four types.
    std::string gif = "GIF89a" + std::string(30, '\0');
    EXPECT_EQ(gfx->Texture_Load(gif.data(), static_cast<uint32_t>(gif.size())), 0u);
}

}  // namespace

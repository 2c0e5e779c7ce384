// Whether a TGA holds every texel its header claims, plain or run-length
// coded, after its identification and colour map.
#include "engine/sdl/Tga.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A header of 2 x 2 texels of `depth` bits, with `idLength` bytes of
// identification and a colour map of `mapEntries` 24-bit entries after it.
std::string Header(int type, int depth, int idLength = 0, int mapEntries = 0) {
    const char bytes[18] = {char(idLength),
                            char(mapEntries ? 1 : 0),
                            char(type),
                            0,
                            0,
                            char(mapEntries),
                            0,
                            char(mapEntries ? 24 : 0),
                            0,
                            0,
                            0,
                            0,
                            2,
                            0,
                            2,
                            0,
                            char(depth),
                            0x20};
    return std::string(bytes, 18) + std::string(size_t(idLength) + size_t(mapEntries) * 3, 'm');
}

std::string Packet(int header, size_t bytes) { return std::string(1, char(header)) + std::string(bytes, 't'); }

bool HoldsAll(const std::string& tga) {
    return gfxsdl::TgaHoldsAllTexels(reinterpret_cast<const uint8_t*>(tga.data()), tga.size());
}

}  // namespace

TEST(TgaTest, AFileHoldsAllItsTexelsOrIsCutShort) {
    const std::string plain = Header(2, 32) + std::string(16, 't');
    const std::string mapped = Header(1, 8, 3, 2) + std::string(4, 'i');
    // A run of one texel, then a raw packet of three.
    const std::string rle = Header(10, 24) + Packet(0x80, 3) + Packet(0x02, 9);
    struct Case {
        const char* what;
        std::string data;
        bool holdsAll;
    } cases[] = {
        {"plain", plain, true},
        {"plain, one byte short", plain.substr(0, plain.size() - 1), false},
        {"mapped, after identification and map", mapped, true},
        {"mapped, one byte short", mapped.substr(0, mapped.size() - 1), false},
        {"run-length coded", rle, true},
        {"run-length coded, one byte short", rle.substr(0, rle.size() - 1), false},
        {"run-length coded, the last packet missing", Header(10, 24) + Packet(0x80, 3), false},
        {"one run of all four texels", Header(11, 8) + Packet(0x83, 1), true},
        // A raw packet longer than the texels left needs only theirs.
        {"raw packet beyond the picture", Header(10, 16) + Packet(0x7F, 8), true},
        {"header alone", Header(2, 32), false},
    };
    for (const Case& c : cases) EXPECT_EQ(HoldsAll(c.data), c.holdsAll) << c.what;
}

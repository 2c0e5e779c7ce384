/*
 * Decodes 16- and 32-bit BMPs with bit-field masks into ARGB pixels. ReadLayout checks the header
 * and turns each channel mask into a Field holding its shift and largest value. IsBitfieldBmp only
 * runs that check. DecodeBitfieldBmp also checks the picture size limit and that the file holds
 * every row, then widens each pixel's fields to 8 bits. Rows are read bottom-up unless the height
 * is negative.
 */
#include "engine/sdl/BitfieldBmp.h"

#include "engine/Limits.h"
#include "engine/sdl/ByteOrder.h"
#include "engine/sdl/PictureHeader.h"

namespace gfxsdl {

namespace {

constexpr size_t kInfo = 14;   // the file header, then the info header
// 54 = 14 + 40: right after a 40-byte info header, which is also where the masks sit inside the
// larger headers.
constexpr size_t kMasks = 54;  // the masks: in the info header, or after one of 40 bytes
constexpr uint32_t kBitfields = 3, kAlphaBitfields = 6;

struct Field {
    uint32_t mask = 0, max = 0;  // max: the field's largest value
    int shift = 0;
    uint32_t absent = 0;  // the value without a field
};

// The shift is the mask's lowest set bit: mask 0x7C00 gives shift 10 and max 0x1F. A zero mask
// leaves max at 0, so Widen returns absent.
Field MakeField(uint32_t mask, uint32_t absent = 0) {
    Field field;
    field.mask = mask;
    field.absent = absent;
    if (!mask) return field;
    while (!((mask >> field.shift) & 1)) ++field.shift;
    field.max = mask >> field.shift;
    return field;
}

// The field's value scaled to 8 bits, rounded down as SDL2's own BMP reader
// and Pillow do (5 bits of 25 give 205).
uint32_t Widen(uint32_t pixel, const Field& field) {
    if (!field.max) return field.absent;
    // 64-bit so that a 32-bit field times 255 cannot overflow. A 6-bit field of 40 gives 40 * 255
    // / 63 = 161.
    const uint64_t value = (pixel & field.mask) >> field.shift;
    return static_cast<uint32_t>(value * 255 / field.max);
}

struct Layout {
    int64_t width = 0, height = 0;
    bool topDown = false;
    int bits = 0;
    Field red, green, blue, alpha;
};

bool ReadLayout(const uint8_t* d, size_t size, Layout& layout) {
    // The size test covers the four masks read below, up to kMasks + 16.
    if (size < kMasks + 16 || d[0] != 'B' || d[1] != 'M') return false;
    const uint32_t infoSize = Little32(d + kInfo), compression = Little32(d + 30);
    layout.bits = static_cast<int>(Little16(d + 28));
    if (infoSize < 40 || infoSize > 124 || (compression != kBitfields && compression != kAlphaBitfields) ||
        (layout.bits != 16 && layout.bits != 32))
        return false;
    layout.width = static_cast<int32_t>(Little32(d + 18));
    // Widened to 64 bits before negating, so a height of INT32_MIN does not overflow.
    const int64_t height = static_cast<int32_t>(Little32(d + 22));
    layout.topDown = height < 0;
    layout.height = height < 0 ? -height : height;
    layout.red = MakeField(Little32(d + kMasks));
    layout.green = MakeField(Little32(d + kMasks + 4));
    layout.blue = MakeField(Little32(d + kMasks + 8));
    // A header of 40 bytes is followed by three masks, four for BI_ALPHABITFIELDS.
    const bool alpha = infoSize >= 56 || compression == kAlphaBitfields;
    // Without an alpha mask, alpha is 0xFF, so the picture is opaque.
    layout.alpha = MakeField(alpha ? Little32(d + kMasks + 12) : 0, 0xFF);
    return true;
}

}  // namespace

bool IsBitfieldBmp(const uint8_t* data, size_t size) {
    Layout layout;
    return ReadLayout(data, size, layout);
}

bool DecodeBitfieldBmp(const uint8_t* d, size_t size, DecodedImage& image, std::string& error) {
    Layout layout;
    if (!ReadLayout(d, size, layout)) {
        error = "not a BMP of bit fields";
        return false;
    }
    if (!gfxlimits::PictureAllowed(layout.width, layout.height)) {
        error = SizeNotTaken(layout.width, layout.height);
        return false;
    }
    const size_t width = static_cast<size_t>(layout.width), height = static_cast<size_t>(layout.height);
    // Rows are padded to 4 bytes: width 3 at 16 bits gives 6 bytes, rounded up to 8.
    const size_t bytes = static_cast<size_t>(layout.bits / 8), stride = (width * bytes + 3) / 4 * 4;
    const size_t offset = Little32(d + 10);
    // The last row needs no padding after it.
    if (offset > size || (size - offset) / stride < height - 1 ||
        size - offset - (height - 1) * stride < width * bytes) {
        error = "the BMP file ends before its last row";
        return false;
    }
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    image.argb.resize(width * height);
    for (size_t y = 0; y < height; ++y) {
        // In a bottom-up file the first output row is the last row stored.
        const uint8_t* row = d + offset + (layout.topDown ? y : height - 1 - y) * stride;
        uint32_t* out = &image.argb[y * width];
        for (size_t x = 0; x < width; ++x) {
            const uint32_t pixel = bytes == 2 ? Little16(row + 2 * x) : Little32(row + 4 * x);
            out[x] = Widen(pixel, layout.alpha) << 24 | Widen(pixel, layout.red) << 16 |
                     Widen(pixel, layout.green) << 8 | Widen(pixel, layout.blue);
        }
    }
    return true;
}

}  // namespace gfxsdl

#include "engine/sdl/Png.h"

#include "engine/Limits.h"
#include "engine/sdl/PictureHeader.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace gfxsdl {

namespace {

struct Source {
    const uint8_t* data;
    size_t size, read;
};

void ReadSource(png_structp png, png_bytep out, size_t length) {
    Source& source = *static_cast<Source*>(png_get_io_ptr(png));
    if (length > source.size - source.read) png_error(png, "Read Error");
    std::memcpy(out, source.data + source.read, length);
    source.read += length;
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "texels are written as B, G, R, A bytes");

// Every layout becomes 8-bit BGRA, whose bytes are the ARGB word's in memory.
void AskForArgb(png_structp png) {
    png_set_expand(png);  // palettes, grey of 1-4 bits and tRNS become 8-bit samples and alpha
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_set_bgr(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
}

enum class Read { Done, Failed, TooLarge };

// libpng's errors come back here by longjmp, so nothing in this frame has a
// destructor or changes after setjmp; the texels and rows live in the caller.
// The picture's size is in `image` also when it is refused for it.
Read ReadPicture(png_structp png, png_infop info, DecodedImage& image, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return Read::Failed;
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    if (!gfxlimits::PictureAllowed(width, height)) return Read::TooLarge;
    AskForArgb(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row size");
    image.argb.resize(size_t(width) * height);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = reinterpret_cast<png_bytep>(&image.argb[size_t(y) * width]);
    // What follows the image data (text, time) is not read: a file cut after
    // its last IDAT still gives all its texels.
    png_read_image(png, rows.data());
    return Read::Done;
}

struct Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    Decoder() {
        // libpng's own handlers tell its errors and warnings on standard error.
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (png) info = png_create_info_struct(png);
    }
    ~Decoder() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
};

}  // namespace

bool DecodePng(const uint8_t* data, size_t size, DecodedImage& image, std::string& error) {
    Decoder decoder;
    if (!decoder.info) {
        error = "not enough memory for the PNG decoder";
        return false;
    }
    Source source{data, size, 0};
    png_set_read_fn(decoder.png, &source, ReadSource);
    std::vector<png_bytep> rows;
    const Read read = ReadPicture(decoder.png, decoder.info, image, rows);
    if (read == Read::Done) return true;
    error = read == Read::Failed ? "Error reading the PNG file." : SizeNotTaken(image.width, image.height);
    image = DecodedImage();
    return false;
}

}  // namespace gfxsdl

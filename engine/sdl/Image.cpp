/*
 * DecodeImage checks the data, reads the picture's header to learn its type and size, and refuses
 * unknown types or oversized pictures before any decoding. DecodeType then sends PNG and JPEG to
 * their own decoders and bit-field BMPs to BitfieldBmp. Other BMPs, and TGA files that hold all
 * their texels, go through SDL2_image, whose surface is converted to ARGB8888 and copied row by
 * row into the DecodedImage.
 */
#include "engine/sdl/Image.h"

#include "engine/sdl/BitfieldBmp.h"
#include "engine/sdl/ImageLibrary.h"
#include "engine/sdl/Jpeg.h"
#include "engine/sdl/PictureHeader.h"
#include "engine/sdl/Png.h"
#include "engine/sdl/Tga.h"

#include <SDL.h>

#include <cstring>

namespace gfxsdl {

namespace {

// Used both for a header of unknown type and for a type DecodeType has no route for.
const char* const kNotAPicture = "not a PNG, JPEG, BMP or TGA picture";

// Only the decoder of the type found runs: SDL2_image would otherwise try
// every format it knows, SVG and TIFF among them.
SDL_Surface* Decode(const ImageLibrary& image, const void* data, size_t size, PictureType type) {
    // The int cast cannot overflow, because DecodeImage refuses data larger than 0x7FFFFFFF bytes.
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return nullptr;
    SDL_Surface* surface = nullptr;
    switch (type) {
        case PictureType::Bmp:
            surface = image.LoadBMP_RW(rw);
            break;
        case PictureType::Tga:
            surface = image.LoadTGA_RW(rw);
            break;
        case PictureType::Png:
        case PictureType::Jpeg:
        // DecodeType sends only Bmp and Tga here; the other types leave the surface null.
        case PictureType::Unknown:
            break;
    }
    SDL_RWclose(rw);
    return surface;
}

bool DecodeWithSdl(const void* data, size_t size, PictureType type, DecodedImage& image, std::string& error) {
    const ImageLibrary* library = OpenImageLibrary(error);
    if (!library) {
        error = "SDL2_image cannot be opened: " + error;
        return false;
    }
    SDL_Surface* surface = Decode(*library, data, size, type);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    // Converting to ARGB8888 gives 4 bytes per texel whatever the source format was, which the row
    // copy below relies on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!argb) {
        error = SDL_GetError();
        return false;
    }
    if (argb->w <= 0 || argb->h <= 0) {
        SDL_FreeSurface(argb);
        error = "the picture has no texels";
        return false;
    }
    image.width = argb->w;
    image.height = argb->h;
    // The product is taken in size_t so that a large width times height does not overflow int.
    image.argb.resize(static_cast<size_t>(argb->w) * static_cast<size_t>(argb->h));
    // The surface is locked before its pixels are read.
    SDL_LockSurface(argb);
    // Rows are copied one at a time because the surface's pitch may exceed width * 4.
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(&image.argb[static_cast<size_t>(y) * argb->w],
                    static_cast<const char*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                    static_cast<size_t>(argb->w) * 4);
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
    return true;
}

bool DecodeType(const uint8_t* data, size_t size, PictureType type, DecodedImage& image, std::string& error) {
    switch (type) {
        case PictureType::Png:
            return DecodePng(data, size, image, error);
        case PictureType::Jpeg:
            return DecodeJpeg(data, size, image, error);
        case PictureType::Bmp:
            // Bit-field BMPs go to their own decoder; every other BMP goes through SDL2_image.
            return IsBitfieldBmp(data, size) ? DecodeBitfieldBmp(data, size, image, error)
                                             : DecodeWithSdl(data, size, type, image, error);
        case PictureType::Tga:
            // A TGA file that is cut short is refused here with its own message and never reaches
            // SDL2_image.
            if (!TgaHoldsAllTexels(data, size)) {
                error = "the TGA file ends before its last texel";
                return false;
            }
            return DecodeWithSdl(data, size, type, image, error);
        case PictureType::Unknown:
            break;
    }
    error = kNotAPicture;
    return false;
}

}  // namespace

bool DecodeImage(const void* data, size_t size, DecodedImage& image, std::string& error) {
    // The 0x7FFFFFFF bound keeps the size within the int that SDL_RWFromConstMem takes.
    if (!data || size == 0 || size > 0x7FFFFFFF) {
        error = "no data";
        return false;
    }
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    const PictureHeader header = ReadPictureHeader(bytes, size);
    if (header.type == PictureType::Unknown) {
        error = kNotAPicture;
        return false;
    }
    // The limit is checked against the header's width and height, before any decoder allocates
    // texels.
    if (!PictureSizeAllowed(header)) {
        error = SizeNotTaken(header.width, header.height);
        return false;
    }
    const bool ok = DecodeType(bytes, size, header.type, image, error);
    // On success `error` is left empty, whatever a step wrote into it along the way.
    if (ok) error.clear();
    return ok;
}

}  // namespace gfxsdl

/*
 * Opens SDL2_image by its shared-object name and looks up the BMP and TGA loaders through
 * OpenLibraryFunctions.
 */
#include "engine/sdl/ImageLibrary.h"

#include "engine/sdl/SharedLibrary.h"

namespace gfxsdl {

namespace {

const char* const kFile = "libSDL2_image-2.0.so.0";

bool FindAll(SharedLibrary& library, ImageLibrary& image, std::string& error) {
    // Stops at the first symbol that is missing, leaving Find's reason in `error`.
    return library.Find("IMG_LoadBMP_RW", image.LoadBMP_RW, error) &&
           library.Find("IMG_LoadTGA_RW", image.LoadTGA_RW, error);
}

}  // namespace

const ImageLibrary* OpenImageLibrary(std::string& error) { return OpenLibraryFunctions(kFile, FindAll, error); }

}  // namespace gfxsdl

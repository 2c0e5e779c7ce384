#include "engine/sdl/VorbisLibrary.h"

#include "engine/sdl/SharedLibrary.h"

namespace gfxsdl {

namespace {

// The version whose interface the headers of the build describe.
const char* const kFile = "libvorbisfile.so.3";

bool FindAll(SharedLibrary& library, VorbisLibrary& vorbis, std::string& error) {
    return library.Find("ov_open_callbacks", vorbis.OpenCallbacks, error) &&
           library.Find("ov_clear", vorbis.Clear, error) && library.Find("ov_info", vorbis.Info, error) &&
           library.Find("ov_read", vorbis.Read, error);
}

}  // namespace

const VorbisLibrary* OpenVorbisLibrary(std::string& error) { return OpenLibraryFunctions(kFile, FindAll, error); }

}  // namespace gfxsdl

/*
 * Gets the five libFLAC decoder functions by name from the library file kFile.
 * OpenLibraryFunctions does the opening and uses FindAll to fill a FlacLibrary.
 */
#include "engine/sdl/FlacLibrary.h"

#include "engine/sdl/SharedLibrary.h"

namespace gfxsdl {

namespace {

// The version whose interface the headers of the build describe.
const char* const kFile = "libFLAC.so.12";

// The && chain stops at the first name that is not found, so `error` holds that name's failure.
bool FindAll(SharedLibrary& library, FlacLibrary& flac, std::string& error) {
    return library.Find("FLAC__stream_decoder_new", flac.DecoderNew, error) &&
           library.Find("FLAC__stream_decoder_delete", flac.DecoderDelete, error) &&
           library.Find("FLAC__stream_decoder_init_stream", flac.InitStream, error) &&
           library.Find("FLAC__stream_decoder_init_ogg_stream", flac.InitOggStream, error) &&
           library.Find("FLAC__stream_decoder_process_until_end_of_stream", flac.ProcessUntilEndOfStream, error);
}

}  // namespace

const FlacLibrary* OpenFlacLibrary(std::string& error) { return OpenLibraryFunctions(kFile, FindAll, error); }

}  // namespace gfxsdl

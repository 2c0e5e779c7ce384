/*
 * Looks up, in the shared library named by kFile, each libmpg123 function the MP3 decoder calls,
 * and stops at the first that is missing. It calls mpg123_init only after all of them are found.
 */
#include "engine/sdl/Mpg123Library.h"

#include "engine/sdl/SharedLibrary.h"

namespace gfxsdl {

namespace {

// The version whose interface the headers of the build describe.
const char* const kFile = "libmpg123.so.0";

bool FindAll(SharedLibrary& library, Mpg123Library& mpg123, std::string& error) {
    // Only this function calls mpg123_init, so it is looked up into a local variable and not
    // stored in Mpg123Library.
    decltype(&mpg123_init) init = nullptr;
    if (!(library.Find("mpg123_init", init, error) && library.Find("mpg123_new", mpg123.New, error) &&
          library.Find("mpg123_delete", mpg123.Delete, error) && library.Find("mpg123_param", mpg123.Param, error) &&
          library.Find("mpg123_replace_reader_handle", mpg123.ReplaceReaderHandle, error) &&
          library.Find("mpg123_rates", mpg123.Rates, error) &&
          library.Find("mpg123_format_none", mpg123.FormatNone, error) &&
          library.Find("mpg123_format", mpg123.Format, error) &&
          library.Find("mpg123_open_handle", mpg123.OpenHandle, error) &&
          library.Find("mpg123_getformat", mpg123.GetFormat, error) &&
          library.Find("mpg123_read", mpg123.Read, error) && library.Find("mpg123_close", mpg123.Close, error)))
        return false;
    // If initialisation fails, error is set to its own text.
    if (init() == MPG123_OK) return true;
    error = "mpg123_init failed";
    return false;
}

}  // namespace

// OpenLibraryFunctions is handed FindAll as the step that fills the table.
const Mpg123Library* OpenMpg123Library(std::string& error) { return OpenLibraryFunctions(kFile, FindAll, error); }

}  // namespace gfxsdl

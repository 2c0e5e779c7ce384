// libmpg123, opened when the first MP3 sound is decoded. Sounds are decoded
// only while sound is on, when SDL2_mixer has already loaded it.
#pragma once

#include <mpg123.h>

#include <string>

namespace gfxsdl {

struct Mpg123Library {
    decltype(&mpg123_new) New = nullptr;
    decltype(&mpg123_delete) Delete = nullptr;
    decltype(&mpg123_param) Param = nullptr;
    decltype(&mpg123_replace_reader_handle) ReplaceReaderHandle = nullptr;
    decltype(&mpg123_rates) Rates = nullptr;
    decltype(&mpg123_format_none) FormatNone = nullptr;
    decltype(&mpg123_format) Format = nullptr;
    decltype(&mpg123_open_handle) OpenHandle = nullptr;
    decltype(&mpg123_getformat) GetFormat = nullptr;
    decltype(&mpg123_read) Read = nullptr;
    decltype(&mpg123_close) Close = nullptr;
};

// The library with all its functions, opened and initialised on the first
// call that succeeds; null, with the reason in `error`, when it cannot be.
const Mpg123Library* OpenMpg123Library(std::string& error);

}  // namespace gfxsdl

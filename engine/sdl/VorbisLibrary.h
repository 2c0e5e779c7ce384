// libvorbisfile, opened when the first Ogg Vorbis sound is decoded. Sounds
// are decoded only while sound is on, when SDL2_mixer has already loaded it.
#pragma once

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <string>

namespace gfxsdl {

struct VorbisLibrary {
    decltype(&ov_open_callbacks) OpenCallbacks = nullptr;
    decltype(&ov_clear) Clear = nullptr;
    decltype(&ov_info) Info = nullptr;
    decltype(&ov_read) Read = nullptr;
};

// The library with all its functions, opened on the first call that
// succeeds; null, with the reason in `error`, when it cannot be opened.
const VorbisLibrary* OpenVorbisLibrary(std::string& error);

}  // namespace gfxsdl

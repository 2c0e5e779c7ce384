// libFLAC, opened when the first FLAC sound is decoded. Sounds are decoded
// only while sound is on, when SDL2_mixer has already loaded it: a run that
// decodes none never loads it, nor the Ogg library it needs.
#pragma once

#include <FLAC/stream_decoder.h>

#include <string>

namespace gfxsdl {

struct FlacLibrary {
    decltype(&FLAC__stream_decoder_new) DecoderNew = nullptr;
    decltype(&FLAC__stream_decoder_delete) DecoderDelete = nullptr;
    decltype(&FLAC__stream_decoder_init_stream) InitStream = nullptr;
    decltype(&FLAC__stream_decoder_init_ogg_stream) InitOggStream = nullptr;
    decltype(&FLAC__stream_decoder_process_until_end_of_stream) ProcessUntilEndOfStream = nullptr;
};

// The library with all its functions, opened on the first call that
// succeeds; null, with the reason in `error`, when it cannot be opened.
const FlacLibrary* OpenFlacLibrary(std::string& error);

}  // namespace gfxsdl

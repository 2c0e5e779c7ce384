#include "engine/sdl/MixerLibrary.h"

#include "engine/sdl/SharedLibrary.h"

namespace gfxsdl {

namespace {

const char* const kFile = "libSDL2_mixer-2.0.so.0";

bool FindAll(SharedLibrary& library, MixerLibrary& mixer, std::string& error) {
    return library.Find("Mix_Init", mixer.Init, error) && library.Find("Mix_Quit", mixer.Quit, error) &&
           library.Find("Mix_OpenAudio", mixer.OpenAudio, error) &&
           library.Find("Mix_CloseAudio", mixer.CloseAudio, error) &&
           library.Find("Mix_QuerySpec", mixer.QuerySpec, error) &&
           library.Find("Mix_AllocateChannels", mixer.AllocateChannels, error) &&
           library.Find("Mix_Volume", mixer.Volume, error) &&
           library.Find("Mix_VolumeMusic", mixer.VolumeMusic, error) &&
           library.Find("Mix_LoadWAV_RW", mixer.LoadWAV_RW, error) &&
           library.Find("Mix_FreeChunk", mixer.FreeChunk, error) &&
           library.Find("Mix_PlayChannelTimed", mixer.PlayChannelTimed, error) &&
           library.Find("Mix_HaltChannel", mixer.HaltChannel, error) &&
           library.Find("Mix_SetPanning", mixer.SetPanning, error) &&
           library.Find("Mix_Playing", mixer.Playing, error) && library.Find("Mix_Pause", mixer.Pause, error) &&
           library.Find("Mix_Resume", mixer.Resume, error);
}

}  // namespace

const MixerLibrary* OpenMixerLibrary(std::string& error) { return OpenLibraryFunctions(kFile, FindAll, error); }

Mix_Chunk* LoadChunk(const MixerLibrary& mixer, const void* data, size_t size, uint32_t frameBytes) {
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!source) return nullptr;
    // Closed here: the mixer leaves the source open on some refusals.
    Mix_Chunk* chunk = mixer.LoadWAV_RW(source, 0);
    SDL_RWclose(source);
    // The mixer converts some channel counts (3, 5, 6, 7) into a chunk that
    // ends inside a frame; its panning then runs past the chunk's end, and a
    // loop swaps left and right.
    if (chunk && frameBytes > 0) chunk->alen -= chunk->alen % frameBytes;
    // The mixer keeps the whole buffer it converted the sound in, sized for
    // the largest step: up to seven times the sound (a stereo sound of
    // 44.1 kHz on a 48 kHz device).
    if (chunk && chunk->allocated && chunk->alen > 0) {
        if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fitted);
    }
    return chunk;
}

}  // namespace gfxsdl

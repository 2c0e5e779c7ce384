// Loading a sound as Effect_Load does it: from memory into the mixer's chunk
// in the format of SDL's dummy audio device (44.1 kHz, stereo, 16 bits). One
// FLAC, Ogg Vorbis and MP3 of 10 s of noise in each layout sox and ffmpeg
// write most for games, made once at start into a temporary folder. Each
// iteration loads one and frees it. The Vorbis and MP3 files are also loaded
// by the mixer's own readers ("mixer/"), the reference for the engine's.
#include "engine/sdl/Audio.h"
#include "engine/sdl/Log.h"
#include "engine/sdl/MixerLibrary.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct Sound {
    const char* name;
    const char* command;  // writes the file named by %s
    bool mixer;           // loaded by the mixer's own reader too
};

const Sound kSounds[] = {
    {"44100-stereo-16.flac", "sox -n -r 44100 -c 2 -b 16 '%s' synth 10 pinknoise", false},
    {"48000-stereo-24.flac", "sox -n -r 48000 -c 2 -b 24 '%s' synth 10 pinknoise", false},
    {"22050-mono-16.flac", "sox -n -r 22050 -c 1 -b 16 '%s' synth 10 pinknoise", false},
    {"44100-5.1-16.flac", "sox -n -r 44100 -c 6 -b 16 '%s' synth 10 pinknoise", false},
    {"44100-stereo.ogg", "sox -n -r 44100 -c 2 '%s' synth 10 pinknoise", true},
    {"22050-mono.ogg", "sox -n -r 22050 -c 1 '%s' synth 10 pinknoise", true},
    {"44100-stereo.mp3", "ffmpeg -nostdin -loglevel error -f lavfi -i anoisesrc=d=10:c=pink:r=44100 -ac 2 '%s'", true},
    {"48000-stereo.mp3", "ffmpeg -nostdin -loglevel error -f lavfi -i anoisesrc=d=10:c=pink:r=48000 -ac 2 '%s'", true},
};

std::string ReadAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void Load(benchmark::State& state, gfxsdl::Audio* audio, const std::string& bytes) {
    for (auto _ : state) {
        const HEFFECT effect = audio->Load(bytes.data(), bytes.size(), nullptr);
        if (!effect) state.SkipWithError("the sound does not load");
        audio->Free(effect);
    }
}

void LoadByMixer(benchmark::State& state, const gfxsdl::MixerLibrary* mixer, const std::string& bytes) {
    for (auto _ : state) {
        Mix_Chunk* chunk = mixer->LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!chunk) state.SkipWithError("the mixer does not load the sound");
        mixer->FreeChunk(chunk);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    gfxsdl::Log log;
    gfxsdl::Audio audio(log);
    if (!audio.Open()) {
        std::fprintf(stderr, "sounddecode_sdl: no audio device\n");
        return 1;
    }
    std::string error;
    const gfxsdl::MixerLibrary* mixer = gfxsdl::OpenMixerLibrary(error);
    TempFolder folder;
    for (const Sound& sound : kSounds) {
        const std::string path = folder / sound.name;
        std::vector<char> command(std::strlen(sound.command) + path.size());
        std::snprintf(command.data(), command.size(), sound.command, path.c_str());
        if (std::system(command.data()) != 0) {
            std::fprintf(stderr, "sounddecode_sdl: cannot write %s\n", sound.name);
            return 1;
        }
        const std::string bytes = ReadAll(path);
        benchmark::RegisterBenchmark(sound.name, Load, &audio, bytes)->Unit(benchmark::kMillisecond)->UseRealTime();
        if (sound.mixer && mixer)
            benchmark::RegisterBenchmark((std::string("mixer/") + sound.name).c_str(), LoadByMixer, mixer, bytes)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

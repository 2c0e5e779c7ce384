// Loading a sound as Effect_Load does it: from memory into the mixer's chunk
// in the format of SDL's dummy audio device (44.1 kHz, stereo, 16 bits). One
// FLAC of 10 s of noise in each layout sox writes most for games, made once at
// start into a temporary folder. Each iteration loads one and frees it.
#include "engine/sdl/Audio.h"
#include "engine/sdl/Log.h"
#include "tests/support/TempFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>

namespace {

// The file's name and sox's options for it.
const std::pair<const char*, const char*> kSounds[] = {
    {"44100-stereo-16.flac", "-r 44100 -c 2 -b 16"},
    {"48000-stereo-24.flac", "-r 48000 -c 2 -b 24"},
    {"22050-mono-16.flac", "-r 22050 -c 1 -b 16"},
    {"44100-5.1-16.flac", "-r 44100 -c 6 -b 16"},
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
    TempFolder folder;
    for (const auto& sound : kSounds) {
        const std::string path = folder / sound.first;
        const std::string command = std::string("sox -n ") + sound.second + " '" + path + "' synth 10 pinknoise";
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "sounddecode_sdl: sox cannot write %s\n", sound.first);
            return 1;
        }
        benchmark::RegisterBenchmark(sound.first, Load, &audio, ReadAll(path))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

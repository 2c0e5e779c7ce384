/*
 * Loads sounds into SDL2_mixer chunks and plays them on mixer channels. Load screens out empty and
 * VOC data, then Decode runs Fit, which tries each converter in turn and keeps the first that
 * copies or refuses, checks the conversion size, and hands the result to LoadChunk. m_Effects maps
 * effect handles to chunks, null while the device is closed. m_Voices, indexed by mixer channel,
 * records the handle, effect and volume playing there, and Find resolves a channel handle through
 * it while asking the mixer whether that channel still plays. Close halts every channel before it
 * frees any chunk.
 */
#include "engine/sdl/Audio.h"

#include "engine/sdl/AiffChunks.h"
#include "engine/sdl/ConversionSize.h"
#include "engine/sdl/FittedSound.h"
#include "engine/sdl/FlacToWave.h"
#include "engine/sdl/Log.h"
#include "engine/sdl/MixerLibrary.h"
#include "engine/sdl/Mp3ToWave.h"
#include "engine/sdl/VorbisToWave.h"
#include "engine/sdl/WaveChunks.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace gfxsdl {

namespace {

// Only a request: Open sizes m_Voices from the count the mixer actually allocates, and Play halts
// any channel beyond it.
constexpr int kVoices = 32;
// Compared without its terminating NUL, hence the sizeof - 1 in IsVoc.
constexpr char kVocSignature[] = "Creative Voice File";

int Clamp100(int volume) { return std::clamp(volume, 0, 100); }

bool IsVoc(const void* data, size_t size) {
    // The size test comes first so that memcmp never reads past the data.
    return size >= sizeof kVocSignature - 1 && std::memcmp(data, kVocSignature, sizeof kVocSignature - 1) == 0;
}

// A converter that leaves both the copy and the refusal empty did not take the sound, so Fit
// passes it to the next one.
bool Untouched(const FittedSound& fitted) { return fitted.copy.empty() && fitted.refusal.empty(); }

// The sound as the mixer is to read it: its header mended where the mixer's
// reader would trust it too far, or, for FLAC, Vorbis and MP3, decoded into
// a WAV; refused when converting it would take more than the mixer can count.
FittedSound Fit(const void* data, size_t size, const DeviceFormat& device) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    FittedSound fitted = FlacToWave(bytes, size, device);
    if (Untouched(fitted)) fitted = VorbisToWave(bytes, size, device);
    if (Untouched(fitted)) fitted = Mp3ToWave(bytes, size, device);
    if (Untouched(fitted)) fitted = FitAiffChunks(bytes, size);
    // Last in line: the WAV mender only ever sets a copy, which stays empty when nothing needed
    // mending.
    if (Untouched(fitted)) fitted.copy = FitWaveChunks(bytes, size);
    // A converter's own refusal is kept as it is. Otherwise the size check reads the mended copy
    // when there is one, and the caller's bytes when there is not.
    if (fitted.refusal.empty())
        fitted.refusal = fitted.copy.empty() ? ConversionRefusal(bytes, size, device)
                                             : ConversionRefusal(fitted.copy.data(), fitted.copy.size(), device);
    return fitted;
}

}  // namespace

bool Audio::Open() {
    // m_Mixer stays set after a failed Open, so a later call reuses the loaded library.
    if (m_Open) return true;
    std::string error;
    m_Mixer = OpenMixerLibrary(error);
    if (!m_Mixer) {
        m_Log.Write("Sound: no audio: SDL2_mixer cannot be opened: %s", error.c_str());
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        m_Log.Write("Sound: no audio: %s", SDL_GetError());
        return false;
    }
    m_Mixer->Init(MIX_INIT_OGG);
    if (m_Mixer->OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        m_Log.Write("Sound: cannot open the audio device: %s", Mix_GetError());
        // Undoes Init, then the SDL subsystem, the reverse of the order they were set up.
        m_Mixer->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // If the query fails, m_FrameBytes keeps its default of 4 and m_Device keeps its default. For
    // 16-bit stereo, 16 / 8 * 2 = 4 bytes per frame, and max keeps the result at least 1.
    if (m_Mixer->QuerySpec(&frequency, &format, &channels)) {
        m_FrameBytes = static_cast<uint32_t>(std::max(1, SDL_AUDIO_BITSIZE(format) / 8 * channels));
        m_Device = DeviceFormat{frequency, channels};
    }
    int voices = m_Mixer->AllocateChannels(kVoices);
    m_Voices.assign(static_cast<size_t>(voices), Voice());
    m_Open = true;
    // Every channel is set to full volume here; each voice's own level is set later by ApplyVolume
    // when it plays.
    m_Mixer->Volume(-1, MIX_MAX_VOLUME);
    // Scales 0-100 to the mixer's range: 50 gives 50 * 128 / 100 = 64.
    m_Mixer->VolumeMusic(m_MusicVolume * MIX_MAX_VOLUME / 100);
    return true;
}

void Audio::Close() {
    // Halting comes first so that no channel is still playing a chunk when it is freed below.
    if (m_Open) m_Mixer->HaltChannel(-1);
    // A chunk exists only where the mixer decoded it.
    for (auto& effect : m_Effects)
        if (effect.second) m_Mixer->FreeChunk(effect.second);
    m_Effects.clear();
    m_Voices.clear();
    if (m_Open) {
        m_Mixer->CloseAudio();
        m_Mixer->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_Open = false;
    }
}

HEFFECT Audio::Load(const void* data, size_t size, const char* name) {
    // Too large or null data gets 0 without a log line. Sizes above 0x7FFFFFFF are refused here.
    if (!data || size > 0x7FFFFFFF) return 0;
    if (!name) name = "the sound in memory";
    std::string refusal;
    Mix_Chunk* chunk = nullptr;
    // Empty and VOC data are refused even with no device. With the device closed, chunk stays null
    // and a silent handle is still issued.
    if (size == 0)
        refusal = kNothingToPlay;
    else if (IsVoc(data, size))
        // The mixer's VOC reader leaks and asks for gigabytes on bad blocks.
        refusal = "Creative Voice (VOC) sounds are not taken";
    else if (m_Open)
        chunk = Decode(data, size, refusal);
    if (!refusal.empty()) {
        m_Log.WriteOnce("Effect_Load: cannot decode %s: %s", name, refusal.c_str());
        return 0;
    }
    // Counts up from 1 and is never reset, not even by Close, so 0 always means failure.
    HEFFECT handle = m_NextEffect++;
    m_Effects[handle] = chunk;
    return handle;
}

Mix_Chunk* Audio::Decode(const void* data, size_t size, std::string& refusal) const {
    const FittedSound fitted = Fit(data, size, m_Device);
    if (!fitted.refusal.empty()) {
        refusal = fitted.refusal;
        return nullptr;
    }
    Mix_Chunk* chunk = fitted.copy.empty() ? LoadChunk(*m_Mixer, data, size, m_FrameBytes)
                                           : LoadChunk(*m_Mixer, fitted.copy.data(), fitted.copy.size(), m_FrameBytes);
    // Mix_GetError can be empty, so a fixed reason is used to keep the log line meaningful.
    if (!chunk) {
        refusal = Mix_GetError();
        if (refusal.empty()) refusal = "the decoder gives no reason";
        return nullptr;
    }
    // The mixer plays whole frames only: a shorter chunk could never start.
    if (chunk->alen < m_FrameBytes) {
        m_Mixer->FreeChunk(chunk);
        refusal = kNothingToPlay;
        return nullptr;
    }
    return chunk;
}

void Audio::Free(HEFFECT effect) {
    auto it = m_Effects.find(effect);
    if (it == m_Effects.end()) return;
    // Resets every voice of this effect so that its old channel handles stop resolving. Only
    // channels still playing are halted, and this happens before the chunk is freed.
    for (size_t i = 0; i < m_Voices.size(); ++i) {
        if (m_Voices[i].effect == effect) {
            if (Find(m_Voices[i].handle) >= 0) m_Mixer->HaltChannel(static_cast<int>(i));
            m_Voices[i] = Voice();
        }
    }
    if (it->second) m_Mixer->FreeChunk(it->second);
    m_Effects.erase(it);
}

HCHANNEL Audio::Play(HEFFECT effect, int volume, int pan, float pitch, bool loop) {
    auto it = m_Effects.find(effect);
    if (it == m_Effects.end() || !it->second || !m_Open) return 0;
    if (pitch != 1.0f)
        m_Log.Once("pitch", "Effect_PlayEx: the mixer cannot change the pitch; sounds play at normal speed");
    // Mixer channel -1 takes any free channel. Loop count -1 repeats forever and 0 plays once.
    // Time limit -1 means no limit.
    int channel = m_Mixer->PlayChannelTimed(-1, it->second, loop ? -1 : 0, -1);
    if (channel < 0 || channel >= static_cast<int>(m_Voices.size())) {
        // A channel with no slot in m_Voices cannot be tracked, so it is stopped rather than left
        // playing.
        if (channel >= 0) m_Mixer->HaltChannel(channel);
        return 0;
    }
    Voice& voice = m_Voices[static_cast<size_t>(channel)];
    // Each play gets a fresh handle, even on a reused mixer channel, so a handle from an earlier
    // sound there no longer matches in Find.
    voice.handle = m_NextChannel++;
    voice.effect = effect;
    voice.volume = Clamp100(volume);
    ApplyVolume(channel);
    // Panning is an effect on the mixer channel; 255/255 removes it.
    pan = std::clamp(pan, -100, 100);
    // pan 50 gives left 255 * 50 / 100 = 127 and right 255; pan -100 gives right 0; pan 0 leaves
    // both at 255.
    Uint8 left = static_cast<Uint8>(pan <= 0 ? 255 : 255 * (100 - pan) / 100);
    Uint8 right = static_cast<Uint8>(pan >= 0 ? 255 : 255 * (100 + pan) / 100);
    m_Mixer->SetPanning(channel, left, right);
    return voice.handle;
}

int Audio::Find(HCHANNEL channel) const {
    // Handle 0 is never issued, so it is always unknown.
    if (!channel || !m_Open) return -1;
    for (size_t i = 0; i < m_Voices.size(); ++i) {
        // A voice keeps its handle after its sound ends by itself, so the mixer's Playing answer
        // decides whether the handle is still live.
        if (m_Voices[i].handle == channel) return m_Mixer->Playing(static_cast<int>(i)) ? static_cast<int>(i) : -1;
    }
    return -1;
}

void Audio::ApplyVolume(int mixerChannel) {
    const Voice& voice = m_Voices[static_cast<size_t>(mixerChannel)];
    // Both volumes are 0-100, so their product is divided by 10000: 50 and 50 give 50 * 50 * 128 /
    // 10000 = 32.
    m_Mixer->Volume(mixerChannel, voice.volume * m_EffectsVolume * MIX_MAX_VOLUME / 10000);
}

void Audio::SetVolume(HCHANNEL channel, int volume) {
    int i = Find(channel);
    if (i < 0) return;
    m_Voices[static_cast<size_t>(i)].volume = Clamp100(volume);
    ApplyVolume(i);
}

void Audio::Pause(HCHANNEL channel) {
    int i = Find(channel);
    if (i >= 0) m_Mixer->Pause(i);
}

void Audio::Resume(HCHANNEL channel) {
    int i = Find(channel);
    if (i >= 0) m_Mixer->Resume(i);
}

void Audio::Stop(HCHANNEL channel) {
    int i = Find(channel);
    if (i < 0) return;
    m_Mixer->HaltChannel(i);
    m_Voices[static_cast<size_t>(i)] = Voice();
}

void Audio::PauseAll() {
    if (m_Open) m_Mixer->Pause(-1);
}

void Audio::ResumeAll() {
    if (m_Open) m_Mixer->Resume(-1);
}

bool Audio::IsPlaying(HCHANNEL channel) const { return Find(channel) >= 0; }

void Audio::SetEffectsVolume(int volume) {
    // Stored even while closed; Play applies it through ApplyVolume to each new voice.
    m_EffectsVolume = Clamp100(volume);
    if (!m_Open) return;
    for (size_t i = 0; i < m_Voices.size(); ++i)
        if (m_Voices[i].handle) ApplyVolume(static_cast<int>(i));
}

void Audio::SetMusicVolume(int volume) {
    m_MusicVolume = Clamp100(volume);
    // Stored while closed as well; Open applies it.
    if (m_Open) m_Mixer->VolumeMusic(m_MusicVolume * MIX_MAX_VOLUME / 100);
}

}  // namespace gfxsdl

#include "engine/sdl/DeviceWave.h"

#include "engine/sdl/ByteOrder.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>

namespace gfxsdl {

namespace {

constexpr size_t kWaveHeader = 44;
// SDL reads memory of at most INT_MAX bytes.
constexpr size_t kMaxWave = INT_MAX;
// SDL's audio stream overflows its sizes, and crashes, on a put that
// resamples to gigabytes: a long frame at a rate of a few hertz.
constexpr uint64_t kMaxResampledFrame = uint64_t(1) << 24;  // device frames
// Past any real sound's: SDL's resampler keeps samples in proportion to the
// ratio of the rates, and a Vorbis header may claim two gigahertz.
constexpr unsigned kMaxRate = 1 << 20;
// The silence that pushes out what SDL's resampler holds at the end: more
// than its padding and staging hold at any ratio of rates.
constexpr uint64_t kSilenceFrames = 4096;
constexpr int kSilencePuts = 16;

}  // namespace

DeviceWave::DeviceWave(const DeviceFormat& device, size_t fileBytes) : m_Device(device), m_FileBytes(fileBytes) {}

bool DeviceWave::Start(unsigned channels, unsigned rate, double fileFrames) {
    if (channels == 0 || channels > 255 || rate == 0 || rate > kMaxRate) return false;
    m_Channels = channels;
    m_Rate = rate;
    const double bytes = 2 * fileFrames * m_Device.frequency / rate * 2 * m_Device.channels;
    m_Wave.reserve(kWaveHeader +
                   static_cast<size_t>(std::min({bytes, 32.0 * double(m_FileBytes), double(kMaxWave - kWaveHeader)})));
    m_Wave.resize(kWaveHeader);
    if (static_cast<int>(channels) == m_Device.channels && static_cast<int>(rate) == m_Device.frequency) return true;
    m_Stream.reset(SDL_NewAudioStream(AUDIO_S16LSB, static_cast<Uint8>(channels), static_cast<int>(rate), AUDIO_S16LSB,
                                      static_cast<Uint8>(m_Device.channels), m_Device.frequency));
    return m_Stream != nullptr;
}

// Room for `bytes` more at the end of the WAV; null past its limit.
uint8_t* DeviceWave::Grow(size_t bytes) {
    const size_t used = m_Wave.size();
    if (bytes > kMaxWave - used) return nullptr;
    if (used + bytes > m_Wave.capacity()) m_Wave.reserve(std::min(std::max(used + bytes, 2 * used), kMaxWave));
    m_Wave.resize(used + bytes);
    return m_Wave.data() + used;
}

uint8_t* DeviceWave::Room(size_t frames) {
    const size_t frameBytes = size_t(m_Channels) * 2;
    if (frames > kMaxWave / frameBytes) return nullptr;
    if (!m_Stream) return Grow(frames * frameBytes);
    if (uint64_t(frames) * unsigned(m_Device.frequency) / m_Rate > kMaxResampledFrame) return nullptr;
    m_Samples.resize(frames * frameBytes);
    return m_Samples.data();
}

// What SDL's audio stream gives, into the WAV.
bool DeviceWave::Drain() {
    const int available = SDL_AudioStreamAvailable(m_Stream.get());
    if (available <= 0) return true;
    uint8_t* out = Grow(size_t(available));
    if (!out) return false;
    const int got = SDL_AudioStreamGet(m_Stream.get(), out, available);
    m_Wave.resize(m_Wave.size() - size_t(available) + size_t(std::max(got, 0)));
    return got >= 0;
}

bool DeviceWave::Put(const std::vector<uint8_t>& samples) {
    return SDL_AudioStreamPut(m_Stream.get(), samples.data(), static_cast<int>(samples.size())) == 0 && Drain();
}

bool DeviceWave::Add() {
    if (!m_Stream) return true;
    m_Frames += m_Samples.size() / (size_t(m_Channels) * 2);
    return Put(m_Samples);
}

// SDL's flush gives nothing when its staging buffer happens to be empty,
// and cuts short what it gives: the resampler's tail is pushed out with
// silence instead, up to the frames the sound lasts at the device's rate,
// and what came of the silence past them is dropped.
void DeviceWave::End() {
    const uint64_t frames = (m_Frames * unsigned(m_Device.frequency) + m_Rate / 2) / m_Rate;
    const uint64_t end = std::min<uint64_t>(kWaveHeader + frames * 2 * unsigned(m_Device.channels), kMaxWave);
    const uint64_t silentFrames =
        std::clamp<uint64_t>(kMaxResampledFrame * m_Rate / unsigned(m_Device.frequency), 1, kSilenceFrames);
    const std::vector<uint8_t> silence(silentFrames * m_Channels * 2, 0);
    for (int put = 0; put < kSilencePuts && m_Wave.size() < end; ++put)
        if (!Put(silence)) break;
    if (m_Wave.size() > end) m_Wave.resize(end);
}

FittedSound DeviceWave::Finish() {
    if (m_Stream) End();
    if (m_Wave.size() <= kWaveHeader) return {{}, kNothingToPlay};
    uint8_t* h = m_Wave.data();
    const uint32_t frameBytes = 2 * unsigned(m_Device.channels);
    std::memcpy(h, "RIFF", 4);
    PutLittle32(h + 4, static_cast<uint32_t>(m_Wave.size() - 8));
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutLittle32(h + 16, 16);
    PutLittle16(h + 20, 1);  // PCM
    PutLittle16(h + 22, unsigned(m_Device.channels));
    PutLittle32(h + 24, unsigned(m_Device.frequency));
    PutLittle32(h + 28, unsigned(m_Device.frequency) * frameBytes);
    PutLittle16(h + 32, frameBytes);
    PutLittle16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutLittle32(h + 40, static_cast<uint32_t>(m_Wave.size() - kWaveHeader));
    return {std::move(m_Wave), std::string()};
}

}  // namespace gfxsdl

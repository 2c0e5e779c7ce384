#include "engine/sdl/VorbisToWave.h"

#include "engine/sdl/DeviceWave.h"
#include "engine/sdl/MemorySource.h"
#include "engine/sdl/OggFirstPacket.h"
#include "engine/sdl/VorbisLibrary.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace gfxsdl {

namespace {

// An Ogg stream whose first packet is Vorbis's identification header.
bool IsOggVorbis(const uint8_t* data, size_t size) {
    static constexpr char kIdentification[] = {'\x01', 'v', 'o', 'r', 'b', 'i', 's'};
    return OggFirstPacketBegins(data, size, kIdentification, sizeof kIdentification);
}

size_t Read(void* out, size_t size, size_t count, void* source) {
    if (size == 0) return 0;
    return static_cast<MemorySource*>(source)->Read(out, size * count) / size;
}

struct Layout {
    int channels = 0;
    long rate = 0;
};

// Decoded samples into the WAV, which their first link's layout starts;
// false where the sound ends.
bool Take(DeviceWave& wave, Layout& first, const vorbis_info* info, const char* samples, long bytes, size_t fileBytes) {
    if (!info) return false;
    if (!wave.Started()) {
        first = Layout{info->channels, info->rate};
        // Vorbis keeps a sixteenth of its samples, or more.
        if (info->rate > 0xFFFFFFFF ||
            !wave.Start(unsigned(info->channels), unsigned(info->rate), 8.0 * double(fileBytes) / info->channels))
            return false;
    } else if (info->channels != first.channels || info->rate != first.rate) {
        return false;
    }
    uint8_t* out = wave.Room(size_t(bytes) / (2 * size_t(first.channels)));
    if (!out) return false;
    std::memcpy(out, samples, size_t(bytes));
    return wave.Add();
}

}  // namespace

FittedSound VorbisToWave(const uint8_t* data, size_t size, const DeviceFormat& device) {
    if (!data || !IsOggVorbis(data, size)) return {};
    std::string error;
    const VorbisLibrary* vorbis = OpenVorbisLibrary(error);
    if (!vorbis) return {{}, "libvorbisfile cannot be opened: " + error};
    MemorySource source(data, size);
    OggVorbis_File file;
    // Read as a stream, never sought: the links of a chain follow one
    // another, where a sought file started at its last. A failed open
    // clears the file itself.
    if (vorbis->OpenCallbacks(&source, &file, nullptr, 0, ov_callbacks{Read, nullptr, nullptr, nullptr}) != 0)
        return {{}, kNothingToPlay};
    const auto clear = [vorbis](OggVorbis_File* opened) { vorbis->Clear(opened); };
    const std::unique_ptr<OggVorbis_File, decltype(clear)> opened(&file, clear);
    DeviceWave wave(device, size);
    Layout first;
    const vorbis_info* info = vorbis->Info(&file, -1);
    if (!info || info->channels <= 0 || info->channels > 255) return {{}, kNothingToPlay};
    std::vector<char> samples(DeviceWave::kReadFrames * 2 * size_t(info->channels));
    for (;;) {
        int link = 0;
        // 16-bit signed little-endian, as the mixer asked for them.
        const long bytes = vorbis->Read(&file, samples.data(), static_cast<int>(samples.size()), 0, 2, 1, &link);
        // A gap in the pages, or the start of the next link.
        if (bytes == OV_HOLE) continue;
        if (bytes <= 0 || !Take(wave, first, vorbis->Info(&file, -1), samples.data(), bytes, size)) break;
    }
    return wave.Finish();
}

}  // namespace gfxsdl

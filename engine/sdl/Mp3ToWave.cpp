#include "engine/sdl/Mp3ToWave.h"

#include "engine/sdl/DeviceWave.h"
#include "engine/sdl/MemorySource.h"
#include "engine/sdl/Mpg123Library.h"

#include <sys/types.h>

#include <cstring>
#include <memory>
#include <string>

namespace gfxsdl {

namespace {

// An ID3v2 tag, or the header of an MPEG audio frame: its sync bits, a
// layer, a bit rate and a sample rate that exist.
bool IsMp3(const uint8_t* data, size_t size) {
    if (size >= 3 && std::memcmp(data, "ID3", 3) == 0) return true;
    return size >= 4 && data[0] == 0xFF && (data[1] & 0xE0) == 0xE0 && (data[1] & 0x06) != 0 &&
           (data[2] & 0xF0) != 0xF0 && (data[2] & 0x0C) != 0x0C;
}

ssize_t Read(void* source, void* out, size_t bytes) {
    return static_cast<ssize_t>(static_cast<MemorySource*>(source)->Read(out, bytes));
}

off_t Seek(void* source, off_t offset, int whence) {
    return static_cast<off_t>(static_cast<MemorySource*>(source)->Seek(offset, whence));
}

// Every rate MPEG audio has, one or two channels, 16 bits: the file's own
// layout, never converted by libmpg123, as the mixer asked for it.
bool AskSixteenBits(const Mpg123Library& mpg123, mpg123_handle* handle) {
    const long* rates = nullptr;
    size_t count = 0;
    mpg123.Rates(&rates, &count);
    if (mpg123.FormatNone(handle) != MPG123_OK) return false;
    for (size_t i = 0; i < count; ++i)
        if (mpg123.Format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16) != MPG123_OK)
            return false;
    return true;
}

struct Layout {
    long rate = 0;
    int channels = 0;
    bool operator!=(const Layout& other) const { return rate != other.rate || channels != other.channels; }
};

// The layout of the frames decoded now; false when it is another than the
// first's, which starts the WAV.
bool Follow(const Mpg123Library& mpg123, mpg123_handle* handle, DeviceWave& wave, Layout& first, size_t fileBytes) {
    Layout now;
    int encoding = 0;
    if (mpg123.GetFormat(handle, &now.rate, &now.channels, &encoding) != MPG123_OK || now.rate <= 0 ||
        now.channels <= 0 || encoding != MPG123_ENC_SIGNED_16)
        return false;
    if (wave.Started()) return !(now != first);
    first = now;
    // MP3 keeps a sixteenth of its samples, or more.
    return wave.Start(unsigned(now.channels), unsigned(now.rate), 8.0 * double(fileBytes) / now.channels);
}

void Decode(const Mpg123Library& mpg123, mpg123_handle* handle, DeviceWave& wave, size_t fileBytes) {
    Layout first;
    unsigned char samples[DeviceWave::kReadFrames * 4];
    for (;;) {
        size_t bytes = 0;
        // Pieces as the mixer read them, once the layout is known.
        const size_t wanted = wave.Started() ? DeviceWave::kReadFrames * 2 * size_t(first.channels) : sizeof samples;
        const int status = mpg123.Read(handle, samples, wanted, &bytes);
        // What comes with news of another layout is of the one before.
        if (bytes > 0) {
            if (!wave.Started() && !Follow(mpg123, handle, wave, first, fileBytes)) return;
            uint8_t* out = wave.Room(bytes / (2 * size_t(first.channels)));
            if (!out) return;
            std::memcpy(out, samples, bytes);
            if (!wave.Add()) return;
        }
        if (status == MPG123_NEW_FORMAT && !Follow(mpg123, handle, wave, first, fileBytes)) return;
        // The reader gives every byte at once: nothing more comes after an
        // empty read.
        if ((status != MPG123_OK && status != MPG123_NEW_FORMAT) || (status == MPG123_OK && bytes == 0)) return;
    }
}

}  // namespace

FittedSound Mp3ToWave(const uint8_t* data, size_t size, const DeviceFormat& device) {
    if (!data || !IsMp3(data, size)) return {};
    std::string error;
    const Mpg123Library* mpg123 = OpenMpg123Library(error);
    if (!mpg123) return {{}, "libmpg123 cannot be opened: " + error};
    std::unique_ptr<mpg123_handle, decltype(mpg123->Delete)> handle(mpg123->New(nullptr, nullptr), mpg123->Delete);
    MemorySource source(data, size);
    // Its warnings on damaged frames would go to standard error, and an
    // ID3v2 tag would be read into memory of the size its header claims.
    if (!handle || mpg123->Param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_SKIP_ID3V2, 0) != MPG123_OK ||
        mpg123->ReplaceReaderHandle(handle.get(), Read, Seek, nullptr) != MPG123_OK ||
        !AskSixteenBits(*mpg123, handle.get()) || mpg123->OpenHandle(handle.get(), &source) != MPG123_OK)
        return {};
    DeviceWave wave(device, size);
    Decode(*mpg123, handle.get(), wave, size);
    mpg123->Close(handle.get());
    return wave.Finish();
}

}  // namespace gfxsdl

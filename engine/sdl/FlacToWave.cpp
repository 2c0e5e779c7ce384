#include "engine/sdl/FlacToWave.h"

#include "engine/sdl/DeviceWave.h"
#include "engine/sdl/FlacLibrary.h"
#include "engine/sdl/MemorySource.h"
#include "engine/sdl/OggFirstPacket.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>

namespace gfxsdl {

namespace {

bool IsNativeFlac(const uint8_t* data, size_t size) { return size >= 4 && std::memcmp(data, "fLaC", 4) == 0; }

// An Ogg stream whose first packet is the header of FLAC's mapping.
bool IsOggFlac(const uint8_t* data, size_t size) {
    static constexpr char kMapping[] = {'\x7F', 'F', 'L', 'A', 'C'};
    return OggFirstPacketBegins(data, size, kMapping, sizeof kMapping);
}

struct FrameFormat {
    unsigned channels = 0, bits = 0, rate = 0;
    bool operator!=(const FrameFormat& other) const {
        return channels != other.channels || bits != other.bits || rate != other.rate;
    }
};

// A sample of the stream's bits as 16, as the mixer's FLAC reader made it:
// its low bits dropped, or zeros added below.
struct Narrowing {
    int right, left;
    int16_t operator()(FLAC__int32 sample) const {
        return static_cast<int16_t>(static_cast<uint32_t>(sample >> right) << left);
    }
};

// 16 bits as they are: the most usual, and the loop is shortest without shifts.
struct Same {
    int16_t operator()(FLAC__int32 sample) const { return static_cast<int16_t>(sample); }
};

// The decoding of one sound, fed by libFLAC's callbacks.
struct Decoding {
    Decoding(const uint8_t* bytes, size_t length, const DeviceFormat& format)
        : source(bytes, length), size(length), wave(format, length) {}

    MemorySource source;
    size_t size;
    FrameFormat first;  // of the first frame; no channels before it
    Narrowing sixteen{0, 0};
    DeviceWave wave;
};

void StoreLittle(uint8_t* at, int16_t sample) {
    const uint16_t value = SDL_SwapLE16(static_cast<uint16_t>(sample));
    std::memcpy(at, &value, 2);
}

// The samples of `kChannels` channels interleaved.
template <unsigned kChannels, class Sixteen>
void InterleaveAll(const FLAC__int32* const buffer[], unsigned length, Sixteen sixteen, uint8_t* out) {
    const FLAC__int32* channels[kChannels];
    std::copy(buffer, buffer + kChannels, channels);
    for (unsigned i = 0; i < length; ++i)
        for (unsigned c = 0; c < kChannels; ++c, out += 2) StoreLittle(out, sixteen(channels[c][i]));
}

// Three channels as two, the sides with half the centre.
template <class Sixteen>
void InterleaveThree(const FLAC__int32* const buffer[], unsigned length, Sixteen sixteen, uint8_t* out) {
    const FLAC__int32 *left = buffer[0], *right = buffer[1], *centre = buffer[2];
    for (unsigned i = 0; i < length; ++i, out += 4) {
        const int half = sixteen(centre[i]) / 2;
        StoreLittle(out, static_cast<int16_t>(std::clamp(sixteen(left[i]) + half, -32768, 32767)));
        StoreLittle(out + 2, static_cast<int16_t>(std::clamp(sixteen(right[i]) + half, -32768, 32767)));
    }
}

template <class Sixteen>
void InterleaveFrame(unsigned channels, const FLAC__int32* const buffer[], unsigned length, Sixteen sixteen,
                     uint8_t* out) {
    switch (channels) {
        case 1:
            return InterleaveAll<1>(buffer, length, sixteen, out);
        case 2:
            return InterleaveAll<2>(buffer, length, sixteen, out);
        case 3:
            return InterleaveThree(buffer, length, sixteen, out);
        case 4:
            return InterleaveAll<4>(buffer, length, sixteen, out);
        case 5:
            return InterleaveAll<5>(buffer, length, sixteen, out);
        case 6:
            return InterleaveAll<6>(buffer, length, sixteen, out);
        case 7:
            return InterleaveAll<7>(buffer, length, sixteen, out);
        default:
            return InterleaveAll<8>(buffer, length, sixteen, out);
    }
}

// A frame's samples as the mixer's FLAC reader made them: interleaved, 16
// bits, little-endian.
void Interleave(const Decoding& d, const FLAC__Frame& frame, const FLAC__int32* const buffer[], uint8_t* out) {
    if (d.first.bits == 16)
        InterleaveFrame(d.first.channels, buffer, frame.header.blocksize, Same(), out);
    else
        InterleaveFrame(d.first.channels, buffer, frame.header.blocksize, d.sixteen, out);
}

// The samples of the first frame set what every later frame must match.
bool Start(Decoding& d, const FrameFormat& format) {
    if (format.rate == 0 || format.bits == 0 || format.bits > 32 || format.channels == 0) return false;
    d.first = format;
    const int bits = static_cast<int>(format.bits);
    d.sixteen = Narrowing{std::max(bits - 16, 0), std::max(16 - bits, 0)};
    // Three channels are played as two, the centre mixed into the sides.
    // Twice what the file would hold as uncompressed samples: FLAC seldom
    // halves a sound.
    return d.wave.Start(format.channels == 3 ? 2 : format.channels, format.rate,
                        2.0 * double(d.size) / (format.channels * ((format.bits + 7) / 8)));
}

bool Take(Decoding& d, const FLAC__Frame& frame, const FLAC__int32* const buffer[]) {
    const FLAC__FrameHeader& header = frame.header;
    const FrameFormat format{header.channels, header.bits_per_sample, header.sample_rate};
    if (d.first.channels == 0 ? !Start(d, format) : format != d.first) return false;
    uint8_t* out = d.wave.Room(header.blocksize);
    if (!out) return false;
    Interleave(d, frame, buffer, out);
    return d.wave.Add();
}

FLAC__StreamDecoderReadStatus Read(const FLAC__StreamDecoder*, FLAC__byte buffer[], size_t* bytes, void* client) {
    *bytes = static_cast<Decoding*>(client)->source.Read(buffer, *bytes);
    return *bytes == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
}

FLAC__StreamDecoderWriteStatus Write(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                     const FLAC__int32* const buffer[], void* client) {
    // Nothing may be thrown through libFLAC: running out of memory ends the
    // sound as the frames before have it.
    try {
        if (Take(*static_cast<Decoding*>(client), *frame, buffer)) return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    } catch (const std::exception&) {
    }
    return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
}

// libFLAC looks for the next frame itself.
void Error(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

}  // namespace

FittedSound FlacToWave(const uint8_t* data, size_t size, const DeviceFormat& device) {
    const bool ogg = data && IsOggFlac(data, size);
    if (!ogg && !(data && IsNativeFlac(data, size))) return {};
    std::string error;
    const FlacLibrary* flac = OpenFlacLibrary(error);
    if (!flac) return {{}, "libFLAC cannot be opened: " + error};
    std::unique_ptr<FLAC__StreamDecoder, decltype(flac->DecoderDelete)> decoder(flac->DecoderNew(),
                                                                                flac->DecoderDelete);
    Decoding d(data, size, device);
    const auto init = ogg ? flac->InitOggStream : flac->InitStream;
    if (!decoder || init(decoder.get(), Read, nullptr, nullptr, nullptr, nullptr, Write, nullptr, Error, &d) !=
                        FLAC__STREAM_DECODER_INIT_STATUS_OK)
        return {{}, "libFLAC cannot start decoding it"};
    flac->ProcessUntilEndOfStream(decoder.get());
    return d.wave.Finish();
}

}  // namespace gfxsdl

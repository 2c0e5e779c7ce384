// Sound files the engine tests make with real encoders, and the FLAC frames
// they find in them and rewrite, each with its CRC-8 and CRC-16 computed
// anew, as a decoder that checks them takes them.
#pragma once

#include "EngineFixture.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace enginetest {

// The bytes of a sound a real encoder makes: the command (sox, ffmpeg, flac)
// writes OUT, a file of that name in the test folder; WAV, when it names one,
// is a scratch file beside it. Empty when it failed.
inline std::string Encoded(const std::string& name, const std::string& command) {
    const std::string path = TempFolder() + name;
    std::string line;
    for (size_t at = 0; at < command.size();) {
        const std::string word = command.substr(at, 3);
        if (word == "OUT" || word == "WAV") {
            line += "'" + path + (word == "WAV" ? ".wav'" : "'");
            at += 3;
        } else {
            line += command[at++];
        }
    }
    if (std::system((line + " >/dev/null 2>&1").c_str()) != 0) return {};
    return ReadFile(path);
}

// A file of the test folder as a word of a shell command.
inline std::string Quoted(const std::string& name) { return "'" + TempFolder() + name + "'"; }

inline unsigned Byte(const std::string& bytes, size_t at) { return static_cast<uint8_t>(bytes[at]); }

// Where the body of the first metadata block of this type lies in a FLAC
// file; npos when there is none.
inline size_t FlacBlock(const std::string& flac, int type) {
    for (size_t at = 4; at + 4 <= flac.size();) {
        if ((Byte(flac, at) & 0x7F) == static_cast<unsigned>(type)) return at + 4;
        if (Byte(flac, at) & 0x80) break;
        at += 4 + (Byte(flac, at + 1) << 16 | Byte(flac, at + 2) << 8 | Byte(flac, at + 3));
    }
    return std::string::npos;
}

inline uint8_t FlacCrc8(const std::string& bytes) {
    unsigned crc = 0;
    for (char c : bytes) {
        crc ^= static_cast<uint8_t>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80 ? crc << 1 ^ 0x07 : crc << 1) & 0xFF;
    }
    return static_cast<uint8_t>(crc);
}

inline uint16_t FlacCrc16(const std::string& bytes) {
    unsigned crc = 0;
    for (char c : bytes) {
        crc ^= static_cast<unsigned>(static_cast<uint8_t>(c)) << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000 ? crc << 1 ^ 0x8005 : crc << 1) & 0xFFFF;
    }
    return static_cast<uint16_t>(crc);
}

// The length of the frame header at `at` up to its CRC-8: the coded frame
// number's first byte says how long it is; block size and rate codes may add
// bytes.
inline size_t FlacHeaderLength(const std::string& flac, size_t at) {
    size_t length = 5;
    for (unsigned lead = Byte(flac, at + 4); lead & 0x80 && (lead & 0x40); lead = (lead << 1) & 0xFF) ++length;
    const unsigned blockSize = Byte(flac, at + 2) >> 4, rate = Byte(flac, at + 2) & 0x0F;
    length += blockSize == 6 ? 1 : blockSize == 7 ? 2 : 0;
    length += rate == 12 ? 1 : rate == 13 || rate == 14 ? 2 : 0;
    return length;
}

// Where each frame of a FLAC file begins: a sync code and a header whose
// CRC-8 matches, after the metadata.
inline std::vector<size_t> FlacFrames(const std::string& flac) {
    size_t at = 4;
    while (at + 4 <= flac.size() && !(Byte(flac, at) & 0x80))
        at += 4 + (Byte(flac, at + 1) << 16 | Byte(flac, at + 2) << 8 | Byte(flac, at + 3));
    if (at + 4 <= flac.size()) at += 4 + (Byte(flac, at + 1) << 16 | Byte(flac, at + 2) << 8 | Byte(flac, at + 3));
    std::vector<size_t> frames;
    for (; at + 16 < flac.size(); ++at) {
        if (Byte(flac, at) != 0xFF || (Byte(flac, at + 1) & 0xFE) != 0xF8) continue;
        const size_t length = FlacHeaderLength(flac, at);
        if (FlacCrc8(flac.substr(at, length)) == Byte(flac, at + length)) frames.push_back(at);
    }
    return frames;
}

// What a rewritten frame says of itself: a frame header's codes.
struct FlacFrameCodes {
    unsigned channels;  // the channel assignment of independent channels: 0 mono, 1 stereo ...
    unsigned bits;      // 4 = 16, 6 = 24 bits a sample
    unsigned rate;      // 9 = 44.1 kHz, 10 = 48 kHz; 13 = in Hz, in the next two bytes
    std::string rateBytes = "";
};

// The frame at `at` made into a frame of these codes holding 65535 samples
// of silence a channel (a block longer than any an encoder writes, so that
// a decoder makes its buffers anew for it), with both CRCs right.
inline std::string RewrittenFlacFrame(const std::string& flac, size_t at, const FlacFrameCodes& codes) {
    // The coded frame number stays; the block size follows it in 16 bits.
    size_t number = 1;
    for (unsigned lead = Byte(flac, at + 4); lead & 0x80 && (lead & 0x40); lead = (lead << 1) & 0xFF) ++number;
    std::string frame = flac.substr(at, 2) + static_cast<char>(0x70 | codes.rate) +
                        static_cast<char>(codes.channels << 4 | codes.bits << 1) + flac.substr(at + 4, number) +
                        "\xFF\xFE" + codes.rateBytes;
    frame += static_cast<char>(FlacCrc8(frame));
    const unsigned channels = codes.channels < 8 ? codes.channels + 1 : 2;
    const unsigned bytes = codes.bits == 6 ? 3 : 2;
    // A constant subframe per channel: its header, then its value.
    for (unsigned c = 0; c < channels; ++c) frame += std::string(1 + bytes, '\0');
    const uint16_t crc = FlacCrc16(frame);
    return frame + static_cast<char>(crc >> 8) + static_cast<char>(crc & 0xFF);
}

}  // namespace enginetest

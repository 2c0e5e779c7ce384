/*
 * Reads a zip file's end record and central directory independently of libzip, keeping each
 * entry's local header offset and stored name. Later it checks one entry's local header and data
 * against the file size. A directory that cannot be parsed completely leaves no records, and then
 * WhyMisplaced tells nothing.
 */
#include "engine/sdl/ZipDirectory.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace gfxsdl {

namespace {

// These are the little-endian signatures of the local header, central header, end record, zip64
// locator and zip64 end record.
constexpr uint32_t kLocalHeader = 0x04034b50, kCentralHeader = 0x02014b50, kEnd = 0x06054b50;
constexpr uint32_t kZip64Locator = 0x07064b50, kZip64End = 0x06064b50;
constexpr uint64_t kLocalSize = 30, kCentralSize = 46, kEndSize = 22, kLocatorSize = 20, kZip64EndSize = 56;
constexpr uint64_t kLongestComment = 0xFFFF;
// A 32-bit field of this value stands for one in the entry's zip64 extra field.
constexpr uint64_t kInZip64 = 0xFFFFFFFFu;

// A little-endian field of length bytes; the caller has checked it is there.
uint64_t Field(const std::string& bytes, uint64_t at, int length) {
    // Bytes are taken from the highest address down, so the first byte ends up lowest.
    uint64_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<uint64_t>(i)]);
    return value;
}

// The zip file, read at any offset: a read that would run past its end
// fails.
class PackFile {
public:
    // The size stays 0 when the file cannot be opened or its end cannot be found.
    explicit PackFile(const std::string& path) : m_File(std::fopen(path.c_str(), "rb")) {
        if (m_File && fseeko(m_File, 0, SEEK_END) == 0)
            m_Size = static_cast<uint64_t>(std::max<off_t>(ftello(m_File), 0));
    }
    ~PackFile() {
        if (m_File) std::fclose(m_File);
    }
    PackFile(const PackFile&) = delete;
    PackFile& operator=(const PackFile&) = delete;

    bool IsOpen() const { return m_File != nullptr; }
    uint64_t Size() const { return m_Size; }

    bool Read(uint64_t at, uint64_t length, std::string& bytes) const {
        // Written as length > m_Size - at so that at + length cannot overflow.
        if (!m_File || at > m_Size || length > m_Size - at) return false;
        bytes.resize(static_cast<size_t>(length));
        return length == 0 || (fseeko(m_File, static_cast<off_t>(at), SEEK_SET) == 0 &&
                               std::fread(&bytes[0], 1, bytes.size(), m_File) == bytes.size());
    }

private:
    FILE* m_File;
    uint64_t m_Size = 0;
};

// Where the central directory starts, and where the end record after it
// starts, from the end record nearest the end of the file (a zip64 one when
// its locator is there).
bool FindDirectory(const PackFile& file, uint64_t& start, uint64_t& end) {
    const uint64_t size = file.Size();
    if (size < kEndSize) return false;
    // The end record is 22 bytes, followed by a comment of at most 65535, so it must start within
    // this tail.
    const uint64_t tailAt = size - std::min(size, kEndSize + kLongestComment);
    std::string tail;
    if (!file.Read(tailAt, size - tailAt, tail)) return false;
    // Scans backwards from the last place a whole end record fits, so the record nearest the
    // file's end is found first.
    for (uint64_t at = tail.size() - kEndSize + 1; at-- > 0;) {
        // A signature whose comment length would run past the tail is rejected, which skips
        // signature bytes inside a comment.
        if (Field(tail, at, 4) != kEnd || at + kEndSize + Field(tail, at + 20, 2) > tail.size()) continue;
        end = tailAt + at;
        std::string locator, zip64End;
        // A zip64 locator sits right before the end record.
        if (end >= kLocatorSize && file.Read(end - kLocatorSize, kLocatorSize, locator) &&
            Field(locator, 0, 4) == kZip64Locator) {
            // From here on, end is the zip64 end record's offset taken from the locator.
            end = Field(locator, 8, 8);
            if (!file.Read(end, kZip64EndSize, zip64End) || Field(zip64End, 0, 4) != kZip64End) return false;
            // The central directory's offset is read at byte 48 of the zip64 end record.
            start = Field(zip64End, 48, 8);
        } else {
            start = Field(tail, at + 16, 4);
        }
        return start <= end;
    }
    return false;
}

// The local header's offset from the zip64 extra field of the record at
// `at`, whose extra fields span [from, to): the sizes come first when they
// too stand there.
bool Zip64Offset(const std::string& directory, uint64_t at, uint64_t from, uint64_t to, uint64_t& offset) {
    // Each extra field is a 2-byte id and a 2-byte length, followed by its data.
    while (from + 4 <= to) {
        const uint64_t id = Field(directory, from, 2), length = Field(directory, from + 2, 2);
        from += 4;
        if (id == 1) {
            uint64_t field = from;
            // In the zip64 field, the uncompressed size (saturated at 24) comes first and then the
            // compressed size (at 20). Only those saturated in the record are present before the
            // offset.
            if (Field(directory, at + 24, 4) == kInZip64) field += 8;
            if (Field(directory, at + 20, 4) == kInZip64) field += 8;
            // The offset must lie inside both this field and the record's extra fields.
            if (field + 8 > from + length || field + 8 > to) return false;
            offset = Field(directory, field, 8);
            return true;
        }
        from += length;
    }
    return false;
}

}  // namespace

ZipDirectory::ZipDirectory(const std::string& path, uint64_t entries) : m_Path(path) {
    const PackFile file(path);
    uint64_t start = 0, end = 0;
    std::string directory;
    if (!FindDirectory(file, start, end) || !file.Read(start, end - start, directory)) return;
    std::vector<Record> records;
    uint64_t at = 0;
    for (uint64_t i = 0; i < entries; ++i) {
        // Checking directory.size() - at cannot underflow, because at never exceeds next, which is
        // bounded below.
        if (directory.size() - at < kCentralSize || Field(directory, at, 4) != kCentralHeader) return;
        const uint64_t name = at + kCentralSize, extra = name + Field(directory, at + 28, 2);
        const uint64_t comment = extra + Field(directory, at + 30, 2), next = comment + Field(directory, at + 32, 2);
        // The name, extra fields and comment must all fit in the directory read.
        if (next > directory.size()) return;
        uint64_t localHeader = Field(directory, at + 42, 4);
        // Without a zip64 field giving the offset, parsing stops.
        if (localHeader == kInZip64 && !Zip64Offset(directory, at, extra, comment, localHeader)) return;
        records.push_back({localHeader, directory.substr(name, extra - name)});
        at = next;
    }
    // Records are kept only when every entry parsed, as the header describes.
    m_Records = std::move(records);
}

std::string ZipDirectory::WhyMisplaced(uint64_t index, const std::string& storedName, uint64_t compressedSize) const {
    // A different name at this index means the directory does not match libzip's, so nothing is
    // told.
    if (index >= m_Records.size() || m_Records[index].name != storedName) return "";
    const PackFile file(m_Path);
    if (!file.IsOpen()) return "";
    const uint64_t size = file.Size(), localHeader = m_Records[index].localHeader;
    // With no slash, find_last_of gives npos, and npos + 1 is 0, so the whole path is used.
    const std::string pack = m_Path.substr(m_Path.find_last_of('/') + 1), damaged = ": the pack is damaged";
    std::string header, name;
    if (!file.Read(localHeader, kLocalSize, header)) return "its data lies outside " + pack + damaged;
    const uint64_t nameLength = Field(header, 26, 2);
    if (Field(header, 0, 4) != kLocalHeader || !file.Read(localHeader + kLocalSize, nameLength, name) ||
        name != storedName)
        return "its header is not where the directory of " + pack + " places it" + damaged;
    // The data starts after the 30-byte local header, its name and its own extra field, whose
    // length is at byte 28.
    const uint64_t data = localHeader + kLocalSize + nameLength + Field(header, 28, 2);
    // Compared as compressedSize > size - data to avoid overflow.
    if (data > size || compressedSize > size - data) return "its data runs past the end of " + pack + damaged;
    return "";
}

}  // namespace gfxsdl

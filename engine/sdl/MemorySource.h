// A file's bytes in memory, read and sought as a decoder's callbacks do.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gfxsdl {

class MemorySource {
public:
    MemorySource(const uint8_t* data, size_t size) : m_Data(data), m_Size(size) {}

    // Up to `bytes` bytes into `out`; how many there were.
    size_t Read(void* out, size_t bytes);
    // The new position, or -1, the position kept, for one outside the file.
    int64_t Seek(int64_t offset, int whence);
    int64_t Tell() const { return static_cast<int64_t>(m_At); }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_At = 0;
};

}  // namespace gfxsdl

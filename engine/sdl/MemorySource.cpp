/*
 * Reads and seeks over bytes held by pointer, with m_At as the position. Read clamps to the bytes
 * that remain, and Seek refuses positions outside 0..size.
 */
#include "engine/sdl/MemorySource.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace gfxsdl {

size_t MemorySource::Read(void* out, size_t bytes) {
    // m_At never passes m_Size, so this subtraction cannot wrap.
    bytes = std::min(bytes, m_Size - m_At);
    if (bytes > 0) std::memcpy(out, m_Data + m_At, bytes);
    m_At += bytes;
    return bytes;
}

int64_t MemorySource::Seek(int64_t offset, int whence) {
    const int64_t size = static_cast<int64_t>(m_Size);
    const int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell() : whence == SEEK_END ? size : -1;
    // For example, with size 100, SEEK_END and offset -120: -120 < -100, so the seek is refused.
    if (base < 0 || offset < -base || offset > size - base) return -1;
    m_At = static_cast<size_t>(base + offset);
    return Tell();
}

}  // namespace gfxsdl

// Unsigned integers of file headers, read from bytes in either order, and
// written little-endian.
#pragma once

#include <cstdint>

namespace gfxsdl {

inline uint32_t Big16(const uint8_t* p) { return uint32_t(p[0]) << 8 | p[1]; }
inline uint32_t Big32(const uint8_t* p) { return Big16(p) << 16 | Big16(p + 2); }
inline uint32_t Little16(const uint8_t* p) { return uint32_t(p[1]) << 8 | p[0]; }
inline uint32_t Little32(const uint8_t* p) { return Little16(p + 2) << 16 | Little16(p); }

inline void PutLittle16(uint8_t* p, uint32_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
inline void PutLittle32(uint8_t* p, uint32_t v) {
    PutLittle16(p, v);
    PutLittle16(p + 2, v >> 16);
}

}  // namespace gfxsdl

// How every engine matches a file's name against the names in its packs, so
// that the recording engine finds exactly what the real one finds.
#pragma once

#include <string>

namespace gfxnames {

// '\\' and '/' alike, leading separators dropped, ASCII letters lower-cased.
inline std::string NormalisePackName(const char* name) {
    std::string result;
    if (!name) return result;
    const char* p = name;
    while (*p == '/' || *p == '\\') ++p;
    for (; *p; ++p) {
        char c = *p;
        if (c == '\\')
            c = '/';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        result += c;
    }
    return result;
}

}  // namespace gfxnames

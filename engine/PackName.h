// How every engine matches a file's name against the names in its packs, so
// that the recording engine finds exactly what the real one finds.
#pragma once

#include <string>

namespace gfxnames {

inline bool IsPackSeparator(char c) { return c == '/' || c == '\\'; }

// '\\' and '/' alike, leading separators and "./" dropped (zip writers that
// pack "." name their entries "./scripts/menu.lua"), ASCII letters lower-cased.
inline std::string NormalisePackName(const char* name) {
    std::string result;
    if (!name) return result;
    const char* p = name;
    while (IsPackSeparator(*p) || (p[0] == '.' && IsPackSeparator(p[1]))) ++p;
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

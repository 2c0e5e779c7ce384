// One iconv conversion from one character set to another, over whole texts.
#pragma once

#include <cstddef>
#include <iconv.h>
#include <string>

namespace os {

class CharsetConverter {
public:
    struct Replacement {
        size_t skip;        // input bytes given up at a failing position
        const char* bytes;  // what stands in for them in the output
        size_t length;
    };

    CharsetConverter(const char* to, const char* from);
    ~CharsetConverter();
    CharsetConverter(const CharsetConverter&) = delete;
    CharsetConverter& operator=(const CharsetConverter&) = delete;

    // False when iconv knows either set not, or not this pair.
    bool IsOpen() const;

    // Every input position that does not convert (a bad sequence, or a
    // character the target cannot hold) is replaced.
    std::string Run(const std::string& input, const Replacement& replacement);
    // Converts all of input or fails at the first position that does not
    // convert, a sequence cut short by the end included: failedAt is its
    // offset in input.
    bool RunExactly(const std::string& input, std::string& output, size_t& failedAt);

private:
    int Step(char** in, size_t* inLeft, std::string& output);

    iconv_t m_Handle;
};

}  // namespace os

/*
 * Wraps one iconv handle. Run and RunExactly both feed the input through Step, which converts into
 * a fixed 4096-byte chunk per call and appends what it produced. An E2BIG stop therefore only
 * means the chunk filled, and the loops call again. Run replaces failing positions and goes on,
 * while RunExactly stops at the first. Both end with a null-input call that flushes any shift
 * state.
 */
#include "os/CharsetConverter.h"

#include <cerrno>

namespace os {

CharsetConverter::CharsetConverter(const char* to, const char* from) : m_Handle(iconv_open(to, from)) {}

CharsetConverter::~CharsetConverter() {
    if (IsOpen()) iconv_close(m_Handle);
}

// iconv_open returns (iconv_t)-1 on failure, so that value means not open.
bool CharsetConverter::IsOpen() const { return m_Handle != reinterpret_cast<iconv_t>(-1); }

std::string CharsetConverter::Run(const std::string& input, const Replacement& replacement) {
    std::string output;
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    int error;
    while ((error = Step(&in, &inLeft, output)) != 0) {
        if (error == E2BIG) continue;
        if ((error != EILSEQ && error != EINVAL) || inLeft == 0) break;
        // The skip is clamped to what is left: a 4-byte skip over a 2-byte tail takes 2.
        size_t skip = replacement.skip < inLeft ? replacement.skip : inLeft;
        in += skip;
        inLeft -= skip;
        output.append(replacement.bytes, replacement.length);
    }
    // Return a stateful target to its initial shift state.
    Step(nullptr, nullptr, output);
    return output;
}

bool CharsetConverter::RunExactly(const std::string& input, std::string& output, size_t& failedAt) {
    char* in = const_cast<char*>(input.data());
    size_t inLeft = input.size();
    int error;
    while ((error = Step(&in, &inLeft, output)) == E2BIG) {
    }
    if (error != 0) {
        // 10 input bytes with 3 left unconverted gives offset 7.
        failedAt = input.size() - inLeft;
        return false;
    }
    return Step(nullptr, nullptr, output) == 0;
}

// One iconv call into a chunk; the errno of a stop before the end, else 0.
int CharsetConverter::Step(char** in, size_t* inLeft, std::string& output) {
    char chunk[4096];
    char* out = chunk;
    size_t outLeft = sizeof(chunk);
    size_t result = iconv(m_Handle, in, inLeft, &out, &outLeft);
    int error = result == static_cast<size_t>(-1) ? errno : 0;
    output.append(chunk, static_cast<size_t>(out - chunk));
    return error;
}

}  // namespace os

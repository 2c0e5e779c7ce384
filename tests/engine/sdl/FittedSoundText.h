// A sound the engine fitted for the mixer, as text to compare with the bytes
// a test builds.
#pragma once

#include "engine/sdl/FittedSound.h"

#include <string>

namespace enginetest {

struct FittedText {
    std::string bytes;
    std::string refusal;
};

template <class Fit>
FittedText FitText(Fit fit, const std::string& sound) {
    const gfxsdl::FittedSound fitted = fit(reinterpret_cast<const uint8_t*>(sound.data()), sound.size());
    return {std::string(fitted.copy.begin(), fitted.copy.end()), fitted.refusal};
}

}  // namespace enginetest

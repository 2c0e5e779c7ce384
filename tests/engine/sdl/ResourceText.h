// A resource read through the engine as text, for the pack tests.
#pragma once

#include "engine/gfx.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace enginetest {

// The whole file, or "<none>" when the engine gives nothing (its size then 0).
inline std::string ResourceText(GFX* gfx, const char* name) {
    uint32_t size = 12345;
    void* data = gfx->Resource_Load(name, &size);
    if (!data) {
        EXPECT_EQ(size, 0u) << name;
        return "<none>";
    }
    std::string text(static_cast<const char*>(data), size);
    gfx->Resource_Free(data);
    return text;
}

}  // namespace enginetest

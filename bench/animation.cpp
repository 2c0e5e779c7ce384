// 1,000 animations, each updated once per iteration with one frame time:
// the work every animated sprite costs every frame. The cases differ in how
// many frame periods one update spans.
#include "engine/recording/RecordingEngine.h"
#include "helpers/gfxAnimation.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int ANIMATIONS = 1000;

void UpdateAll(benchmark::State& state, float fps, float dt) {
    GFX* gfx = gfxCreate(GFX_VERSION);
    std::vector<gfxAnimation> animations;
    animations.reserve(ANIMATIONS);
    for (int i = 0; i < ANIMATIONS; ++i) {
        animations.emplace_back(0, 16, fps, 0.0f, 0.0f, 16.0f, 16.0f);
        animations.back().Play();
        // Spread over the period, so updates do not all step together.
        animations.back().Update(0);
        animations.back().Update(static_cast<float>(i) / ANIMATIONS / fps);
    }
    for (auto _ : state) {
        for (gfxAnimation& a : animations) a.Update(dt);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(ANIMATIONS) * state.iterations());
    animations.clear();
    gfx->Release();
}

// 12 frames a second at 60 frames a second: a step every fifth update.
void BM_SlowerThanTheFrameRate(benchmark::State& state) { UpdateAll(state, 12.0f, 1.0f / 60.0f); }
BENCHMARK(BM_SlowerThanTheFrameRate);

// 60 frames a second in a frame of a tenth of a second: six steps.
void BM_SeveralPeriods(benchmark::State& state) { UpdateAll(state, 60.0f, 0.1f); }
BENCHMARK(BM_SeveralPeriods);

// A frame of five seconds (a stall) at 60 frames a second: 300 steps.
void BM_LongFrame(benchmark::State& state) { UpdateAll(state, 60.0f, 5.0f); }
BENCHMARK(BM_LongFrame);

}  // namespace

BENCHMARK_MAIN();

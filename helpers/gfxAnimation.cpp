#include "helpers/gfxAnimation.h"

#include "helpers/RoundToInt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

enum EndAction { WRAP, STOP, TURN };

// What each mode does when the next frame would be nFrames (upper) or below 0
// (lower); modes outside 0-7 wrap at both ends.
const EndAction kUpperEnd[8] = {STOP, WRAP, TURN, STOP, WRAP, WRAP, TURN, TURN};
const EndAction kLowerEnd[8] = {WRAP, STOP, STOP, TURN, WRAP, WRAP, TURN, TURN};

// Periods used up one subtraction each before whole binades are skipped: an
// update of a few periods costs a few subtractions.
constexpr int kPlainSteps = 8;

constexpr int kFractionBits = std::numeric_limits<float>::digits - 1;
constexpr uint32_t kHiddenBit = 1u << kFractionBits;

uint32_t BitsOf(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float FloatOf(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The exponent field of a positive float's ulp: subnormals share the ulp of
// the lowest normal binade, whose field is 1.
int UlpExponent(uint32_t bits) { return std::max(static_cast<int>(bits >> kFractionBits), 1); }

// A positive float in ulps of its binade.
uint32_t InUlps(uint32_t bits) { return (bits & (kHiddenBit - 1)) | (bits >> kFractionBits ? kHiddenBit : 0); }

// While x stays in its binade, `x -= s` in float takes off the same whole
// number of the binade's ulps each time: s rounded to them, a tie going
// where x's last bit becomes even. Takes all those steps at once, leaving to
// a real subtraction the step that leaves the binade and a tie on an odd x.
// x >= s > 0, both finite.
void SkipWithinBinade(float& x, float s, long long& steps) {
    const uint32_t xBits = BitsOf(x), sBits = BitsOf(s);
    const uint32_t k = InUlps(xBits);
    // s in x's ulps is whole + rest / 2^shift; under half an ulp no step changes x.
    const int shift = UlpExponent(xBits) - UlpExponent(sBits);
    if (shift > kFractionBits + 1) return;
    const uint32_t sUlps = InUlps(sBits);
    const uint32_t whole = sUlps >> shift, rest = sUlps & ((1u << shift) - 1);
    const uint32_t half = shift > 0 ? 1u << (shift - 1) : 0;
    const bool tie = shift > 0 && rest == half;
    if (tie && (k & 1u)) return;
    const uint32_t d = whole + (rest > half || (tie && (whole & 1u)) ? 1 : 0);
    if (d == 0) return;
    // A step from k stays in the binade while its exact difference does; the
    // subnormals below the lowest normal binade share its ulp.
    const uint32_t bottom = (xBits >> kFractionBits) > 1 ? kHiddenBit : 0;
    const uint32_t lowest = bottom + whole + (rest != 0 ? 1 : 0);
    if (k < lowest) return;
    const uint32_t n = (k - lowest) / d + 1;
    x = FloatOf(((static_cast<uint32_t>(UlpExponent(xBits)) - 1) << kFractionBits) + (k - n * d));
    steps += n;
}

// Runs `while (x >= s) x -= s;` in float and counts its steps, in a bounded
// number of operations. False, x left where it stuck, once a step no longer
// changes x: there that loop never ends. s > 0, x finite.
bool UseWholePeriods(float& x, float s, long long& steps) {
    for (int plain = 0; x >= s; ++plain) {
        const float left = x - s;
        if (left == x) return false;
        x = left;
        ++steps;
        if (plain >= kPlainSteps && x >= s) SkipWithinBinade(x, s, steps);
    }
    return true;
}

}  // namespace

gfxAnimation::gfxAnimation(HTEXTURE tex, int nframes, float fps, float x, float y, float w, float h)
    : gfxSprite(tex, x, y, w, h),
      orig_width(gfx ? gfx->Texture_GetWidth(tex, true) : 0),
      bPlaying(false),
      fSpeed(1.0f / fps),
      fSinceLastFrame(-1.0f),
      Mode(GFXANIM_LOOP),
      nDelta(1),
      nFrames(nframes < 1 ? 1 : nframes),
      nCurFrame(0) {
    SetFrame(0);
}

void gfxAnimation::Play() {
    bPlaying = true;
    fSinceLastFrame = -1.0f;
    StartDirection();
}

void gfxAnimation::Stop() { bPlaying = false; }

bool gfxAnimation::IsPlaying() const { return bPlaying; }

void gfxAnimation::SetMode(int mode) {
    Mode = mode;
    StartDirection();
}

void gfxAnimation::StartDirection() {
    if (Mode & GFXANIM_REV) {
        nDelta = -1;
        SetFrame(nFrames - 1);
    } else {
        nDelta = 1;
        SetFrame(0);
    }
}

void gfxAnimation::Update(float dt) {
    if (!bPlaying) return;
    if (fSinceLastFrame == -1.0f) {
        fSinceLastFrame = 0.0f;
    } else if (std::isfinite(dt)) {
        fSinceLastFrame += dt;
        if (!std::isfinite(fSinceLastFrame)) fSinceLastFrame = 0.0f;
    }
    // A negative, zero, NaN or infinite period never uses the time up.
    if (!(fSpeed > 0.0f) || !std::isfinite(fSpeed) || !(fSinceLastFrame >= fSpeed)) return;
    long long periods = 0;
    // A period too small to count against the gathered time: the whole
    // periods left are dropped unstepped.
    if (!UseWholePeriods(fSinceLastFrame, fSpeed, periods)) fSinceLastFrame = std::fmod(fSinceLastFrame, fSpeed);
    Advance(periods);
}

// As many frame steps as one Step each, in constant time: a run to the end
// in the current direction, the mode's action there, and after a wrap, or a
// turn at both ends, whole cycles of the mode skipped.
void gfxAnimation::Advance(long long steps) {
    const long long frames = nFrames < 1 ? 1 : nFrames;
    // A loop that turns at both ends repeats after twice the frame count less two steps.
    const long long pingPongCycle = frames > 1 ? 2 * frames - 2 : 2;
    int turns = 0;
    while (steps > 0 && bPlaying) {
        long long toEnd = nDelta > 0 ? frames - 1 - nCurFrame : nCurFrame;
        if (toEnd < 0) toEnd = 0;
        if (steps <= toEnd) {
            SetFrame(static_cast<int>(nCurFrame + nDelta * steps));
            return;
        }
        SetFrame(static_cast<int>(nCurFrame + nDelta * toEnd));
        steps -= toEnd + 1;
        const int delta = nDelta;
        Step();
        // Wrapped: the frames go round in this direction for good.
        if (bPlaying && nDelta == delta) {
            SetFrame(static_cast<int>((nCurFrame + nDelta * (steps % frames)) % frames));
            return;
        }
        if (++turns >= 2) steps %= pingPongCycle;
    }
}

void gfxAnimation::Step() {
    const int next = nCurFrame + nDelta;
    const bool atMode = Mode >= 0 && Mode < 8;
    EndAction action = WRAP;
    if (next == nFrames) {
        action = atMode ? kUpperEnd[Mode] : WRAP;
    } else if (next < 0) {
        action = atMode ? kLowerEnd[Mode] : WRAP;
    }
    if (action == STOP) bPlaying = false;
    if (action == TURN) nDelta = -nDelta;
    if (bPlaying) SetFrame(nCurFrame + nDelta);
}

void gfxAnimation::SetFrame(int n) {
    const int frames = nFrames < 1 ? 1 : nFrames;
    const int wr = RoundToInt(width);
    const int ncols = wr >= 1 ? orig_width / wr : 0;

    n %= frames;
    if (n < 0) n += frames;
    nCurFrame = n;

    float fx = tx + static_cast<float>(n) * width;
    float fy = ty;
    // Without a whole frame per row there is no grid: the frame stays in the
    // first row, and the sprite draws.
    if (fx > static_cast<float>(orig_width) - width && ncols >= 1) {
        // In 64 bits the first row's count stays whole however far the
        // rectangle lies off the image; held at 2^62 so that m cannot overflow.
        constexpr long long kFar = 1LL << 62;
        const long long first =
            std::clamp(RoundToSaturated<long long>(static_cast<float>(orig_width) - tx), -kFar, kFar) / wr;
        const long long m = n - first;
        fx = width * static_cast<float>(m % ncols);
        fy = ty + height * static_cast<float>(m / ncols + 1);
    }
    SetTexCoords(fx, fy, width, height);
    ReapplyFlip();
}

int gfxAnimation::GetFrame() const { return nCurFrame; }

int gfxAnimation::GetFrames() const { return nFrames; }

void gfxAnimation::SetTextureRect(float x, float y, float w, float h) {
    gfxSprite::SetTextureRect(x, y, w, h, true);
    SetFrame(nCurFrame);
}

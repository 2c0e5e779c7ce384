// The contract of engine/gfx.h as one typed suite, run on the real engine
// (tests/engine/sdl/) and on the recording one (tests/engine/recording/), so
// that the host's tests on the recording engine hold on the real one too.
// Each instantiation is named after its engine (RecordingEngine/..., SdlEngine/...),
// which CTest shows as RecordingEngine.Rule<0>.
//
// An engine takes part through a struct of static functions:
//   Initiated()              the engine of this test, initiated with a 64 x 48
//                            screen and sound on, nothing else set
//   Fresh()                  a new engine in its place: no state set, not initiated
//   Restart(sound)           shut down and initiated again (64 x 48, sound as given)
//   Done()                   after each test, whatever it did to the engine
//   PutFile(name, bytes)     a name under which Resource_Load finds the bytes
//   PutPicture(name, w, h, argb)  a name under which Texture_Load finds the picture
//   SnapshotPath(name)       a path System_Snapshot may write
#pragma once

#include "tests/engine/EngineHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace enginetest {

// The screen size that Initiated and Restart give the engine. Screen, snapshot and initiate-error
// checks compare against it, so a 64 x 48 screen holds kContractWidth * kContractHeight = 3072
// pixels.
constexpr int kContractWidth = 64;
constexpr int kContractHeight = 48;

// Frames of the loop test: the frame function ends the loop at its third call.
inline int g_ContractFrames = 0;
// Counts calls of ContractRender. The loop test resets it together with g_ContractFrames, because
// both are globals that every instantiation of the suite shares.
inline int g_ContractRenders = 0;
// Returns true only on its third call, which asks the loop to end. Any later call returns false
// again, so the loop must stop at the first true.
inline bool ContractFrame() { return ++g_ContractFrames == 3; }
// Only counts the call and never asks the loop to end. Ending the loop is left to ContractFrame
// alone.
inline bool ContractRender() {
    ++g_ContractRenders;
    return false;
}
// Set as the frame function where no loop may run. If it is ever called, it records a failure and
// returns true, so a loop that wrongly started still ends at once.
inline bool ContractNeverRuns() {
    ADD_FAILURE() << "a loop ran";
    return true;
}

// Fixture for every contract test: SetUp takes the engine from Engine::Initiated, and TearDown
// frees the handles made through Target and Texture. The tests also push their loaded textures
// into textures so that TearDown frees them too.
template <class Engine>
class EngineContract : public ::testing::Test {
protected:
    // A fatal assertion in SetUp keeps the test body from running, so no test reaches gfx as null.
    void SetUp() override {
        gfx = Engine::Initiated();
        ASSERT_NE(gfx, nullptr);
    }
    // Frees every recorded handle, and only then hands the engine to Engine::Done, because freeing
    // needs the engine. The lists may hold 0 from a failed create or load; BadHandlesDoNothing
    // requires freeing such a handle to do nothing.
    void TearDown() override {
        for (HTEXTURE t : textures) gfx->Texture_Free(t);
        for (HTARGET t : targets) gfx->Target_Free(t);
        Engine::Done();
    }

    // Records the target for TearDown even when creation failed and gave 0.
    HTARGET Target(int w, int h) {
        HTARGET t = gfx->Target_Create(w, h, false);
        targets.push_back(t);
        return t;
    }
    // Records the texture for TearDown even when creation failed and gave 0.
    HTEXTURE Texture(const std::vector<uint32_t>& argb, int w, int h) {
        HTEXTURE t = MakeTexture(gfx, argb, w, h);
        textures.push_back(t);
        return t;
    }
    // The quad is passed by address for this one call only. A test may therefore pass a temporary
    // quad.
    void Draw(const gfxQuad& q) { gfx->Gfx_RenderQuad(&q); }
    // Reads the texels of the texture that belongs to target, so a scene's result is checked
    // through the same texture read as any other texture.
    std::vector<uint32_t> Picture(HTARGET target) { return ReadTexture(gfx, gfx->Target_GetTexture(target)); }
    // The screen's picture, as a snapshot loaded back shows it.
    std::vector<uint32_t> Screen() {
        // The screen cannot be read directly, so it goes through a snapshot file that is loaded
        // back and read. A failed snapshot gives an empty vector, so a comparison fails with a
        // message instead of reading a null texture. The loaded shot is freed at once rather than
        // recorded.
        const std::string path = Engine::SnapshotPath("contract-screen.bmp");
        if (!gfx->System_Snapshot(path.c_str())) return {};
        HTEXTURE shot = gfx->Texture_Load(path.c_str());
        std::vector<uint32_t> texels = ReadTexture(gfx, shot);
        gfx->Texture_Free(shot);
        return texels;
    }

    // Set by SetUp; each test copies it into a local of the same name.
    GFX* gfx = nullptr;
    // Textures that TearDown frees.
    std::vector<HTEXTURE> textures;
    // Targets that TearDown frees.
    std::vector<HTARGET> targets;
};

// Declares the typed suite. Its tests run only for the engine types that an instantiation
// elsewhere names.
TYPED_TEST_SUITE_P(EngineContract);

// gfxCreate gives the one existing engine for the right version, with a reference added, and gives
// null for any other version.
TYPED_TEST_P(EngineContract, OneEngineForOneVersionCountedByReference) {
    GFX* gfx = this->gfx;
    // Both wrong versions must give null rather than a second engine.
    EXPECT_EQ(gfxCreate(0x17F), nullptr);
    EXPECT_EQ(gfxCreate(0), nullptr);
    GFX* again = gfxCreate(GFX_VERSION);
    EXPECT_EQ(again, gfx);
    // Drops only the reference just taken. The width read afterwards shows that the fixture's
    // engine is still alive.
    again->Release();
    EXPECT_EQ(gfx->System_GetState(GFX_SCREENWIDTH), kContractWidth);  // still alive
}

// Takes its own engine from Fresh instead of the fixture's, to see the defaults before any
// Initiate.
TYPED_TEST_P(EngineContract, AFreshEngineHasTheDefaultsAndMakesNothingBeforeInitiate) {
    GFX* gfx = TypeParam::Fresh();
    ASSERT_NE(gfx, nullptr);
    // The files are put in place first, so the loads below fail for want of initiation and not for
    // a missing file.
    const std::string picture = TypeParam::PutPicture("fresh.tga", 2, 2, std::vector<uint32_t>(4, 0xFFFFFFFF));
    const std::string sound = TypeParam::PutFile("fresh.wav", Wave(0.1));
    // Windowed, sound and hidden mouse are on by default; the splash is off.
    for (gfxBoolState s : {GFX_WINDOWED, GFX_USESOUND, GFX_HIDEMOUSE}) EXPECT_TRUE(gfx->System_GetState(s)) << s;
    EXPECT_FALSE(gfx->System_GetState(GFX_SHOWSPLASH));
    // Default size 800 x 600 x 32, full volumes, no frame-rate limit, and icon -1.
    const std::pair<gfxIntState, int> ints[] = {
        {GFX_SCREENWIDTH, 800}, {GFX_SCREENHEIGHT, 600}, {GFX_SCREENBPP, 32}, {GFX_FXVOLUME, 100},
        {GFX_MUSVOLUME, 100},   {GFX_STREAMVOLUME, 100}, {GFX_FPS, 0},        {GFX_ICON, -1}};
    for (const auto& state : ints) EXPECT_EQ(gfx->System_GetState(state.first), state.second) << state.first;
    EXPECT_STREQ(gfx->System_GetState(GFX_TITLE), "Brindlewick");
    EXPECT_STREQ(gfx->System_GetState(GFX_LOGFILE), "");
    EXPECT_STREQ(gfx->System_GetError(), "");

    // Texels for Texture_CreateFrom; without initiation no texture may be made from them.
    const uint32_t white[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    EXPECT_EQ(gfx->Texture_Create(2, 2), 0u);
    EXPECT_EQ(gfx->Texture_CreateFrom(2, 2, white), 0u);
    EXPECT_EQ(gfx->Texture_Load(picture.c_str()), 0u);
    EXPECT_EQ(gfx->Target_Create(2, 2, false), 0u);
    EXPECT_EQ(gfx->Effect_Load(sound.c_str()), 0u);
    // Even the screen scene, target 0, cannot begin before initiation.
    EXPECT_FALSE(gfx->Gfx_BeginScene(0));
    EXPECT_FALSE(gfx->System_Snapshot(TypeParam::SnapshotPath("fresh.bmp").c_str()));
    // Start must fail without running a frame; ContractNeverRuns reports a failure if a frame
    // runs.
    gfx->System_SetState(GFX_FRAMEFUNC, ContractNeverRuns);
    EXPECT_FALSE(gfx->System_Start());

    // A screen without pixels opens no window.
    for (int width : {0, -1}) {
        // Width 0 and width -1 both count as a screen without pixels.
        gfx->System_SetState(GFX_SCREENWIDTH, width);
        EXPECT_FALSE(gfx->System_Initiate()) << width;
    }
    // The failed Initiate calls must leave the engine uninitiated, so it still makes no texture.
    EXPECT_EQ(gfx->Texture_Create(2, 2), 0u);
}

// A failed Initiate leaves a readable error, and a successful one clears it.
TYPED_TEST_P(EngineContract, AFailedInitiateSaysWhyUntilOneSucceeds) {
    GFX* gfx = this->gfx;
    EXPECT_STREQ(gfx->System_GetError(), "");
    // Shut down first, so that each Initiate below starts from an engine that is not initiated.
    gfx->System_Shutdown();
    for (int width : {0, -1}) {
        gfx->System_SetState(GFX_SCREENWIDTH, width);
        EXPECT_FALSE(gfx->System_Initiate()) << width;
        // The message names the asked width and the kept height. For width -1 it reads "the screen
        // size -1x48 is not valid".
        EXPECT_EQ(gfx->System_GetError(), "the screen size " + std::to_string(width) + "x48 is not valid");
    }
    // Restart initiates at 64 x 48 again, replacing the bad width. The error must then be empty.
    ASSERT_TRUE(TypeParam::Restart(true));
    EXPECT_STREQ(gfx->System_GetError(), "");
}

TYPED_TEST_P(EngineContract, StatesReadBackWithinTheirRanges) {
    GFX* gfx = this->gfx;
    // The engine outlives the test, so the title is copied here and set back below.
    const std::string title = gfx->System_GetState(GFX_TITLE);
    gfx->System_SetState(GFX_TITLE, "Title of the test");
    EXPECT_STREQ(gfx->System_GetState(GFX_TITLE), "Title of the test");
    gfx->System_SetState(GFX_TITLE, title.c_str());
    // Each case sets one value and expects the value read back. Volumes are clamped to 0..100, so
    // 150 reads 100 and -5 reads 0. Negative FPS reads 0. BPP 16 reads 32. The width keeps its
    // initiated 64.
    const struct {
        gfxIntState state;
        int set, got;
    } cases[] = {{GFX_FXVOLUME, 150, 100},   {GFX_MUSVOLUME, -5, 0},
                 {GFX_STREAMVOLUME, 40, 40}, {GFX_FPS, -3, 0},
                 {GFX_FPS, 60, 60},          {GFX_SCREENWIDTH, 1000, kContractWidth},  // read by System_Initiate only
                 {GFX_SCREENBPP, 16, 32}};
    for (const auto& c : cases) {
        gfx->System_SetState(c.state, c.set);
        EXPECT_EQ(gfx->System_GetState(c.state), c.got) << c.state << " set to " << c.set;
    }
    // Sets the volumes and FPS back, so later tests on the same engine find them as before.
    for (gfxIntState volume : {GFX_FXVOLUME, GFX_MUSVOLUME, GFX_STREAMVOLUME}) gfx->System_SetState(volume, 100);
    gfx->System_SetState(GFX_FPS, GFXFPS_UNLIMITED);
}

// Freed handles are dead at once, and no id comes back, also after a shutdown
// (which frees everything and makes nothing until the next initiation).
TYPED_TEST_P(EngineContract, HandlesAreNeverReused) {
    GFX* gfx = this->gfx;
    const std::string sound = TypeParam::PutFile("handles.wav", Wave(0.1));
    std::set<uint32_t> textures, targets, effects, channels;
    // One round makes and frees five of each kind: textures both ways, targets, effects and
    // channels.
    auto round = [&] {
        for (int i = 0; i < 5; ++i) {
            const uint32_t texel = 0xFF808080;
            for (HTEXTURE t : {gfx->Texture_Create(2, 2), gfx->Texture_CreateFrom(1, 1, &texel)}) {
                EXPECT_TRUE(textures.insert(t).second) << t;
                gfx->Texture_Free(t);
                // A freed texture reads width 0 at once.
                EXPECT_EQ(gfx->Texture_GetWidth(t), 0);
            }
            HTARGET target = gfx->Target_Create(2, 2, false);
            EXPECT_TRUE(targets.insert(target).second) << target;
            // A target's texture draws its id from the same space as other textures, so it must
            // differ from all of them.
            EXPECT_TRUE(textures.insert(gfx->Target_GetTexture(target)).second);
            gfx->Target_Free(target);
            EXPECT_EQ(gfx->Target_GetTexture(target), 0u);

            HEFFECT effect = gfx->Effect_Load(sound.c_str());
            EXPECT_TRUE(effects.insert(effect).second) << effect;
            // The voice of a stopped channel is free again; its id is not.
            HCHANNEL first = gfx->Effect_PlayEx(effect, 100, 0, 1.0f, true);
            EXPECT_TRUE(channels.insert(first).second) << first;
            gfx->Channel_Stop(first);
            EXPECT_FALSE(gfx->Channel_IsPlaying(first));
            // May take the voice that first just freed, but must get a new id.
            HCHANNEL second = gfx->Effect_PlayEx(effect, 50, -40, 1.0f, true);
            EXPECT_TRUE(channels.insert(second).second) << second;
            gfx->Channel_Stop(first);  // an ended handle: the new sound goes on
            gfx->Channel_Pause(first);
            EXPECT_TRUE(gfx->Channel_IsPlaying(second));
            // Freeing the effect stops its channels. A freed effect then plays nothing and gives
            // channel 0.
            gfx->Effect_Free(effect);
            EXPECT_FALSE(gfx->Channel_IsPlaying(second));
            EXPECT_EQ(gfx->Effect_PlayEx(effect), 0u);
        }
    };
    round();
    // Handles made just before the shutdown, to check that the shutdown kills them.
    HTEXTURE kept = gfx->Texture_Create(2, 2);
    HTARGET keptTarget = gfx->Target_Create(2, 2, false);
    HEFFECT keptEffect = gfx->Effect_Load(sound.c_str());
    gfx->System_Shutdown();
    EXPECT_EQ(gfx->Texture_GetWidth(kept), 0);
    EXPECT_EQ(gfx->Target_GetTexture(keptTarget), 0u);
    EXPECT_EQ(gfx->Effect_PlayEx(keptEffect), 0u);
    // Between shutdown and restart nothing can be made, not even a scene.
    EXPECT_EQ(gfx->Texture_Create(2, 2), 0u);
    const uint32_t texel = 0xFF808080;
    EXPECT_EQ(gfx->Texture_CreateFrom(1, 1, &texel), 0u);
    EXPECT_EQ(gfx->Target_Create(2, 2, false), 0u);
    EXPECT_EQ(gfx->Effect_Load(sound.c_str()), 0u);
    EXPECT_FALSE(gfx->Gfx_BeginScene(0));
    ASSERT_TRUE(TypeParam::Restart(true));
    // The kept ids join the sets, so the second round may not hand any of them out again, nor any
    // id from the first round.
    textures.insert(kept);
    targets.insert(keptTarget);
    effects.insert(keptEffect);
    round();
}

// Each bad value is tried as a texture, target, effect and channel handle: 0, an id never handed
// out, and a freed texture's id.
TYPED_TEST_P(EngineContract, BadHandlesDoNothing) {
    GFX* gfx = this->gfx;
    HTEXTURE freed = gfx->Texture_Create(2, 2);
    gfx->Texture_Free(freed);
    for (uint32_t bad : {0u, 0x7FFFFFFu, freed}) {
        EXPECT_EQ(gfx->Texture_GetWidth(bad), 0);
        EXPECT_EQ(gfx->Texture_GetHeight(bad, true), 0);
        EXPECT_EQ(gfx->Texture_Lock(bad), nullptr);
        // Unlock, Free and the channel calls have no result. Passing means they return without
        // harm and leave later calls working.
        gfx->Texture_Unlock(bad);
        gfx->Texture_Free(bad);
        EXPECT_EQ(gfx->Target_GetTexture(bad), 0u);
        gfx->Target_Free(bad);
        EXPECT_EQ(gfx->Effect_PlayEx(bad), 0u);
        gfx->Effect_Free(bad);
        gfx->Channel_SetVolume(bad, 50);
        gfx->Channel_Pause(bad);
        gfx->Channel_Resume(bad);
        gfx->Channel_Stop(bad);
        EXPECT_FALSE(gfx->Channel_IsPlaying(bad));
    }
    // A scene cannot begin on a target id that was never handed out.
    EXPECT_FALSE(gfx->Gfx_BeginScene(0x7FFFFFF));
    // size starts at 99, so the test sees that a failed load sets it to 0.
    uint32_t size = 99;
    EXPECT_EQ(gfx->Resource_Load("no/such/file.txt", &size), nullptr);
    EXPECT_EQ(size, 0u);
    // Missing is not unreadable.
    EXPECT_STREQ(gfx->Resource_GetError(), "");
    // A null name gives no data, and freeing null does nothing.
    EXPECT_EQ(gfx->Resource_Load(nullptr), nullptr);
    gfx->Resource_Free(nullptr);
    EXPECT_EQ(gfx->Texture_Load(nullptr), 0u);
    EXPECT_EQ(gfx->Texture_Load("no/such/picture.png"), 0u);
    EXPECT_EQ(gfx->Effect_Load(nullptr), 0u);
    EXPECT_EQ(gfx->Effect_Load("no/such/sound.wav"), 0u);
    EXPECT_FALSE(gfx->Input_GetEvent(nullptr));
    // Key codes outside 0..255 read as not pressed.
    EXPECT_FALSE(gfx->Input_GetKeyState(-1));
    EXPECT_FALSE(gfx->Input_GetKeyState(256));
}

// Each side must lie in 1..16384. Creating from nothing, from texels, or as a target follows the
// same rule.
TYPED_TEST_P(EngineContract, SidesOfOneTo16384Texels) {
    GFX* gfx = this->gfx;
    const struct {
        int width, height;
        bool made;
    } cases[] = {{16384, 1, true}, {1, 16384, true}, {16385, 1, false}, {1, 16385, false},
                 {0, 4, false},    {4, -1, false},   {-5, -5, false}};
    // 16385 texels cover the largest single-row case, 16385 x 1, so an accepted size never reads
    // past the buffer.
    const std::vector<uint32_t> texels(16385, 0xFF102030);
    for (const auto& c : cases) {
        for (HTEXTURE tex :
             {gfx->Texture_Create(c.width, c.height), gfx->Texture_CreateFrom(c.width, c.height, texels.data())}) {
            EXPECT_EQ(tex != 0, c.made) << c.width << " x " << c.height;
            // A rejected size gives handle 0, whose width reads 0.
            EXPECT_EQ(gfx->Texture_GetWidth(tex), c.made ? c.width : 0);
            gfx->Texture_Free(tex);
        }
        HTARGET target = gfx->Target_Create(c.width, c.height, false);
        EXPECT_EQ(target != 0, c.made) << "target " << c.width << " x " << c.height;
        gfx->Target_Free(target);
    }
    // Loading obeys the limit too. A 16384-wide picture loads; a 16385-wide one gives a texture of
    // width 0.
    for (int width : {16384, 16385}) {
        const std::string name = TypeParam::PutPicture("wide" + std::to_string(width) + ".tga", width, 1,
                                                       std::vector<uint32_t>(static_cast<size_t>(width), 0xFF102030));
        HTEXTURE tex = gfx->Texture_Load(name.c_str());
        EXPECT_EQ(gfx->Texture_GetWidth(tex, true), width == 16384 ? width : 0);
        gfx->Texture_Free(tex);
    }
}

TYPED_TEST_P(EngineContract, PicturesLoadAtTheirSizeWithTheirTexels) {
    GFX* gfx = this->gfx;
    const std::vector<uint32_t> texels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, 0xFF000000, 0x00000000};
    const std::string name = TypeParam::PutPicture("picture.tga", 3, 2, texels);
    HTEXTURE tex = gfx->Texture_Load(name.c_str());
    // Recorded before the assertion, so TearDown frees it whatever happens. A 0 recorded here is
    // harmless.
    this->textures.push_back(tex);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(gfx->Texture_GetWidth(tex, true), 3);
    EXPECT_EQ(gfx->Texture_GetHeight(tex, true), 2);
    EXPECT_EQ(gfx->Texture_GetWidth(tex, false), 3);  // no surface is larger than its picture
    EXPECT_EQ(gfx->Texture_GetHeight(tex, false), 2);
    // The texels come back as stored, including the half-transparent one and the fully transparent
    // black one.
    EXPECT_EQ(ReadTexture(gfx, tex), texels);
}

// Made from texels, a texture holds them as given, also where a lock or a
// quad shows them: a texel's colour stays whatever its alpha, 0 included.
TYPED_TEST_P(EngineContract, TexturesMadeFromTexelsHoldThem) {
    GFX* gfx = this->gfx;
    // Alpha 0 with white colour, and 0x01020304 with alpha 1. These show that colour is kept under
    // low or zero alpha.
    const std::vector<uint32_t> texels = {0xFFFF0000, 0x80FFFFFF, 0x00FFFFFF, 0xFF0000FF, 0x01020304, 0x00000000};
    HTEXTURE tex = gfx->Texture_CreateFrom(3, 2, texels.data());
    this->textures.push_back(tex);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(gfx->Texture_GetWidth(tex, true), 3);
    EXPECT_EQ(gfx->Texture_GetHeight(tex, true), 2);
    EXPECT_EQ(ReadTexture(gfx, tex), texels);
    // The target has the texture's size, so each texel lands on one pixel.
    HTARGET target = this->Target(3, 2);
    ASSERT_TRUE(gfx->Gfx_BeginScene(target));
    gfx->Gfx_Clear(0);
    // The quad is drawn over a background of 0. The expected value for each texel comes from
    // ExpectedBlend with a white vertex colour, within one step.
    this->Draw(MakeQuad(0, 0, 3, 2, tex, BLEND_COLORMUL | BLEND_ALPHAADD));
    gfx->Gfx_EndScene();
    const std::vector<uint32_t> picture = this->Picture(target);
    ASSERT_EQ(picture.size(), texels.size());
    for (size_t i = 0; i < texels.size(); ++i)
        EXPECT_TRUE(ColorNear(picture[i], ExpectedBlend(texels[i], 0xFFFFFFFF, 0, BLEND_COLORMUL | BLEND_ALPHAADD), 1))
            << i;
    // Without texels there is no texture.
    EXPECT_EQ(gfx->Texture_CreateFrom(3, 2, nullptr), 0u);
}

TYPED_TEST_P(EngineContract, LocksGiveTexelsTopDownAndOnlyWritableOnesChangeThem) {
    GFX* gfx = this->gfx;
    HTEXTURE tex = gfx->Texture_Create(4, 3);
    this->textures.push_back(tex);
    ASSERT_NE(tex, 0u);
    EXPECT_EQ(gfx->Texture_GetWidth(tex), 4);
    EXPECT_EQ(gfx->Texture_GetHeight(tex, true), 3);
    // A new texture starts transparent black.
    EXPECT_EQ(ReadTexture(gfx, tex), std::vector<uint32_t>(12, 0u));  // transparent black

    uint32_t* texels = gfx->Texture_Lock(tex, false);
    ASSERT_NE(texels, nullptr);
    // A second lock fails while the first is held, whether read-only or not.
    EXPECT_EQ(gfx->Texture_Lock(tex, true), nullptr);  // locked already
    // Each texel gets its own value. Texel 1 gets 0x02040608, texel 11 gets 0x0C182430.
    for (uint32_t i = 0; i < 12; ++i) texels[i] = 0x01020304u * (i + 1);
    gfx->Texture_Unlock(tex);
    std::vector<uint32_t> all = ReadTexture(gfx, tex);
    ASSERT_EQ(all.size(), 12u);
    for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(all[i], 0x01020304u * (i + 1));

    // A rectangle: the pointer is at (left, top), the pitch the surface width.
    uint32_t* part = gfx->Texture_Lock(tex, false, 1, 1, 2, 2);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part[0], all[5]);
    part[0] = part[1] = part[4] = part[5] = 0xDEADBEEF;
    gfx->Texture_Unlock(tex);
    std::vector<uint32_t> after = ReadTexture(gfx, tex);
    for (int i = 0; i < 12; ++i) {
        bool inside = (i == 5 || i == 6 || i == 9 || i == 10);
        EXPECT_EQ(after[static_cast<size_t>(i)], inside ? 0xDEADBEEFu : all[static_cast<size_t>(i)]) << i;
    }
    // A read-only lock changes nothing, whatever is written into it.
    uint32_t* readOnly = gfx->Texture_Lock(tex, true);
    // The write lands in the lock's memory, but Unlock must not store it.
    readOnly[0] = 0;
    gfx->Texture_Unlock(tex);
    EXPECT_EQ(ReadTexture(gfx, tex)[0], all[0]);

    // Left 3 plus width 2 reaches column 5 of a 4-wide surface.
    EXPECT_EQ(gfx->Texture_Lock(tex, true, 3, 0, 2, 1), nullptr);  // past the right edge
    EXPECT_EQ(gfx->Texture_Lock(tex, true, -1, 0, 1, 1), nullptr);
    // Top 2 plus height 2 reaches row 4 of a 3-high surface.
    EXPECT_EQ(gfx->Texture_Lock(tex, true, 0, 2, 1, 2), nullptr);
}

TYPED_TEST_P(EngineContract, EveryBlendCombinationOnAKnownTexture) {
    GFX* gfx = this->gfx;
    // Half-transparent texel, mostly opaque vertex colour, opaque background: each blend mode then
    // gives a different result.
    const uint32_t texel = Argb(0x80, 0x20, 0x90, 0xF0);
    const uint32_t vertex = Argb(0xC0, 0x80, 0xA0, 0x20);
    const uint32_t background = Argb(0xFF, 0x10, 0x40, 0x30);
    HTEXTURE tex = this->Texture(std::vector<uint32_t>(4, texel), 2, 2);
    HTARGET target = this->Target(2, 2);
    // All eight blend values, each on a fresh clear of the same target.
    for (int blend : {0, 1, 2, 3, 4, 5, 6, 7}) {
        ASSERT_TRUE(gfx->Gfx_BeginScene(target));
        gfx->Gfx_Clear(background);
        this->Draw(MakeQuad(0, 0, 2, 2, tex, blend, vertex));
        gfx->Gfx_EndScene();
        std::vector<uint32_t> picture = this->Picture(target);
        ASSERT_EQ(picture.size(), 4u);
        // Depth writing has no effect without a depth buffer: 4-7 equal 0-3.
        uint32_t expected = ExpectedBlend(texel, vertex, background, blend & 3);
        // Every pixel may differ from the expected value by at most 2 per channel.
        for (uint32_t px : picture) EXPECT_TRUE(ColorNear(px, expected, 2)) << "blend " << blend;
    }
}

TYPED_TEST_P(EngineContract, OneToOneQuadPutsEachTexelOnOnePixel) {
    GFX* gfx = this->gfx;
    std::vector<uint32_t> texels;
    // Sixteen opaque, distinct colours. Texel i has red i*16 and green 255-i*16, so a misplaced
    // texel shows.
    for (int i = 0; i < 16; ++i) texels.push_back(Argb(0xFF, i * 16, 255 - i * 16, (i * 37) & 0xFF));
    HTEXTURE tex = this->Texture(texels, 4, 4);
    HTARGET target = this->Target(8, 8);
    ASSERT_TRUE(gfx->Gfx_BeginScene(target));
    gfx->Gfx_Clear(0);
    // A 4 x 4 quad at (3,2) in an 8 x 8 target. Pixel (x,y) inside it shows texel (y-2)*4+(x-3);
    // pixel (4,3) shows texel 5.
    this->Draw(MakeQuad(3, 2, 4, 4, tex));
    gfx->Gfx_EndScene();
    std::vector<uint32_t> picture = this->Picture(target);
    ASSERT_EQ(picture.size(), 64u);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            bool inside = x >= 3 && x < 7 && y >= 2 && y < 6;
            uint32_t expected = inside ? texels[static_cast<size_t>((y - 2) * 4 + (x - 3))] : 0u;
            EXPECT_EQ(picture[static_cast<size_t>(y * 8 + x)], expected) << x << "," << y;
        }
}

// Outside a scene quads, clears and clipping do nothing, now or later.
TYPED_TEST_P(EngineContract, DrawingHappensInScenesOnly) {
    GFX* gfx = this->gfx;
    HTARGET target = this->Target(4, 4);
    // The screen scene is opened first, and a target scene is then opened inside it.
    ASSERT_TRUE(gfx->Gfx_BeginScene(0));
    EXPECT_FALSE(gfx->Gfx_BeginScene(0));  // open already
    gfx->Gfx_Clear(0xFF000000);
    ASSERT_TRUE(gfx->Gfx_BeginScene(target));
    EXPECT_FALSE(gfx->Gfx_BeginScene(target));
    gfx->Gfx_Clear(0xFF000000);
    // Three ends: the first closes the target scene, the second the screen scene, and the third
    // finds none open.
    gfx->Gfx_EndScene();
    gfx->Gfx_EndScene();
    gfx->Gfx_EndScene();  // none open: nothing

    // Clipping, a quad and a clear outside any scene. None may reach the screen, which stays as
    // the black clear left it.
    gfx->Gfx_SetClipping(1, 1, 1, 1);
    this->Draw(MakeQuad(0, 0, 64, 48, 0, BLEND_DEFAULT, 0xFFFFFFFF));
    gfx->Gfx_Clear(0xFFFF0000);
    EXPECT_EQ(this->Screen(), std::vector<uint32_t>(kContractWidth * kContractHeight, 0xFF000000u));
    // An empty scene on the target must show only the black clear from before. No quad is kept for
    // it.
    ASSERT_TRUE(gfx->Gfx_BeginScene(target));
    gfx->Gfx_EndScene();
    EXPECT_EQ(this->Picture(target), std::vector<uint32_t>(16, 0xFF000000u)) << "a quad was kept for a later scene";
    ASSERT_TRUE(gfx->Gfx_BeginScene(target));
    // The clear fills all 16 pixels, so the 1,1,1,1 clipping set outside a scene did not hold.
    gfx->Gfx_Clear(0xFF00FF00);
    gfx->Gfx_EndScene();
    EXPECT_EQ(this->Picture(target), std::vector<uint32_t>(16, 0xFF00FF00u)) << "the clipping outside a scene held";
}

TYPED_TEST_P(EngineContract, ClippingIsClampedToTheTargetAndHoldsForClears) {
    GFX* gfx = this->gfx;
    HTARGET target = this->Target(8, 8);
    // Clipping is clamped to the target: {2,3,3,2} draws x 2..5 and y 3..5. Size 0 means no
    // clipping. {-2,-2,4,5} clamps to 0..2 by 0..3. {6,5,10,10} clamps to 6..8. {9,9,...} draws
    // nothing. 2000000000 plus 2000000000 overflows int, yet still draws nothing.
    struct Case {
        int x, y, w, h;      // clipping asked for
        int x0, y0, x1, y1;  // drawn area expected
    } cases[] = {
        {2, 3, 3, 2, 2, 3, 5, 5},
        {0, 0, 0, 0, 0, 0, 8, 8},
        {-2, -2, 4, 5, 0, 0, 2, 3},
        {6, 5, 10, 10, 6, 5, 8, 8},
        {9, 9, 2, 2, 0, 0, 0, 0},
        // Far enough out that the far edge passes the int range.
        {2000000000, 0, 2000000000, 4, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Each case is tried with a clear and with a quad, because the clipping must hold for
        // both.
        for (bool clear : {false, true}) {
            ASSERT_TRUE(gfx->Gfx_BeginScene(target));
            // The clear before SetClipping fills the whole target black, so anything outside the
            // area stays black.
            gfx->Gfx_Clear(0xFF000000);
            gfx->Gfx_SetClipping(c.x, c.y, c.w, c.h);
            if (clear)
                gfx->Gfx_Clear(0xFFFFFFFF);
            else
                this->Draw(MakeQuad(0, 0, 8, 8, 0));
            gfx->Gfx_EndScene();
            // A new scene starts without clipping.
            std::vector<uint32_t> picture = this->Picture(target);
            ASSERT_EQ(picture.size(), 64u);
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) {
                    bool inside = x >= c.x0 && x < c.x1 && y >= c.y0 && y < c.y1;
                    EXPECT_EQ(picture[static_cast<size_t>(y * 8 + x)], inside ? 0xFFFFFFFFu : 0xFF000000u)
                        << (clear ? "clear" : "quad") << ", clip " << c.x << "," << c.y << "," << c.w << "," << c.h
                        << " at " << x << "," << y;
                }
        }
    }
}

TYPED_TEST_P(EngineContract, TargetSceneInsideTheScreensReturnsToTheScreenIntact) {
    GFX* gfx = this->gfx;
    HTARGET target = this->Target(4, 4);
    ASSERT_TRUE(gfx->Gfx_BeginScene(0));
    gfx->Gfx_Clear(0xFF0000FF);
    // Clips the screen to its left 32 columns.
    gfx->Gfx_SetClipping(0, 0, 32, 48);
    // Red 4 x 4 quad at (2,2), within the clipping.
    this->Draw(MakeQuad(2, 2, 4, 4, 0, BLEND_DEFAULT, 0xFFFF0000));
    ASSERT_TRUE(gfx->Gfx_BeginScene(target));
    gfx->Gfx_Clear(0xFF00FF00);  // the whole target: its scene is not clipped
    // White over the target's top-left 2 x 2. Its bottom-right stays green.
    this->Draw(MakeQuad(0, 0, 2, 2, 0, BLEND_DEFAULT, 0xFFFFFFFF));
    gfx->Gfx_EndScene();
    // Back on the screen, its clipping (left half) still holds.
    this->Draw(MakeQuad(10, 2, 40, 4, 0, BLEND_DEFAULT, 0xFFFFFF00));
    gfx->Gfx_EndScene();
    // A screen scene begun again mid-frame keeps what was drawn.
    ASSERT_TRUE(gfx->Gfx_BeginScene(0));
    HTEXTURE drawn = gfx->Target_GetTexture(target);
    // Draws the target's texture at (20,20). Screen (20,20) shows texel 0, which is white, and
    // (23,23) shows texel 15, which is green.
    this->Draw(MakeQuad(20, 20, 4, 4, drawn));
    gfx->Gfx_EndScene();

    std::vector<uint32_t> screen = this->Screen();
    ASSERT_EQ(screen.size(), static_cast<size_t>(kContractWidth * kContractHeight));
    auto at = [&](int x, int y) { return screen[static_cast<size_t>(y * kContractWidth + x)]; };
    EXPECT_EQ(at(0, 0), 0xFF0000FFu);
    EXPECT_EQ(at(3, 3), 0xFFFF0000u);
    EXPECT_EQ(at(31, 3), 0xFFFFFF00u);
    // The yellow quad spans x 10..50 but stops at the clipping edge 32, so x 31 is yellow and x 32
    // keeps the blue clear.
    EXPECT_EQ(at(32, 3), 0xFF0000FFu);  // clipped
    EXPECT_EQ(at(20, 20), 0xFFFFFFFFu);
    EXPECT_EQ(at(23, 23), 0xFF00FF00u);

    std::vector<uint32_t> picture = this->Picture(target);
    ASSERT_EQ(picture.size(), 16u);
    EXPECT_EQ(picture[0], 0xFFFFFFFFu);
    EXPECT_EQ(picture[15], 0xFF00FF00u);
}

TYPED_TEST_P(EngineContract, ATargetsTextureHoldsItsPictureAndGoesWithIt) {
    GFX* gfx = this->gfx;
    HTARGET target = this->Target(2, 2);
    // A new target is transparent black.
    EXPECT_EQ(this->Picture(target), std::vector<uint32_t>(4, 0u));  // transparent black
    // Made outside the Texture helper, since it is freed right here.
    HTEXTURE freed = MakeTexture(gfx, std::vector<uint32_t>(4, 0xFFFF0000), 2, 2);
    gfx->Texture_Free(freed);
    ASSERT_TRUE(gfx->Gfx_BeginScene(target));
    gfx->Gfx_Clear(0xFF000000);
    this->Draw(MakeQuad(0, 0, 2, 2, freed));  // a freed texture draws nothing
    gfx->Gfx_EndScene();
    EXPECT_EQ(this->Picture(target), std::vector<uint32_t>(4, 0xFF000000u));

    // The texture of a target goes only with its target.
    HTEXTURE own = gfx->Target_GetTexture(target);
    gfx->Texture_Free(own);
    // Texture_Free on a target's texture does nothing; it keeps its width of 2.
    EXPECT_EQ(gfx->Texture_GetWidth(own), 2);

    // Freed while its scene is open, below. Drawing and clearing then go nowhere, and the target's
    // texture dies with it.
    HTARGET doomed = gfx->Target_Create(2, 2, false);
    HTEXTURE doomedTexture = gfx->Target_GetTexture(doomed);
    ASSERT_TRUE(gfx->Gfx_BeginScene(doomed));
    gfx->Target_Free(doomed);
    this->Draw(MakeQuad(0, 0, 2, 2, 0));  // into a freed target: dropped
    gfx->Gfx_Clear(0xFFFFFFFF);
    gfx->Gfx_EndScene();
    EXPECT_EQ(gfx->Texture_GetWidth(doomedTexture), 0);
    EXPECT_EQ(gfx->Texture_Lock(doomedTexture), nullptr);
    // A freed target cannot hold a scene.
    EXPECT_FALSE(gfx->Gfx_BeginScene(doomed));
    // The dropped draw and clear must not land on the other target either.
    EXPECT_EQ(this->Picture(target), std::vector<uint32_t>(4, 0xFF000000u));
}

// What a snapshot writes, Texture_Load of its path reads back: the screen's
// picture, opaque.
TYPED_TEST_P(EngineContract, SnapshotsLoadBackAsTheScreensPicture) {
    GFX* gfx = this->gfx;
    ASSERT_TRUE(gfx->Gfx_BeginScene(0));
    // Half-transparent clear. The snapshot loads back opaque, with the same colour exactly.
    gfx->Gfx_Clear(Argb(0x80, 0x10, 0x20, 0x30));
    // Red quad over x 8..15 and y 4..11. Pixel (16,11) lies just past its right edge.
    this->Draw(MakeQuad(8, 4, 8, 8, 0, BLEND_DEFAULT, 0xFFFF0000));
    gfx->Gfx_EndScene();
    const std::string path = TypeParam::SnapshotPath("contract-snapshot.bmp");
    ASSERT_TRUE(gfx->System_Snapshot(path.c_str()));
    HTEXTURE shot = gfx->Texture_Load(path.c_str());
    this->textures.push_back(shot);
    ASSERT_NE(shot, 0u);
    EXPECT_EQ(gfx->Texture_GetWidth(shot, true), kContractWidth);
    EXPECT_EQ(gfx->Texture_GetHeight(shot, true), kContractHeight);
    std::vector<uint32_t> texels = ReadTexture(gfx, shot);
    ASSERT_EQ(texels.size(), static_cast<size_t>(kContractWidth * kContractHeight));
    auto at = [&](int x, int y) { return texels[static_cast<size_t>(y * kContractWidth + x)]; };
    EXPECT_TRUE(ColorNear(at(0, 0), Argb(0xFF, 0x10, 0x20, 0x30), 0));
    EXPECT_EQ(at(8, 4), 0xFFFF0000u);
    EXPECT_EQ(at(15, 11), 0xFFFF0000u);
    EXPECT_TRUE(ColorNear(at(16, 11), Argb(0xFF, 0x10, 0x20, 0x30), 0));
}

// Unnamed ones (Alt+Home) are new numbered files beside the log: a program
// that keeps its log elsewhere than in its own folder keeps them there too.
TYPED_TEST_P(EngineContract, UnnamedSnapshotsAreNewNumberedFilesBesideTheLog) {
    GFX* gfx = this->gfx;
    // Sets the log file back when the test ends. Because it is a destructor, it also runs after a
    // failed ASSERT returns early.
    struct LogBack {
        GFX* gfx;
        std::string name;
        ~LogBack() { gfx->System_SetState(GFX_LOGFILE, name.c_str()); }
    } logBack{gfx, gfx->System_GetState(GFX_LOGFILE)};
    const std::string log = TypeParam::SnapshotPath("contract.log");
    gfx->System_SetState(GFX_LOGFILE, log.c_str());
    // Everything up to and including the last '/'. A path without '/' gives npos+1, which wraps to
    // 0, so the folder is empty.
    const std::string folder = log.substr(0, log.rfind('/') + 1);
    auto shot = [&](int number) {
        char name[32];
        // Three-digit numbers, so 7 gives shot007.bmp and 12 gives shot012.bmp.
        std::snprintf(name, sizeof name, "shot%03d.bmp", number);
        return folder + name;
    };
    // Records every loaded texture for TearDown, including the 0 of a failed load.
    auto load = [&](int number) {
        HTEXTURE texture = gfx->Texture_Load(shot(number).c_str());
        this->textures.push_back(texture);
        return texture;
    };
    int first = 1;
    while (load(first) != 0) ++first;
    ASSERT_TRUE(gfx->Gfx_BeginScene(0));
    gfx->Gfx_Clear(Argb(0xFF, 0x10, 0x20, 0x30));
    gfx->Gfx_EndScene();
    // Two unnamed snapshots must take first and first+1, without overwriting each other.
    ASSERT_TRUE(gfx->System_Snapshot(nullptr));
    ASSERT_TRUE(gfx->System_Snapshot(nullptr));
    for (int number : {first, first + 1}) {
        const HTEXTURE taken = load(number);
        ASSERT_NE(taken, 0u) << shot(number);
        EXPECT_TRUE(ColorNear(ReadTexture(gfx, taken)[0], Argb(0xFF, 0x10, 0x20, 0x30), 0)) << shot(number);
    }
}

// A channel plays until it is stopped or its effect is freed. Pausing and volume changes do not
// end it.
TYPED_TEST_P(EngineContract, ChannelsPlayUntilStoppedOrTheirEffectIsFreed) {
    GFX* gfx = this->gfx;
    const std::string sound = TypeParam::PutFile("channels.wav", Wave(0.1));
    HEFFECT effect = gfx->Effect_Load(sound.c_str());
    // The same file loaded twice gives two distinct effects, so freeing one can be told from
    // freeing the other.
    HEFFECT other = gfx->Effect_Load(sound.c_str());
    ASSERT_NE(effect, 0u);
    ASSERT_NE(other, 0u);
    EXPECT_NE(effect, other);
    // Looping, so that no sound ends by itself while the test looks.
    HCHANNEL c = gfx->Effect_PlayEx(effect, 150, 0, 1.0f, true);
    ASSERT_NE(c, 0u);
    gfx->Channel_Pause(c);
    EXPECT_TRUE(gfx->Channel_IsPlaying(c)) << "paused counts as playing";
    gfx->Channel_Resume(c);
    // Pausing all channels also leaves c counted as playing.
    gfx->Channel_PauseAll();
    EXPECT_TRUE(gfx->Channel_IsPlaying(c));
    gfx->Channel_ResumeAll();
    // A volume below 0 does not stop the channel.
    gfx->Channel_SetVolume(c, -3);
    EXPECT_TRUE(gfx->Channel_IsPlaying(c));
    gfx->Channel_Stop(c);
    EXPECT_FALSE(gfx->Channel_IsPlaying(c));

    HCHANNEL mine1 = gfx->Effect_PlayEx(effect, 100, 0, 1.0f, true);
    HCHANNEL mine2 = gfx->Effect_PlayEx(effect, 100, 0, 1.0f, true);
    HCHANNEL theirs = gfx->Effect_PlayEx(other, 100, 0, 1.0f, true);
    // Stops only the two channels of effect; theirs plays on until other is freed.
    gfx->Effect_Free(effect);
    EXPECT_FALSE(gfx->Channel_IsPlaying(mine1));
    EXPECT_FALSE(gfx->Channel_IsPlaying(mine2));
    EXPECT_TRUE(gfx->Channel_IsPlaying(theirs));
    gfx->Effect_Free(other);
    EXPECT_FALSE(gfx->Channel_IsPlaying(theirs));

    // Without sound effects still load, and nothing plays.
    ASSERT_TRUE(TypeParam::Restart(false));
    HEFFECT silent = gfx->Effect_Load(sound.c_str());
    EXPECT_NE(silent, 0u);
    EXPECT_EQ(gfx->Effect_PlayEx(silent, 100, 0, 1.0f, true), 0u);
    gfx->Effect_Free(silent);
}

// A sound with nothing to play is a failed load, with sound on or off: with
// no data there is not even a silent effect to make.
TYPED_TEST_P(EngineContract, ASoundWithNothingToPlayIsNotLoaded) {
    GFX* gfx = this->gfx;
    const std::string empty = TypeParam::PutFile("empty.wav", "");
    for (bool sound : {true, false}) {
        ASSERT_TRUE(TypeParam::Restart(sound));
        EXPECT_EQ(gfx->Effect_Load(empty.c_str()), 0u) << "sound " << sound;
    }
}

TYPED_TEST_P(EngineContract, TheLoopRunsUntilTheFrameFunctionEndsItBeforeItsRender) {
    GFX* gfx = this->gfx;
    // Reset here, because the globals keep their counts from any earlier run of this test.
    g_ContractFrames = g_ContractRenders = 0;
    gfx->System_SetState(GFX_FRAMEFUNC, ContractFrame);
    gfx->System_SetState(GFX_RENDERFUNC, ContractRender);
    // Start returns true once the frame function has ended the loop.
    EXPECT_TRUE(gfx->System_Start());
    EXPECT_EQ(g_ContractFrames, 3);
    // Only two renders: the third frame ended the loop, so its render never ran.
    EXPECT_EQ(g_ContractRenders, 2);
    // Without the cast, nullptr would match both the callback and the string overload of
    // System_SetState.
    gfx->System_SetState(GFX_FRAMEFUNC, static_cast<gfxCallback>(nullptr));
    gfx->System_SetState(GFX_RENDERFUNC, static_cast<gfxCallback>(nullptr));
    // Start refuses to run without a frame function.
    EXPECT_FALSE(gfx->System_Start()) << "without a frame function";
}

// Lists every test of the suite. Google Test checks this list against the tests defined with
// TYPED_TEST_P, and instantiations run only the tests listed.
REGISTER_TYPED_TEST_SUITE_P(
    EngineContract, OneEngineForOneVersionCountedByReference, AFreshEngineHasTheDefaultsAndMakesNothingBeforeInitiate,
    AFailedInitiateSaysWhyUntilOneSucceeds, StatesReadBackWithinTheirRanges, HandlesAreNeverReused, BadHandlesDoNothing,
    SidesOfOneTo16384Texels, PicturesLoadAtTheirSizeWithTheirTexels, TexturesMadeFromTexelsHoldThem,
    LocksGiveTexelsTopDownAndOnlyWritableOnesChangeThem, EveryBlendCombinationOnAKnownTexture,
    OneToOneQuadPutsEachTexelOnOnePixel, DrawingHappensInScenesOnly, ClippingIsClampedToTheTargetAndHoldsForClears,
    TargetSceneInsideTheScreensReturnsToTheScreenIntact, ATargetsTextureHoldsItsPictureAndGoesWithIt,
    SnapshotsLoadBackAsTheScreensPicture, UnnamedSnapshotsAreNewNumberedFilesBesideTheLog,
    ChannelsPlayUntilStoppedOrTheirEffectIsFreed, ASoundWithNothingToPlayIsNotLoaded,
    TheLoopRunsUntilTheFrameFunctionEndsItBeforeItsRender);

}  // namespace enginetest

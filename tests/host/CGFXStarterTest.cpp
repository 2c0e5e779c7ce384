/*
 * Exercises the starter and its frame loop against a recording engine. Each fixture test adds
 * files, queued input or settings, runs a screen for a few frames through the fixture's run
 * helpers, then checks the engine's call log, captured output or saved configuration. The
 * anonymous helpers build configuration XML, list folder entries and read back recorded state
 * values. StarterTest adds RunConfigured, which applies the common settings over an idle screen.
 * Order checks compare indexes into the log, and a call missing from the log gets the index
 * log.size(). The output-folder and save tests use temporary folders made read-only for a scope,
 * with no fixture.
 */
#include "host/CHelperToKeyBinder.h"
#include "host/EngineCallbacks.h"
#include "host/WinMain.h"
#include "media/CCursorHelper.h"
#include "os/Folders.h"
#include "tests/support/CapturedOutput.h"
#include "tests/support/HostFixture.h"
#include "tests/support/ScopedReadOnlyFolder.h"
#include "tests/support/TempFolder.h"

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Main screen that keeps its handle in the global Host and does nothing in Update or Render, so it
// runs until the frame count given to the run is used up.
const char* const kIdle = "function Init(h) Host = h end function Update(dt) end function Render(x, y) end";

// Puts number and string value elements into the "common" section of each block. The string block
// is still written when strings is empty, so the document keeps both sections.
std::string Config(const std::string& numbers, const std::string& strings = "") {
    return "<?xml version=\"1.0\" ?><root><string_values><section name=\"common\">" + strings +
           "</section></string_values><number_values><section name=\"common\">" + numbers +
           "</section></number_values></root>";
}

// Takes the value as text so tests can feed fractions and negatives such as "800.9" or "-1" and
// see how the starter converts them.
std::string Number(const char* name, const char* value) {
    return std::string("<value name=\"") + name + "\" data=\"" + value + "\" />";
}

// Every entry of the folder, hidden ones too.
std::vector<std::string> FilesIn(const std::string& folder) {
    // Returns an empty list when the folder cannot be opened, so a folder that does not exist
    // reads the same as an empty one.
    std::vector<std::string> names;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..") names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

// The value of the last recorded state of that name ("GFX_FPS"...).
std::string StateValue(RecordingEngine* engine, const std::string& name) {
    // "?" is what comes back when no call set that state.
    std::string found = "?";
    // The trailing comma stops a name from matching a longer name that begins with it.
    const std::string prefix = "System_SetState(" + name + ",";
    for (const std::string& call : engine->Calls("System_SetState"))
        if (call.compare(0, prefix.size(), prefix) == 0)
            found = call.substr(prefix.size(), call.size() - prefix.size() - 1);
    return found;
}
}  // namespace

// Starter tests that run the program's own startup path over the fixture's engine and singleton
// starter.
class StarterTest : public HostFixture {
protected:
    // Runs the program's own settings over an idle main screen.
    void RunConfigured(int frames = 1) {
        // Applies the settings loaded by the last Restart before the run, so the recorded states
        // reflect that configuration.
        ApplyCommonSettings(starter);
        engine->AddFile("scripts/main.lua", kIdle);
        // The renderer lives on this stack frame, so it is valid only until RunCapturing returns.
        CScriptRenderer main("scripts\\main.lua", nullptr);
        StartParams params;
        params.mainRenderer = &main;
        params.startRenderer = &main;
        RunCapturing(params, frames);
    }
};

TEST_F(StarterTest, EngineStatesAreSetInOrderBeforeTheEngineStarts) {
    // Width "800.9" is expected as 800 and use_sound "1.7" as true, matching the truncation traced
    // in the next test; caption and version combine into "Game (v.2)".
    Restart(Config(Number("screen_width", "800.9") + Number("screen_height", "600") + Number("fps", "60") +
                       Number("use_sound", "1.7") + Number("windowed", "1"),
                   "<value name=\"caption\" data=\"Game\" /><value name=\"version\" data=\"2\" />"));
    RunConfigured();
    // The full list is compared in order. The log file sits in the executable's folder, the four
    // callbacks come before any setting from the configuration, and depth 32 and icon 108 come
    // last.
    const std::vector<std::string> expected = {
        "System_SetState(GFX_LOGFILE," + starter->GetExeFolder() + "program.log)",
        "System_SetState(GFX_FRAMEFUNC,func)",
        "System_SetState(GFX_RENDERFUNC,func)",
        "System_SetState(GFX_FOCUSLOSTFUNC,func)",
        "System_SetState(GFX_FOCUSGAINFUNC,func)",
        "System_SetState(GFX_TITLE,Game (v.2))",
        "System_SetState(GFX_FPS,60)",
        "System_SetState(GFX_SHOWSPLASH,false)",
        "System_SetState(GFX_WINDOWED,true)",
        "System_SetState(GFX_USESOUND,true)",
        "System_SetState(GFX_SCREENWIDTH,800)",
        "System_SetState(GFX_SCREENHEIGHT,600)",
        "System_SetState(GFX_SCREENBPP,32)",
        "System_SetState(GFX_ICON,108)"};
    EXPECT_EQ(engine->Calls("System_SetState"), expected);
    const std::vector<std::string>& log = engine->Log();
    // Index of the first matching call; a missing call gives log.size(), which would sort after
    // every present call.
    auto at = [&](const std::string& call) { return std::find(log.begin(), log.end(), call) - log.begin(); };
    EXPECT_LT(at("System_SetState(GFX_SCREENBPP,32)"), at("System_Initiate()"));
    // The pack is attached only once the engine has been initiated.
    EXPECT_LT(at("System_Initiate()"), at("Resource_AttachPack(game.pak," BW_PACK_PASSWORD ")"));
    // The icon is registered before its id is set as a state, and all states come before
    // System_Start.
    EXPECT_LT(at("System_RegisterIcon(108,32,32)"), at("System_SetState(GFX_ICON,108)"));
    EXPECT_LT(at("System_SetState(GFX_ICON,108)"), at("System_Start()"));
}

TEST_F(StarterTest, CommonSettingsAreTruncatedAndDefaulted) {
    const struct {
        std::string numbers;
        // Expected values in the order they are joined below.
        std::string expectedStates;  // width, height, fps, windowed, sound
    } cases[] = {
        {"", "1024,768,0,false,false"},
        {Number("screen_width", "800.9") + Number("screen_height", "-1") + Number("fps", "0.5"),
         "800,-1,0,false,false"},
        {Number("fps", "-10") + Number("use_sound", "2") + Number("windowed", "0.99"), "1024,768,0,false,false"},
        {Number("fps", "1.9") + Number("use_sound", "1") + Number("windowed", "1.5"), "1024,768,1,true,true"},
    };
    for (const auto& c : cases) {
        Restart(Config(c.numbers));
        RunConfigured();
        const std::string got = StateValue(engine, "GFX_SCREENWIDTH") + "," + StateValue(engine, "GFX_SCREENHEIGHT") +
                                "," + StateValue(engine, "GFX_FPS") + "," + StateValue(engine, "GFX_WINDOWED") + "," +
                                StateValue(engine, "GFX_USESOUND");
        // Streams the case's numbers so a failure shows which case it was.
        EXPECT_EQ(got, c.expectedStates) << c.numbers;
        // With neither caption nor version set, both parts of the title format are empty.
        EXPECT_EQ(StateValue(engine, "GFX_TITLE"), " (v.)");
    }
}

TEST_F(StarterTest, PerUserConfigurationIsReadAndSavedWhenItExists) {
    // The per-user file under the fixture's home is the one chosen here.
    EXPECT_EQ(starter->GetConfigPath(), Home() / "Brindlewick/config.conf");
    RunInFrame(
        [](CGFXStarter* s, CGFXFuncHelperBase*, lua_State*) { s->GetConfig()->SetString("game", "level", "3"); });
    EXPECT_NE(SavedConfig().find("<value name=\"level\" data=\"3\" />"), std::string::npos);
}

TEST_F(StarterTest, WithoutAPerUserFileTheProgramFolderIsUsedAndNothingIsCreated) {
    // Undoes the fixture so the starter can be made again without the per-user file.
    TearDown();
    std::remove((Home() / "Brindlewick/config.conf").c_str());
    // With the data home at the fake home, the per-user file looked for is the one just removed.
    setenv("XDG_DATA_HOME", Home().Path().c_str(), 1);
    // Only the base SetUp runs again here, not the fixture's own.
    EngineFixture::SetUp();
    starter = CGFXStarter::GetInstance();
    EXPECT_EQ(starter->GetConfigPath(), os::ProgramFolder() + "config.conf");
    // Starting without the per-user file does not create one.
    EXPECT_FALSE(os::FileExists(Home() / "Brindlewick/config.conf"));
}

// A system-wide or read-only install: the program's own files go to the
// per-user folder, made with its missing parents, when it can be written.
TEST(StarterOutputFolderTest, TheProgramFolderUnlessItCannotBeWritten) {
    TempFolder program;
    TempFolder home;
    const std::string userFolder = home / "share/Brindlewick/";
    // A writable program folder wins, and nothing is made under the home.
    EXPECT_EQ(CGFXStarter::ChooseOutputFolder(program.Path(), userFolder), program.Path());
    EXPECT_EQ(EntriesIn(home.Path()), 0) << "nothing is made for a writable program folder";
    {
        ScopedReadOnlyFolder readOnly(program.Path());
        // Stops the test if the folder still accepts writes, since the fallback cases below need a
        // folder that refuses them.
        ASSERT_TRUE(readOnly.Holds());
        // The per-user folder is returned and made along with its missing "share" parent.
        EXPECT_EQ(CGFXStarter::ChooseOutputFolder(program.Path(), userFolder), userFolder);
        EXPECT_TRUE(os::CanWriteInFolder(userFolder));
        // Nowhere better to go: no known home, or a per-user folder that cannot be written either.
        EXPECT_EQ(CGFXStarter::ChooseOutputFolder(program.Path(), ""), program.Path());
        // A relative per-user path is not used either.
        EXPECT_EQ(CGFXStarter::ChooseOutputFolder(program.Path(), "Brindlewick/"), program.Path());
        ScopedReadOnlyFolder userReadOnly(userFolder);
        // Once the per-user folder is read-only too, the program folder comes back.
        EXPECT_EQ(CGFXStarter::ChooseOutputFolder(program.Path(), userFolder), program.Path());
    }
    // The write checks must remove whatever they create in both folders.
    EXPECT_EQ(FilesIn(program.Path()), std::vector<std::string>{}) << "a probe was left behind";
    EXPECT_EQ(FilesIn(userFolder), std::vector<std::string>{}) << "a probe was left behind";
}

// The settings follow: the program folder's file stays as it was, and the
// one line on standard error says where they went.
TEST(StarterConfigSaveTest, AProgramFolderThatCannotBeWrittenSavesIntoThePerUserFolder) {
    TempFolder program;
    TempFolder home;
    // This file is checked afterwards to show the save did not touch it.
    program.Write("config.conf", "<root/>");
    const std::string userFolder = home / "share/Brindlewick/";
    CConfigStore config;
    config.SetString("game", "level", "3");
    std::string savedTo;
    std::string told;
    {
        ScopedReadOnlyFolder readOnly(program.Path());
        ASSERT_TRUE(readOnly.Holds());
        CapturedOutput errors(STDERR_FILENO);
        // SaveConfig returns the path it actually wrote, which is what the later checks load.
        savedTo = CGFXStarter::SaveConfig(config, program / "config.conf", userFolder);
        told = errors.Take();
    }
    EXPECT_EQ(savedTo, userFolder + "config.conf");
    // The stderr message is exactly one line naming the new file and the folder that could not be
    // written.
    EXPECT_EQ(told, "config: settings saved in " + savedTo + " (" + program.Path() + " cannot be written)\n");
    EXPECT_EQ(program.Read("config.conf"), "<root/>");
    CConfigStore loaded;
    ASSERT_TRUE(loaded.Load(savedTo.c_str()));
    EXPECT_EQ(loaded.GetString("game", "level"), "3");

    // A per-user file that cannot be written, or no known per-user folder, has nowhere else to go.
    ScopedReadOnlyFolder readOnly(home / "share/Brindlewick");
    // With the per-user folder read-only, the path it was asked to save to comes back unchanged.
    EXPECT_EQ(CGFXStarter::SaveConfig(config, savedTo, userFolder), savedTo);
    // With no per-user folder, the asked-for path is returned even though its folder does not
    // exist.
    EXPECT_EQ(CGFXStarter::SaveConfig(config, program / "missing/config.conf", ""), program / "missing/config.conf");
    EXPECT_EQ(CGFXStarter::SaveConfig(config, program / "missing/config.conf", "Brindlewick/"),
              program / "missing/config.conf");
}

// A broken file of which no copy could be kept is not saved over, even in a
// folder that can be written: the settings of the run go to the per-user one.
TEST(StarterConfigSaveTest, AFileThatIsNotSavedOverLeavesTheSettingsToThePerUserFolder) {
    TempFolder program;
    TempFolder home;
    const std::string broken = "<root><string_values>";
    program.Write("config.conf", broken);
    // A directory already using the name config.conf.unreadable stops a copy of the broken file
    // from being kept under that name.
    ASSERT_EQ(mkdir((program / "config.conf.unreadable").c_str(), 0755), 0);
    const std::string userFolder = home / "share/Brindlewick/";
    CConfigStore config;
    // Capture starts before Load, so its complaints are in told as well; the check therefore looks
    // for the save line rather than comparing all of it.
    CapturedOutput errors(STDERR_FILENO);
    EXPECT_FALSE(config.Load((program / "config.conf").c_str()));
    config.SetString("game", "level", "3");
    const std::string savedTo = CGFXStarter::SaveConfig(config, program / "config.conf", userFolder);
    const std::string told = errors.Take();
    EXPECT_EQ(savedTo, userFolder + "config.conf");
    EXPECT_NE(told.find("config: settings saved in " + savedTo + " instead\n"), std::string::npos) << told;
    // The broken file is left byte for byte as it was.
    EXPECT_EQ(program.Read("config.conf"), broken);
    CConfigStore loaded;
    ASSERT_TRUE(loaded.Load(savedTo.c_str()));
    EXPECT_EQ(loaded.GetString("game", "level"), "3");
}

TEST_F(StarterTest, NoIconIdSetsNoIconAndAFailedInitiateRunsNothing) {
    engine->failInitiate = true;
    // The top-level print shows whether the script was ever loaded.
    engine->AddFile("scripts/main.lua", "print('top level ran') " + std::string(kIdle));
    CScriptRenderer main("scripts\\main.lua", nullptr);
    StartParams params;
    params.mainRenderer = &main;
    const std::string before = SavedConfig();
    starter->GetConfig()->SetString("a", "b", "c");
    // Empty output means the script never ran after Initiate failed.
    EXPECT_EQ(RunCapturing(params, 1), "");
    EXPECT_EQ(engine->Count("Resource_AttachPack"), 0);
    EXPECT_EQ(engine->Count("System_RegisterIcon"), 0);
    // The change made above is not saved when the start fails.
    EXPECT_EQ(SavedConfig(), before);
}

// The program itself: one line on standard error with the engine's reason,
// its own exit status, and the configuration left as it was.
TEST_F(StarterTest, AStartWhoseWindowCannotBeOpenedSaysWhyAndFails) {
    engine->failInitiate = true;
    const std::string before = SavedConfig();
    starter->GetConfig()->SetString("a", "b", "c");
    CapturedOutput errors(STDERR_FILENO);
    // WinMain returns its own status for a window that could not be opened, not the engine's.
    EXPECT_EQ(WinMain(), kExitNoWindow);
    // The engine's reason string is passed through unchanged after the "window: could not be
    // opened:" prefix.
    EXPECT_EQ(errors.Take(), "window: could not be opened: failInitiate is set\n");
    EXPECT_EQ(SavedConfig(), before);
    EXPECT_EQ(engine->Count("Resource_AttachPack"), 0);
}

TEST_F(StarterTest, TeardownFreesTheCacheBeforeTheEngineShutsDown) {
    engine->AddImage("a.png", 4, 4);
    HTEXTURE tex = 0;
    RunInFrame([&](CGFXStarter* s, CGFXFuncHelperBase*, lua_State*) {
        // The texture is loaded through the starter's cache so that the cache, not the test, owns
        // it at teardown.
        tex = s->GetResourceCache()->GetTexture("a.png", false);
    });
    const std::vector<std::string>& log = engine->Log();
    auto at = [&](const std::string& call) { return std::find(log.begin(), log.end(), call) - log.begin(); };
    ASSERT_NE(tex, 0u);
    EXPECT_LT(at("Texture_Free(" + std::to_string(tex) + ")"), at("System_Shutdown()"));
    // Confirms that shutdown was logged; otherwise its index would be log.size() and the check
    // above would pass for nothing.
    EXPECT_LT(static_cast<size_t>(at("System_Shutdown()")), log.size());
    // The engine's count of textures and resources still held at shutdown must be zero.
    EXPECT_EQ(engine->LeftAtShutdown().textures, 0);
    EXPECT_EQ(engine->LeftAtShutdown().resources, 0);
}

// A "__gc" in the overlay's script runs as its state closes at teardown and
// may still draw through the overlay's table, so its font goes after that.
TEST_F(StarterTest, TheOverlayStateClosesBeforeItsFontIsFreed) {
    engine->AddImage("images/font2.png", 8, 8);
    engine->AddFile("images/font2.fnt", "[GFXFONT]\nBitmap = font2.png\nChar = 41, 0, 0, 8, 8, 0, 0\n");
    // Render draws nothing, so the only quad comes from the __gc finalizer when the overlay's
    // state closes.
    engine->AddFile("scripts/debug.lua",
                    "function Init(t)\n"
                    "  T = t\n"
                    "  Keep = newproxy(true)\n"
                    "  getmetatable(Keep).__gc = function() T:SetTextColor(0xFF00FF00) T:DrawString('A') end\n"
                    "end\n"
                    "function Render() end\n");
    RunMain(kIdle);
    const std::vector<std::string> quads = engine->Calls("Gfx_RenderQuad");
    ASSERT_EQ(quads.size(), 1u);
    const std::string& quad = quads[0];
    // The text before the first comma of the quad's arguments is taken as the font texture handle.
    const size_t from = quad.find('(') + 1;
    const std::string freeFont = "Texture_Free(" + quad.substr(from, quad.find(',') - from) + ")";
    const std::vector<std::string>& log = engine->Log();
    const auto drawn = std::find(log.begin(), log.end(), quad);
    // The free of that texture must come after the draw in the log.
    EXPECT_NE(std::find(drawn, log.end(), freeFont), log.end());
}

TEST_F(StarterTest, AFreshStarterFollowsTheLastRelease) {
    CGFXStarter* first = starter;
    first->GetConfig()->SetString("s", "k", "v");
    // Release drops the instance, and the next GetInstance builds a new one.
    first->Release();
    starter = CGFXStarter::GetInstance();
    // The new starter's configuration does not keep the value set on the released one.
    EXPECT_EQ(starter->GetConfig()->GetString("s", "k"), "");
}

// A run that ended inside the screen's scene (its script begun it and then
// asked to end) leaves none open for the next run: the engine's went with it.
TEST_F(StarterTest, ARunAfterOneThatEndedInsideASceneBeginsItsOwn) {
    // Turns off automatic rendering, begins a scene in Update and exits, so the run ends with that
    // scene still begun.
    RunMain(
        "function Init(h) Host = h; h:SetAutoRenderingMode(false) end\n"
        "function Update(dt) Host:BeginScene(); Host:Exit() end\n"
        "function Render(x, y) end\n");
    ASSERT_EQ(engine->Count("Gfx_BeginScene"), 1);
    // Clears the log so only the second run's calls are counted.
    engine->ClearLog();
    RunMain("function Init(h) h:SetAutoRenderingMode(true) end function Update(dt) end function Render(x, y) end");
    // Exactly one BeginScene, from the automatic rendering of the new run.
    EXPECT_EQ(engine->Calls("Gfx_BeginScene"), std::vector<std::string>{"Gfx_BeginScene(0)"});
}

// A cursor the starter made (GetCursor, in a run given none) gives way to the
// one a later run is given, which stays its owner's.
TEST_F(StarterTest, ACursorGivenToALaterRunStaysItsOwners) {
    // In a run given no cursor, GetCursor still returns one.
    RunInFrame([](CGFXStarter* s, CGFXFuncHelperBase*, lua_State*) { EXPECT_NE(s->GetCursor(), nullptr); });
    // Sets the referenced flag when destroyed, so the test can see whether the starter deleted it.
    struct WatchedCursor : CCursorHelper {
        explicit WatchedCursor(bool& deleted) : CCursorHelper(""), m_Deleted(deleted) {}
        ~WatchedCursor() override { m_Deleted = true; }
        bool& m_Deleted;
    };
    bool deleted = false;
    auto* given = new WatchedCursor(deleted);
    CScriptRenderer main("scripts\\main.lua", nullptr);
    RunScreen(main, 1, given);
    EXPECT_EQ(starter->GetCursor(), given);
    starter->Release();
    // Nulled after Release so nothing later uses the released starter.
    starter = nullptr;
    EXPECT_FALSE(deleted) << "the starter deleted a cursor it does not own";
    // Deletes the cursor only if the starter did not, so a failure does not delete it twice.
    if (!deleted) delete given;
}

// --- The frame loop ------------------------------------------------------------

class LoopTest : public HostFixture {};

TEST_F(LoopTest, AltHomeReleaseTakesOneSnapshotAndOnlyOneEventIsReadPerFrame) {
    RecordedInput frame;
    // Only the first event of this frame is read. The Alt-Home release after it is not, or it
    // would add a second snapshot.
    frame.events = {gfxInputEvent{INPUT_KEYUP, GFXK_HOME, 0, 0, 0, 0, 0},
                    gfxInputEvent{INPUT_KEYUP, GFXK_HOME, GFXINP_ALT, 0, 0, 0, 0}};
    engine->QueueInput(frame);
    RecordedInput pressed;
    pressed.events = {gfxInputEvent{INPUT_KEYDOWN, GFXK_HOME, GFXINP_ALT, 0, 0, 0, 0}};
    engine->QueueInput(pressed);
    RecordedInput released;
    // A release with Shift held as well as Alt still takes the snapshot.
    released.events = {gfxInputEvent{INPUT_KEYUP, GFXK_HOME, GFXINP_ALT | GFXINP_SHIFT, 0, 0, 0, 0}};
    engine->QueueInput(released);
    RunMain(kIdle, 3);
    EXPECT_EQ(engine->Calls("System_Snapshot"), std::vector<std::string>{"System_Snapshot(null)"});
}

TEST_F(LoopTest, ExitEndsTheLoopOnlyFromUpdate) {
    // Exit in Init and in Render is ignored; only the third Update ends the loop, out of ten
    // frames allowed.
    RunMain(
        "function Init(h) Host = h h:Exit() end\n"
        "function Update(dt) n = (n or 0) + 1 if n == 3 then Host:Exit() end end\n"
        "function Render(x, y) Host:Exit() end",
        10);
    EXPECT_EQ(engine->FramesRun(), 3);
}

TEST_F(LoopTest, KeyCodesSwitchToRegisteredScreensAndTheOldOneIsToldFirst) {
    engine->AddFile("scripts/second.lua",
                    "function Init(h) end function Update(dt) print('second update') end "
                    "function Render(x, y) print('second render') end");
    CScriptRenderer second("scripts\\second.lua", nullptr);
    starter->GetKeyBinder()->Register("second", &second);
    RecordedInput key;
    // The key code for a screen is the hash of the name it was registered under.
    key.key = CHelperToKeyBinder::HashName("second");
    // An empty first frame lets main update once before the key arrives.
    engine->QueueInput(RecordedInput());
    engine->QueueInput(key);
    const std::string out =
        RunMain("function Init(h) end function Update(dt) print('main update') end function Render(x, y) end", 2);
    // The switch takes effect before the second frame's Update, so that frame's Update and Render
    // are the second screen's.
    EXPECT_EQ(out, "main update\nsecond update\nsecond render\n");
}

TEST_F(LoopTest, RunScriptTwiceInAFrameStartsTheLaterScriptOnceAtTheEndOfTheFrame) {
    engine->AddFile("scripts/a.lua",
                    "function Init(h) print('a init') end function Update() end function Render() end");
    engine->AddFile("scripts/b.lua",
                    "function Init(h) print('b init') end function Update() print('b update') end "
                    "function Render() end");
    const std::string out = RunMain(
        "function Init(h) Host = h end\n"
        "function Update(dt) if not done then done = true Host:RunScript('scripts/a.lua') "
        "Host:RunScript('scripts/b.lua') print('asked') end end\n"
        "function Render(x, y) print('main render') end",
        2);
    // Neither script starts during the calls: "asked" prints first, a's Init never runs, b starts
    // once, and main's Render does not print in that frame.
    EXPECT_EQ(out, "asked\nb init\nb update\n");
}

TEST_F(LoopTest, AScreenThatStopsRunningFallsBackToTheMainScreen) {
    engine->AddFile("scripts/other.lua",
                    "function Init(h) Host = h end function Update() print('other') end function Render() end");
    CScriptRenderer other("scripts\\other.lua", nullptr);
    starter->GetKeyBinder()->Register("other", &other);
    const std::string out = RunMain(
        "function Init(h) Host = h end\n"
        "function Update(dt) print('main') if not gone then gone = true Host:SwitchToRenderer('other') end end\n"
        "function Render() end",
        3);
    // The switch asked for in the first Update makes other's Update run in the next two frames.
    EXPECT_EQ(out, "main\nother\nother\n");
    // Sets other inactive before the stack object goes out of scope at the end of the test.
    other.SetActive(starter, false);
}

TEST_F(LoopTest, FocusLossPausesSoundAndGainRestoresWhatTheScriptChose) {
    RunInFrame([](CGFXStarter* s, CGFXFuncHelperBase*, lua_State*) {
        // With sound on, losing focus pauses the channels and gaining it resumes them.
        FocusLostFunc();
        FocusGainFunc();
        // Once the script turns sound off, the three calls after it log only pauses, and focus
        // gain brings no resume.
        s->EnableSound(false);
        FocusLostFunc();
        FocusGainFunc();
    });
    std::vector<std::string> sound;
    for (const std::string& call : engine->Log())
        if (call == "Channel_PauseAll()" || call == "Channel_ResumeAll()") sound.push_back(call);
    EXPECT_EQ(sound, (std::vector<std::string>{"Channel_PauseAll()", "Channel_ResumeAll()", "Channel_PauseAll()",
                                               "Channel_PauseAll()", "Channel_PauseAll()"}));
}

TEST_F(LoopTest, ScriptErrorEndsTheProcessWithItsMessageAndSavesNothing) {
    const std::string before = SavedConfig();
    // The test runs in a child process that must exit with code 2 and write "boom" to stderr.
    EXPECT_EXIT(RunMain("function Init(h) end function Update(dt) error('boom') end function Render() end"),
                testing::ExitedWithCode(2), "boom");
    // The parent's saved configuration is checked after the child has exited.
    EXPECT_EQ(SavedConfig(), before);
}

// Lua's message comes first and unchanged; the cause of the state's file
// follows on the next line.
TEST_F(LoopTest, AFatalReportNamesWhyTheScriptFileRanNothing) {
    // The "." in the pattern matches the path separator in the chunk name.
    EXPECT_EXIT(RunMain("function Init(h)\n x = = 1 end function Update() end function Render() end"),
                testing::ExitedWithCode(2),
                "attempt to call a nil value\n\\[string \"scripts.main\\.lua\"\\]:2: unexpected symbol near '='");
    CScriptRenderer absent("scripts\\absent.lua", nullptr);
    StartParams params;
    params.mainRenderer = &absent;
    // With the pack failing too, the message must say both where the file was looked for and why
    // the pack did not open.
    engine->failAttachPack = true;
    starter->SetScreenSize(800, 600);  // no window without pixels
    EXPECT_EXIT(RunCapturing(params, 1), testing::ExitedWithCode(2),
                "attempt to call a nil value\nscripts.absent\\.lua: not found in /.*/ \\(game\\.pak could not be "
                "opened: not found\\)");
}

// --- Cursor and overlay ----------------------------------------------------------

TEST_F(LoopTest, CursorFollowsTheMouseAndClampsOnlyWithAnImage) {
    engine->AddFile("scripts/main.lua", kIdle);
    CScriptRenderer main("scripts\\main.lua", nullptr);
    RecordedInput mouse;
    // The negative x is clamped to 0 and y loses its fraction, as the checks below show.
    mouse.mouseX = -3.7f;
    mouse.mouseY = 12.2f;
    engine->QueueInput(mouse);
    RunScreenWithCursor(main, 1);
    ASSERT_FALSE(engine->Quads().empty());
    EXPECT_EQ(engine->Quads().back().v[0].x, 0.0f);
    EXPECT_EQ(engine->Quads().back().v[0].y, 12.0f);

    CCursorHelper empty("");
    // A cursor with no image is given one frame through a fresh run.
    RunInFrame([&](CGFXStarter* s, CGFXFuncHelperBase*, lua_State*) { empty.Frame(0, s); });
    EXPECT_EQ(empty.GetMouseX(), 0);
}

TEST_F(LoopTest, OverlayScriptDrawsOverEveryScreenWithItsOwnFont) {
    engine->AddImage("images/font2.png", 32, 16);
    // The font defines three glyphs on a 32 by 16 bitmap.
    engine->AddFile("images/font2.fnt",
                    "[GFXFONT]\nBitmap = font2.png\nChar = \"%\", 0, 0, 8, 16, 0, 0\nChar = 31, 8, 0, 8, 16, 0, 0\n"
                    "Char = 30, 16, 0, 8, 16, 0, 0\n");
    engine->AddFile("scripts/debug.lua", "function Init(t) T = t end function Render() T:DrawString('100%') end");
    // 4278255360 is 0xFF00FF00, the colour expected on the overlay's quads.
    RunMain(
        "function Init(h) Host = h end function Update(dt) Host:SetDebugFontColor(4278255360) end "
        "function Render(x, y) end",
        1);
    // One quad for each of the four characters of "100%".
    ASSERT_EQ(engine->Quads().size(), 4u);
    EXPECT_EQ(engine->Quads()[0].v[0].x, 5.0f);
    EXPECT_EQ(engine->Quads()[0].v[0].col, 0xFF00FF00u);
}

/*
 * Reads section "common" of the configuration into the starter, then builds the menu renderer and
 * the cursor on the stack and runs the host with the menu as both main and start renderer. The
 * menu is also registered with the key binder under "menu". Both objects must outlive Run, since
 * the params and the binder hold their addresses. Release follows Run whatever its result, and a
 * false Run is reported on standard error with the engine's reason and gives kExitNoWindow.
 */
#include "host/WinMain.h"

#include "host/CGFXStarter.h"
#include "host/CHelperToKeyBinder.h"
#include "host/ProgramIcon.h"
#include "media/CCursorHelper.h"
#include "renderers/CMenuRenderer.h"
#include "script/NumberConversion.h"

#include <cstdio>
#include <string>

namespace {
const char* const kCommon = "common";

int CommonInt(CConfigStore* config, const char* key) { return TruncateToInt32(config->GetNumber(kCommon, key)); }

// The engine's reason names the display it tried; the log has it too, but
// whoever started the game from a terminal or a script looks here.
void ReportNoWindow(CGFXStarter* starter) {
    std::fprintf(stderr, "window: could not be opened: %s\n", starter->GetEngine()->System_GetError());
}
}  // namespace

void ApplyCommonSettings(CGFXStarter* starter) {
    CConfigStore* config = starter->GetConfig();
    const std::string title =
        config->GetString(kCommon, "caption") + " (v." + config->GetString(kCommon, "version") + ")";
    starter->SetCaption(title.c_str());

    int width = CommonInt(config, "screen_width");
    int height = CommonInt(config, "screen_height");
    int fps = CommonInt(config, "fps");
    // Any fps below 1 becomes 0, so -5 and 0 give the same.
    if (fps < 1) fps = 0;
    // Only a zero size is replaced: width 0 with height 600 gives 1024x600.
    if (width == 0) width = 1024;
    if (height == 0) height = 768;
    starter->SetScreenSize(width, height);
    // Only exactly 1 turns sound or windowed mode on; 2 leaves it off.
    starter->SetUseSound(CommonInt(config, "use_sound") == 1);
    starter->SetWindowed(CommonInt(config, "windowed") == 1);
    starter->SetFPS(fps);
    starter->SetLogFile("program.log");
    starter->SetIconId(kProgramIconId);
}

int WinMain() {
    CGFXStarter* starter = CGFXStarter::GetInstance();
    ApplyCommonSettings(starter);

    CMenuRenderer menu;
    starter->GetKeyBinder()->Register("menu", &menu);
    CCursorHelper cursor("images/cursor.png");

    StartParams params;
    params.mainRenderer = &menu;
    params.startRenderer = &menu;
    params.cursorHelper = &cursor;
    const bool ran = starter->Run(params);
    if (!ran) ReportNoWindow(starter);

    starter->Release();
    return ran ? 0 : kExitNoWindow;
}

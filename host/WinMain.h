// What the program does from start to end: read the window settings, build
// the main menu and the cursor, run the host. It reads no arguments.
#pragma once

class CGFXStarter;

// Applies section "common" of the configuration to the starter's settings.
void ApplyCommonSettings(CGFXStarter* starter);

// The exit status of a start whose window cannot be opened (a fatal script
// report ends with 2, lack of memory with 4).
constexpr int kExitNoWindow = 3;

// 0, or kExitNoWindow after saying why on standard error.
int WinMain();

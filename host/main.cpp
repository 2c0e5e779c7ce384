// The program's entry point.
#include "host/WinMain.h"

// The program stays in the C locale, so that scripts compare, sort, classify
// and date text as stock Lua 5.1 does whatever the player's locale; the
// configuration's text still follows the player's (os/CodePage.h).
int main() { return WinMain(); }

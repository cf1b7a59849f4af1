// Whether the program runs under Wine. Some of Wine's window system behaves unlike Windows' (it
// tells nothing of other programs' windows, it reorders a window as its picture reaches the
// screen): the code that makes up for it runs only there.
#pragma once

// Looked up once: Wine's ntdll exports wine_get_version, Windows' does not.
bool RunningUnderWine();

// The X server's own view of the top-level windows, read with xwininfo (Wine starts Unix programs).
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct CXWindow {
    std::string id;
    RECT rect;             // absolute position and size on the X screen
    bool viewable;
    bool overrideRedirect; // placed by the program itself: the window manager neither frames, moves nor lists it
};

// The direct children of the X root window; empty when xwininfo could not be run.
std::vector<CXWindow> RootChildren();
// The root child at exactly this rectangle that is shown, or null.
const CXWindow* ShownAt(const std::vector<CXWindow>& windows, const RECT& rect);
// What a shell command prints (its output and errors), run as a Unix program; empty when it
// could not be run.
std::string ShellOutput(const std::string& command);

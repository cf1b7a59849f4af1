// Another program's window for the tests: kowrel_cover.exe started as a process of its own, its
// white window at a given place, shown and activated after Kowrel's (or, inactive, shown without
// taking the activation).
#pragma once
#include <windows.h>

class COtherProgram {
public:
    COtherProgram(int x, int y, int width, int height, bool inactive = false);
    virtual ~COtherProgram();
    // Its window once it is shown, or null.
    HWND Window() const;

    PROCESS_INFORMATION process;
};

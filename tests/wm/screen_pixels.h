// What the screen shows, read back through the screen's device context.
#pragma once
#include <windows.h>
#include <vector>

class CScreenShot {
public:
    CScreenShot();
    virtual ~CScreenShot();

    // Copies the whole primary screen; false when it could not be read.
    bool Take();
    // The colour at a screen pixel (CLR_INVALID outside the screen).
    COLORREF At(int x, int y) const;

    int width;
    int height;
    std::vector<DWORD> pixels;    // 0x00RRGGBB, top row first
};

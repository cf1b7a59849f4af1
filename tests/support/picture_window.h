// A plain window of the test program that shows a generated picture at a fixed place on the screen,
// below the markers: something to measure that is not Kowrel's own.
#pragma once
#include <windows.h>
#include "core/snap_detect.h"

// A picture of the size with no two neighbours alike, so that a pixel out of place shows.
CSnapImage NoTwoAlikePicture(int width, int height);

class CPictureWindow {
public:
    CPictureWindow(int x, int y, const CSnapImage& picture);
    virtual ~CPictureWindow();

    // Whether the screen shows the picture's pixel (px, py) in its colour.
    bool Shows(int px, int py) const;

    int left;
    int top;
    CSnapImage picture;
    HWND hwnd;
};

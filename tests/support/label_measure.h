// Measuring the texts of a dialog's controls in the fonts they are drawn with, against the room
// each control gives them, as the label-fit tests of every dialog and scale do.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

struct CLabel {
    int id;
    std::wstring text;
    int need;    // pixels the text takes
    int room;    // pixels the control gives it
    int needHeight;
    int roomHeight;
};

// Every static and button of the dialog that shows a text, measured.
std::vector<CLabel> Labels(HWND dialog);
// The width of one line of text in the control's font, without access keys.
int TextWidth(HWND control, const std::wstring& text);
// The face name the window's font asks for.
std::wstring FaceOf(HWND window);
// Every label of the dialog fits its control, in width and height (gtest expectations).
void ExpectLabelsFit(HWND dialog, const char* what);
// The caption of a top-level window fits its title bar at the scale, with the room of one more
// caption button, which a window manager may add (gtest expectations).
void ExpectCaptionFits(HWND window, int dpi, const char* what);

// Drives the system colour picker from inside its own modal loop, with a thread timer.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

// Controls of the system colour picker.
const int kPickerRed = 706;
const int kPickerGreen = 707;
const int kPickerBlue = 708;
const int kPickerAdd = 712;       // "Add to custom colours"
const int kPickerDefine = 719;    // "Define custom colours >>"

extern const wchar_t kFillCaption[];
extern const wchar_t kTextCaption[];

// What to do once the picker is open, and what was seen of it.
struct PickerRun {
    std::function<void(HWND)> act;
    bool seen = false;
    std::wstring caption;
    COLORREF shown = CLR_INVALID;    // the colour in the picker's fields when it opened
    HWND owner = nullptr;
    bool ownerEnabled = true;
};

COLORREF PickerColour(HWND picker);
void SetPickerColour(HWND picker, COLORREF colour);
void Press(HWND picker, int button);
// Runs trigger (which opens the picker) with run armed; returns once trigger has returned.
// The picker is cancelled after run.act should it still be open.
void WithPicker(PickerRun& run, const std::function<void()>& trigger);

// The text of a numeric edit that the user types into: what to store at every keystroke and
// when the program rewrites the text.
#pragma once

struct CCountEntry {
    unsigned value;     // the value to store: the number clamped into range, or the stored one
    bool rewriteNow;    // the text must be replaced by value at once
};

// Digits only. Empty text keeps the stored value and waits for more typing; other text that is not
// a number is replaced at once, as is a number above the range. A number below the range stores
// the minimum and is replaced at once only with rewriteLowNow; otherwise it waits for the edit to
// lose the focus (CountTextDiffers), so that typing "250" may pass through "2".
CCountEntry ReadCountText(const wchar_t* text, unsigned stored, unsigned minimum, unsigned maximum,
                          bool rewriteLowNow);
// Whether an edit that loses the focus with this text must be rewritten to show value.
bool CountTextDiffers(const wchar_t* text, unsigned value);

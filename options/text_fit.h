// Controls sized from their texts, measured in the font each control draws them with: a wider
// font than the one a layout was made with (another system's, or a font mapped in its place)
// then never cuts a text.
#pragma once
#include <windows.h>

// The width of one line of text in the control's font. With prefix, an "&" before a letter is the
// access key's underline and takes no room.
int ControlTextWidth(HWND control, const wchar_t* text, bool prefix);
// The width a push button needs for its own text: the text, the raised edges and the focus
// rectangle on each side, and margin pixels on each side.
int ButtonWidthForText(HWND button, int margin);
// The least width of a top-level window whose title bar is to show its title whole: the title in
// the system's caption font at the window's scale, its icon, four caption buttons (a window manager
// may add a maximise button and draw its own), its frame, and three quarters of the title again
// to spare, for a window manager's own font (openbox's needs about half).
int WindowWidthForTitle(HWND window);

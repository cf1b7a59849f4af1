// The panel side of a measurement: the value fields written and the centre markers moved from
// what the measurement core computed.
#pragma once
#include <windows.h>

// Runs the whole measurement, writes the nine value fields of the panel and moves or hides the
// centre markers.
void Recompute(HWND panel);
// Writes a value field unless it shows that text already; the panel's shown texts are kept in
// memory, so nothing is read back from the field.
void SetFieldText(HWND panel, int id, const wchar_t* text);
// Forgets the texts remembered for the panel's fields (a new panel, or fields written elsewhere).
void ForgetFieldTexts();

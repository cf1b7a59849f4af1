// The sign of a record while the results window is not in sight: the panel's title shows how
// many rows there are for a moment, then the caption it had again.
#pragma once
#include <windows.h>
#include <stddef.h>

// Shows the note in the panel's title and starts the timer that takes it away.
void ShowRecordNote(HWND panel, size_t rows);
// ID_TIMER_RECORD_NOTE: the title is the caption it had again. False for any other timer.
bool OnRecordNoteTimer(HWND panel, WPARAM timer);
// The title as it was, at once (at exit, or before another state sets a caption of its own).
void EndRecordNote(HWND panel);

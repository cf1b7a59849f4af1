// Saves the settings a moment after the user changes something, so that a crash or a kill loses
// at most the last few seconds, and says once when the settings file cannot be written.
#pragma once
#include <windows.h>
#include <string>
#include "settings/settings_file.h"

// How long after the last change the save follows.
enum { kSaveDelayMs = 2000 };

// Notes a change that the panel's message shows: a marker's place or turn (its private message),
// a menu switch, OK or Apply of the settings, the reference value, the end of moving the panel.
// Each starts the delay again, so that changes in a row are saved once.
void NoteChangeForSave(HWND panel, UINT message, WPARAM wParam);
// Starts the delay again.
void ScheduleSettingsSave(HWND panel);
// The delay's timer: saves, or waits on while a drag holds the mouse. False for other timers.
bool OnSaveTimer(HWND panel, WPARAM timer);
// Saves now; the first failure is told in a message owned by the panel when tell is true.
void SaveSettingsNow(HWND panel, bool tell);
// The message's text for a failed save: each file that cannot be written (or read) with the
// system's reason, one per line; then, when the user's own file took over, where the settings and
// the results are kept from now on.
std::wstring SaveFailureText(const CSaveFailure& failure);


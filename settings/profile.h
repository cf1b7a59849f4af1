// The settings file: an INI file beside the program file (or the user's own, settings/settings_file.h),
// read at start-up and saved as things change and at exit.
#pragma once
#include <windows.h>
#include <stddef.h>
#include <string>
#include "settings/profile_keys.h"
#include "settings/settings_file.h"

class CTen;
class CIniSections;

// The placement area of the primary monitor: the whole screen when the panel is always on top, the
// work area otherwise. Every other monitor has its own (core/monitors.h, FrameArea).
void GetFrameArea(RECT* area);
// Places the panel at the saved corner, wholly on the monitor nearest to it.
void LoadFramePosition(HWND panel, const wchar_t* path);
void SaveFramePosition(const wchar_t* path, const WINDOWPLACEMENT& placement);

// Reads (load true) or saves (load false) every setting, the panel position and the markers, in
// the settings file in use (SettingsFilePath; a save goes on in the user's own file when that one
// cannot be written, see SaveSettings). A null panel skips only the panel position. False when
// nothing could be read or saved.
bool ProfileSettings(HWND panel, bool load);
// The same with a given settings file. A null path means there is none: loading gives every
// default and saving writes nothing. A save replaces the file in one step with a complete new
// one, in which only the values Kowrel writes have changed (settings/ini_edit.h).
bool ProfileSettingsAt(HWND panel, bool load, const wchar_t* path);
// Saves into path, editing base's bytes (null: the file's own bytes).
bool SaveProfileTo(HWND panel, const wchar_t* path, const std::string* base);
// The "Language" text of section "Kowrel" (at most capacity - 1 characters, empty when missing).
void ReadLanguageSetting(const wchar_t* path, wchar_t* text, int capacity);
// Reads it from the program's settings file into g_view, before any window is made.
void LoadLanguageSetting();
void ProfileTen(int markerIndex, CTen& ten, const wchar_t* path, bool load, const wchar_t* section);

// Reading rules, as plain functions of the values read (InRangeOr: settings/profile_keys.h).

// An unsigned value above high becomes fallback.
unsigned AtMostOr(unsigned value, unsigned high, unsigned fallback);
// A signed value brought into low..high.
int ClampSigned(int value, int low, int high);
// An unsigned value brought into low..high.
unsigned ClampUnsigned(unsigned value, unsigned low, unsigned high);
// Unless the count values hold every number 0 to count - 1 once, they become 0, 1, 2 ...
void RepairRowOrder(int* showIchi, int count);
// A panel edge limited to areaSize - windowSize, then to 0 (the lower bound wins).
int ClampFrameCoordinate(int value, int areaSize, int windowSize);
// The placement area from the screen size and the work area (null when it cannot be had).
RECT ChooseFrameArea(bool temae, int screenWidth, int screenHeight, const RECT* workArea);

// Where a first start without a settings file puts things.
// The tip and direction of a user-placed marker (markers 0 to 4; others give (0, 0) and 2).
POINT DefaultMarkerTip(int markerIndex);
int DefaultMarkerMuki(int markerIndex);
// The panel's top-left corner before it is fitted to the primary monitor.
POINT DefaultPanelCorner();

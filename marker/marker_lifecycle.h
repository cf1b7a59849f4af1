// Creating a marker window and placing it by program: CTen::Create and CTen::MoveTo live here,
// beside the window they drive.
#pragma once
#include <windows.h>
#include "core/marker_record.h"

// The window property "TEN_POINTER" that names a marker window's record. The window procedure reads
// the same address from the window's own record slot, which costs no call to the window server.
extern const wchar_t kTenProperty[];

// Gives a marker window its record (the property and the record slot), or takes it away: a window
// without a record handles nothing itself, as at exit while it is destroyed.
void AttachRecord(HWND window, CTen* ten);
void DetachRecord(HWND window);

// Destroys every marker window, each without its record first, and forgets the handles.
void DestroyMarkerWindows();

// Hides a centre marker's window and marks it not placed.
void HideCentreMarker(CTen& ten);

// Creating a marker window and placing it by program: CTen::Create and CTen::MoveTo live here,
// beside the window they drive.
#pragma once
#include <windows.h>
#include "core/marker_record.h"

// The window property through which a marker window finds its record.
extern const wchar_t kTenProperty[];

// Hides a centre marker's window and marks it not placed.
void HideCentreMarker(CTen& ten);

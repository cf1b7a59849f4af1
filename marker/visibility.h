// Which markers belong on the screen, and showing or hiding one.
#pragma once
#include "core/marker_record.h"

// The visibility rule: whether a marker belongs on the screen by the settings. Centre markers
// are shown only when the last recompute placed them, as well.
bool IsMarkerWanted(const CTen& ten);
// Shows a marker with a blink count, or hides it.
void ShowMarker(CTen& ten, bool shown, int count);

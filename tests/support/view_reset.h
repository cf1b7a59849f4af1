// Setting the global state for a test, without windows.
#pragma once

// Gives g_view its construction state again (records, links, settings).
void ResetView();
// Puts the tips of the vertex markers A, B and C.
void PlaceVertices(int ax, int ay, int bx, int by, int cx, int cy);

// Setting the global state for a test, without windows.
#pragma once

// Gives g_view its construction state again (records, links, settings).
void ResetView();
// Puts the tips of the vertex markers A, B and C.
void PlaceVertices(int ax, int ay, int bx, int by, int cx, int cy);
// A fresh state with the three vertices at these tips, every vertex and centre marker shown, and
// a reference of 100 pixels measuring 100: lengths in pixels.
void PlaceTriangleWithCentres(int ax, int ay, int bx, int by, int cx, int cy);

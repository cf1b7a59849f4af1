// The loupe: a small topmost window beside a marker's tip that shows the screen around the tip
// magnified, the tip pixel outlined, and the tip's coordinates and colour. It is shown while a
// marker is dragged with the mouse (from the first move, or once the button has been held a
// moment, so that a click does not flash it) and for a moment after the last arrow key, and never
// takes the focus, the activation or the mouse capture.
#pragma once
#include <windows.h>

class CTen;

enum {
    kLoupeLinger = 1500,    // milliseconds the loupe stays after a key
};

// The marker window's hooks. Each does nothing while the loupe is switched off.
// A drag that moves the marker began (the mouse button is down) or ended.
void LoupeDragBegin(CTen& ten);
void LoupeDragEnd(CTen& ten);
// The tip of a dragged marker is about to move to (x, y): the outline leaves the loupe's square
// there to the picture in the same repaint.
void LoupeWillFollow(CTen& ten, int x, int y);
// The tip of a dragged marker moved.
void LoupeFollow(CTen& ten);
// An arrow key is about to move the marker's tip to (x, y): the loupe is coming up there, and the
// outline leaves its square in the same repaint as the move.
void LoupeWillNudge(CTen& ten, int x, int y);
// An arrow key moved the marker: shown for kLoupeLinger milliseconds more. What it shows is the
// picture: where Kowrel's windows cannot be left out of captures, the picture is taken once the
// screen has taken the key, and what Kowrel's windows show in the square is plain grey.
void LoupeNudged(CTen& ten);
// The wheel turned on a dragged marker: whole notches change the zoom. True when the loupe took it.
bool LoupeWheel(CTen& ten, int delta);
// + or - on a marker that has the focus: one step of zoom, shown as after an arrow key.
bool LoupeZoomKey(CTen& ten, int steps);

// Hides the loupe at once (switched off, or the program ends).
void HideLoupe();

// What the loupe shows, for tests and the benchmark.
HWND LoupeWindow();
// A pixel of the loupe's picture in its client coordinates; false outside it or without a loupe.
bool LoupePixel(int x, int y, COLORREF* colour);

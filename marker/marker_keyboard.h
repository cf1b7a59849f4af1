// The keyboard of the markers. A marker never becomes the active window (a window manager would
// then take it over and move or frame it); a click on a marker activates its owner, the panel,
// and makes the marker the keyboard marker: the message loop hands it the key messages that
// arrive at the owner, until the user clicks elsewhere or the owner loses the activation.
#pragma once
#include <windows.h>

// The marker the keys go to, or null.
HWND KeyboardMarker();
// A click on a marker: its owner is activated and the marker gets the keys. Meanwhile the owner
// and its controls have no input method context, so that no input method (a Japanese one turns
// + and - into a composition) takes the keys before the marker.
void TakeKeyboard(HWND marker);
// The keys go to the owner's own controls again, with their input method.
void ReleaseKeyboard();
// For every message of the loop, before anything else: a press of a mouse button on the owner
// ends the marker's hold; a key message for the owner or one of its controls goes to the marker.
void RouteMarkerKeys(MSG& msg);

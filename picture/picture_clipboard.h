// The picture on the clipboard, rendered when it is pasted: the copy command only offers the
// formats, and the bitmap and the PNG are made when a program asks for them, or all at once when
// Kowrel ends while the picture is still on the clipboard.
#pragma once
#include <windows.h>
#include "screen/pixel_bitmap.h"

// Empties the clipboard and offers the picture there as CF_DIB and as the registered format "PNG".
// Takes the picture over (*picture is left empty) when it succeeds. False, with the clipboard and
// *picture as they were, when the clipboard cannot be had (another program keeps it open for more
// than about 200 ms).
bool OfferPictureOnClipboard(CPixelBitmap* picture);
// Renders what is still only offered, so that the picture stays on the clipboard after Kowrel has
// ended, and closes the clipboard's window of the picture.
void EndPictureClipboard();

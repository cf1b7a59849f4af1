// Checking a picture of the measurement against the known picture beneath it: outside what Kowrel
// draws it is that picture, on the outline's pixels it is the outline's colour, on the centre
// markers what the screen shows, and the caption is black on white.
#pragma once
#include <windows.h>
#include <vector>
#include "picture/picture_compose.h"
#include "support/picture_window.h"
#include "support/png_decode.h"

// The bytes of a clipboard format, or none.
std::vector<unsigned char> ClipboardBytes(UINT format);
bool InBox(const COutlineBox& b, int x, int y);
// The screen as it is now, over a box.
std::vector<uint32_t> Screen(const COutlineBox& box);
// Checks got (a picture taken with the layout given) pixel by pixel; the pattern window lies
// beneath the whole box.
void ExpectMeasurementPicture(const CDecodedPicture& got, const CMeasurementPicture& layout,
                              const CPictureWindow& pattern, const char* what);

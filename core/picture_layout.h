// The picture of a measurement: its place on the screen, the outline's pixels drawn on it, the
// caption's lines and corner, and the places of the letters A, B and C. No window calls.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "core/general_settings.h"
#include "core/measure.h"
#include "core/outline_shape.h"

enum {
    kPictureMargin = 24,     // pixels around the triangle and its circles
    kLetterGap = 3,          // pixels between a tip and its letter's box
};

enum { kCornerTopLeft = 0, kCornerTopRight, kCornerBottomLeft, kCornerBottomRight };

// The screen rectangle of the picture: the box of the tips (the first tipCount of them) and of the
// circles the shape draws, grown by kPictureMargin on each side and cut to the screen rectangle.
COutlineBox PictureBox(const COutlinePixel* tips, int tipCount, const COutlineShape& shape,
                       const COutlineBox& screen);

// Sets the pixels of the shape (sides and circles, the outline window's own pixels) that lie in the
// picture to the shape's colour. bits: top-down rows of 0x00RRGGBB, the picture at box on the
// screen. pixels is working room.
void DrawOutlineOnPicture(const COutlineShape& shape, const COutlineBox& box, uint32_t* bits,
                          std::vector<COutlinePixel>* pixels);

// One line of the caption: a row's label and its text, as the panel shows them.
struct CCaptionLine {
    std::wstring label;
    std::wstring text;
};

// The caption's lines: every row the panel shows, in its order, with the label the panel gives it
// (labels by row id) and the text of its field (texts from FormatMeasurement; the reference row
// gives the reference number); then, when unitName is not empty, unitLabel and unitName.
void PictureCaption(const CGeneralSettings& general,
                    const wchar_t texts[kMeasurementTextCount][kValueTextCapacity], unsigned reference,
                    const std::wstring labels[kRowCount], const std::wstring& unitLabel,
                    const std::wstring& unitName, std::vector<CCaptionLine>* lines);

// The corner of box whose corner pixel lies farthest from the triangle (the segment, for two
// tips; the distance is 0 inside it). A tie goes to the first in the order top left, top right,
// bottom left, bottom right.
int FarthestCorner(const COutlineBox& box, const COutlinePixel* tips, int tipCount);
// A box of width x height in that corner of box, inset pixels from its edges.
COutlineBox CornerBox(const COutlineBox& box, int corner, int width, int height, int inset);

// The box of width x height for the letter of tip i: beside the tip, away from the tips' centroid
// (up and left when the tips coincide), kLetterGap pixels clear of it, moved inside box where
// it would stick out.
COutlineBox LetterBox(const COutlinePixel* tips, int tipCount, int i, int width, int height,
                      const COutlineBox& box);

// "kowrel-YYYYMMDD-HHMMSS.png".
std::wstring PictureFileName(int year, int month, int day, int hour, int minute, int second);

// The picture of the measurement: the screen around the triangle as it is beneath Kowrel, with the
// sides, the circles shown, the centre markers shown, the letters A, B, C and a caption of the
// panel's rows drawn on it.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "core/outline_shape.h"
#include "core/picture_layout.h"
#include "screen/pixel_bitmap.h"

struct CMeasurementPicture {
    CPixelBitmap bitmap;             // the picture, of the box's size
    COutlineBox box;                 // its place on the screen
    COutlineShape shape;             // the sides and circles drawn on it
    int tipCount;                    // 3, or 2 while VertexC is hidden
    COutlineBox letter[3];           // screen boxes of the letters, one per tip
    COutlineBox caption;             // screen box of the caption
    std::vector<CCaptionLine> lines; // the caption's lines
    std::vector<HWND> centres;       // the centre markers drawn on it
};

// The screen box the picture takes now: the triangle's tips and the circles shown, with the
// margin around them; the shape drawn on it, the tips and how many of them count.
COutlineBox PictureBoxNow(COutlineShape* shape, COutlinePixel tips[3], int* tipCount);
// The same box alone, as a rectangle (empty when the picture takes nothing).
RECT PictureRectNow();
// The caption's lines as the panel shows them now (labels from its own controls).
void PictureCaptionNow(HWND panel, std::vector<CCaptionLine>* lines);

// Takes the picture; false (and *picture empty) when there is nothing to take or the screen cannot
// be read.
bool TakeMeasurementPicture(HWND panel, CMeasurementPicture* picture);
// The same, with Kowrel's windows still out of the screen when it succeeds: the caller hands the
// picture on, then calls StepBackIn (picture/picture_capture.h).
bool TakeMeasurementPictureStayingOut(HWND panel, CMeasurementPicture* picture);
void FreeMeasurementPicture(CMeasurementPicture* picture);

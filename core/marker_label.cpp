/*
 * Describes the label font as a LOGFONTW for a monitor scale, leaving creation to the caller.
 */
#include "core/marker_label.h"
#include <cwchar>
#include "core/dpi_scale.h"

LOGFONTW MarkerLabelLogFont(int dpi)
{
    LOGFONTW font = {};
    // A negative height asks GDI for the character height rather than the cell height.
    font.lfHeight = -ScaleByDpi(kMarkerLabelPixelHeight, dpi > 0 ? dpi : kBaseDpi, kBaseDpi);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfOutPrecision = OUT_DEFAULT_PRECIS;
    font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    font.lfQuality = DEFAULT_QUALITY;
    font.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    wcscpy_s(font.lfFaceName, LF_FACESIZE, L"MS UI Gothic");
    return font;
}

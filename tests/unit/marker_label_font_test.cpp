// The markers' labels and the swatches' labels stay inside their shapes at every display scale:
// the dialog font grows with the scale (9 points is 12 pixels at 100 %, 24 at 200 %), the shapes
// do not, so the labels use a font of their own that does not grow.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "core/marker_label.h"
#include "core/view.h"
#include "marker/marker_shape.h"
#include "options/each_point_page.h"
#include "res/resource.h"
#include "support/each_point_host.h"
#include "support/marker_fixture.h"
#include "support/view_reset.h"

namespace {

// The dialog font "MS UI Gothic" 9 points as a window at each scale gets it.
const int kScales[] = {100, 125, 150, 175, 200};

// Takes the label font at 96 dpi and replaces only its height, so face and weight stay the same. A
// negative lfHeight asks for character height: 12 pixels at scale 150 become -18. The caller must
// delete the font.
HFONT DialogFontAtScale(int scale)
{
    LOGFONTW font = MarkerLabelLogFont(96);
    font.lfHeight = -MulDiv(kMarkerLabelPixelHeight, scale, 100);
    return CreateFontIndirectW(&font);
}

// Pixels of a 32-bit top-down bitmap of a window's size, painted by paint(dc).
struct CPixels {
    int width = 0;
    int height = 0;
    std::basic_string<DWORD> bits;
    // A pixel in the bitmap is 0x00RRGGBB, while a COLORREF has red in the low byte, so the
    // channels are taken apart and put together again: 0x00FF8000 becomes RGB(255, 128, 0). The
    // coordinates are not checked.
    COLORREF At(int x, int y) const
    {
        const DWORD p = bits[static_cast<size_t>(y) * width + x];
        return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
    }
};

template <class Paint>
CPixels Render(int width, int height, Paint paint)
{
    CPixels out;
    out.width = width;
    out.height = height;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    // The negative height puts row 0 at the top, so At() can index by y without flipping.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    paint(dc);
    // GDI may still hold drawing calls in its batch. They must reach the bitmap before its memory
    // is read directly.
    GdiFlush();
    // The memory belongs to the bitmap and goes with it, so the pixels are copied out first. At 32
    // bits a row has no padding, and width * height values cover it all.
    out.bits.assign(static_cast<const DWORD*>(bits), static_cast<size_t>(width) * height);
    // A bitmap cannot be deleted properly while it is selected into a DC, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return out;
}

class MarkerLabelFontTest : public testing::Test {
protected:
    // Also removes the marker left behind when an ASSERT leaves the test early, and does so before
    // the owner member is destroyed.
    void TearDown() override { DestroyMarkers(); }
    CTestOwner owner;
};

TEST_F(MarkerLabelFontTest, EveryMarkerLabelStaysInsideItsShapeAtEveryScale)
{
    for (int scale : kScales) {
        HFONT dialogFont = DialogFontAtScale(scale);
        for (int index = 0; index < kMarkerCount; ++index) {
            for (int muki = 0; muki < 8; ++muki) {
                SCOPED_TRACE(testing::Message() << "scale " << scale << "% marker " << index << " muki " << muki);
                // With a black background and white text, any pixel that is not black belongs to
                // the label, including grey edge pixels.
                CTen& ten = CreateMarker(owner, index, 400, 400, muki, false);
                ten.haikei = RGB(0, 0, 0);
                ten.mojiIro = RGB(255, 255, 255);
                // The window's own font is what a scaled display gives it.
                SendMessageW(ten.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), FALSE);
                RECT client;
                GetClientRect(ten.hwnd, &client);
                const CPixels pixels = Render(client.right, client.bottom,
                                              [&](HDC dc) { Paint(ten.hwnd, ten, dc); });
                // GetWindowRgn copies into a region that already exists, so an empty one is made
                // for it.
                HRGN region = CreateRectRgn(0, 0, 0, 0);
                ASSERT_NE(ERROR, GetWindowRgn(ten.hwnd, region));
                int ink = 0;
                int outside = 0;
                for (int y = 0; y < pixels.height; ++y) {
                    for (int x = 0; x < pixels.width; ++x) {
                        if (pixels.At(x, y) != RGB(0, 0, 0)) {
                            ++ink;
                            outside += PtInRegion(region, x, y) ? 0 : 1;
                        }
                    }
                }
                DeleteObject(region);
                // Without this, a marker that drew no text would pass, having no pixels outside
                // either.
                EXPECT_GT(ink, 4) << "no label drawn";
                EXPECT_EQ(0, outside) << "label pixels outside the marker's region";
                DestroyMarkers();
                // Stops at the first failing combination, since one cause would likely repeat over
                // many of them. The font is released here because the return skips the delete
                // below.
                if (HasFailure()) {
                    DeleteObject(dialogFont);
                    return;
                }
            }
        }
        DeleteObject(dialogFont);
    }
}

TEST(MarkerLabelFont, IsTheDialogFontOfOneHundredPercentInPixels)
{
    LOGFONTW font = {};
    ASSERT_TRUE(GetObjectW(MarkerLabelFont(96), sizeof(font), &font));
    EXPECT_EQ(-kMarkerLabelPixelHeight, font.lfHeight);
    EXPECT_STREQ(L"MS UI Gothic", font.lfFaceName);
}

TEST(SwatchLabelFont, EverySwatchLabelStaysInsideTheDiscAtEveryScale)
{
    ResetView();
    // The corners run from x 0 to 16 and y 11 to 27, which fits the 17 x 28 pixels scanned below.
    // One region serves every scale because the swatch does not grow.
    static const POINT body[24] = {
        {1, 23}, {1, 21}, {0, 20}, {0, 18}, {1, 17}, {1, 15}, {4, 12}, {6, 12},
        {7, 11}, {9, 11}, {10, 12}, {12, 12}, {15, 15}, {15, 17}, {16, 18}, {16, 20},
        {15, 21}, {15, 23}, {12, 26}, {10, 26}, {9, 27}, {7, 27}, {6, 26}, {4, 26},
    };
    HRGN disc = CreatePolygonRgn(body, 24, WINDING);
    for (int scale : kScales) {
        CEachPointHost host;
        HWND page = host.OpenPage();
        ASSERT_TRUE(page);
        HFONT dialogFont = DialogFontAtScale(scale);
        // Set before Draw, so a label that took its font from the page would come out enlarged and
        // be caught.
        SendMessageW(page, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont), FALSE);
        for (CMyPicture& picture : host.record->pictures) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << "% swatch " << picture.controlId);
            picture.Draw(page, RGB(0, 0, 0), RGB(255, 255, 255));
            int ink = 0;
            int outside = 0;
            for (int y = 0; y < 28; ++y) {
                for (int x = 0; x < 17; ++x) {
                    // Only pure white counts as ink here, unlike in the marker test, so other
                    // colours in the bitmap are ignored.
                    if (BitmapPixel(picture.bitmap, x, y) == RGB(255, 255, 255)) {
                        ++ink;
                        outside += PtInRegion(disc, x, y) ? 0 : 1;
                    }
                }
            }
            EXPECT_GT(ink, 4);
            EXPECT_EQ(0, outside) << "label pixels outside the swatch's disc";
        }
        // The page was given this font and does not own it, so the page is closed before the font
        // is deleted.
        host.ClosePage();
        DeleteObject(dialogFont);
    }
    DeleteObject(disc);
}

} // namespace

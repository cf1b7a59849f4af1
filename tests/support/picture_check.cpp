/*
 * Checks a decoded measurement picture pixel by pixel against what must be there.
 * ExpectMeasurementPicture copies the same box from the screen, then judges each pixel by the
 * first area that holds it: caption, letter, centre marker, outline, and otherwise the pattern
 * beneath. Letter pixels are only counted, not compared. The minimum counts at the end catch a
 * picture in which a part was not drawn at all. ClipboardBytes fetches the raw bytes of one
 * clipboard format.
 */
#include "support/picture_check.h"
#include <gtest/gtest.h>
#include <sstream>
#include "outline/outline_window.h"
#include "core/loupe_picture.h"
#include "core/view.h"
#include "support/panel_harness.h"

std::vector<unsigned char> ClipboardBytes(UINT format)
{
    std::vector<unsigned char> bytes;
    // Only one window can have the clipboard open at a time, so opening is tried again for up to
    // two seconds while messages run. An empty result stands for a failed opening, a missing
    // format or a failed lock alike.
    if (!PumpPanel([] { return OpenClipboard(nullptr) != FALSE; }, 2000)) {
        return bytes;
    }
    HANDLE data = GetClipboardData(format);
    if (data) {
        const unsigned char* p = static_cast<const unsigned char*>(GlobalLock(data));
        if (p) {
            // Copied before the clipboard closes, as the handle stays the clipboard's. GlobalSize
            // may exceed the size asked for, so a tail can follow the data.
            bytes.assign(p, p + GlobalSize(data));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return bytes;
}

bool InBox(const COutlineBox& b, int x, int y)
{
    // Right and bottom lie outside: a box from 10 to 20 holds 10 to 19.
    return x >= b.left && x < b.right && y >= b.top && y < b.bottom;
}

// The screen as it is now, over a box.
std::vector<uint32_t> Screen(const COutlineBox& box)
{
    CPixelBitmap shot = {};
    std::vector<uint32_t> pixels;
    if (!MakePixelBitmap(box.right - box.left, box.bottom - box.top, &shot)) {
        return pixels;
    }
    HDC screen = GetDC(nullptr);
    BitBlt(shot.dc, 0, 0, shot.width, shot.height, screen, box.left, box.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    // GDI may still hold the copy in its batch; it must be done before the bits are read directly.
    GdiFlush();
    pixels.assign(shot.bits, shot.bits + static_cast<size_t>(shot.width) * shot.height);
    for (uint32_t& p : pixels) {
        // The top byte is no part of the colour and would upset the comparison.
        p &= 0x00ffffff;
    }
    FreePixelBitmap(&shot);
    return pixels;
}

void ExpectMeasurementPicture(const CDecodedPicture& got, const CMeasurementPicture& layout,
                              const CPictureWindow& pattern, const char* what)
{
    const COutlineBox& box = layout.box;
    ASSERT_EQ(box.right - box.left, got.width) << what;
    ASSERT_EQ(box.bottom - box.top, got.height) << what;
    // The windows shown again after the last capture have painted.
    ASSERT_TRUE(PumpPanel([&] {
        for (HWND marker : layout.centres) {
            if (GetUpdateRect(marker, nullptr, FALSE)) {
                return false;
            }
        }
        return true;
    }));
    // Taken after the wait above, so that the markers are on the screen in their final state.
    const std::vector<uint32_t> screen = Screen(box);
    ASSERT_FALSE(screen.empty());
    // The centre markers' shapes on the screen.
    std::vector<HRGN> markers;
    for (HWND marker : layout.centres) {
        RECT rect;
        GetWindowRect(marker, &rect);
        HRGN shape = CreateRectRgn(0, 0, 0, 0);
        // Only a shape that is more than one rectangle is kept. A marker with a plain region or
        // none is left out, and the count below then fails.
        if (GetWindowRgn(marker, shape) == COMPLEXREGION) {
            OffsetRgn(shape, rect.left, rect.top);
            markers.push_back(shape);
        } else {
            DeleteObject(shape);
        }
    }
    EXPECT_EQ(layout.centres.size(), markers.size());
    const auto onMarker = [&](int x, int y) {
        for (HRGN shape : markers) {
            if (PtInRegion(shape, x, y)) {
                return true;
            }
        }
        return false;
    };
    const uint32_t ink = PixelFromColour(g_view.vertex[0].haikei);
    int wrong = 0;
    int outline = 0;
    int marker = 0;
    int captionBlack = 0;
    int letterInk = 0;
    std::ostringstream first;
    for (int y = 0; y < got.height; ++y) {
        for (int x = 0; x < got.width; ++x) {
            const int sx = box.left + x;
            const int sy = box.top + y;
            const uint32_t p = got.pixels[static_cast<size_t>(y) * got.width + x];
            // The pattern's picture begins at its window's corner: with pattern.left 100, sx 105
            // is column 5. The box must lie within the pattern for the index to hold.
            const uint32_t beneath = pattern.picture.pixels[static_cast<size_t>(sy - pattern.top) * pattern.picture.width + (sx - pattern.left)];
            uint32_t expected = beneath;
            bool letter = false;
            for (int i = 0; i < layout.tipCount; ++i) {
                letter = letter || InBox(layout.letter[i], sx, sy);
            }
            if (InBox(layout.caption, sx, sy)) {
                // Black text in a black frame on white.
                captionBlack += p == 0;
                // Any other value is held against white and counts as wrong, so grey, smoothed
                // text fails.
                if (p == 0 || p == 0xffffff) {
                    continue;
                }
                expected = 0xffffff;
            } else if (letter) {
                letterInk += p != beneath;
                continue;
            } else if (onMarker(sx, sy)) {
                // Comes before the outline: where both cover a pixel, the marker must show.
                ++marker;
                expected = screen[static_cast<size_t>(y) * got.width + x];
            } else if (OutlineCovers(sx, sy)) {
                ++outline;
                expected = ink;
            }
            if (p != expected) {
                // All wrong pixels are counted, but only the first five are written out.
                if (wrong++ < 5) {
                    first << " (" << sx << "," << sy << ") " << std::hex << p << " not " << expected << std::dec;
                }
            }
        }
    }
    // An ASSERT between the making of the shapes and this loop would return early and leave them
    // undeleted; hence only EXPECT there.
    for (HRGN shape : markers) {
        DeleteObject(shape);
    }
    std::ostringstream windows;
    for (int i = 0; i < kMarkerCount; ++i) {
        RECT r = {};
        HWND w = TenAt(i)->hwnd;
        if (w) GetWindowRect(w, &r);
        // v is a shown window, h a hidden or absent one.
        windows << " [" << i << (w && IsWindowVisible(w) ? " v " : " h ") << r.left << "," << r.top << "-" << r.right << "," << r.bottom << "]";
    }
    EXPECT_EQ(0, wrong) << what << first.str() << windows.str() << " centres " << layout.centres.size();
    EXPECT_GT(outline, 1000) << what;
    EXPECT_GT(marker, 100) << what;
    EXPECT_GT(captionBlack, 100) << what;
    EXPECT_GT(letterInk, 10) << what;
}

// The picture of a triangle that spans both monitors: the copied bitmap holds the known picture
// beneath across the two, with the outline's pixels and none of Kowrel's windows.
#include <vector>
#include "picture/picture_compose.h"
#include "res/resource.h"
#include "support/panel_fixture.h"
#include "support/picture_check.h"
#include "support/picture_window.h"
#include "support/png_decode.h"

namespace {

CSnapImage Stripes(int width, int height)
{
    CSnapImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    image.ignore.assign(image.pixels.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.pixels[static_cast<size_t>(y) * width + x] =
                (static_cast<uint32_t>(x * 5 + y) & 0xff) << 16 | (static_cast<uint32_t>(x ^ (y * 3)) & 0xff) << 8 |
                (static_cast<uint32_t>(y * 7) & 0xff);
        }
    }
    return image;
}

} // namespace

TEST_F(CPanelTest, APictureAcrossBothMonitors)
{
    // Both monitors are 768 pixels high or more: the picture lies within them. The panel lies in
    // it too, off the centre markers (which the test reads from the screen).
    WriteTestIni("[Kowrel]\r\nOutline=1\r\nTemae=1\r\n[Frame Section]\r\nIchiX=1450\r\nIchiY=390\r\n"
                 "[VertexA]\r\nPointX=1100\r\nPointY=300\r\n[VertexB]\r\nPointX=1650\r\nPointY=340\r\n"
                 "[VertexC]\r\nPointX=1230\r\nPointY=650\r\n[I]\r\nShow=1\r\n[G]\r\nShow=1\r\n");
    CPictureWindow pattern(900, 200, Stripes(1000, 560));
    Start();
    SetWindowPos(pattern.hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(FinishBlinking());
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();

    SendMessageW(g_hPanel, WM_COMMAND, IDM_COPY_PICTURE, 0);
    ASSERT_TRUE(PumpPanel([] { return IsClipboardFormatAvailable(CF_DIB) != FALSE; }, 5000));
    CDecodedPicture copied;
    ASSERT_TRUE(DecodeDib(ClipboardBytes(CF_DIB), &copied));
    CMeasurementPicture layout = {};
    ASSERT_TRUE(TakeMeasurementPicture(g_hPanel, &layout));
    // The tips' box with 24 pixels around it, from one monitor into the other.
    EXPECT_EQ(1100 - 24, layout.box.left);
    EXPECT_EQ(300 - 24, layout.box.top);
    EXPECT_EQ(1651 + 24, layout.box.right);
    EXPECT_EQ(651 + 24, layout.box.bottom);
    ExpectMeasurementPicture(copied, layout, pattern, "across both monitors");
    FreeMeasurementPicture(&layout);
}

// The picture of the measurement under a window manager (openbox): a framed window of Kowrel's
// over the triangle (the results window) is no part of the picture, its frame included.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "outline/outline_window.h"
#include "picture/picture_capture.h"
#include "picture/picture_commands.h"
#include "picture/picture_compose.h"
#include "results/results_store.h"
#include "results/results_window.h"
#include "support/picture_check.h"
#include "support/picture_window.h"
#include "support/png_decode.h"
#include "support/results_fixture.h"

namespace {

class PictureWmTest : public CResultsPanelTest {
protected:
    void TearDown() override
    {
        FreeMeasurementPicture(&layout_);
        CResultsPanelTest::TearDown();
        delete pattern_;
    }
    CPictureWindow* pattern_ = nullptr;
    CMeasurementPicture layout_ = {};
};

} // namespace

TEST_F(PictureWmTest, TheFramedResultsWindowOverTheTriangleIsNotInThePicture)
{
    WriteTestIni("[Kowrel]\r\nOutline=1\r\nCircles=1\r\nTemae=1\r\nLoupe=0\r\n"
                 "[Frame Section]\r\nIchiX=900\r\nIchiY=380\r\n"
                 "[VertexA]\r\nPointX=300\r\nPointY=330\r\nMuki=0\r\n"
                 "[VertexB]\r\nPointX=780\r\nPointY=360\r\n[VertexC]\r\nPointX=430\r\nPointY=690\r\n"
                 "[I]\r\nShow=1\r\n[O]\r\nShow=1\r\n[G]\r\nShow=1\r\n");
    pattern_ = new CPictureWindow(0, 0, NoTwoAlikePicture(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
    Start();
    SetWindowPos(pattern_->hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ASSERT_TRUE(OpenResults(g_hPanel, false));
    SetWindowPos(g_hResults, nullptr, 250, 200, 420, 220, SWP_NOZORDER | SWP_NOACTIVATE);
    SetForegroundWindow(g_hPanel);
    ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
    // The markers blink as the panel starts: the picture shows them as they are when taken.
    ASSERT_TRUE(FinishBlinking());
    // The window manager has framed the window: its border shows a pixel below the window.
    RECT results;
    GetWindowRect(g_hResults, &results);
    ASSERT_TRUE(PumpPanel([&] { return !pattern_->Shows(results.left + 20, results.bottom); }, 3000))
        << "no frame below the window";
    ASSERT_TRUE(CopyPicture(g_hPanel));
    CDecodedPicture dib;
    ASSERT_TRUE(PumpPanel([] { return IsClipboardFormatAvailable(CF_DIB) != FALSE; }, 5000));
    ASSERT_TRUE(DecodeDib(ClipboardBytes(CF_DIB), &dib));
    PumpPanelPending();
    ASSERT_TRUE(TakeMeasurementPicture(g_hPanel, &layout_));
    ExpectMeasurementPicture(dib, layout_, *pattern_, "CF_DIB");
    EXPECT_TRUE(LastStepOut().settled);
}

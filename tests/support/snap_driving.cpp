/*
 * Starts the panel from a settings file with known marker places, then drags markers by real mouse
 * input. StartWithMarkers has to come before DragAndRelease, which needs the markers on the
 * screen.
 */
#include "support/snap_driving.h"
#include <string>
#include "support/drag_input.h"

void CSnapDriving::StartWithMarkers(bool loupe)
{
    WriteTestIni(std::string("[Kowrel]\r\nSnap=1\r\nLoupe=") + (loupe ? "1" : "0") +
                 "\r\n[ModelA]\r\nPointX=100\r\nPointY=100\r\n[ModelB]\r\nPointX=200\r\nPointY=100\r\n"
                 "[VertexA]\r\nPointX=300\r\nPointY=300\r\n[VertexB]\r\nPointX=400\r\nPointY=330\r\n"
                 "[VertexC]\r\nPointX=340\r\nPointY=420\r\n[Frame Section]\r\nIchiX=1020\r\nIchiY=700\r\n");
    // The file must be written by now, as the checks below expect its values in g_view. A failed
    // ASSERT_ leaves this function but not the test that called it.
    Start();
    ASSERT_TRUE(g_view.snap);
    ASSERT_EQ(loupe, g_view.loupe);
    // The file says nothing of the outline, so it has to be on without an entry.
    ASSERT_TRUE(g_view.outline);
}

void CSnapDriving::DragAndRelease(CTen& ten, POINT tip)
{
    // The quick release the user makes: 80 ms after the last move, whatever came meanwhile.
    ASSERT_TRUE(DragTipTo(ten, tip, 4, 80)) << "to (" << tip.x << ", " << tip.y << "): at (" << ten.pointX << ", "
                                            << ten.pointY << ")";
}

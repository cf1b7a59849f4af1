// The panel moved to a monitor of another scale: it takes the suggested rectangle, its font and
// rows follow, and nothing is clipped.
#include "support/panel_fixture.h"
#include "core/dpi_scale.h"

namespace {

int Width(const RECT& r)
{
    return r.right - r.left;
}

void SendDpiChange(HWND window, int dpi, const RECT& suggested)
{
    RECT rect = suggested;
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&rect));
}

// Every shown row lies wholly inside the client area, below the one before it.
void ExpectRowsInside(int gap)
{
    RECT client;
    GetClientRect(g_hPanel, &client);
    int previousBottom = -1;
    for (int slot = 0; slot < kRowCount; ++slot) {
        const int row = g_view.general.showIchi[slot];
        if (!Visible(IDC_VALUE_FIRST + row)) {
            continue;
        }
        const RECT field = ClientRectOfItem(IDC_VALUE_FIRST + row);
        const RECT label = ClientRectOfItem(IDC_LABEL_FIRST + row);
        EXPECT_GE(label.left, 0) << row;
        EXPECT_LE(field.right, client.right) << row;
        EXPECT_LE(field.bottom, client.bottom) << row;
        EXPECT_LE(label.bottom, client.bottom) << row;
        EXPECT_LE(label.right, field.left) << row;
        if (previousBottom >= 0) {
            EXPECT_EQ(previousBottom + gap, field.top) << row;
        }
        previousBottom = field.bottom;
    }
}

} // namespace

TEST_F(CPanelTest, PanelFollowsAMonitorOfAnotherScale)
{
    Start();
    RECT window;
    GetWindowRect(g_hPanel, &window);
    const RECT field = ClientRectOfItem(IDC_VALUE_FIRST);
    const RECT label = ClientRectOfItem(IDC_LABEL_FIRST);
    const int font = FontHeight(GetDlgItem(g_hPanel, IDC_VALUE_FIRST));
    ASSERT_GT(font, 0);
    ExpectRowsInside(4);

    // To a monitor at 150 %: the rectangle the system suggests, scaled by 1.5.
    const RECT suggested = {300, 200, 300 + ScaleByDpi(Width(window), 144, 96),
                            200 + ScaleByDpi(window.bottom - window.top, 144, 96)};
    SendDpiChange(g_hPanel, 144, suggested);
    RECT moved;
    GetWindowRect(g_hPanel, &moved);
    EXPECT_EQ(300, moved.left);
    EXPECT_EQ(200, moved.top);
    EXPECT_EQ(Width(suggested), Width(moved));
    EXPECT_EQ(ScaleByDpi(font, 144, 96), FontHeight(GetDlgItem(g_hPanel, IDC_VALUE_FIRST)));
    EXPECT_EQ(ScaleByDpi(font, 144, 96), FontHeight(GetDlgItem(g_hPanel, IDC_LABEL_FIRST)));
    const RECT bigField = ClientRectOfItem(IDC_VALUE_FIRST);
    // Corners scaled (neighbours stay neighbours): the width within the pixel of rounding.
    EXPECT_NEAR(ScaleByDpi(Width(field), 144, 96), Width(bigField), 1);
    EXPECT_EQ(ScaleByDpi(field.left, 144, 96), bigField.left);
    EXPECT_EQ(ScaleByDpi(field.right, 144, 96), bigField.right);
    EXPECT_EQ(ScaleByDpi(label.left, 144, 96), ClientRectOfItem(IDC_LABEL_FIRST).left);
    // The rows are laid out again from row 0 at the new size, with gaps of the new scale.
    EXPECT_EQ(12, bigField.top);
    ExpectRowsInside(6);

    // And back to 100 %: the sizes of the start.
    SendDpiChange(g_hPanel, 96, window);
    EXPECT_EQ(font, FontHeight(GetDlgItem(g_hPanel, IDC_VALUE_FIRST)));
    const RECT back = ClientRectOfItem(IDC_VALUE_FIRST);
    EXPECT_EQ(field.left, back.left);
    EXPECT_EQ(field.top, back.top);
    EXPECT_EQ(Width(field), Width(back));
    ExpectRowsInside(4);
    RECT again;
    GetWindowRect(g_hPanel, &again);
    EXPECT_EQ(window.left, again.left);
    EXPECT_EQ(Width(window), Width(again));
    EXPECT_EQ(window.bottom - window.top, again.bottom - again.top);

    // Markers keep their physical pixels.
    EXPECT_EQ(100, g_view.vertex[0].pointX);
    EXPECT_EQ(L"135.00", Field(0));
}

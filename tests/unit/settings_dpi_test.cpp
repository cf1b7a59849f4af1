// The settings dialog moved to a monitor of another scale: the suggested rectangle, scaled
// controls and fonts, the page inside the tab area, nothing clipped.
#include "support/settings_fixture.h"
#include <commctrl.h>
#include <utility>
#include <vector>
#include "core/dpi_scale.h"
#include "options/each_point_page.h"

namespace {

RECT RectIn(HWND child, HWND parent)
{
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Every visible child of parent lies inside its client area.
void ExpectChildrenInside(HWND parent)
{
    RECT client;
    GetClientRect(parent, &client);
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) {
            continue;
        }
        const RECT r = RectIn(child, parent);
        EXPECT_GE(r.left, 0) << GetDlgCtrlID(child);
        EXPECT_GE(r.top, 0) << GetDlgCtrlID(child);
        EXPECT_LE(r.right, client.right) << GetDlgCtrlID(child);
        EXPECT_LE(r.bottom, client.bottom) << GetDlgCtrlID(child);
    }
}

} // namespace

TEST_F(SettingsDialogTest, FollowsAMonitorOfAnotherScale)
{
    HWND frame = Open();
    ASSERT_TRUE(frame);
    HWND ok = GetDlgItem(frame, IDOK);
    HWND page = SettingsPage();
    ASSERT_TRUE(page);
    RECT window;
    GetWindowRect(frame, &window);
    const RECT okRect = RectIn(ok, frame);
    const RECT pageRect = RectIn(page, frame);
    const int font = FontHeight(ok);
    ASSERT_GT(font, 0);
    HWND list = GetDlgItem(page, IDC_ROW_LIST);
    ASSERT_TRUE(list);
    const int column = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    ASSERT_GT(column, 0);
    std::vector<std::pair<HWND, int>> pageFonts;
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        pageFonts.push_back({child, FontHeight(child)});
    }

    const RECT suggested = {150, 120, 150 + ScaleByDpi(window.right - window.left, 144, 96),
                            120 + ScaleByDpi(window.bottom - window.top, 144, 96)};
    RECT message = suggested;
    SendMessageW(frame, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&message));

    RECT moved;
    GetWindowRect(frame, &moved);
    EXPECT_EQ(suggested.left, moved.left);
    EXPECT_EQ(suggested.top, moved.top);
    EXPECT_EQ(suggested.right, moved.right);
    EXPECT_EQ(suggested.bottom, moved.bottom);
    const RECT bigOk = RectIn(ok, frame);
    EXPECT_EQ(ScaleByDpi(okRect.right - okRect.left, 144, 96), bigOk.right - bigOk.left);
    EXPECT_EQ(ScaleByDpi(okRect.left, 144, 96), bigOk.left);
    EXPECT_EQ(ScaleByDpi(font, 144, 96), FontHeight(ok));
    // The page and its controls grew with it.
    const RECT bigPage = RectIn(page, frame);
    EXPECT_EQ(ScaleByDpi(pageRect.left, 144, 96), bigPage.left);
    EXPECT_EQ(ScaleByDpi(pageRect.right, 144, 96), bigPage.right);
    EXPECT_EQ(ScaleByDpi(pageRect.bottom, 144, 96), bigPage.bottom);
    // Each control with a font of its own has it at the new scale.
    int withFont = 0;
    for (const auto& child : pageFonts) {
        if (child.second > 0) {
            ++withFont;
            EXPECT_EQ(ScaleByDpi(child.second, 144, 96), FontHeight(child.first)) << GetDlgCtrlID(child.first);
        }
    }
    EXPECT_GT(withFont, 5);
    // The row list's column keeps at least its share of the list, and fills the scaled list:
    // no row text is cut shorter.
    const int bigColumn = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, 0, 0));
    EXPECT_GE(bigColumn, ScaleByDpi(column, 144, 96));
    RECT listClient;
    GetClientRect(list, &listClient);
    EXPECT_EQ(listClient.right, bigColumn);
    ExpectChildrenInside(frame);
    ExpectChildrenInside(page);
    Close();
}

// A tab chosen after the dialog moved to a monitor at 150 %: the new page is at that scale too,
// its fonts and controls grown, nothing clipped, the swatches of the new scale.
TEST_F(SettingsDialogTest, APageChosenAfterAMoveTakesTheNewScale)
{
    g_view.optionPage = 0;
    HWND frame = Open();
    ASSERT_TRUE(frame);
    HWND page = SettingsPage();
    const int font = FontHeight(GetDlgItem(page, IDC_ROW_UP));
    const RECT list = RectIn(GetDlgItem(page, IDC_ROW_LIST), page);
    ASSERT_GT(font, 0);
    RECT window;
    GetWindowRect(frame, &window);
    RECT suggested = {window.left, window.top, window.left + ScaleByDpi(window.right - window.left, 144, 96),
                      window.top + ScaleByDpi(window.bottom - window.top, 144, 96)};
    SendMessageW(frame, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));

    SwitchSettingsTab(1);
    HWND points = SettingsPage();
    ASSERT_TRUE(points && points != page);
    EXPECT_EQ(ScaleByDpi(font, 144, 96), FontHeight(GetDlgItem(points, IDC_COLOR_A)));
    BITMAP swatch = {};
    ASSERT_TRUE(GetObjectW(g_optionIndicate->pictures[1].bitmap, sizeof(swatch), &swatch));
    EXPECT_EQ(SwatchSize(144).cy, swatch.bmHeight);
    ExpectChildrenInside(points);

    SwitchSettingsTab(0);
    HWND general = SettingsPage();
    ASSERT_TRUE(general);
    EXPECT_EQ(ScaleByDpi(font, 144, 96), FontHeight(GetDlgItem(general, IDC_ROW_UP)));
    const RECT bigList = RectIn(GetDlgItem(general, IDC_ROW_LIST), general);
    EXPECT_NEAR(ScaleByDpi(list.right - list.left, 144, 96), bigList.right - bigList.left, 1);
    RECT listClient;
    GetClientRect(GetDlgItem(general, IDC_ROW_LIST), &listClient);
    EXPECT_EQ(listClient.right, static_cast<int>(SendDlgItemMessageW(general, IDC_ROW_LIST, LVM_GETCOLUMNWIDTH, 0, 0)));
    ExpectChildrenInside(general);
    Close();
}

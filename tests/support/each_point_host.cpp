/*
 * Sets up what the each-point page needs in a test: a frame dialog whose procedure counts change
 * notices, and a record that g_optionIndicate points to while the host lives. A page is created on
 * that frame and gets the tab control through its init parameter. The count is one variable for
 * the whole file, so two hosts alive together would share it.
 */
#include "support/each_point_host.h"
#include "core/view.h"
#include "options/each_point_page.h"
#include "res/language.h"
#include "res/resource.h"
#include "support/win_test.h"

namespace {

int g_changes = 0;

INT_PTR CALLBACK TestFrameProc(HWND, UINT message, WPARAM, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_APP_PAGE_CHANGED:
        ++g_changes;
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

CEachPointHost::CEachPointHost() : frame(nullptr), tab(nullptr), page(nullptr), record(nullptr)
{
    record = new COptionIndicate(g_view.makeIro);
    FillIndicate(*record);
    g_optionIndicate = record;
    frame = CreateLanguageDialog(IDD_SETTINGS, nullptr, TestFrameProc, 0);
    tab = GetDlgItem(frame, IDC_TAB);
    // Notices that arrived while the frame was being created do not count in the first
    // TakeChanges.
    g_changes = 0;
}

CEachPointHost::~CEachPointHost()
{
    // The windows go before the record, so a page still open cannot reach a deleted record.
    if (frame && IsWindow(frame)) {
        DestroyWindow(frame);
    }
    // A pointer that has since been set to another record is left alone.
    if (g_optionIndicate == record) {
        g_optionIndicate = nullptr;
    }
    delete record;
    PumpPending(20);
}

HWND CEachPointHost::OpenPage()
{
    ClosePage();
    page = CreateLanguageDialog(IDD_EACHPOINT, frame, EachPointPageProc,
                              reinterpret_cast<LPARAM>(tab));
    return page;
}

void CEachPointHost::ClosePage()
{
    if (page && IsWindow(page)) {
        DestroyWindow(page);
    }
    page = nullptr;
}

bool CEachPointHost::Activate()
{
    ShowWindow(frame, SW_SHOW);
    SetForegroundWindow(frame);
    SetActiveWindow(frame);
    return PumpUntil([this] { return GetForegroundWindow() == frame && IsWindowVisible(frame); });
}

int CEachPointHost::TakeChanges()
{
    // Posted notices reach TestFrameProc only when pumped, so this comes before the count is read.
    PumpPending(30);
    const int taken = g_changes;
    g_changes = 0;
    return taken;
}

COLORREF BitmapPixel(HBITMAP bitmap, int x, int y)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const COLORREF pixel = GetPixel(dc, x, y);
    // A bitmap can be in only one device context at a time, and AnyPixel selects the same one up
    // to 17 * 28 = 476 times.
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixel;
}

bool AnyPixel(HBITMAP bitmap, COLORREF colour)
{
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 17; ++x) {
            if (BitmapPixel(bitmap, x, y) == colour) {
                return true;
            }
        }
    }
    return false;
}

/*
 * Creates marker windows under a hidden owner window and reads back where they stand on the
 * screen. CreateMarker fills a record and has it create its window, owned by the test owner's;
 * OwnerProc then notes the update and command messages that reach this owner, for the test to look
 * at. The messages arrive only while the test pumps.
 */
#include "support/marker_fixture.h"
#include "core/view.h"
#include "marker/marker_lifecycle.h"
#include "core/marker_record.h"
#include "marker/marker_keyboard.h"
#include "support/win_test.h"

namespace {

const wchar_t kOwnerClass[] = L"KowrelTestOwner";

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CTestOwner* owner = reinterpret_cast<CTestOwner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // owner is null for the messages sent during creation, before the constructor stores the
    // pointer; they get the default handling.
    if (owner && message == WM_APP_UPDATE) {
        ++owner->updates;
        return 0;
    }
    if (owner && message == WM_COMMAND) {
        owner->commands.push_back(wParam);
        owner->commandParams.push_back(lParam);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

} // namespace

CTestOwner::CTestOwner()
    : updates(0),
      hwnd(nullptr)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = g_hInstance;
    wc.lpszClassName = kOwnerClass;
    RegisterClassW(&wc);    // fails harmlessly when already registered
    hwnd = CreateWindowExW(0, kOwnerClass, L"owner", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                           g_hInstance, nullptr);
    // The window keeps the object's address, so a CTestOwner must stay where it was built.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CTestOwner::~CTestOwner()
{
    // Windows destroys the windows owned by this one along with it.
    DestroyWindow(hwnd);
}

void CTestOwner::Clear()
{
    updates = 0;
    commands.clear();
    commandParams.clear();
}

bool CTestOwner::Received(WORD id) const
{
    for (WPARAM w : commands) {
        // The high word, a notification code, is ignored: 0x00010064 counts as id 100.
        if (LOWORD(w) == id) {
            return true;
        }
    }
    return false;
}

CTen& CreateMarker(const CTestOwner& owner, int index, int x, int y, int muki, bool shown)
{
    CTen& ten = *TenAt(index);
    ten.markerIndex = index;
    ten.pointX = x;
    ten.pointY = y;
    ten.muki = muki;
    ten.Create(owner.hwnd, shown);
    return ten;
}

void DestroyMarkers()
{
    DestroyMarkerWindows();
    ResetView();
}

POINT WindowTip(const CTen& ten)
{
    RECT rect = {};
    GetWindowRect(ten.hwnd, &rect);
    POINT p = {rect.left + ten.tipX, rect.top + ten.tipY};
    return p;
}

POINT LabelOnScreen(const CTen& ten)
{
    RECT rect = {};
    GetWindowRect(ten.hwnd, &rect);
    POINT p = {rect.left + ten.labelX, rect.top + ten.labelY};
    return p;
}

bool MarkerHasTheKeys(HWND marker)
{
    return marker && KeyboardMarker() == marker && GetForegroundWindow() == GetWindow(marker, GW_OWNER);
}

bool ShapeNear(const CTen& ten, int d)
{
    // GetWindowRgn copies into a region that must exist already. It starts empty, so a window
    // without a shape yields false. Its coordinates count from the window's corner, as tipX and
    // tipY do; d = 2 looks at 5 by 5 points.
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetWindowRgn(ten.hwnd, region);
    bool found = false;
    for (int y = -d; y <= d && !found; ++y) {
        for (int x = -d; x <= d && !found; ++x) {
            found = PtInRegion(region, ten.tipX + x, ten.tipY + y) != FALSE;
        }
    }
    DeleteObject(region);
    return found;
}

// Kowrel's own dialogs and windows with the triangle beside the panel, where they used to open:
// each opens beside the triangle and the panel, on the panel's monitor, and while it is active it
// is in front of the markers and the outline (a marker moved under it is covered, also after the
// markers were put in front again); once the panel has the activation back, the markers are in
// front again. ./test runs these at 100 % and again in a Wine prefix at 150 % (tools/variant-test.sh 150).
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "front/dialog_front.h"
#include "front/keep_in_front.h"
#include "outline/outline_window.h"
#include "picture/picture_compose.h"
#include "results/results_store.h"
#include "results/results_window.h"
#include "support/results_fixture.h"

namespace {

// Whether a is above b in the window order.
bool Above(HWND a, HWND b)
{
    for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
        if (w == a) {
            return true;
        }
        if (w == b) {
            return false;
        }
    }
    return false;
}

bool Overlap(const RECT& a, const RECT& b)
{
    RECT both;
    return IntersectRect(&both, &a, &b) != FALSE;
}

// What the test found while the dialog was the active window.
struct CFrontSeen {
    HWND dialog = nullptr;
    RECT rect = {0, 0, 0, 0};
    bool overPanel = true;
    bool overTriangle = true;
    bool onPanelsMonitor = false;
    std::vector<std::string> aboveIt;    // markers or the outline above it
    bool coversMarker = false;           // a marker moved under it is hidden by it
    bool coversMarkerAfterRaise = false;
};

std::string Name(int i)
{
    return "marker " + std::to_string(i);
}

void LookAtTheFront(HWND dialog, CFrontSeen* seen)
{
    seen->dialog = dialog;
    GetWindowRect(dialog, &seen->rect);
    RECT panel;
    GetWindowRect(g_hPanel, &panel);
    seen->overPanel = Overlap(seen->rect, panel);
    COutlineShape shape;
    COutlinePixel tips[3];
    int count = 0;
    const COutlineBox box = PictureBoxNow(&shape, tips, &count);
    const RECT triangle = {box.left, box.top, box.right, box.bottom};
    seen->overTriangle = Overlap(seen->rect, triangle);
    for (int i = kVertexA; i <= kVertexC; ++i) {
        RECT m;
        GetWindowRect(TenAt(i)->hwnd, &m);
        seen->overTriangle = seen->overTriangle || Overlap(seen->rect, m);
    }
    MONITORINFO info = {};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(g_hPanel, MONITOR_DEFAULTTONEAREST), &info);
    RECT inside;
    seen->onPanelsMonitor = IntersectRect(&inside, &seen->rect, &info.rcWork) && EqualRect(&inside, &seen->rect);
    for (int i = 0; i < kMarkerCount; ++i) {
        HWND m = TenAt(i)->hwnd;
        if (m && IsWindowVisible(m) && Above(m, dialog)) {
            seen->aboveIt.push_back(Name(i));
        }
    }
    if (OutlineWindow() && IsWindowVisible(OutlineWindow()) && Above(OutlineWindow(), dialog)) {
        seen->aboveIt.push_back("outline");
    }
    // A reference marker under the dialog's middle is covered by it, also once the markers were put
    // in front again (as Kowrel does whenever another window shows up).
    CTen& model = g_view.model[0];
    RECT was;
    GetWindowRect(model.hwnd, &was);
    const POINT middle = {(seen->rect.left + seen->rect.right) / 2, (seen->rect.top + seen->rect.bottom) / 2};
    SetWindowPos(model.hwnd, nullptr, middle.x - model.labelX, middle.y - model.labelY, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const POINT body = MarkerBody(model.hwnd);
    seen->coversMarker = GetAncestor(WindowFromPoint(body), GA_ROOT) == dialog;
    BringKowrelToFront();
    seen->coversMarkerAfterRaise = GetAncestor(WindowFromPoint(body), GA_ROOT) == dialog;
    SetWindowPos(model.hwnd, nullptr, was.left, was.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ExpectInFrontAndBeside(const CFrontSeen& seen, const char* what)
{
    SCOPED_TRACE(what);
    ASSERT_TRUE(seen.dialog) << "no dialog became active";
    EXPECT_FALSE(seen.overPanel) << "over the panel";
    EXPECT_FALSE(seen.overTriangle) << "over the triangle at " << seen.rect.left << "," << seen.rect.top << "-"
                                    << seen.rect.right << "," << seen.rect.bottom;
    EXPECT_TRUE(seen.onPanelsMonitor);
    EXPECT_TRUE(seen.aboveIt.empty()) << testing::PrintToString(seen.aboveIt) << " above it";
    EXPECT_TRUE(seen.coversMarker);
    EXPECT_TRUE(seen.coversMarkerAfterRaise);
}

// One of Kowrel's dialogs: how it is opened, and the command that closes it.
struct CDialogWay {
    const char* name;
    void (*open)();
    int close;
    bool modeless;
};

void Post(int command)
{
    PostMessageW(g_hPanel, WM_COMMAND, static_cast<WPARAM>(command), 0);
}

const CDialogWay kDialogWays[] = {
    {"Settings", [] { Post(IDM_SETTINGS); }, IDCANCEL, true},
    {"Results", [] { Post(IDM_RESULTS); }, IDCANCEL, true},
    {"About", [] { Post(IDM_ABOUT); }, IDOK, false},
    {"SavePicture", [] { Post(IDM_SAVE_PICTURE); }, IDCANCEL, false},
    {"SaveCalibration", [] { Post(IDM_CALIBRATION_SAVE); }, IDCANCEL, false},
    {"ManageCalibrations", [] { Post(IDM_CALIBRATION_MANAGE); }, IDCANCEL, false},
    // A question of the results window.
    {"MessageBox", [] {
         RecordMeasurement(g_hPanel);
         OpenResults(g_hPanel, false);
         PostMessageW(g_hResults, WM_COMMAND, IDC_RESULTS_CLEAR, 0);
     }, IDNO, false},
};

class DialogFrontTest : public CResultsPanelTest, public testing::WithParamInterface<CDialogWay> {};

// The dialog that has just become the active window, other than the results window when the
// message box of it is wanted.
HWND ActiveDialog(bool messageBox)
{
    HWND active = GetForegroundWindow();
    if (!IsKowrelDialog(active) || (messageBox && active == g_hResults)) {
        return nullptr;
    }
    return IsWindowVisible(active) ? active : nullptr;
}

} // namespace

TEST_P(DialogFrontTest, OpensBesideTheTriangleAndThePanelAndIsInFrontOfTheMarkersWhileActive)
{
    const CDialogWay& way = GetParam();
    // The triangle right of the panel, where a dialog beside the panel would go first; the
    // outline drawn, the panel not on top.
    WriteTestIni("[Kowrel]\r\nOutline=1\r\nLoupe=0\r\n[Frame Section]\r\nIchiX=64\r\nIchiY=256\r\n"
                 "[VertexA]\r\nPointX=330\r\nPointY=300\r\n[VertexB]\r\nPointX=560\r\nPointY=330\r\n"
                 "[VertexC]\r\nPointX=400\r\nPointY=520\r\n");
    Start();
    ASSERT_TRUE(FinishBlinking());
    SetForegroundWindow(g_hPanel);
    ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));

    CFrontSeen seen;
    const bool messageBox = way.close == IDNO;
    const int close = way.close;
    DWORD firstSeen = 0;
    StepWhileModal([&] {
        HWND dialog = ActiveDialog(messageBox);
        if (!dialog) {
            return false;
        }
        // Wine brings a window forward as its changed picture reaches the screen, and Kowrel puts
        // the outline back under the markers once the paints pause: the order is looked at once it
        // has settled, or after a generous limit.
        if (!firstSeen) {
            firstSeen = GetTickCount();
        }
        HWND outline = OutlineWindow();
        if (outline && IsWindowVisible(outline) && Above(outline, dialog) && GetTickCount() - firstSeen < 2000) {
            return false;
        }
        LookAtTheFront(dialog, &seen);
        if (!way.modeless) {
            PostMessageW(dialog, WM_COMMAND, static_cast<WPARAM>(close), 0);
        }
        return true;
    });
    way.open();
    ASSERT_TRUE(PumpPanel([] { return ModalStepDone(); }, 8000));
    ExpectInFrontAndBeside(seen, way.name);

    // The panel active again: the markers are in front of the dialog or window left open.
    PumpPanelPending();
    SetForegroundWindow(g_hPanel);
    ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel && !FrontDialog(); }));
    HWND left = way.modeless ? seen.dialog : g_hResults;
    if (left && IsWindow(left) && IsWindowVisible(left)) {
        for (int i = kModelA; i <= kVertexC; ++i) {
            EXPECT_TRUE(Above(TenAt(i)->hwnd, left)) << Name(i);
        }
    }
    if (way.modeless && IsWindow(seen.dialog)) {
        PostMessageW(seen.dialog, WM_COMMAND, static_cast<WPARAM>(close), 0);
        PumpPanelPending();
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogFrontTest, testing::ValuesIn(kDialogWays),
                         [](const testing::TestParamInfo<CDialogWay>& info) { return std::string(info.param.name); });

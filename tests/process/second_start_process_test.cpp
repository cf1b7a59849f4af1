// A second start while the panel's caption says something else for a moment (a record's note): it
// finds the running panel at once, brings it to the front and ends.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "process/process_runner.h"
#include "res/resource.h"
#include "support/picture_window.h"
#include "support/snap_pictures.h"
#include "support/win_test.h"

namespace {

const char kIni[] =
    "[Kowrel]\r\nLoupe=0\r\n[Frame Section]\r\nIchiX=900\r\nIchiY=600\r\n"
    "[VertexA]\r\nPointX=900\r\nPointY=100\r\n[VertexB]\r\nPointX=1100\r\nPointY=150\r\n"
    "[VertexC]\r\nPointX=1000\r\nPointY=400\r\n";

} // namespace

TEST(SecondStart, DuringTheRecordNoteBringsThePanelToTheFront)
{
    const std::wstring exe = FreshProgram(L"second-note");
    PutBytes(IniOf(exe), kIni);
    CProcess first = Launch(exe);
    ASSERT_TRUE(first.started);
    HWND panel = WaitPanel(first);
    ASSERT_TRUE(panel);
    const std::wstring name = WindowText(panel);
    // The first record opens the results window; with it closed, a record shows the note.
    PostMessageW(panel, WM_COMMAND, IDM_RECORD, 0);
    HWND list = nullptr;
    HWND results = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (results = FindDialogWith(first.pi.dwProcessId, IDC_RESULTS_LIST, &list)) != nullptr; }, 8000));
    PostMessageW(results, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(results) || !IsWindowVisible(results); }, 5000));

    // Another window of this program in front, so that the panel has to come forward.
    CPictureWindow front(100, 100, FlatPicture(300, 200, Rgb(90, 90, 90)));
    ASSERT_TRUE(front.hwnd);
    SetForegroundWindow(front.hwnd);
    PostMessageW(panel, WM_COMMAND, IDM_RECORD, 0);
    ASSERT_TRUE(WaitUntil([&] { return WindowText(panel) != name; }, 5000));
    const std::wstring note = WindowText(panel);

    // Records go on while the second copy starts, so that the note never ends before it does.
    const DWORD start = GetTickCount();
    CProcess second = Launch(exe);
    ASSERT_TRUE(second.started);
    bool noteHeld = true;
    while (WaitForSingleObject(second.pi.hProcess, 250) == WAIT_TIMEOUT && GetTickCount() - start < 30000) {
        noteHeld = noteHeld && WindowText(panel) != name;
        PostMessageW(panel, WM_COMMAND, IDM_RECORD, 0);
    }
    noteHeld = noteHeld && WindowText(panel) != name;
    EXPECT_EQ(0u, Finish(second, 1000));
    EXPECT_LT(GetTickCount() - start, 5000u);
    EXPECT_TRUE(noteHeld) << "the note ended before the second copy did: " << testing::PrintToString(note);
    EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == panel; }, 2000))
        << "foreground " << GetForegroundWindow() << ", panel " << panel;
    EXPECT_EQ(1u, Panels().size());
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(first.pi.hProcess, 0));

    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, Finish(first));
}

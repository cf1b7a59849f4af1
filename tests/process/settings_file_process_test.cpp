// kowrel.exe as a process and its settings file: saves while it runs, a kill at any moment after
// the exit command, a folder it cannot write, one copy at a time, libraries planted beside it.
#include <windows.h>
#include <gtest/gtest.h>
#include <atomic>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>
#include "process/process_runner.h"
#include "res/resource.h"
#include "settings/safe_file.h"
#include "support/input.h"
#include "support/win_test.h"

namespace {

const char kHandWritten[] =
    "; Kowrel settings, kept by hand\r\n"
    "[Kowrel]\r\n"
    "Loupe=1\r\n"
    "MyOwnKey=keep me\r\n"
    "[Frame Section]\r\n"
    "IchiX=100\r\n"
    "IchiY=120\r\n"
    "[VertexA]\r\n"
    "PointX=400\r\n"
    "PointY=400\r\n"
    "[My Notes]\r\n"
    "note=the triangle of the roof\r\n";

// A drag, a menu switch and an Apply are each in the file a moment later, with the program still
// running; what the user wrote by hand stays.
TEST(SettingsFileProcess, ChangesAreSavedWhileTheProgramRuns)
{
    CUserFolder user(L"saves-user");
    const std::wstring exe = FreshProgram(L"saves");
    const std::wstring ini = IniOf(exe);
    PutBytes(ini, kHandWritten);
    CProcess run = Launch(exe);
    ASSERT_TRUE(run.started);
    HWND panel = WaitPanel(run);
    ASSERT_TRUE(panel);

    // A menu switch.
    PostMessageW(panel, WM_COMMAND, IDM_LOUPE, 0);
    EXPECT_TRUE(WaitUntil([&] { return Value(ini, L"Kowrel", L"Loupe") == L"0"; }, 6000));

    // A drag of marker A by real input.
    HWND marker = nullptr;
    for (HWND window : WindowsOf(L"KowrelMarker", run.pi.dwProcessId)) {
        RECT r;
        GetWindowRect(window, &r);
        const POINT tip = {400, 400};
        if (PtInRect(&r, tip) && r.right - r.left < 200) {
            marker = window;
        }
    }
    ASSERT_TRUE(marker);
    RECT r;
    GetWindowRect(marker, &r);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const bool shaped = GetWindowRgn(marker, region) != ERROR;
    POINT grip = {-1, -1};
    for (int y = r.top; y < r.bottom && grip.x < 0; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if ((!shaped || PtInRegion(region, x - r.left, y - r.top)) && (x - r.left) > 2 && (y - r.top) > 2) {
                grip = {x, y};
                break;
            }
        }
    }
    DeleteObject(region);
    ASSERT_GE(grip.x, 0);
    {
        CInputGuard guard;
        // Every move and press carries its place, as a real mouse's does; each waits until the
        // program has it: the marker holds the mouse, then follows each move.
        const DWORD thread = GetWindowThreadProcessId(marker, nullptr);
        GUITHREADINFO info = {};
        info.cbSize = sizeof(info);
        MoveMouseTo(grip.x, grip.y);
        MouseButtonAt(grip.x, grip.y, MOUSEEVENTF_LEFTDOWN);
        EXPECT_TRUE(WaitUntil([&] { return GetGUIThreadInfo(thread, &info) && info.hwndCapture == marker; }, 5000));
        for (int step = 1; step <= 10; ++step) {
            MoveMouseTo(grip.x + 5 * step, grip.y + 3 * step);
            EXPECT_TRUE(WaitUntil([&] {
                RECT now;
                return GetWindowRect(marker, &now) && now.left == r.left + 5 * step && now.top == r.top + 3 * step;
            }, 5000)) << step;
        }
        MouseButtonAt(grip.x + 50, grip.y + 30, MOUSEEVENTF_LEFTUP);
    }
    EXPECT_TRUE(WaitUntil([&] { return Value(ini, L"VertexA", L"PointX") == L"450"; }, 6000))
        << "PointX=" << testing::PrintToString(Value(ini, L"VertexA", L"PointX"));
    EXPECT_EQ(L"430", Value(ini, L"VertexA", L"PointY"));

    // Apply in the settings dialog: "always in front" switched on.
    PostMessageW(panel, WM_COMMAND, IDM_SETTINGS, 0);
    HWND temae = nullptr;
    HWND settings = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (settings = FindDialogWith(run.pi.dwProcessId, IDC_TEMAE, &temae)) != nullptr; }, 5000));
    PostMessageW(temae, BM_CLICK, 0, 0);
    HWND apply = nullptr;
    FindDialogWith(run.pi.dwProcessId, IDC_APPLY, &apply);
    ASSERT_TRUE(apply);
    PostMessageW(apply, BM_CLICK, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return Value(ini, L"Kowrel", L"Temae") == L"1"; }, 6000));
    EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(run.pi.hProcess, 0)) << "still running";

    const std::string saved = IniTextAsUtf8(ReadFileText(ini));
    EXPECT_EQ(0u, saved.find("; Kowrel settings, kept by hand\r\n[Kowrel]\r\nLoupe=0\r\nMyOwnKey=keep me\r\n")) << saved;
    EXPECT_NE(std::string::npos, saved.find("[My Notes]\r\nnote=the triangle of the roof\r\n")) << saved;
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, Finish(run));
    EXPECT_EQ(std::vector<std::wstring>(), SaveLeftovers(ini));
}

// The folder beside the program cannot be written, for root as well: a folder has taken the
// temporary file's name. The first save says so once, in the panel's language, naming the file;
// the settings go on in the user's own file, read from there at the next start; the file beside
// the program keeps its bytes.
TEST(SettingsFileProcess, AnUnwritableFolderIsToldOnceAndTheUsersFileTakesOver)
{
    CUserFolder user(L"unwritable-user");
    const std::wstring exe = FreshProgram(L"unwritable");
    const std::wstring ini = IniOf(exe);
    std::string handWritten = kHandWritten;
    handWritten.replace(handWritten.find("[Kowrel]\r\n"), 10, "[Kowrel]\r\nLanguage=en\r\n");
    PutBytes(ini, handWritten);

    CProcess run = LaunchBlockingSaves(exe, ini);
    ASSERT_TRUE(run.started);
    HWND panel = WaitPanel(run);
    ASSERT_TRUE(panel);
    SetWindowPos(panel, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessageW(panel, WM_COMMAND, IDM_LOUPE, 0);
    std::wstring text;
    HWND message = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (message = MessageOf(run.pi.dwProcessId, &text)) != nullptr; }, 8000));
    // The file, why, and where the settings and the results are kept from now on.
    EXPECT_EQ(0u, text.find(L"Settings cannot be saved to " + ini + L" (")) << testing::PrintToString(text);
    const std::wstring moved = L")\n\nFrom now on the settings and the results are kept here:\n" + user.Ini() + L"\n" +
                               user.folder + L"\\Kowrel\\kowrel-results.csv";
    EXPECT_EQ(text.size() - moved.size(), text.find(moved)) << testing::PrintToString(text);
    EXPECT_GT(text.find(moved), (L"Settings cannot be saved to " + ini + L" (").size()) << "a reason";
    EXPECT_EQ(panel, GetWindow(message, GW_OWNER));
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return MessageOf(run.pi.dwProcessId, &text) == nullptr; }, 3000));

    // The user's file: started from the file read, with this run's change.
    EXPECT_TRUE(WaitUntil([&] { return Value(user.Ini(), L"Kowrel", L"Loupe") == L"0"; }, 3000));
    EXPECT_EQ(L"keep me", Value(user.Ini(), L"Kowrel", L"MyOwnKey"));
    EXPECT_EQ(L"the triangle of the roof", Value(user.Ini(), L"My Notes", L"note"));
    EXPECT_EQ(handWritten, ReadFileText(ini));

    // Later saves go there without a word.
    PostMessageW(panel, WM_COMMAND, IDM_LOUPE, 0);
    EXPECT_TRUE(WaitUntil([&] { return Value(user.Ini(), L"Kowrel", L"Loupe") == L"1"; }, 6000));
    EXPECT_EQ(nullptr, MessageOf(run.pi.dwProcessId, &text));
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, Finish(run));
    EXPECT_EQ(L"300", Value(user.Ini(), L"Frame Section", L"IchiX"));
    EXPECT_EQ(handWritten, ReadFileText(ini));

    // The next start reads the user's file: the panel comes back where it was left.
    CProcess again = Launch(exe);
    ASSERT_TRUE(again.started);
    panel = WaitPanel(again);
    ASSERT_TRUE(panel);
    RECT placed;
    GetWindowRect(panel, &placed);
    EXPECT_EQ(300, placed.left);
    EXPECT_EQ(200, placed.top);
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, Finish(again));
    EXPECT_EQ(nullptr, MessageOf(again.pi.dwProcessId, &text));
    EXPECT_EQ(handWritten, ReadFileText(ini));
}

// Neither file can be written (the user's folder is a file): one message names both, the program
// goes on and ends normally, and the file beside it keeps its bytes.
TEST(SettingsFileProcess, WhenNothingCanBeWrittenItIsSaidOnce)
{
    CUserFolder user(L"nowhere-user");
    PutBytes(user.folder + L"\\Kowrel", "a file where the folder would be");
    const std::wstring exe = FreshProgram(L"nowhere");
    const std::wstring ini = IniOf(exe);
    std::string handWritten = kHandWritten;
    handWritten.replace(handWritten.find("[Kowrel]\r\n"), 10, "[Kowrel]\r\nLanguage=ja\r\n");
    PutBytes(ini, handWritten);
    CProcess run = LaunchBlockingSaves(exe, ini);
    ASSERT_TRUE(run.started);
    HWND panel = WaitPanel(run);
    ASSERT_TRUE(panel);
    PostMessageW(panel, WM_COMMAND, IDM_LOUPE, 0);
    std::wstring text;
    HWND message = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (message = MessageOf(run.pi.dwProcessId, &text)) != nullptr; }, 8000));
    const size_t second = text.find(L"\n設定を保存できません: " + user.Ini() + L"（");
    EXPECT_EQ(0u, text.find(L"設定を保存できません: " + ini + L"（")) << testing::PrintToString(text);
    EXPECT_NE(std::wstring::npos, second) << testing::PrintToString(text);
    EXPECT_EQ(L'）', text.back());
    EXPECT_EQ(std::wstring::npos, text.find(L"これからは")) << "nothing took over";
    PostMessageW(message, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(WaitUntil([&] { return MessageOf(run.pi.dwProcessId, &text) == nullptr; }, 3000));
    PostMessageW(panel, WM_COMMAND, IDM_LOUPE, 0);
    EXPECT_FALSE(WaitUntil([&] { return MessageOf(run.pi.dwProcessId, &text) != nullptr; }, 4000)) << "a second message";
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, Finish(run));
    EXPECT_EQ(handWritten, ReadFileText(ini));
}

// Opened from inside a ZIP file (a folder in the temporary folder): the user's own file from the
// start, begun with the settings that came with the program.
TEST(SettingsFileProcess, AProgramInTheTemporaryFolderUsesTheUsersFile)
{
    CUserFolder user(L"temp-user");
    wchar_t temp[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, temp), 0u);
    const std::wstring parent = std::wstring(temp) + L"Temp1_kowrel.zip";
    const std::wstring exe = FreshProgram(L"kowrel", parent);
    const std::wstring ini = IniOf(exe);
    PutBytes(ini, kHandWritten);
    CProcess run = Launch(exe);
    ASSERT_TRUE(run.started);
    HWND panel = WaitPanel(run);
    ASSERT_TRUE(panel);
    SetWindowPos(panel, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
    EXPECT_EQ(0u, Finish(run));
    std::wstring text;
    EXPECT_EQ(kHandWritten, ReadFileText(ini));
    EXPECT_EQ(L"300", Value(user.Ini(), L"Frame Section", L"IchiX"));
    EXPECT_EQ(L"keep me", Value(user.Ini(), L"Kowrel", L"MyOwnKey"));
    RemoveTree(parent);
}

// Killed at a random moment after its exit command: the file is always the complete old one or
// the complete new one, and Kowrel starts from it with the old or the new settings.
TEST(SettingsFileProcess, AKillAtAnyMomentOfTheExitLeavesTheOldOrTheNewFile)
{
    CUserFolder user(L"kill-user");
    const std::wstring exe = FreshProgram(L"kill");
    const std::wstring ini = IniOf(exe);
    auto runOnce = [&](DWORD killAfterMs, bool kill) {
        CProcess run = Launch(exe);
        EXPECT_TRUE(run.started) << GetLastError();
        HWND panel = WaitPanel(run);
        if (!panel) {
            Finish(run, 0);
            return false;
        }
        SetWindowPos(panel, nullptr, 300, 220, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
        if (kill) {
            Sleep(killAfterMs);    // the random moment
            TerminateProcess(run.pi.hProcess, 9);
        }
        Finish(run);
        return true;
    };
    PutBytes(ini, kHandWritten);
    ASSERT_TRUE(runOnce(0, false));
    const std::string complete = ReadFileText(ini);
    ASSERT_EQ(L"300", Value(ini, L"Frame Section", L"IchiX"));

    std::mt19937 rng(1913u);
    int oldSeen = 0;
    int newSeen = 0;
    for (int n = 0; n < 30; ++n) {
        const DWORD after = std::uniform_int_distribution<DWORD>(0, 300)(rng);
        SCOPED_TRACE("killed " + std::to_string(after) + " ms after the exit command, run " + std::to_string(n));
        PutBytes(ini, kHandWritten);
        ASSERT_TRUE(runOnce(after, true));
        const std::string left = ReadFileText(ini);
        const bool isOld = left == kHandWritten;
        const bool isNew = left == complete;
        EXPECT_TRUE(isOld || isNew) << left;
        oldSeen += isOld ? 1 : 0;
        newSeen += isNew ? 1 : 0;

        // Kowrel starts from it, with the settings it holds; a leftover of the save is gone.
        CProcess check = Launch(exe);
        ASSERT_TRUE(check.started) << GetLastError();
        HWND panel = WaitPanel(check);
        ASSERT_TRUE(panel);
        EXPECT_EQ(std::vector<std::wstring>(), SaveLeftovers(ini));
        RECT placed;
        GetWindowRect(panel, &placed);
        EXPECT_EQ(isNew ? 300 : 100, placed.left);
        EXPECT_EQ(isNew ? 220 : 120, placed.top);
        TerminateProcess(check.pi.hProcess, 9);
        Finish(check);
        if (HasFailure()) {
            break;
        }
    }
    RecordProperty("old", oldSeen);
    RecordProperty("new", newSeen);
    std::printf("kill after exit: %d runs left the old file, %d the new one\n", oldSeen, newSeen);
}

// A save of this process held at one point, on another thread, until it is let go.
class CHeldSave {
public:
    CHeldSave(const std::wstring& path, const std::string& bytes, int point, int writeIndex)
        : point_(point), writeIndex_(writeIndex)
    {
        held_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        go_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        SetSafeFileHold(Hold, this);
        saver_ = std::thread([this, path, bytes] {
            // Small pieces: a save of several writes.
            const CSafeFileFault pieces = {kSafeFileNoFault, 0, false, 16};
            SetSafeFileFault(&pieces);
            saved_ = WriteFileReplacing(path.c_str(), bytes.data(), bytes.size());
            SetSafeFileFault(nullptr);
            SetEvent(held_);    // also when it never reached the point
        });
    }
    virtual ~CHeldSave()
    {
        Release();
        SetSafeFileHold(nullptr, nullptr);
        CloseHandle(held_);
        CloseHandle(go_);
    }
    // Waits until the save stands at its point.
    bool WaitHeld() { return WaitForSingleObject(held_, 10000) == WAIT_OBJECT_0 && reached_; }
    // Lets the save go on and gives its result.
    bool Release()
    {
        SetEvent(go_);
        if (saver_.joinable()) {
            saver_.join();
        }
        return saved_;
    }

private:
    static void Hold(int point, int writeIndex, void* context)
    {
        CHeldSave* self = static_cast<CHeldSave*>(context);
        if (point == self->point_ && writeIndex == self->writeIndex_) {
            self->reached_ = true;
            SetEvent(self->held_);
            WaitForSingleObject(self->go_, 60000);
        }
    }

    int point_;
    int writeIndex_;
    HANDLE held_ = nullptr;
    HANDLE go_ = nullptr;
    std::thread saver_;
    bool saved_ = false;
    std::atomic<bool> reached_{false};
};

// Two copies saving one file at once, as copies in two sessions sharing a folder do: this process
// holds a save half-way (in a write, before the flush, before the rename) while Kowrel starts and
// saves. The start keeps that save's temporary file and removes what ended processes and earlier
// versions left; Kowrel's save is whole; the held save then finishes whole and is the file; neither
// leaves a temporary file behind.
TEST(SettingsFileProcess, TwoCopiesSavingOneFileAtOnceKeepToTheirOwnTemporaryFiles)
{
    CUserFolder user(L"two-savers-user");
    const std::wstring exe = FreshProgram(L"two-savers");
    const std::wstring ini = IniOf(exe);
    // A copy that ended; its handle stays open, so that its id is no other process's meanwhile.
    CProcess ended = Launch(exe, true);
    ASSERT_TRUE(ended.started);
    TerminateProcess(ended.pi.hProcess, 9);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(ended.pi.hProcess, 5000));
    const std::wstring killed = SaveTemporaryOf(ini, ended.pi.dwProcessId);
    const std::string other = std::string(kHandWritten) + "[Other Copy]\r\nsaved=whole\r\n";
    const struct {
        int point;
        int writeIndex;
    } points[] = {{kSafeFileAtWrite, 3}, {kSafeFileAtFlush, 0}, {kSafeFileAtSwap, 0}};
    for (const auto& at : points) {
        SCOPED_TRACE(testing::Message() << "held at point " << at.point << " write " << at.writeIndex);
        PutBytes(ini, kHandWritten);
        PutBytes(ini + L".tmp-kowrel", "an earlier version's half save");
        PutBytes(killed, "a killed copy's half save");
        CHeldSave held(ini, other, at.point, at.writeIndex);
        ASSERT_TRUE(held.WaitHeld());
        const std::wstring mine = SaveTemporaryOf(ini);
        ASSERT_TRUE(Exists(mine));

        CProcess run = Launch(exe);
        HWND panel = WaitPanel(run);
        ASSERT_TRUE(panel);
        EXPECT_TRUE(Exists(mine)) << "the start took a running copy's save under way";
        EXPECT_FALSE(Exists(ini + L".tmp-kowrel"));
        EXPECT_FALSE(Exists(killed));
        PostMessageW(panel, WM_COMMAND, IDM_LOUPE, 0);
        EXPECT_TRUE(WaitUntil([&] { return Value(ini, L"Kowrel", L"Loupe") == L"0"; }, 6000));
        const std::string saved = IniTextAsUtf8(ReadFileText(ini));
        EXPECT_EQ(0u, saved.find("; Kowrel settings, kept by hand\r\n[Kowrel]\r\nLoupe=0\r\nMyOwnKey=keep me\r\n")) << saved;
        EXPECT_NE(std::string::npos, saved.find("[My Notes]\r\nnote=the triangle of the roof\r\n")) << saved;
        std::wstring text;
        EXPECT_EQ(nullptr, MessageOf(run.pi.dwProcessId, &text)) << "Kowrel's save failed";
        EXPECT_TRUE(Exists(mine));

        EXPECT_TRUE(held.Release());
        EXPECT_EQ(other, ReadFileText(ini));
        EXPECT_FALSE(Exists(mine));
        // Kowrel's exit save is whole again.
        PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
        EXPECT_EQ(0u, Finish(run));
        EXPECT_EQ(L"0", Value(ini, L"Kowrel", L"Loupe"));
        EXPECT_EQ(L"keep me", Value(ini, L"Kowrel", L"MyOwnKey"));
        EXPECT_EQ(std::vector<std::wstring>(), SaveLeftovers(ini));
        if (HasFailure()) {
            break;
        }
    }
    Finish(ended, 0);
}

// Two copies started at the same instant, 20 times: one panel, and the other copy ends by itself.
TEST(SettingsFileProcess, TwoCopiesStartedTogetherGiveOnePanel)
{
    CUserFolder user(L"two-user");
    const std::wstring exe = FreshProgram(L"two");
    for (int n = 0; n < 20; ++n) {
        SCOPED_TRACE("start " + std::to_string(n));
        CProcess a = Launch(exe, true);
        CProcess b = Launch(exe, true);
        ASSERT_TRUE(a.started && b.started);
        ResumeThread(a.pi.hThread);
        ResumeThread(b.pi.hThread);
        HANDLE both[2] = {a.pi.hProcess, b.pi.hProcess};
        const DWORD ended = WaitForMultipleObjects(2, both, FALSE, 15000);
        ASSERT_TRUE(ended == WAIT_OBJECT_0 || ended == WAIT_OBJECT_0 + 1) << "neither copy ended";
        CProcess& gone = ended == WAIT_OBJECT_0 ? a : b;
        CProcess& stays = ended == WAIT_OBJECT_0 ? b : a;
        EXPECT_TRUE(WaitPanel(stays));
        EXPECT_EQ(1u, Panels().size());
        EXPECT_EQ(WAIT_TIMEOUT, WaitForSingleObject(stays.pi.hProcess, 0));
        EXPECT_EQ(0u, Finish(gone));
        const std::vector<HWND> panels = Panels(stays.pi.dwProcessId);
        if (!panels.empty()) {
            PostMessageW(panels.front(), WM_COMMAND, IDM_EXIT, 0);
        }
        EXPECT_EQ(0u, Finish(stays));
        if (HasFailure()) {
            break;
        }
    }
}

} // namespace

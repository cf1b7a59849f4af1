// The picture commands with real windows: over a known picture in a window of the test, the
// copied bitmap and PNG and the saved file hold that picture outside what Kowrel draws, the
// outline's pixels exactly, none of Kowrel's windows, and the caption of the panel's rows; the save
// dialog, the folder it keeps, and a file that cannot be written.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <algorithm>
#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include "outline/outline_window.h"
#include "loupe/loupe.h"
#include "picture/picture_capture.h"
#include "picture/picture_commands.h"
#include "picture/picture_compose.h"
#include "picture/picture_output.h"
#include "results/results_store.h"
#include "results/results_window.h"
#include "core/loupe_picture.h"
#include "core/view.h"
#include "res/language.h"
#include "support/panel_fixture.h"
#include "support/picture_window.h"
#include "support/picture_check.h"
#include "support/png_decode.h"

namespace {

const int kFileNameCombo = 0x47c;    // the file dialog's name field
const int kFileNameEdit = 0x480;
const int kMessageText = 0xffff;     // a message box's text

// The triangle with its circles shown, the panel always on top and inside the picture's area.
std::string PictureIni(const char* extra)
{
    std::ostringstream s;
    s << "[Kowrel]\r\nOutline=1\r\nCircles=1\r\nTemae=1\r\n" << extra
      << "[Frame Section]\r\nIchiX=560\r\nIchiY=380\r\n"
      << "[VertexA]\r\nPointX=300\r\nPointY=330\r\nMuki=0\r\n"
      << "[VertexB]\r\nPointX=780\r\nPointY=360\r\n"
      << "[VertexC]\r\nPointX=430\r\nPointY=690\r\n"
      << "[I]\r\nShow=1\r\n[O]\r\nShow=1\r\n[G]\r\nShow=1\r\n";
    return s.str();
}

std::wstring LanguageText(UINT id)
{
    wchar_t text[512] = L"";
    LoadLanguageString(id, text, 512);
    return text;
}

// A window of the test thread's program (a dialog or a message box) other than the panel.
struct CFound {
    HWND window;
    std::wstring title;
    bool message;
};

BOOL CALLBACK FindDialog(HWND window, LPARAM param)
{
    CFound& found = *reinterpret_cast<CFound*>(param);
    wchar_t name[32] = L"";
    GetClassNameW(window, name, 32);
    if (window == g_hPanel || !IsWindowVisible(window) || lstrcmpW(name, L"#32770") != 0) {
        return TRUE;
    }
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId()) {
        return TRUE;
    }
    const bool message = GetDlgItem(window, kMessageText) != nullptr;
    if (found.message != message || (!found.title.empty() && WindowText(window) != found.title)) {
        return TRUE;
    }
    found.window = window;
    return FALSE;
}

// Waits on the driving thread for a dialog with that title (a message box when message is true).
HWND WaitForDialog(const std::wstring& title, bool message, DWORD timeoutMs = 8000)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < timeoutMs) {
        CFound found = {nullptr, title, message};
        EnumWindows(FindDialog, reinterpret_cast<LPARAM>(&found));
        if (found.window) {
            return found.window;
        }
        Sleep(20);
    }
    return nullptr;
}

HWND NameField(HWND dialog)
{
    HWND field = GetDlgItem(dialog, kFileNameCombo);
    return field ? field : GetDlgItem(dialog, kFileNameEdit);
}

void Press(HWND dialog, int id)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// What the driving thread saw.
struct CDialogSeen {
    std::wstring name;       // the name the dialog suggested
    std::wstring folder;     // the folder it opened in
    std::wstring message;    // the text of a message box
    std::wstring secondName; // the name the dialog suggested again after the message
    bool done = false;
};

// Types a name into the save dialog and presses Save; answers Yes when it asks to replace a file.
bool SaveAs(const std::wstring& path, std::wstring* suggested, std::wstring* folder)
{
    HWND dialog = WaitForDialog(LanguageText(IDS_PICTURE_SAVE_TITLE), false);
    if (!dialog) {
        return false;
    }
    // The dialog fills its fields once it has been shown: its name and the folder it opens in.
    auto folderNow = [dialog] {
        wchar_t now[MAX_PATH] = L"";
        SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(now));
        return std::wstring(now);
    };
    for (DWORD start = GetTickCount(); GetTickCount() - start < 5000; Sleep(10)) {
        if (!WindowText(NameField(dialog)).empty() && !folderNow().empty()) {
            break;
        }
    }
    if (suggested) {
        *suggested = WindowText(NameField(dialog));
    }
    if (folder) {
        *folder = folderNow();
    }
    if (path.empty()) {
        Press(dialog, IDCANCEL);
        return true;
    }
    SendMessageW(NameField(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    Press(dialog, IDOK);
    return true;
}

// Save picture from the panel's menu, the file dialog driven from another thread: a save to
// `refused` (Yes when asked to replace it), the message that follows read and closed, then a save
// to `other` from the dialog that comes again.
void SaveRefusedThenElsewhere(const std::wstring& refused, const std::wstring& other, CDialogSeen* seen)
{
    std::thread driver([&] {
        if (!SaveAs(refused, nullptr, nullptr)) {
            return;
        }
        HWND replace = WaitForDialog(LanguageText(IDS_PICTURE_SAVE_TITLE), true, 3000);
        if (replace) {
            Press(replace, IDYES);
        }
        HWND message = WaitForDialog(g_productName, true);
        if (!message) {
            return;
        }
        seen->message = ItemText(message, kMessageText);
        Press(message, IDOK);
        seen->done = SaveAs(other, &seen->secondName, nullptr);
    });
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SAVE_PICTURE, 0);
    driver.join();
}

std::wstring ProgramFolder()
{
    wchar_t path[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder = path;
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

// An empty folder beside the test program.
std::wstring FreshFolder(const wchar_t* name)
{
    const std::wstring folder = ProgramFolder() + L"\\" + name;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            DeleteFileW((folder + L"\\" + data.cFileName).c_str());
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::vector<std::wstring> FilesIn(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                names.push_back(data.cFileName);
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    return names;
}

class PictureTest : public CPanelTest {
protected:
    void SetUp() override
    {
        CPanelTest::SetUp();
        ASSERT_TRUE(PutTextOnClipboard(nullptr));
    }

    void TearDown() override
    {
        FreeMeasurementPicture(&layout_);
        delete pattern_;
        pattern_ = nullptr;
        CPanelTest::TearDown();
    }

    static bool PutTextOnClipboard(HWND owner)
    {
        if (!OpenClipboard(owner)) {
            return false;
        }
        EmptyClipboard();
        CloseClipboard();
        return true;
    }

    // The panel over a picture that fills the screen, below Kowrel's windows.
    void StartOverPattern(const char* extra = "")
    {
        WriteTestIni(PictureIni(extra));
        pattern_ = new CPictureWindow(0, 0, NoTwoAlikePicture(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
        Start();
        SetWindowPos(pattern_->hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetForegroundWindow(g_hPanel);
        ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
        ASSERT_TRUE(OutlineWindow() && IsWindowVisible(OutlineWindow()));
        // The markers blink as the panel starts: the pictures take them steady.
        ASSERT_TRUE(FinishBlinking());
    }

    // The layout of the picture of the measurement as it is: where the caption, the letters and
    // the centre markers go.
    void ReadLayout()
    {
        FreeMeasurementPicture(&layout_);
        ASSERT_TRUE(TakeMeasurementPicture(g_hPanel, &layout_));
    }

    void ExpectPicture(const CDecodedPicture& got, const char* what)
    {
        ExpectMeasurementPicture(got, layout_, *pattern_, what);
    }

    // Waits for a picture on the clipboard, and checks both its formats.
    void ExpectClipboardPicture()
    {
        const UINT png = RegisterClipboardFormatW(L"PNG");
        ASSERT_TRUE(PumpPanel([&] { return IsClipboardFormatAvailable(CF_DIB) && IsClipboardFormatAvailable(png); },
                              5000));
        // Kowrel's windows are back, the panel still has the activation.
        EXPECT_TRUE(IsWindowVisible(g_hPanel));
        EXPECT_TRUE(IsWindowVisible(OutlineWindow()));
        for (int i = kVertexA; i <= kVertexC; ++i) {
            EXPECT_TRUE(IsWindowVisible(TenAt(i)->hwnd)) << i;
        }
        EXPECT_EQ(g_hPanel, GetForegroundWindow());
        CDecodedPicture dib;
        CDecodedPicture decoded;
        ASSERT_TRUE(DecodeDib(ClipboardBytes(CF_DIB), &dib));
        ASSERT_TRUE(DecodePng(ClipboardBytes(png), &decoded));
        // The check reads the sides from the outline on the screen: a loupe that an arrow key
        // brought up goes first, so that the outline no longer leaves the tip's square out.
        HideLoupe();
        PumpPanelPending();
        ReadLayout();
        ExpectPicture(dib, "CF_DIB");
        ExpectPicture(decoded, "PNG");
    }

    CPictureWindow* pattern_ = nullptr;
    CMeasurementPicture layout_ = {};
};

void PressCtrlShiftC()
{
    Key(VK_CONTROL, true);
    Key(VK_SHIFT, true);
    PressKey('C');
    Key(VK_SHIFT, false);
    Key(VK_CONTROL, false);
}

} // namespace

TEST_F(PictureTest, CtrlShiftCOnThePanelCopiesThePictureBeneathKowrel)
{
    StartOverPattern();
    PressCtrlShiftC();
    ExpectClipboardPicture();
    // Every one of Kowrel's windows over the area stepped out, and the screen settled.
    EXPECT_GE(LastStepOut().windows, 4);
    EXPECT_TRUE(LastStepOut().settled);
}

// Kowrel's other windows are no part of the picture either: the results window over the triangle,
// frame and all, steps out with the panel and the markers.
TEST_F(PictureTest, TheResultsWindowOverTheTriangleIsNotInThePicture)
{
    StartOverPattern();
    ASSERT_TRUE(OpenResults(g_hPanel, false));
    // Over the triangle's upper side and the circle, below the panel.
    SetWindowPos(g_hResults, nullptr, 250, 200, 420, 220, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(PumpPanel([] { return IsWindowVisible(g_hResults) && !GetUpdateRect(g_hResults, nullptr, FALSE); }));
    SetForegroundWindow(g_hPanel);
    ASSERT_TRUE(PumpPanel([] { return GetForegroundWindow() == g_hPanel; }));
    PressCtrlShiftC();
    ExpectClipboardPicture();
    EXPECT_TRUE(IsWindowVisible(g_hResults));
    EXPECT_TRUE(LastStepOut().settled);
}

// Where Kowrel's windows look just like what lies beneath them (here a picture of the screen with
// them on it), stepping out changes nothing there: the copy is taken once the screen has held
// still, not at the time limit.
TEST_F(PictureTest, PlacesThatLookAsBeforeDoNotHoldTheCopyToTheLimit)
{
    StartOverPattern();
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const COutlineBox all = {0, 0, width, height};
    CSnapImage shot;
    shot.width = width;
    shot.height = height;
    shot.pixels = Screen(all);
    ASSERT_EQ(static_cast<size_t>(width) * height, shot.pixels.size());
    shot.ignore.assign(shot.pixels.size(), 0);
    delete pattern_;
    pattern_ = new CPictureWindow(0, 0, shot);
    SetWindowPos(pattern_->hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetForegroundWindow(g_hPanel);
    ASSERT_TRUE(PumpPanel([&] {
        if (GetForegroundWindow() != g_hPanel || !pattern_->Shows(2, 2)) {
            return false;
        }
        for (int i = 0; i < kMarkerCount; ++i) {
            if (TenAt(i)->hwnd && GetUpdateRect(TenAt(i)->hwnd, nullptr, FALSE)) {
                return false;
            }
        }
        return !GetUpdateRect(g_hPanel, nullptr, FALSE);
    }));
    PressCtrlShiftC();
    ExpectClipboardPicture();
    EXPECT_GE(LastStepOut().windows, 4);
    EXPECT_TRUE(LastStepOut().settled);
}

TEST_F(PictureTest, CtrlShiftCOnAClickedMarkerAndTheMenuItem)
{
    StartOverPattern();
    ClickMarker(g_view.vertex[1]);
    PressCtrlShiftC();
    ExpectClipboardPicture();
    // The marker keeps the keys: an arrow key moves it.
    EXPECT_TRUE(MarkerHasTheKeys(g_view.vertex[1].hwnd));
    PressKey(VK_LEFT);
    EXPECT_TRUE(PumpPanel([] { return g_view.vertex[1].pointX == 779; }));

    ASSERT_TRUE(PutTextOnClipboard(nullptr));
    SendMessageW(g_hPanel, WM_COMMAND, IDM_COPY_PICTURE, 0);
    ExpectClipboardPicture();
}

// The formats are made when pasted: a paste from another thread waits for the panel's thread to
// render them; what was pasted stays the same after Kowrel has ended, and a format never pasted is
// rendered at the end, so that the picture outlives the program.
TEST_F(PictureTest, APasteRendersThePictureAndItOutlivesKowrel)
{
    StartOverPattern();
    ASSERT_TRUE(CopyPicture(g_hPanel));
    const UINT png = RegisterClipboardFormatW(L"PNG");
    std::vector<unsigned char> pasted;
    std::atomic<bool> done(false);
    std::thread paster([&] {
        for (int attempt = 0; attempt < 200 && pasted.empty(); ++attempt) {
            if (OpenClipboard(nullptr)) {
                HANDLE data = GetClipboardData(png);
                const unsigned char* p = data ? static_cast<const unsigned char*>(GlobalLock(data)) : nullptr;
                if (p) {
                    pasted.assign(p, p + GlobalSize(data));
                    GlobalUnlock(data);
                }
                CloseClipboard();
            } else {
                Sleep(10);
            }
        }
        done = true;
    });
    const bool finished = PumpPanel([&] { return done.load(); }, 8000);
    paster.join();
    ASSERT_TRUE(finished);
    CDecodedPicture decoded;
    ASSERT_TRUE(DecodePng(pasted, &decoded));
    PumpPanelPending();
    ReadLayout();
    ExpectPicture(decoded, "pasted PNG");

    EndPanel();
    // No window of Kowrel is left to render anything: the clipboard holds the bytes themselves.
    EXPECT_FALSE(IsWindow(GetClipboardOwner()));
    EXPECT_EQ(pasted, ClipboardBytes(png));
    CDecodedPicture dib;
    ASSERT_TRUE(DecodeDib(ClipboardBytes(CF_DIB), &dib));
    EXPECT_EQ(decoded.width, dib.width);
    EXPECT_EQ(decoded.height, dib.height);
    EXPECT_TRUE(decoded.pixels == dib.pixels);
}

// Nothing pasted before the end: both formats are made as Kowrel ends. A clipboard emptied by
// another program meanwhile stays empty.
TEST_F(PictureTest, TheEndRendersWhatWasNeverPastedAndLeavesAnEmptiedClipboard)
{
    StartOverPattern();
    // The picture as it is taken now, checked against the pattern, is what the end must render.
    PumpPanelPending();
    ReadLayout();
    CDecodedPicture taken;
    taken.width = layout_.bitmap.width;
    taken.height = layout_.bitmap.height;
    taken.pixels.assign(layout_.bitmap.bits, layout_.bitmap.bits + static_cast<size_t>(taken.width) * taken.height);
    ExpectPicture(taken, "the picture taken");
    ASSERT_TRUE(CopyPicture(g_hPanel));
    EndPanel();
    EXPECT_FALSE(IsWindow(GetClipboardOwner()));
    CDecodedPicture dib;
    CDecodedPicture decoded;
    ASSERT_TRUE(DecodePng(ClipboardBytes(RegisterClipboardFormatW(L"PNG")), &decoded));
    ASSERT_TRUE(DecodeDib(ClipboardBytes(CF_DIB), &dib));
    for (const CDecodedPicture* got : {&decoded, &dib}) {
        EXPECT_EQ(taken.width, got->width);
        EXPECT_EQ(taken.height, got->height);
        EXPECT_TRUE(taken.pixels == got->pixels) << (got == &dib ? "CF_DIB" : "PNG");
    }

    Start();
    ASSERT_TRUE(CopyPicture(g_hPanel));
    ASSERT_TRUE(PutTextOnClipboard(nullptr));
    EndPanel();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatW(L"PNG")));
}

// A clipboard that another program keeps open: the copy gives up after a short while, and the
// clipboard is left as it was.
TEST_F(PictureTest, ABusyClipboardIsLeftAlone)
{
    StartOverPattern();
    std::atomic<int> stage(0);
    std::thread holder([&] {
        if (!OpenClipboard(nullptr)) {
            stage = -1;
            return;
        }
        stage = 1;
        const DWORD start = GetTickCount();
        while (stage == 1 && GetTickCount() - start < 5000) {
            Sleep(5);
        }
        CloseClipboard();
    });
    ASSERT_TRUE(PumpPanel([&] { return stage != 0; }));
    ASSERT_EQ(1, stage.load());
    const bool copied = CopyPicture(g_hPanel);
    stage = 2;
    holder.join();
    EXPECT_FALSE(copied);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_FALSE(IsClipboardFormatAvailable(RegisterClipboardFormatW(L"PNG")));
    // Kowrel's windows are back all the same, the panel with the activation.
    EXPECT_TRUE(IsWindowVisible(g_hPanel));
    EXPECT_TRUE(IsWindowVisible(g_view.vertex[0].hwnd));
    EXPECT_EQ(g_hPanel, GetForegroundWindow());
}

// The caption holds the panel's rows as the panel shows them, in its corner away from the
// triangle, and the letters stand beside their tips.
TEST_F(PictureTest, TheCaptionListsThePanelsRows)
{
    StartOverPattern("ShowCheck6=1\r\nShowCheck7=1\r\nShowIchi0=6\r\nShowIchi6=0\r\n");
    ReadLayout();
    std::vector<std::wstring> panel;
    for (int slot = 0; slot < kRowCount; ++slot) {
        const int row = g_view.general.showIchi[slot];
        if (g_view.general.showCheck[row]) {
            const std::wstring text = row == 9 ? ItemText(g_hPanel, IDC_REFERENCE) : Field(row);
            panel.push_back(ItemText(g_hPanel, IDC_LABEL_FIRST + row) + L"=" + text);
        }
    }
    std::vector<std::wstring> caption;
    for (const CCaptionLine& line : layout_.lines) {
        caption.push_back(line.label + L"=" + line.text);
    }
    EXPECT_EQ(panel, caption);
    ASSERT_GE(caption.size(), 8u);
    EXPECT_EQ(L"S", caption[0].substr(0, 1));
    // The caption lies in the picture, off the triangle's tips.
    const COutlineBox& c = layout_.caption;
    EXPECT_TRUE(c.left >= layout_.box.left && c.right <= layout_.box.right && c.top >= layout_.box.top &&
                c.bottom <= layout_.box.bottom);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(InBox(c, g_view.vertex[i].pointX, g_view.vertex[i].pointY)) << i;
        EXPECT_FALSE(InBox(layout_.letter[i], g_view.vertex[i].pointX, g_view.vertex[i].pointY)) << i;
    }
}

TEST_F(PictureTest, SaveWritesThePngAndKeepsTheFolder)
{
    StartOverPattern();
    const std::wstring folder = FreshFolder(L"picture-saved");
    const std::wstring path = folder + L"\\measured.png";
    CDialogSeen seen;
    std::thread driver([&] {
        seen.done = SaveAs(path, &seen.name, nullptr);
    });
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SAVE_PICTURE, 0);
    driver.join();
    ASSERT_TRUE(seen.done);
    // kowrel-YYYYMMDD-HHMMSS.png with today's date.
    SYSTEMTIME now;
    GetLocalTime(&now);
    wchar_t today[32];
    swprintf_s(today, 32, L"kowrel-%04d%02d%02d-", now.wYear, now.wMonth, now.wDay);
    EXPECT_EQ(0u, seen.name.find(today)) << seen.name.c_str();
    EXPECT_EQ(26u, seen.name.size()) << seen.name.c_str();
    EXPECT_EQ(L".png", seen.name.substr(seen.name.size() - 4));

    CDecodedPicture decoded;
    ASSERT_TRUE(DecodePngFile(path, &decoded));
    ReadLayout();
    ExpectPicture(decoded, "saved PNG");
    EXPECT_EQ(std::vector<std::wstring>{L"measured.png"}, FilesIn(folder));

    // The folder is kept in the settings file, and the dialog opens there after a restart.
    EndPanel();
    EXPECT_EQ(folder, IniValueW(L"Kowrel", L"PictureFolder"));
    Start();
    std::thread again([&] {
        seen.done = SaveAs(L"", nullptr, &seen.folder);
    });
    SendMessageW(g_hPanel, WM_COMMAND, IDM_SAVE_PICTURE, 0);
    again.join();
    EXPECT_TRUE(seen.done);
    EXPECT_EQ(0, lstrcmpiW(folder.c_str(), seen.folder.c_str())) << seen.folder.c_str();
}

// A file that cannot be replaced (another program has it open) gives a message naming it; the
// file keeps its bytes, nothing is left beside it, and the dialog comes again with the picture.
TEST_F(PictureTest, AFileInUseIsKeptAndThePictureOfferedAgain)
{
    StartOverPattern();
    const std::wstring folder = FreshFolder(L"picture-busy");
    const std::wstring busy = folder + L"\\busy.png";
    const std::wstring other = folder + L"\\other.png";
    HANDLE held = CreateFileW(busy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    DWORD written = 0;
    WriteFile(held, "kept", 4, &written, nullptr);
    CDialogSeen seen;
    // The dialog asks whether to replace the file that is there.
    SaveRefusedThenElsewhere(busy, other, &seen);
    CloseHandle(held);
    ASSERT_TRUE(seen.done);
    EXPECT_NE(std::wstring::npos, seen.message.find(busy)) << seen.message.c_str();
    EXPECT_NE(std::wstring::npos, seen.message.find(LanguageText(IDS_PICTURE_SAVE_FAILED).substr(0, 8)));
    EXPECT_NE(std::wstring::npos, seen.secondName.find(L"busy.png")) << seen.secondName.c_str();
    EXPECT_EQ("kept", ReadFileText(busy));
    CDecodedPicture decoded;
    ASSERT_TRUE(DecodePngFile(other, &decoded));
    ReadLayout();
    ExpectPicture(decoded, "saved after the message");
    std::vector<std::wstring> files = FilesIn(folder);
    std::sort(files.begin(), files.end());
    EXPECT_EQ((std::vector<std::wstring>{L"busy.png", L"other.png"}), files);
}

// A folder that cannot be written (made so by the script that runs this test with
// KOWREL_READONLY_FOLDER): a clear message, the files there untouched, and the picture saved
// elsewhere after it.
TEST_F(PictureTest, AReadOnlyFolderGivesAMessageAndLosesNothing)
{
    wchar_t readOnly[MAX_PATH] = L"";
    const DWORD given = GetEnvironmentVariableW(L"KOWREL_READONLY_FOLDER", readOnly, MAX_PATH);
    if (given == 0 || given >= MAX_PATH) {
        GTEST_SKIP() << "run by picture_readonly_tests, which makes the folder read-only";
    }
    const std::vector<std::wstring> before = FilesIn(readOnly);
    const std::string keptBytes = ReadFileText(std::wstring(readOnly) + L"\\kept.png");
    ASSERT_EQ("old picture", keptBytes);
    StartOverPattern();
    const std::wstring folder = FreshFolder(L"picture-elsewhere");
    const std::wstring refused = std::wstring(readOnly) + L"\\kept.png";
    const std::wstring other = folder + L"\\elsewhere.png";
    CDialogSeen seen;
    SaveRefusedThenElsewhere(refused, other, &seen);
    ASSERT_TRUE(seen.done);
    EXPECT_NE(std::wstring::npos, seen.message.find(refused)) << seen.message.c_str();
    EXPECT_NE(std::wstring::npos, seen.message.find(LanguageText(IDS_PICTURE_SAVE_FAILED).substr(0, 8)));
    EXPECT_EQ(before, FilesIn(readOnly));
    EXPECT_EQ(keptBytes, ReadFileText(refused));
    CDecodedPicture decoded;
    ASSERT_TRUE(DecodePngFile(other, &decoded));
    ReadLayout();
    ExpectPicture(decoded, "saved after the message");
}

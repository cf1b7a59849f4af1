/*
 * Gives tests a message loop with a time limit, and reads and writes the texts of windows and
 * files. Windows answer posted messages and input while the thread pumps, so a test acts, then
 * calls PumpUntil with the state it waits for, or PumpPending when it just wants the queue to
 * settle. The settings file is written as raw bytes and read back as UTF-8, whichever of the two
 * encodings it is in.
 */
#include "support/win_test.h"
#include <new>
#include <vector>
#include "core/dpi_scale.h"
#include "core/view.h"
#include "marker/marker_keyboard.h"
#include "settings/profile.h"
#include "settings/safe_file.h"

// The queue is emptied before each look at cond, and cond is asked at least once, even with a time
// of 0.
bool PumpUntil(const std::function<bool()>& cond, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The keys of a clicked marker reach it as in the program's own loop.
            RouteMarkerKeys(msg);
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (cond()) {
            return true;
        }
        // The unsigned difference stays right when the tick count wraps around to 0.
        if (GetTickCount() - start > timeoutMs) {
            return cond();
        }
        // Wakes on new messages, or after 5 ms at the latest, so that a condition no message
        // announces is looked at again.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

bool QueueEmpty()
{
    // The high word tells what is in the queue now, the low word what came since the last call.
    // Timers are left out, so a running one doesn't keep the queue from counting as empty.
    return HIWORD(GetQueueStatus(QS_SENDMESSAGE | QS_POSTMESSAGE | QS_INPUT | QS_PAINT)) == 0;
}

std::function<bool()> QueueEmptyTwice()
{
    int empty = 0;
    // The lambda keeps its own count between calls, and a busy look sets it back: busy, empty,
    // empty counts 0, 1, 2 and is true at the third. The second look catches messages that arrive
    // just after the first.
    return [empty]() mutable {
        empty = QueueEmpty() ? empty + 1 : 0;
        return empty >= 2;
    };
}

void PumpPending(DWORD timeoutMs)
{
    // The result is dropped: a queue that is still busy when the time is up is no failure here.
    PumpUntil(QueueEmptyTwice(), timeoutMs);
}

std::wstring WindowText(HWND hwnd)
{
    wchar_t buffer[512] = L"";
    GetWindowTextW(hwnd, buffer, 512);
    return buffer;
}

std::wstring ItemText(HWND dialog, int id)
{
    wchar_t buffer[512] = L"";
    GetDlgItemTextW(dialog, id, buffer, 512);
    return buffer;
}

std::wstring TestIniPath()
{
    static wchar_t path[kIniPathCapacity];
    if (!GetIniPath(path, kIniPathCapacity)) {
        return L"";
    }
    return path;
}

void DeleteTestIni()
{
    DeleteFileW(TestIniPath().c_str());
}

void WriteTestIni(const std::string& text)
{
    // Replaces a file already there. The bytes go in as given, without a byte order mark; if the
    // file can't be opened, nothing is written and the caller isn't told.
    HANDLE file = CreateFileW(TestIniPath().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

std::string ReadFileText(const std::wstring& path)
{
    // Sharing delete as well: a save's rename holds the file it put in place open with delete
    // access for a moment, and a reader that does not share it fails then.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        // A marker text, so that a file that can't be opened differs from an empty one.
        return "<none>";
    }
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with 0 bytes, which is why got is checked too.
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    CloseHandle(file);
    return text;
}

std::wstring SaveTemporaryOf(const std::wstring& path, DWORD processId)
{
    // Leaves 32 characters, the terminator among them, for what the temporary name adds to the
    // path.
    std::vector<wchar_t> temporary(path.size() + 32, L'\0');
    return ReplacingTemporaryPathOf(path.c_str(), processId, temporary.data(), temporary.size()) ? temporary.data()
                                                                                                 : L"";
}

std::string IniTextAsUtf8(const std::string& bytes)
{
    // FF FE is the mark of little-endian UTF-16; bytes without it are returned unchanged.
    if (bytes.size() < 2 || bytes[0] != '\xff' || bytes[1] != '\xfe') {
        return bytes;
    }
    std::wstring text((bytes.size() - 2) / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // The low byte comes first: 41 00 gives 0x0041, "A". Without the unsigned casts a byte
        // from 0x80 up would be extended as negative and spoil the high half.
        text[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[2 + 2 * i]) |
                                       (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8));
    }
    return Utf8(text);
}

std::string Utf8(const std::wstring& text)
{
    // The conversion below treats a length of 0 as an error, and out[0] needs a character to point
    // to.
    if (text.empty()) {
        return std::string();
    }
    const int length = static_cast<int>(text.size());
    // The first call just measures, the second fills. As the length is given, no terminator is
    // counted or written.
    std::string out(static_cast<size_t>(WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr)), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, &out[0], static_cast<int>(out.size()), nullptr, nullptr);
    return out;
}

std::string ReadTestIni()
{
    const std::string bytes = ReadFileText(TestIniPath());
    // A file that isn't there reads as empty here, unlike in ReadFileText.
    return bytes == "<none>" ? std::string() : IniTextAsUtf8(bytes);
}

std::string ReadTestIniBytes()
{
    const std::string bytes = ReadFileText(TestIniPath());
    return bytes == "<none>" ? std::string() : bytes;
}

int FontHeight(HWND window)
{
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    LOGFONTW f = {};
    // 0 for a window that names no font, or whose font can't be read.
    if (!font || GetObjectW(font, sizeof(f), &f) != sizeof(f)) {
        return 0;
    }
    // A negative lfHeight gives the character height, a positive one the cell height; -12 and 12
    // both return 12.
    return f.lfHeight < 0 ? -f.lfHeight : f.lfHeight;
}

void MoveToScale(HWND window, int dpi, int from)
{
    RECT r;
    GetWindowRect(window, &r);
    RECT suggested = {r.left, r.top, r.left + ScaleByDpi(r.right - r.left, dpi, from),
                      r.top + ScaleByDpi(r.bottom - r.top, dpi, from)};
    // Sent as the system does on a change of scale, with the new dpi for both axes and a suggested
    // rectangle that keeps the top left corner. Being sent and not posted, it has been handled
    // when this returns.
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
}

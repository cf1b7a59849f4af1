/*
 * Runs Unix shell commands from a Windows test process and collects what they print through a file
 * in the temp directory. RootChildren and ShellOutput share one pattern: the child inherits the
 * file as its output, its last command echoes "end", and the caller polls the file until that
 * marker shows up or about ten seconds have passed. RootChildren then parses the text into
 * windows, which ShownAt searches by rectangle.
 */
#include "x_windows.h"
#include <stdio.h>
#include <string.h>
#include "support/win_test.h"

namespace {

// One line per root child: id, x, y, width, height, map state, override-redirect state.
const char kListCommand[] =
    "/bin/sh -c \"for w in $(xwininfo -root -children | sed -n 's/^ *\\(0x[0-9a-f]*\\) .*/\\1/p'); do "
    "xwininfo -id $w | awk -v id=$w '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF} "
    "/Width:/{w=$NF} /Height:/{h=$NF} /Map State/{m=$NF} /Override Redirect/{o=$NF} "
    "END{print id, x, y, w, h, m, o}'; done; echo end\"";

// The name is fixed, so two calls running at once would write to the same file.
std::wstring OutputPath()
{
    wchar_t dir[MAX_PATH] = L"";
    GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir) + L"kowrel-xwindows.txt";
}

} // namespace

std::vector<CXWindow> RootChildren()
{
    std::vector<CXWindow> windows;
    const std::wstring path = OutputPath();
    // The TRUE makes the file handle inheritable, which the child needs to use it as its standard
    // output.
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    // CREATE_ALWAYS empties the file, so an "end" left by an earlier run can't stop the wait too
    // soon.
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        return windows;
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    std::string command = kListCommand;
    const BOOL started = CreateProcessA("Z:\\bin\\sh", &command[0], nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    CloseHandle(out);
    if (!started) {
        return windows;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // A Unix program's process handle tells nothing of its end: wait for its last line instead.
    std::string text;
    // The unsigned difference stays right even when the tick count wraps around during the wait.
    const DWORD begin = GetTickCount();
    for (;;) {
        text = ReadFileText(path);
        if (text.find("end\n") != std::string::npos || GetTickCount() - begin > 10000) {
            break;
        }
        Sleep(10);
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        char id[32] = "", map[32] = "", redirect[32] = "";
        int x = 0, y = 0, w = 0, h = 0;
        // Only a line with all seven fields counts, which drops the "end" marker and error
        // messages. For example, "0x1a 10 20 300 200 IsViewable no" gives the rectangle {10, 20,
        // 310, 220}, viewable and not override-redirect.
        if (sscanf(line.c_str(), "%31s %d %d %d %d %31s %31s", id, &x, &y, &w, &h, map, redirect) == 7) {
            CXWindow window;
            window.id = id;
            window.rect = {x, y, x + w, y + h};
            window.viewable = strcmp(map, "IsViewable") == 0;
            window.overrideRedirect = strcmp(redirect, "yes") == 0;
            windows.push_back(window);
        }
    }
    return windows;
}

// The first match in list order wins. The result points into the caller's vector, so it is valid
// only while that vector lives unchanged.
const CXWindow* ShownAt(const std::vector<CXWindow>& windows, const RECT& rect)
{
    for (const CXWindow& window : windows) {
        if (window.viewable && EqualRect(&window.rect, &rect)) {
            return &window;
        }
    }
    return nullptr;
}

std::string ShellOutput(const std::string& command)
{
    // A separate file keeps this output apart from the window listing.
    const std::wstring path = OutputPath() + L".out";
    SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        return "";
    }
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process = {};
    // The command goes inside double quotes, so double quotes of its own have to be escaped by the
    // caller.
    std::string line = "/bin/sh -c \"" + command + "; echo end\"";
    const BOOL started = CreateProcessA("Z:\\bin\\sh", &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                        &startup, &process);
    CloseHandle(out);
    if (!started) {
        return "";
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::string text;
    const DWORD begin = GetTickCount();
    for (;;) {
        text = ReadFileText(path);
        if (text.find("end\n") != std::string::npos || GetTickCount() - begin > 10000) {
            break;
        }
        Sleep(10);
    }
    // Cuts off the last marker and what follows it; if the wait timed out without one, the text
    // printed so far is returned whole.
    const size_t end = text.rfind("end\n");
    return end == std::string::npos ? text : text.substr(0, end);
}

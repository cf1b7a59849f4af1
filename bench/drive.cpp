// kowrel_drive: measures Kowrel and the plain baseline program from outside, alternating them in
// one display:
//   - start-up: process start until the panel is visible, and until the last of the program's
//     windows that appear at start-up is visible (the markers may follow the panel);
//   - working set after start-up;
//   - drag step: the left button pressed on vertex B's popup, then one-pixel moves of the cursor,
//     each timed until the panel's AB field shows a new text (read with WM_GETTEXT).
// Prints the median and the 90th percentile of each program and Kowrel's ratio to the baseline.
//   kowrel_drive KOWREL_EXE BASELINE_EXE [ROUNDS [MOVES [STARTS]]]
// ROUNDS rounds with a drag, then STARTS more rounds of start-up and working set alone.
// KOWREL_CHILD_WINEDEBUG, when set, is the WINEDEBUG of the two programs (for profiling);
// KOWREL_DRIVE_SHOT=PATH saves the screen at the end of each drag as PATH-kowrel.bmp and
// PATH-baseline.bmp; KOWREL_DRIVE_AB=1 compares two builds of Kowrel instead.
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

const int kFieldAB = 1000;
const int kExitCommand = 106;
const POINT kVertexB = {700, 300};
const double kStepLimitMs = 1000.0;

double g_tickMs = 0;

double Now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * g_tickMs;
}

struct CProgram {
    const char* name;
    std::wstring exe;
    std::wstring folder;
    const wchar_t* panelClass;
    const wchar_t* panelTitle;
    bool kowrel;
    bool hostile;                   // Kowrel with a hostile [Calibrations] section in its settings
    std::vector<double> startUp;    // ms
    std::vector<double> allShown;   // ms, until the last of its windows appeared
    std::vector<double> memory;     // MiB
    std::vector<double> steps;      // ms
    int missed;
    int moves;
};

std::wstring FolderOf(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

// A [Calibrations] section as a hostile or broken tool might leave it: 9,999 entries, two of them
// with names of 16 M characters (about 33 MB).
void AppendHostileCalibrations(const std::wstring& path)
{
    std::string text = "[Calibrations]\r\n";
    for (int n = 1; n <= 9999; ++n) {
        const std::string number = std::to_string(n);
        const std::string name = n == 30 || n == 5000 ? std::string(16u << 20, 'x') : "entry " + number;
        text += "Name" + number + "=" + name + "\r\nMode" + number + "=1\r\nPixels" + number + "=100\r\nValue" + number +
                "=" + number + "\r\n";
    }
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        printf("cannot write the hostile settings file\n");
        return;
    }
    DWORD written = 0;
    WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(file);
}

// Kowrel's settings file beside its exe: all seven centres shown, rows S, r and R shown, the
// vertices where the baseline has them.
void WriteKowrelSettings(const CProgram& program)
{
    const std::wstring path = program.folder + L"\\kowrel.ini";
    DeleteFileW(path.c_str());
    const wchar_t* const centres[] = {L"I", L"O", L"H", L"G", L"IA", L"IB", L"IC"};
    for (const wchar_t* section : centres) {
        WritePrivateProfileStringW(section, L"Show", L"1", path.c_str());
    }
    WritePrivateProfileStringW(L"Kowrel", L"ShowCheck6", L"1", path.c_str());
    WritePrivateProfileStringW(L"Kowrel", L"ShowCheck7", L"1", path.c_str());
    WritePrivateProfileStringW(L"Kowrel", L"ShowCheck8", L"1", path.c_str());
    // What the plain program does not do stays off: the loupe, the outline and snapping have
    // figures of their own, beside the drag step without them, in the in-process part.
    WritePrivateProfileStringW(L"Kowrel", L"Loupe", L"0", path.c_str());
    WritePrivateProfileStringW(L"Kowrel", L"Outline", L"0", path.c_str());
    WritePrivateProfileStringW(L"Kowrel", L"Snap", L"0", path.c_str());
    const struct { const wchar_t* section; const wchar_t* x; const wchar_t* y; } points[] = {
        {L"ModelA", L"100", L"100"}, {L"ModelB", L"200", L"100"},
        {L"VertexA", L"400", L"300"}, {L"VertexB", L"700", L"300"}, {L"VertexC", L"500", L"100"},
    };
    for (const auto& p : points) {
        WritePrivateProfileStringW(p.section, L"PointX", p.x, path.c_str());
        WritePrivateProfileStringW(p.section, L"PointY", p.y, path.c_str());
    }
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
    if (program.hostile) {
        AppendHostileCalibrations(path);
    }
}

struct CRunning {
    PROCESS_INFORMATION pi;
    HWND panel;
};

struct CWindowSearch {
    DWORD pid;
    HWND panel;
    HWND found;
    long bestDistance;
};

BOOL CALLBACK FindVertexB(HWND window, LPARAM data)
{
    CWindowSearch* search = reinterpret_cast<CWindowSearch*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid != search->pid || window == search->panel || !IsWindowVisible(window)) {
        return TRUE;
    }
    RECT r;
    GetWindowRect(window, &r);
    if (kVertexB.x < r.left || kVertexB.x >= r.right || kVertexB.y < r.top || kVertexB.y >= r.bottom) {
        return TRUE;
    }
    // The popup whose corner lies nearest to the tip: a centre popup may overlap it.
    const long distance = labs(r.left - kVertexB.x) + labs(r.top - kVertexB.y);
    if (!search->found || distance < search->bestDistance) {
        search->found = window;
        search->bestDistance = distance;
    }
    return TRUE;
}

// A point inside the popup's shape, as far inside its body as the scan finds.
bool PointOnPopup(HWND popup, POINT* at)
{
    RECT r;
    GetWindowRect(popup, &r);
    const POINT centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    for (int radius = 0; radius < 20; ++radius) {
        for (int dy = -radius; dy <= radius; ++dy) {
            for (int dx = -radius; dx <= radius; ++dx) {
                const POINT p = {centre.x + dx, centre.y + dy};
                if (WindowFromPoint(p) == popup) {
                    *at = p;
                    return true;
                }
            }
        }
    }
    return false;
}

bool ReadField(HWND field, wchar_t* text, int capacity)
{
    DWORD_PTR copied = 0;
    text[0] = 0;
    return SendMessageTimeoutW(field, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                               2000, &copied) != 0;
}

void LeftButton(DWORD flag)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    SendInput(1, &input, sizeof(input));
}

BOOL CALLBACK CountShown(HWND window, LPARAM data)
{
    DWORD* counter = reinterpret_cast<DWORD*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == counter[0] && IsWindowVisible(window)) {
        ++counter[1];
    }
    return TRUE;
}

DWORD ShownWindows(DWORD pid)
{
    DWORD counter[2] = {pid, 0};
    EnumWindows(CountShown, reinterpret_cast<LPARAM>(counter));
    return counter[1];
}

bool Start(CProgram& program, CRunning* running)
{
    if (program.kowrel) {
        WriteKowrelSettings(program);
    }
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    std::wstring command = L"\"" + program.exe + L"\"";
    running->panel = nullptr;
    const double start = Now();
    if (!CreateProcessW(program.exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr,
                        program.folder.c_str(), &si, &running->pi)) {
        printf("%s: cannot start\n", program.name);
        return false;
    }
    while (Now() - start < 20000.0) {
        HWND panel = FindWindowW(program.panelClass, program.panelTitle);
        if (panel && IsWindowVisible(panel)) {
            running->panel = panel;
            break;
        }
        Sleep(1);
    }
    if (!running->panel) {
        printf("%s: the panel did not show\n", program.name);
        return false;
    }
    program.startUp.push_back(Now() - start);
    // Windows that appear after the panel: the time until the last of them did, within a settling
    // time in which the number of shown windows no longer changes.
    const double kSettleMs = 300.0;
    DWORD shown = ShownWindows(running->pi.dwProcessId);
    double last = Now();
    while (Now() - last < kSettleMs) {
        const DWORD now = ShownWindows(running->pi.dwProcessId);
        if (now > shown) {
            shown = now;
            last = Now();
        }
        Sleep(1);
    }
    program.allShown.push_back(last - start);
    return true;
}

// Lets the start-up settle (Kowrel blinks its markers for two seconds), then reads the working set.
void ReadMemory(CProgram& program, const CRunning& running)
{
    WaitForInputIdle(running.pi.hProcess, 5000);
    Sleep(2500);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, running.pi.dwProcessId);
    if (!process) {
        return;
    }
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(process, &counters, sizeof(counters))) {
        program.memory.push_back(static_cast<double>(counters.WorkingSetSize) / (1024.0 * 1024.0));
    }
    CloseHandle(process);
}

// The whole screen into a 24-bit BMP file, to see what a drag left on the screen.
void SaveScreen(const std::wstring& path)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof(info);
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    const DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    std::vector<BYTE> pixels(stride * static_cast<DWORD>(height));
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), reinterpret_cast<BITMAPINFO*>(&info),
              DIB_RGB_COLORS);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4d42;
    file.bfOffBits = sizeof(file) + sizeof(info);
    file.bfSize = file.bfOffBits + static_cast<DWORD>(pixels.size());
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(out, &file, sizeof(file), &written, nullptr);
        WriteFile(out, &info, sizeof(info), &written, nullptr);
        WriteFile(out, pixels.data(), static_cast<DWORD>(pixels.size()), &written, nullptr);
        CloseHandle(out);
    }
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// Drags vertex B to the right one pixel at a time; each step is timed until AB changes.
void Drag(CProgram& program, const CRunning& running, int moves)
{
    CWindowSearch search = {running.pi.dwProcessId, running.panel, nullptr, 0};
    EnumWindows(FindVertexB, reinterpret_cast<LPARAM>(&search));
    POINT grip;
    if (!search.found || !PointOnPopup(search.found, &grip)) {
        printf("%s: vertex B not found on the screen\n", program.name);
        return;
    }
    HWND field = GetDlgItem(running.panel, kFieldAB);
    wchar_t before[64];
    wchar_t now[64];
    if (!field || !ReadField(field, before, 64)) {
        printf("%s: the AB field cannot be read\n", program.name);
        return;
    }
    SetCursorPos(grip.x, grip.y);
    Sleep(50);
    LeftButton(MOUSEEVENTF_LEFTDOWN);
    GUITHREADINFO info = {};
    info.cbSize = sizeof(info);
    const double pressed = Now();
    while (Now() - pressed < 2000.0) {
        if (GetGUIThreadInfo(running.pi.dwThreadId, &info) && info.hwndCapture == search.found) {
            break;
        }
        Sleep(1);
    }
    if (info.hwndCapture != search.found) {
        printf("%s: vertex B did not take the mouse\n", program.name);
        LeftButton(MOUSEEVENTF_LEFTUP);
        return;
    }
    Sleep(100);
    ReadField(field, before, 64);
    for (int i = 1; i <= moves; ++i) {
        const double start = Now();
        SetCursorPos(grip.x + i, grip.y);
        bool changed = false;
        while (Now() - start < kStepLimitMs) {
            if (ReadField(field, now, 64) && wcscmp(now, before) != 0) {
                changed = true;
                break;
            }
        }
        const double step = Now() - start;
        ++program.moves;
        if (changed) {
            program.steps.push_back(step);
            wcscpy_s(before, 64, now);
        } else {
            ++program.missed;
        }
        // The rest of the step (paints) and an idle moment before the next move.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutW(running.panel, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &ignored);
        Sleep(15);
    }
    wchar_t shot[MAX_PATH];
    if (GetEnvironmentVariableW(L"KOWREL_DRIVE_SHOT", shot, MAX_PATH) > 0) {
        Sleep(500);
        SaveScreen(std::wstring(shot) + L"-" + std::wstring(program.name, program.name + strlen(program.name)) +
                   L".bmp");
    }
    LeftButton(MOUSEEVENTF_LEFTUP);
    Sleep(50);
}

void Stop(const CProgram& program, CRunning& running)
{
    if (program.kowrel) {
        PostMessageW(running.panel, WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
    } else {
        PostMessageW(running.panel, WM_COMMAND, MAKEWPARAM(kExitCommand, 0), 0);
    }
    if (WaitForSingleObject(running.pi.hProcess, 15000) != WAIT_OBJECT_0) {
        printf("%s: did not exit; ended\n", program.name);
        TerminateProcess(running.pi.hProcess, 1);
        WaitForSingleObject(running.pi.hProcess, 5000);
    }
    CloseHandle(running.pi.hThread);
    CloseHandle(running.pi.hProcess);
}

double Quantile(std::vector<double> samples, double q)
{
    if (samples.empty()) {
        return 0.0;
    }
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1) + 0.5)];
}

void Row(const char* what, double kowrel, double baseline, const char* unit)
{
    printf("%-36s %10.2f %10.2f %-4s %8.2f x\n", what, kowrel, baseline, unit,
           baseline > 0 ? kowrel / baseline : 0.0);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        printf("usage: kowrel_drive KOWREL_EXE BASELINE_EXE [ROUNDS [MOVES [STARTS]]]\n");
        return 2;
    }
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    g_tickMs = 1e3 / static_cast<double>(frequency.QuadPart);
    const int rounds = argc > 3 ? _wtoi(argv[3]) : 3;
    const int moves = argc > 4 ? _wtoi(argv[4]) : 200;
    const int starts = argc > 5 ? _wtoi(argv[5]) : 5;
    // For profiling: Wine debug channels for the two programs only, not for the driver.
    wchar_t childDebug[256];
    if (GetEnvironmentVariableW(L"KOWREL_CHILD_WINEDEBUG", childDebug, 256) > 0) {
        SetEnvironmentVariableW(L"WINEDEBUG", childDebug);
    }

    CProgram kowrel = {"Kowrel", argv[1], FolderOf(argv[1]), L"#32770", L"Kowrel", true, false, {}, {}, {}, {}, 0, 0};
    CProgram baseline = {"baseline", argv[2], FolderOf(argv[2]), L"KowrelBaselinePanel", L"Kowrel baseline",
                         false, false, {}, {}, {}, {}, 0, 0};
    // KOWREL_DRIVE_AB=1: the second program is another build of Kowrel (in a folder of its own),
    // to compare two builds the same way.
    wchar_t ab[8];
    if (GetEnvironmentVariableW(L"KOWREL_DRIVE_AB", ab, 8) > 0 && ab[0] == L'1') {
        baseline.name = "second";
        baseline.panelClass = kowrel.panelClass;
        baseline.panelTitle = kowrel.panelTitle;
        baseline.kowrel = true;
    }
    // A Kowrel that is still ending (started by the benchmark before) gets ten seconds.
    for (int i = 0; i < 200 && FindWindowW(kowrel.panelClass, kowrel.panelTitle); ++i) {
        Sleep(50);
    }
    if (FindWindowW(kowrel.panelClass, kowrel.panelTitle)) {
        printf("Kowrel is running already: end it first\n");
        return 1;
    }
    // Each round starts both programs, Kowrel first in even rounds and last in odd ones.
    for (int round = 0; round < rounds + starts; ++round) {
        CProgram* order[2] = {&kowrel, &baseline};
        if (round % 2 == 1) {
            std::swap(order[0], order[1]);
        }
        for (CProgram* program : order) {
            CRunning running = {};
            if (!Start(*program, &running)) {
                if (running.pi.hProcess) {
                    TerminateProcess(running.pi.hProcess, 1);
                    CloseHandle(running.pi.hThread);
                    CloseHandle(running.pi.hProcess);
                }
                return 1;
            }
            ReadMemory(*program, running);
            if (round < rounds) {
                Drag(*program, running, moves);
            }
            Stop(*program, running);
        }
    }

    // Start-ups with a hostile settings file, alternating with plain ones of the same program.
    CProgram hostile = kowrel;
    hostile.name = "hostile";
    hostile.hostile = true;
    hostile.startUp.clear();
    std::vector<double> plainStarts;
    for (int round = 0; round < starts; ++round) {
        for (CProgram* program : {&hostile, &kowrel}) {
            CRunning running = {};
            const size_t before = program->startUp.size();
            if (!Start(*program, &running)) {
                if (running.pi.hProcess) {
                    TerminateProcess(running.pi.hProcess, 1);
                    CloseHandle(running.pi.hThread);
                    CloseHandle(running.pi.hProcess);
                }
                return 1;
            }
            if (program == &kowrel) {
                plainStarts.push_back(program->startUp.back());
                program->startUp.resize(before);
            }
            Stop(*program, running);
        }
    }

    printf("\nSeen from another process, %s and %s alternating: %d rounds with a drag, %d start-ups of each\n",
           kowrel.name, baseline.name, rounds, rounds + starts);
    printf("%-36s %10s %10s %-4s %8s\n", "", kowrel.name, baseline.name, "", "ratio");
    Row("drag step, median", Quantile(kowrel.steps, 0.5), Quantile(baseline.steps, 0.5), "ms");
    Row("drag step, p90", Quantile(kowrel.steps, 0.9), Quantile(baseline.steps, 0.9), "ms");
    Row("start-up to the panel shown, median", Quantile(kowrel.startUp, 0.5), Quantile(baseline.startUp, 0.5),
        "ms");
    Row("start-up to every window shown, median", Quantile(kowrel.allShown, 0.5),
        Quantile(baseline.allShown, 0.5), "ms");
    Row("working set after start-up, median", Quantile(kowrel.memory, 0.5), Quantile(baseline.memory, 0.5),
        "MiB");
    printf("%-36s %10d %10d      (of %d and %d one-pixel moves)\n", "moves missed", kowrel.missed,
           baseline.missed, kowrel.moves, baseline.moves);
    printf("\nKowrel started %d times with a hostile [Calibrations] section (9,999 entries, two names of 16 M\n"
           "characters, 33 MB), alternating with as many plain starts:\n", starts);
    printf("%-36s %10s %10s %-4s %8s\n", "", "hostile", "plain", "", "ratio");
    Row("start-up to the panel shown, median", Quantile(hostile.startUp, 0.5), Quantile(plainStarts, 0.5), "ms");
    Row("start-up to the panel shown, max", Quantile(hostile.startUp, 1.0), Quantile(plainStarts, 1.0), "ms");
    return 0;
}

#include "results/results_store.h"
#include <string>
#include "settings/settings_saver.h"
#include "core/calibration.h"
#include "core/csv.h"
#include "core/results_file.h"
#include "core/view.h"
#include "res/resource.h"
#include "settings/profile.h"
#include "settings/results_profile.h"
#include "settings/safe_file.h"
#include "settings/settings_file.h"

std::vector<CResultRow> g_results;

namespace {

const wchar_t kUnreadSuffix[] = L".unread.csv";
const char kByteOrderMark[] = "\xEF\xBB\xBF";
// Larger files are not results Kowrel wrote.
const LONGLONG kLargestFile = 1LL << 30;

struct CResultsFile {
    HWND panel = nullptr;                // the window of the save timer
    std::wstring place;                  // the file the rows belong to
    bool known = false;                  // the rows of place are in g_results (or it has none)
    bool pending = false;                // rows changed since the last write that had them
    DWORD firstPending = 0;              // when the oldest change not written was made
    bool busy = false;                   // a save is under way (its message box may run timers)
    CResultsProblem problem = {kResultsFileFine, L"", 0};
    std::wstring unreadOf;               // the file the unread lines are in
    std::wstring unreadHeader;
    std::vector<std::wstring> unread;    // its lines that could not be read, not yet copied aside
    int unreadable = 0;
};
CResultsFile g_file;
const CResultsListener* g_listener = nullptr;

HWND Panel()
{
    return g_hPanel ? g_hPanel : g_file.panel;
}

std::wstring CurrentPlace()
{
    std::vector<wchar_t> path(kIniPathCapacity, L'\0');
    return ResultsFilePath(path.data(), path.size()) ? std::wstring(path.data()) : std::wstring();
}

std::wstring LocalTimeText()
{
    SYSTEMTIME t;
    GetLocalTime(&t);
    wchar_t text[32];
    swprintf_s(text, 32, L"%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
               t.wSecond);
    return text;
}

enum { kReadDone, kReadNoFile, kReadFailed };

// Reads a results file. Opened as a spreadsheet lets others open a file it holds: for reading,
// sharing writes. A file that is there but cannot be read gives kReadFailed and the error.
int ReadResultsFile(const std::wstring& path, CResultsRead* read, DWORD* error)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return *error == ERROR_FILE_NOT_FOUND || *error == ERROR_PATH_NOT_FOUND ? kReadNoFile : kReadFailed;
    }
    std::string bytes;
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) != FALSE;
    *error = ok ? ERROR_SUCCESS : GetLastError();
    if (ok && size.QuadPart > kLargestFile) {
        ok = false;
        *error = ERROR_FILE_TOO_LARGE;
    }
    if (ok) {
        bytes.resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (ok && done < bytes.size()) {
            DWORD got = 0;
            ok = ReadFile(file, &bytes[done], static_cast<DWORD>(bytes.size() - done), &got, nullptr) && got > 0;
            if (!ok) {
                *error = GetLastError() != ERROR_SUCCESS ? GetLastError() : ERROR_HANDLE_EOF;
            }
            done += got;
        }
    }
    CloseHandle(file);
    if (!ok) {
        return kReadFailed;
    }
    std::wstring text;
    if (!ResultsTextOfBytes(bytes, &text)) {
        // Neither UTF-8 nor UTF-16: a spreadsheet's CSV in the system's code page.
        const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        text.assign(static_cast<size_t>(length > 0 ? length : 0), L'\0');
        if (length > 0) {
            MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0], length);
        }
    }
    *read = ReadResultsText(text);
    return kReadDone;
}

void SetProblem(int kind, const std::wstring& path, DWORD error)
{
    const bool began = g_file.problem.kind == kResultsFileFine && kind != kResultsFileFine;
    g_file.problem = CResultsProblem{kind, path, error};
    if (g_listener) {
        g_listener->fileStateChanged();
    }
    // Rows at stake are told at once, also with the window closed.
    if (began && g_hPanel && g_listener) {
        g_listener->rowsAtStake(g_hPanel);
    }
}

bool SameRow(const CResultRow& a, const CResultRow& b)
{
    return a.referenceOnScreen == b.referenceOnScreen && ResultRowFields(a) == ResultRowFields(b);
}

// The file's rows go first, then those in memory that it does not hold; these are numbered on
// after the file's when their numbers are the file's too.
void JoinRows(const std::vector<CResultRow>& fileRows)
{
    std::vector<CResultRow> joined;
    for (const CResultRow& row : fileRows) {
        bool ours = false;
        for (const CResultRow& mine : g_results) {
            ours = ours || SameRow(row, mine);
        }
        if (!ours) {
            joined.push_back(row);
        }
    }
    if (joined.empty()) {
        return;
    }
    int last = 0;
    bool clash = false;
    for (const CResultRow& row : joined) {
        last = row.number > last ? row.number : last;
        for (const CResultRow& mine : g_results) {
            clash = clash || mine.number == row.number;
        }
    }
    for (CResultRow& mine : g_results) {
        if (clash) {
            mine.number = last < 0x7FFFFFFF ? ++last : last;
        }
        joined.push_back(mine);
    }
    g_results.swap(joined);
    if (g_listener) {
        g_listener->rowsJoined();
    }
}

// Takes the rows of the file at path into g_results. False when it is there but cannot be read.
bool TakeIn(const std::wstring& path)
{
    CResultsRead read;
    DWORD error = ERROR_SUCCESS;
    const int got = ReadResultsFile(path, &read, &error);
    if (got == kReadFailed) {
        SetProblem(kResultsFileUnreadable, path, error);
        return false;
    }
    JoinRows(read.rows);
    g_file.unreadOf = path;
    g_file.unreadHeader = read.header;
    g_file.unread = read.unread;
    g_file.unreadable = static_cast<int>(read.unread.size());
    return true;
}

// Appends the unread lines of path to its side copy, which is never replaced: lines copied there
// by an earlier start stay. False when they could not be written.
bool CopyUnreadAside(const std::wstring& path, DWORD* error)
{
    if (g_file.unreadOf != path || g_file.unread.empty()) {
        return true;
    }
    const std::wstring aside = UnreadCopyPath(path);
    HANDLE file = CreateFileW(aside.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return false;
    }
    LARGE_INTEGER size = {};
    GetFileSizeEx(file, &size);
    std::wstring text = size.QuadPart == 0 ? g_file.unreadHeader : std::wstring();
    for (const std::wstring& line : g_file.unread) {
        text += line;
        if (line.empty() || (line.back() != L'\n' && line.back() != L'\r')) {
            text += L"\r\n";
        }
    }
    const std::string bytes = (size.QuadPart == 0 ? std::string(kByteOrderMark) : std::string()) + ToUtf8(text);
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                    written == bytes.size() && FlushFileBuffers(file);
    *error = ok ? ERROR_SUCCESS : GetLastError();
    CloseHandle(file);
    if (ok) {
        g_file.unread.clear();
    }
    return ok;
}

// Another program holds the file so that it cannot be replaced (a spreadsheet that has it open):
// found at once, without writing the whole file beside it first.
bool HeldByAnother(const std::wstring& path, DWORD* error)
{
    HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    *error = GetLastError();
    return *error == ERROR_SHARING_VIOLATION || *error == ERROR_LOCK_VIOLATION;
}

bool WriteTo(const std::wstring& path)
{
    DWORD error = ERROR_SUCCESS;
    if (!CopyUnreadAside(path, &error)) {
        SetProblem(kResultsFileUnwritable, UnreadCopyPath(path), error);
        return false;
    }
    if (HeldByAnother(path, &error)) {
        SetProblem(kResultsFileUnwritable, path, error);
        return false;
    }
    const std::string bytes = ResultsCsvBytes(g_results);
    if (!g_resultsWriter(path.c_str(), bytes.data(), bytes.size())) {
        error = GetLastError();
        SetProblem(kResultsFileUnwritable, path, error != ERROR_SUCCESS ? error : ERROR_WRITE_FAULT);
        return false;
    }
    g_file.pending = false;
    SetProblem(kResultsFileFine, L"", ERROR_SUCCESS);
    return true;
}

// Brings the rows and their file together: reads a file not read yet, follows the settings to
// their folder now, writes waiting rows. False while rows stay unsaved or unread.
bool Settle()
{
    if (g_file.busy) {
        return false;
    }
    g_file.busy = true;
    bool done = false;
    for (int round = 0; round < 2; ++round) {
        if (!g_file.known) {
            if (!TakeIn(g_file.place)) {
                break;
            }
            g_file.known = true;
            if (!g_file.pending) {
                SetProblem(kResultsFileFine, L"", ERROR_SUCCESS);
            }
        }
        const std::wstring now = CurrentPlace();
        if (now != g_file.place) {
            // The settings moved: the rows go along, joined with any the new place has.
            if (!now.empty() && !TakeIn(now)) {
                break;
            }
            RemoveReplacingLeftover(now.c_str());
            g_file.place = now;
            g_file.pending = g_file.pending || !g_results.empty();
        }
        if (!g_file.pending || g_file.place.empty()) {
            done = true;
            break;
        }
        if (WriteTo(g_file.place)) {
            done = true;
            break;
        }
        // Beside the program: a settings save finds out whether the settings move to the user's
        // folder, and the rows follow them there.
        std::vector<wchar_t> user(kIniPathCapacity, L'\0');
        std::vector<wchar_t> settings(kIniPathCapacity, L'\0');
        if (round > 0 || !Panel() || !SettingsFilePath(settings.data(), settings.size()) ||
            (UserSettingsPath(user.data(), user.size()) && _wcsicmp(settings.data(), user.data()) == 0)) {
            break;
        }
        SaveSettingsNow(Panel(), true);
        if (CurrentPlace() == g_file.place) {
            break;
        }
    }
    g_file.busy = false;
    return done;
}

bool Dragging()
{
    for (int i = kModelA; i <= kVertexC; ++i) {
        if (TenAt(i)->dragMode != 0) {
            return true;
        }
    }
    return false;
}

void Retry()
{
    if (Panel()) {
        SetTimer(Panel(), ID_TIMER_RESULTS_SAVE, kResultsRetryMs, nullptr);
    }
}

} // namespace

void ListenToResults(const CResultsListener* listener)
{
    g_listener = listener;
}

void LoadResults(HWND panel)
{
    g_results.clear();
    g_file = CResultsFile();
    g_file.panel = panel;
    g_file.place = CurrentPlace();
    if (g_file.place.empty()) {
        g_file.known = true;
        return;
    }
    RemoveReplacingLeftover(g_file.place.c_str());
    g_file.known = TakeIn(g_file.place);
    if (!g_file.known) {
        Retry();
    }
}

int UnreadableResultRows()
{
    return g_file.unreadable;
}

int NextResultNumber()
{
    int last = 0;
    for (const CResultRow& row : g_results) {
        if (row.number > last) {
            last = row.number;
        }
    }
    return last < 0x7FFFFFFF ? last + 1 : last;
}

void RecordMeasurement(HWND panel)
{
    const int inUse = CalibrationInUse(g_calibrations);
    const std::wstring calibration = inUse >= 0 ? g_calibrations[static_cast<size_t>(inUse)].name : L"";
    g_results.push_back(MakeResultRow(NextResultNumber(), LocalTimeText(), calibration));
    ResultsChanged();
    if (g_listener) {
        g_listener->rowAdded(panel);
    }
}

void ResultsChanged()
{
    const DWORD now = GetTickCount();
    if (!g_file.pending) {
        g_file.firstPending = now;
    }
    g_file.pending = true;
    // While the file is in trouble, the retry's timer runs on.
    if (!Panel() || g_file.problem.kind != kResultsFileFine) {
        return;
    }
    const DWORD waited = now - g_file.firstPending;
    DWORD delay = kResultsSaveDelayMs;
    if (waited + delay > kResultsLongestWaitMs) {
        delay = waited < kResultsLongestWaitMs ? kResultsLongestWaitMs - waited : USER_TIMER_MINIMUM;
    }
    SetTimer(Panel(), ID_TIMER_RESULTS_SAVE, delay < USER_TIMER_MINIMUM ? USER_TIMER_MINIMUM : delay, nullptr);
}

void OnResultsSaveTimer(HWND panel)
{
    // Not while a marker is dragged: the write waits for the button to be let go.
    if (Dragging() || g_file.busy) {
        SetTimer(panel, ID_TIMER_RESULTS_SAVE, kResultsSaveDelayMs, nullptr);
        return;
    }
    KillTimer(panel, ID_TIMER_RESULTS_SAVE);
    if (!Settle()) {
        Retry();
    }
}

bool FlushResults()
{
    if (Panel()) {
        KillTimer(Panel(), ID_TIMER_RESULTS_SAVE);
    }
    if (!g_file.pending || Settle()) {
        return true;
    }
    // Kowrel may go on (the question at exit was closed): the tries go on too.
    Retry();
    return false;
}

bool ResultsUnsaved()
{
    return g_file.pending;
}

CResultsProblem ResultsFileProblem()
{
    return g_file.problem;
}

std::wstring ResultsPath()
{
    return g_file.place;
}

std::wstring UnreadCopyPath(const std::wstring& resultsPath)
{
    const size_t dot = resultsPath.find_last_of(L'.');
    const size_t slash = resultsPath.find_last_of(L"\\/");
    const bool hasDot = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    return (hasDot ? resultsPath.substr(0, dot) : resultsPath) + kUnreadSuffix;
}

void ForgetResults()
{
    g_results.clear();
    g_file = CResultsFile();
}

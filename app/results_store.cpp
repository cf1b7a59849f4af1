/*
 * Holds the recorded measurement rows in memory and mirrors them to a CSV file. A change only
 * marks the rows as pending and starts a timer on the panel; the timer's handler or a flush then
 * writes the whole list. The path, the pending mark, the last failure and the unreadable count sit
 * in one struct shared by loading, saving and the status queries.
 */
#include "app/results_store.h"
#include <string>
#include "app/results_window.h"
#include "core/calibration.h"
#include "core/results_file.h"
#include "core/view.h"
#include "res/resource.h"
#include "settings/profile.h"
#include "settings/results_profile.h"

std::vector<CResultRow> g_results;

namespace {

const UINT kSaveDelayMs = 400;

struct CResultsFile {
    wchar_t path[kIniPathCapacity];
    bool known;
    bool pending;
    bool failed;
    int unreadable;
};
CResultsFile g_file = {};

const wchar_t* KnownPath()
{
    // A failed lookup is remembered too, as an empty path, and is not tried again until
    // ForgetResults resets the struct.
    if (!g_file.known) {
        if (!ResultsFilePath(g_file.path, kIniPathCapacity)) {
            g_file.path[0] = L'\0';
        }
        g_file.known = true;
    }
    return g_file.path;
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

bool ReadWholeFile(const wchar_t* path, std::string* bytes)
{
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size;
    // Sizes from 1 GiB up are refused, so the length fits the DWORD of a single ReadFile.
    bool ok = GetFileSizeEx(file, &size) && size.QuadPart < (1LL << 30);
    if (ok) {
        bytes->resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        ok = size.QuadPart == 0 ||
             (ReadFile(file, &(*bytes)[0], static_cast<DWORD>(size.QuadPart), &got, nullptr) && got == size.QuadPart);
    }
    CloseHandle(file);
    return ok;
}

bool WriteNow()
{
    g_file.pending = false;
    const wchar_t* path = KnownPath();
    if (!path[0]) {
        return true;
    }
    const std::string bytes = ResultsCsvBytes(g_results);
    g_file.failed = !g_resultsWriter(path, bytes.data(), bytes.size());
    ShowResultsSaveState();
    return !g_file.failed;
}

} // namespace

void LoadResults()
{
    g_results.clear();
    g_file.unreadable = 0;
    g_file.failed = false;
    g_file.pending = false;
    const wchar_t* path = KnownPath();
    std::string bytes;
    if (path[0] && ReadWholeFile(path, &bytes)) {
        g_results = ReadResultsCsv(bytes, &g_file.unreadable);
    }
}

int UnreadableResultRows()
{
    return g_file.unreadable;
}

int NextResultNumber()
{
    int last = 0;
    // The highest number plus one, not the row count: when rows 1, 2, 3 lose row 2, the next is
    // still 4. At the largest int the number repeats instead of overflowing.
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
    ResultsRowAdded(panel);
}

void ResultsChanged()
{
    g_file.pending = true;
    if (g_hPanel) {
        // Setting the same timer id again restarts it, so changes less than 400 ms apart end in
        // one write.
        SetTimer(g_hPanel, ID_TIMER_RESULTS_SAVE, kSaveDelayMs, nullptr);
    }
}

void OnResultsSaveTimer(HWND panel)
{
    // Not while a marker is dragged: the write waits for the button to be let go.
    for (int i = kModelA; i <= kVertexC; ++i) {
        if (TenAt(i)->dragMode != 0) {
            // The timer is left running, so the check is repeated until no marker has a dragMode.
            return;
        }
    }
    KillTimer(panel, ID_TIMER_RESULTS_SAVE);
    WriteNow();
}

bool FlushResults()
{
    if (g_hPanel) {
        KillTimer(g_hPanel, ID_TIMER_RESULTS_SAVE);
    }
    return !g_file.pending || WriteNow();
}

bool ResultsSaveFailed()
{
    return g_file.failed;
}

const wchar_t* ResultsPath()
{
    return KnownPath();
}

void ForgetResults()
{
    g_results.clear();
    g_file = CResultsFile();
}

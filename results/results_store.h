// The recorded measurements: the rows in memory, recording one, and the file that keeps them.
// The file is kowrel-results.csv beside the settings file in use, asked anew at every save, so
// that the rows follow the settings when these move to the user's folder. A file that is there
// but cannot be read now is never taken for an empty one: the rows recorded meanwhile wait in
// memory, and once the file can be read its rows and theirs are written together. A save that
// fails is tried again; rows stay unsaved until a write has them.
#pragma once
#include <windows.h>
#include <string>
#include <vector>
#include "core/result_row.h"

extern std::vector<CResultRow> g_results;
// What shows the rows (the results window) hears of the changes the store makes by itself.
struct CResultsListener {
    void (*rowAdded)(HWND panel);    // a row was recorded
    void (*rowsJoined)();            // the rows changed as a whole: joined with a file's
    void (*fileStateChanged)();      // what keeps the rows from their file changed
    void (*rowsAtStake)(HWND panel); // the file just began to keep rows from it
};
// Replaces the listener (null: none).
void ListenToResults(const CResultsListener* listener);

// Reads the results file into g_results at the start (panel: the window of the save timer).
// Removes what a save killed half-way left.
void LoadResults(HWND panel);
// The lines of the file that could not be read (copied into kowrel-results.unread.csv beside it
// before the file is written without them).
int UnreadableResultRows();

// Adds the current measurement as a row. Nothing on the screen moves or changes; the results
// window opens (without taking the keys) if it has not been open since the start.
void RecordMeasurement(HWND panel);
// The next number for a row.
int NextResultNumber();

// After any change of the rows: the file is written a moment later (ID_TIMER_RESULTS_SAVE), and
// at most kResultsLongestWaitMs after the first change not yet written, however often rows change.
enum { kResultsSaveDelayMs = 400, kResultsLongestWaitMs = 2000, kResultsRetryMs = 2000 };
void ResultsChanged();
// ID_TIMER_RESULTS_SAVE: writes the file now; after a failure, tries again.
void OnResultsSaveTimer(HWND panel);
// Writes the file at once if rows wait for it (at exit). False when rows are still unsaved.
bool FlushResults();
// Rows that no file has yet.
bool ResultsUnsaved();

// What keeps the rows from their file now.
enum { kResultsFileFine = 0, kResultsFileUnreadable, kResultsFileUnwritable };
struct CResultsProblem {
    int kind;
    std::wstring path;      // the file
    DWORD error;            // the system's error code
};
CResultsProblem ResultsFileProblem();
// The results file the rows belong to ("" when there is none).
std::wstring ResultsPath();
// The side copy of the unread lines of a results file.
std::wstring UnreadCopyPath(const std::wstring& resultsPath);
// Forgets the rows and the state of the file, for a new start.
void ForgetResults();

// The recorded measurements: the rows in memory, recording one, and the file that keeps them
// (written a moment after each change, read at start-up).
#pragma once
#include <windows.h>
#include <vector>
#include "core/result_row.h"

extern std::vector<CResultRow> g_results;

// Reads the results file into g_results; the rows it could not read are counted.
void LoadResults();
int UnreadableResultRows();

// Adds the current measurement as a row. Nothing on the screen moves or changes; the results
// window opens (without taking the keys) if it has not been open since the start.
void RecordMeasurement(HWND panel);
// The next number for a row.
int NextResultNumber();

// After any change of the rows: the file is written a moment later (ID_TIMER_RESULTS_SAVE).
void ResultsChanged();
// ID_TIMER_RESULTS_SAVE: writes the file now.
void OnResultsSaveTimer(HWND panel);
// Writes the file at once if a change waits for it (at exit). False when writing failed.
bool FlushResults();
// Whether the last write failed.
bool ResultsSaveFailed();
// The results file in use ("" when there is none).
const wchar_t* ResultsPath();
// Forgets the rows and the state of the file, for a new start.
void ForgetResults();

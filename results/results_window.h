// The results window: the recorded rows in a list, with copy, save as CSV, delete and clear;
// notes edited in place; a row activated puts its markers back.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

extern HWND g_hResults;

// Opens the window (or brings it up), in the interface language, sized for its monitor's scale.
// With activate false it opens behind the active window and takes no keys.
HWND OpenResults(HWND owner, bool activate);
// Keeps the column widths and destroys the window.
void CloseResults();
// A row was recorded: the first record since the start opens the window; an open window shows
// the new row.
void ResultsRowAdded(HWND panel);
// A note being edited in place goes into its row (before a record, a close or the end).
void CommitNoteEdit();
// The status line, in full (wrapped on a row of its own when long): the file that cannot be read
// now or written, with the reason, or the rows a damaged file lost.
void ShowResultsSaveState();
std::wstring ResultsStateText();
// The rows changed as a whole (joined with a file's): the list shows them again.
void ShowResultRows();
// For the message loop: key messages of the results window go through its dialog navigation.
bool HandleResultsMessage(MSG& msg);

// What the window's commands act on, and the commands themselves.
std::vector<int> SelectedResultRows();
std::wstring ResultsCopyText();                  // the selected rows, or all when none is
bool CopyResults();
void DeleteSelectedResults();
void ClearResults();                             // without the question
// Writes every row as CSV into a file. False when it cannot be written.
bool SaveResultsAs(const wchar_t* path);
// Asks for a file (the dialog's title is command's text without its access key) and writes every
// row there; a file that cannot be written is told with the reason. True when the rows were saved.
bool SaveResultsElsewhere(HWND owner, const wchar_t* command);
// Puts the markers back where row index had them and measures again.
void RestoreResultRow(HWND panel, int index);
// Forgets that the window was opened, for a new start.
void ForgetResultsWindow();
// At the start, before the rows are read: the window hears of the store's changes from now on.
void FollowResultsStore();

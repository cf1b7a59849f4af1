// Reaching the results window, its list and the windows it opens (questions, the file dialog)
// in tests of the running panel.
#pragma once
#include <windows.h>
#include <string>

// The results file of the test program, and helpers around it.
std::wstring TestResultsPath();
void DeleteTestResults();
// The visible top-level window of this thread with the class "#32770" whose caption contains
// the text, other than the panel and the results window; null when there is none.
HWND FindThreadDialog(const wchar_t* captionPart);
// The screen point at the middle of a cell of the results list (list column, as inserted).
POINT ResultsCellPoint(int row, int listColumn);
// The text of a cell of the results list.
std::wstring ResultsCellText(int row, int listColumn);
int ResultsItemCount();
// Clicks (or double clicks) with the left button at a screen point.
void ClickAt(POINT p, bool twice = false);
#include <functional>
// Runs step every 30 ms from a thread timer, also inside a modal loop (a message box, a file
// dialog), until it returns true or the time is up.
void StepWhileModal(const std::function<bool()>& step, DWORD timeoutMs = 8000);
// Whether the last StepWhileModal's step returned true.
bool ModalStepDone();

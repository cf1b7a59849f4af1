// Helpers for tests that drive real windows under Wine.
#pragma once
#include <windows.h>
#include <functional>
#include <string>
#include "support/view_reset.h"

// Dispatches the thread's messages until cond() holds or timeoutMs has passed; returns cond().
// Key messages go to a clicked marker as in the program's loop (RouteMarkerKeys).
bool PumpUntil(const std::function<bool()>& cond, DWORD timeoutMs = 3000);
// Whether the thread's queue holds nothing to handle: no message sent, posted or put there by input,
// no window to paint (timers aside).
bool QueueEmpty();
// Dispatches until the queue was empty at two looks in a row, a few milliseconds apart: what is
// queued now, what that posts and what follows at once. At most timeoutMs.
void PumpPending(DWORD timeoutMs = 1000);
// The condition PumpPending waits on, for other pumps: true at the second look in a row that finds
// the queue empty.
std::function<bool()> QueueEmptyTwice();

std::wstring WindowText(HWND hwnd);
// The height in pixels of the font a window draws with (WM_GETFONT), 0 without one.
int FontHeight(HWND window);
// The window moved onto a monitor of the scale dpi from one of the scale from, as Windows tells
// it: WM_DPICHANGED with the rectangle it would suggest (the window's scaled).
void MoveToScale(HWND window, int dpi, int from = 96);
std::wstring ItemText(HWND dialog, int id);


// The settings file of this test program (beside the .exe), and helpers to prepare it.
std::wstring TestIniPath();
void DeleteTestIni();
void WriteTestIni(const std::string& text);
// The settings file's text: a file in UTF-16 LE with its byte-order mark (as Kowrel writes it)
// given as UTF-8, any other as its bytes.
std::string ReadTestIni();
std::string ReadTestIniBytes();
// The same for any file's bytes.
std::string IniTextAsUtf8(const std::string& bytes);
std::string Utf8(const std::wstring& text);
// The bytes of a file, or "<none>" when it cannot be opened.
std::string ReadFileText(const std::wstring& path);
// The temporary file a save of path by the process processId uses (by default this one).
std::wstring SaveTemporaryOf(const std::wstring& path, DWORD processId = GetCurrentProcessId());

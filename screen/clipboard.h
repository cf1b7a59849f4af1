// The system clipboard: opening it while another program may hold it, and putting text on it.
#pragma once
#include <windows.h>
#include <string>

// Opens the clipboard for owner; another program that keeps it open is waited for about 200 ms.
// False when it stayed closed.
bool OpenClipboardSoon(HWND owner);
// Puts Unicode text on the clipboard, owned by owner. False when it could not be put there.
bool PutTextOnClipboard(HWND owner, const std::wstring& text);

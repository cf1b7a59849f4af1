// The picture commands: "Copy picture" puts the picture of the measurement on the clipboard,
// "Save picture..." asks for a PNG file name and writes it there.
#pragma once
#include <windows.h>
#include <string>

// Takes the picture and offers it on the clipboard as a bitmap and as PNG, made when pasted. A beep
// and false when there is no picture or the clipboard cannot be had.
bool CopyPicture(HWND panel);
// Takes the picture, then asks where to save it (the PNG is made meanwhile), in the folder of the
// last saved picture under a name with the date and time. A file that cannot be written gives a message naming it and the
// reason, and the dialog comes again with the same picture. False when nothing was saved.
bool SavePicture(HWND panel);
// The message for a file that could not be written: the path and the system's reason.
std::wstring SaveFailedMessage(const wchar_t* path, DWORD error);

// The language Kowrel speaks, and its dialogs, menus and strings loaded in that language.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

const LANGID kLanguageJapanese = MAKELANGID(LANG_JAPANESE, SUBLANG_DEFAULT);
const LANGID kLanguageEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);

// The language for a "Language" setting: "ja" or "en" (in any letter case) choose it; anything
// else, also an empty text, follows the user's interface language: Japanese for Japanese, English
// for every other.
LANGID ChooseLanguage(const wchar_t* setting, LANGID userInterface);

// The language every resource below is taken in; Japanese until SetLanguage.
LANGID CurrentLanguage();
void SetLanguage(LANGID language);

// A resource of the program in a language, else in Japanese; null when neither exists.
const void* FindLanguageResource(LANGID language, LPCWSTR type, int id, DWORD* size);

// String id as LoadStringW reads it: a pointer into the resource (not terminated) and its length,
// or null and 0.
const wchar_t* LanguageString(LANGID language, UINT id, int* length);

// Like LoadStringW, in the current language: copies at most size - 1 characters and the terminator.
int LoadLanguageString(UINT id, wchar_t* buffer, int size);

// String id in the current language with its places filled in order: each "%ls" and "%d" takes the
// next of values, "%%" is one '%'. Any length.
std::wstring LanguageTextWith(UINT id, const std::vector<std::wstring>& values);
// The system's reason for an error code, in the current language where the system has it, else in
// its own, else the number; without a line end.
std::wstring SystemErrorText(DWORD error);

// Dialog template id in the current language, modeless and modal.
HWND CreateLanguageDialog(int id, HWND owner, DLGPROC proc, LPARAM param);
INT_PTR LanguageDialogBox(int id, HWND owner, DLGPROC proc, LPARAM param);

// Menu id in a language; the caller destroys it unless a window owns it.
HMENU LoadLanguageMenu(LANGID language, int id);

// Gives a window the menu id in the current language in place of the one it has.
void UseLanguageMenu(HWND window, int id);

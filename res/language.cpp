/*
 * Finds resources by explicit language instead of leaving the choice to Windows, and falls back to
 * Japanese when the wanted language lacks one. Strings are read straight from their resource
 * blocks, while dialogs and menus are built from templates found the same way. The functions
 * without a language parameter use the one shared g_language, so SetLanguage has to come before
 * them; what is already loaded does not change with it.
 */
#include "res/language.h"
#include <stdio.h>
#include <wchar.h>
#include "core/view.h"

namespace {

LANGID g_language = kLanguageJapanese;

// Folds only A to Z, and only in text, so lower must already be lower case. A shorter text stops
// at its terminator, which matches no letter; a longer one fails the last test.
bool SameLetters(const wchar_t* text, const wchar_t* lower)
{
    for (; *lower; ++text, ++lower) {
        wchar_t c = *text;
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
        if (c != *lower) {
            return false;
        }
    }
    return *text == L'\0';
}

HRSRC FindIn(LANGID language, LPCWSTR type, LPCWSTR name)
{
    HRSRC found = FindResourceExW(g_hInstance, type, name, language);
    if (!found && language != kLanguageJapanese) {
        found = FindResourceExW(g_hInstance, type, name, kLanguageJapanese);
    }
    return found;
}

const void* Data(HRSRC found, DWORD* size)
{
    if (!found) {
        if (size) {
            *size = 0;
        }
        return nullptr;
    }
    if (size) {
        *size = SizeofResource(g_hInstance, found);
    }
    // The pointer refers to the loaded module itself, so nobody frees it and it stays valid as
    // long as the module is loaded.
    return LockResource(LoadResource(g_hInstance, found));
}

// The string in one string block: 16 counted strings, the block holding ids (block - 1) * 16 on.
const wchar_t* StringInBlock(LANGID language, UINT id, int* length)
{
    DWORD size = 0;
    // For id 901 the block is (901 >> 4) + 1 = 57, which starts at id 896, and 901 & 15 = 5
    // strings are skipped to reach it.
    const auto* p = static_cast<const WORD*>(
        Data(FindResourceExW(g_hInstance, RT_STRING, MAKEINTRESOURCEW((id >> 4) + 1), language), &size));
    if (!p) {
        return nullptr;
    }
    const WORD* end = p + size / sizeof(WORD);
    for (UINT i = 0; i < (id & 15); ++i) {
        if (p >= end) {
            return nullptr;
        }
        // Each string is a length word followed by that many characters; an empty slot is a single
        // 0 word.
        p += 1 + *p;
    }
    // An empty slot counts as missing, which lets LanguageString try Japanese. A length reaching
    // past the block's end is refused too.
    if (p >= end || *p == 0 || p + 1 + *p > end) {
        return nullptr;
    }
    *length = *p;
    return reinterpret_cast<const wchar_t*>(p + 1);
}

} // namespace

LANGID ChooseLanguage(const wchar_t* setting, LANGID userInterface)
{
    if (setting && SameLetters(setting, L"ja")) {
        return kLanguageJapanese;
    }
    if (setting && SameLetters(setting, L"en")) {
        return kLanguageEnglish;
    }
    // Compares only the primary language, so every regional variant counts.
    return PRIMARYLANGID(userInterface) == LANG_JAPANESE ? kLanguageJapanese : kLanguageEnglish;
}

LANGID CurrentLanguage()
{
    return g_language;
}

void SetLanguage(LANGID language)
{
    g_language = language;
}

const void* FindLanguageResource(LANGID language, LPCWSTR type, int id, DWORD* size)
{
    return Data(FindIn(language, type, MAKEINTRESOURCEW(id)), size);
}

const wchar_t* LanguageString(LANGID language, UINT id, int* length)
{
    *length = 0;
    const wchar_t* text = StringInBlock(language, id, length);
    if (!text && language != kLanguageJapanese) {
        text = StringInBlock(kLanguageJapanese, id, length);
    }
    return text;
}

int LoadLanguageString(UINT id, wchar_t* buffer, int size)
{
    if (!buffer || size <= 0) {
        return 0;
    }
    int length = 0;
    // When the string is missing, text is null and length 0: the loop is skipped and the buffer
    // becomes an empty string.
    const wchar_t* text = LanguageString(g_language, id, &length);
    if (length > size - 1) {
        length = size - 1;
    }
    for (int i = 0; i < length; ++i) {
        buffer[i] = text[i];
    }
    buffer[length] = L'\0';
    return length;
}

HWND CreateLanguageDialog(int id, HWND owner, DLGPROC proc, LPARAM param)
{
    const auto* dialog = static_cast<const DLGTEMPLATE*>(FindLanguageResource(g_language, RT_DIALOG, id, nullptr));
    return dialog ? CreateDialogIndirectParamW(g_hInstance, dialog, owner, proc, param) : nullptr;
}

INT_PTR LanguageDialogBox(int id, HWND owner, DLGPROC proc, LPARAM param)
{
    const auto* dialog = static_cast<const DLGTEMPLATE*>(FindLanguageResource(g_language, RT_DIALOG, id, nullptr));
    // -1 is also what DialogBoxIndirectParamW returns on failure, so callers have one value to
    // test.
    return dialog ? DialogBoxIndirectParamW(g_hInstance, dialog, owner, proc, param) : -1;
}

std::wstring LanguageTextWith(UINT id, const std::vector<std::wstring>& values)
{
    int length = 0;
    const wchar_t* chars = LanguageString(g_language, id, &length);
    const std::wstring format = chars ? std::wstring(chars, static_cast<size_t>(length)) : std::wstring();
    std::wstring out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // A '%' at the very end, or before anything unknown, is copied as it stands.
        if (format[i] != L'%' || i + 1 >= format.size()) {
            out += format[i];
        } else if (format[i + 1] == L'%') {
            out += L'%';
            ++i;
        } else if (format.compare(i + 1, 2, L"ls") == 0 || format[i + 1] == L'd') {
            // Too few values give empty text, surplus ones are ignored. An inserted value is not
            // scanned again, so a path containing "%d" appears unchanged.
            out += next < values.size() ? values[next] : std::wstring();
            ++next;
            // Skips the rest of the placeholder; the loop's own step passes the '%'.
            i += format[i + 1] == L'd' ? 1 : 2;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::wstring SystemErrorText(DWORD error)
{
    wchar_t reason[512] = L"";
    // Some system messages contain inserts such as %1; with no arguments to fill them, they must
    // be left alone.
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    if (!FormatMessageW(flags, nullptr, error, g_language, reason, 512, nullptr) &&
        !FormatMessageW(flags, nullptr, error, 0, reason, 512, nullptr)) {
        swprintf_s(reason, 512, L"%lu", static_cast<unsigned long>(error));
    }
    // The system's text ends with a line break of its own.
    size_t end = wcslen(reason);
    while (end > 0 && (reason[end - 1] == L'\r' || reason[end - 1] == L'\n' || reason[end - 1] == L' ')) {
        reason[--end] = L'\0';
    }
    return reason;
}

HMENU LoadLanguageMenu(LANGID language, int id)
{
    const void* menu = FindLanguageResource(language, RT_MENU, id, nullptr);
    return menu ? LoadMenuIndirectW(menu) : nullptr;
}

void UseLanguageMenu(HWND window, int id)
{
    HMENU menu = LoadLanguageMenu(g_language, id);
    if (!menu) {
        return;
    }
    HMENU old = GetMenu(window);
    // SetMenu does not destroy the menu it replaces, so the old one is destroyed here, and only
    // after the change succeeded. If it fails, the window keeps its menu and the new one, owned by
    // no window, is destroyed.
    if (SetMenu(window, menu)) {
        if (old) {
            DestroyMenu(old);
        }
    } else {
        DestroyMenu(menu);
    }
}

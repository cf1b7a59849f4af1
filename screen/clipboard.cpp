/*
 * Copies text into a movable global block and hands it to the clipboard, retrying while the
 * clipboard cannot be opened. The block is filled before the opening, so a failed allocation
 * leaves the old contents alone.
 */
#include "screen/clipboard.h"
#include <string.h>

namespace {

const int kOpenAttempts = 20;
const DWORD kOpenPauseMs = 10;

} // namespace

bool OpenClipboardSoon(HWND owner)
{
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        if (OpenClipboard(owner)) {
            return true;
        }
        Sleep(kOpenPauseMs);
    }
    return false;
}

bool PutTextOnClipboard(HWND owner, const std::wstring& text)
{
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!memory) {
        return false;
    }
    void* data = GlobalLock(memory);
    if (!data) {
        GlobalFree(memory);
        return false;
    }
    memcpy(data, text.c_str(), bytes);
    GlobalUnlock(memory);
    if (!OpenClipboardSoon(owner)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // Windows offers the text in the other text formats by itself.
    const bool put = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!put) {
        // After a successful SetClipboardData the system owns the block; only a refused one is
        // still ours to free.
        GlobalFree(memory);
    }
    return put;
}

#include "picture/picture_clipboard.h"
#include <string.h>
#include <vector>
#include "picture/picture_output.h"
#include "core/png_encode.h"
#include "screen/clipboard.h"

namespace {

const wchar_t kClassName[] = L"KowrelPictureClipboard";

// The picture offered, and which of its formats the clipboard holds already.
struct COffered {
    HWND window;
    CPixelBitmap picture;
    bool dibGiven;
    bool pngGiven;
};

COffered g_offered = {};

UINT PngFormat()
{
    static const UINT format = RegisterClipboardFormatW(L"PNG");
    return format;
}

HGLOBAL GlobalCopy(const std::vector<unsigned char>& bytes)
{
    if (bytes.empty()) {
        return nullptr;
    }
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    if (!memory) {
        return nullptr;
    }
    void* data = GlobalLock(memory);
    if (!data) {
        GlobalFree(memory);
        return nullptr;
    }
    memcpy(data, bytes.data(), bytes.size());
    GlobalUnlock(memory);
    return memory;
}

// Puts one format's bytes on the open clipboard; the clipboard owns the memory from then on.
void Render(UINT format)
{
    if (!g_offered.picture.bits) {
        return;
    }
    std::vector<unsigned char> bytes;
    if (format == CF_DIB) {
        bytes = PackedDib(g_offered.picture);
    } else if (format == PngFormat()) {
        // The own encoder: a paste waits for it, and it is quicker than the imaging component's
        // (which still writes saved files), with files about as small.
        EncodeRgbPng(g_offered.picture.bits, g_offered.picture.width, g_offered.picture.height, &bytes);
    } else {
        return;
    }
    HGLOBAL memory = GlobalCopy(bytes);
    if (!memory) {
        return;
    }
    if (!SetClipboardData(format, memory)) {
        GlobalFree(memory);
        return;
    }
    (format == CF_DIB ? g_offered.dibGiven : g_offered.pngGiven) = true;
}

void RenderAll(HWND window)
{
    if (!g_offered.picture.bits || (g_offered.dibGiven && g_offered.pngGiven) || !OpenClipboardSoon(window)) {
        return;
    }
    // Another program may have taken the clipboard over meanwhile.
    if (GetClipboardOwner() == window) {
        if (!g_offered.dibGiven) {
            Render(CF_DIB);
        }
        if (!g_offered.pngGiven) {
            Render(PngFormat());
        }
    }
    CloseClipboard();
}

LRESULT CALLBACK ClipboardProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_RENDERFORMAT:
        Render(static_cast<UINT>(wParam));
        return 0;
    case WM_RENDERALLFORMATS:
        RenderAll(window);
        return 0;
    case WM_DESTROYCLIPBOARD:
        // The clipboard was emptied: the picture is no longer wanted.
        FreePixelBitmap(&g_offered.picture);
        g_offered.dibGiven = false;
        g_offered.pngGiven = false;
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

HWND ClipboardWindow()
{
    if (g_offered.window && IsWindow(g_offered.window)) {
        return g_offered.window;
    }
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW wc = {};
    if (!GetClassInfoW(instance, kClassName, &wc)) {
        wc.lpfnWndProc = ClipboardProc;
        wc.hInstance = instance;
        wc.lpszClassName = kClassName;
        if (!RegisterClassW(&wc)) {
            return nullptr;
        }
    }
    g_offered.window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    return g_offered.window;
}

} // namespace

bool OfferPictureOnClipboard(CPixelBitmap* picture)
{
    HWND window = ClipboardWindow();
    if (!window || !picture->bits || !PngFormat() || !OpenClipboardSoon(window)) {
        return false;
    }
    // Emptying frees a picture offered before (the window gets WM_DESTROYCLIPBOARD).
    if (!EmptyClipboard()) {
        CloseClipboard();
        return false;
    }
    FreePixelBitmap(&g_offered.picture);
    g_offered.picture = *picture;
    *picture = CPixelBitmap();
    g_offered.dibGiven = false;
    g_offered.pngGiven = false;
    SetClipboardData(CF_DIB, nullptr);
    SetClipboardData(PngFormat(), nullptr);
    CloseClipboard();
    return true;
}

void EndPictureClipboard()
{
    if (!g_offered.window) {
        return;
    }
    if (IsWindow(g_offered.window) && GetClipboardOwner() == g_offered.window) {
        RenderAll(g_offered.window);
    }
    DestroyWindow(g_offered.window);
    g_offered.window = nullptr;
    FreePixelBitmap(&g_offered.picture);
    g_offered.dibGiven = false;
    g_offered.pngGiven = false;
}

/*
 * Puts a generated picture on the screen in a borderless popup and compares single screen pixels
 * with it. The constructor creates the window, gives it the object's address and forces the first
 * paint; from then on the window procedure draws straight from the object's picture, so the object
 * must stay at its address while the window lives. Shows reads the screen itself, not the window,
 * so it also notices when something else covers the place.
 */
#include "support/picture_window.h"

namespace {

const wchar_t kClassName[] = L"KowrelTestPicture";

LRESULT CALLBACK PictureProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        // Null until the constructor has stored the object; such a paint still has to pass through
        // BeginPaint and EndPaint, or WM_PAINT would come again and again.
        const CPictureWindow* self =
            reinterpret_cast<const CPictureWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (dc && self) {
            BITMAPINFO info = {};
            info.bmiHeader.biSize = sizeof(info.bmiHeader);
            info.bmiHeader.biWidth = self->picture.width;
            // A negative height means rows from the top down, the order in which the pixels are
            // stored.
            info.bmiHeader.biHeight = -self->picture.height;
            info.bmiHeader.biPlanes = 1;
            info.bmiHeader.biBitCount = 32;
            info.bmiHeader.biCompression = BI_RGB;
            SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(self->picture.width),
                              static_cast<DWORD>(self->picture.height), 0, 0, 0,
                              static_cast<UINT>(self->picture.height), self->picture.pixels.data(), &info,
                              DIB_RGB_COLORS);
        }
        EndPaint(window, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        // Claims the background as erased, so no blank frame shows before the picture.
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

CSnapImage NoTwoAlikePicture(int width, int height)
{
    CSnapImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height);
    image.ignore.assign(image.pixels.size(), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A step right adds 7 to the red, a step down 3, a diagonal step 10 or 4. Modulo 256
            // none of these is 0, so a pixel differs in red from its eight neighbours: (1, 0) has
            // 7, (2, 0) has 14.
            const uint32_t r = static_cast<uint32_t>(x * 7 + y * 3) & 0xff;
            const uint32_t g = static_cast<uint32_t>((x ^ y) * 5) & 0xff;
            const uint32_t b = static_cast<uint32_t>(x * y / 3 + 40) & 0xff;
            image.pixels[static_cast<size_t>(y) * width + x] = (r << 16) | (g << 8) | b;
        }
    }
    return image;
}

CPictureWindow::CPictureWindow(int x, int y, const CSnapImage& image)
    : left(x), top(y), picture(image), hwnd(nullptr)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = PictureProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kClassName;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // For a second window this fails because the class exists already; the result is ignored, as
    // creation then uses the registered class.
    RegisterClassW(&wc);
    hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kClassName, L"", WS_POPUP, x, y, picture.width,
                           picture.height, nullptr, nullptr, wc.hInstance, nullptr);
    if (hwnd) {
        // Must come before the window is shown: UpdateWindow paints at once, and the paint needs
        // this pointer.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        ShowWindow(hwnd, SW_SHOWNA);
        UpdateWindow(hwnd);
    }
}

CPictureWindow::~CPictureWindow()
{
    if (hwnd) {
        DestroyWindow(hwnd);
    }
}

bool CPictureWindow::Shows(int px, int py) const
{
    HDC screen = GetDC(nullptr);
    const COLORREF c = GetPixel(screen, left + px, top + py);
    ReleaseDC(nullptr, screen);
    // px and py must lie inside the picture, as the index is not checked. The pixel is 0x00RRGGBB
    // but a COLORREF has red in its low byte, hence the rebuilding with RGB below.
    const uint32_t p = picture.pixels[static_cast<size_t>(py * picture.width + px)];
    return c == RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
}

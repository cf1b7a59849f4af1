/*
 * Measures texts with GDI and turns them into pixel widths for controls and windows. A button's
 * caption is read back from the button and measured by ControlTextWidth in the font the control
 * reports. A title takes its own path, because its font comes from the system's metrics, scaled to
 * the window's dpi.
 */
#include "options/text_fit.h"
#include <vector>
#include "core/dpi_scale.h"
#include "options/dpi_follow.h"

int ControlTextWidth(HWND control, const wchar_t* text, bool prefix)
{
    HDC dc = GetDC(control);
    if (!dc) {
        return 0;
    }
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    // A null answer to WM_GETFONT means the control uses the system font, which a fresh device
    // context already has selected.
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    RECT r = {0, 0, 0, 0};
    // DT_CALCRECT draws nothing; it only stretches the empty rectangle to the text's extent.
    DrawTextW(dc, text, -1, &r, DT_CALCRECT | DT_SINGLELINE | (prefix ? 0 : DT_NOPREFIX));
    if (old) {
        SelectObject(dc, old);
    }
    ReleaseDC(control, dc);
    return r.right - r.left;
}

int ButtonWidthForText(HWND button, int margin)
{
    const int length = GetWindowTextLengthW(button);
    // The extra element holds the terminating null, so an empty caption still gives a valid
    // buffer.
    std::vector<wchar_t> text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(button, text.data(), length + 1);
    // As the button draws it: its edge, then the focus rectangle two pixels inside it.
    const int frame = GetSystemMetrics(SM_CXEDGE) + 2;
    return ControlTextWidth(button, text.data(), true) + 2 * (frame + margin);
}

int WindowWidthForTitle(HWND window)
{
    const int length = GetWindowTextLengthW(window);
    std::vector<wchar_t> title(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, title.data(), length + 1);
    HDC screen = GetDC(nullptr);
    if (!screen) {
        return 0;
    }
    // The system's metrics are those of its own scale; the window's may be another.
    const int dpi = DialogDpi(window);
    const int systemDpi = GetDeviceCaps(screen, LOGPIXELSX) > 0 ? GetDeviceCaps(screen, LOGPIXELSX) : kBaseDpi;
    const auto at = [&](int metric) { return ScaleByDpi(GetSystemMetrics(metric), dpi, systemDpi); };
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    // Stays 0 if the metrics can't be read; the result then covers only icon, buttons and frame.
    int text = 0;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
        metrics.lfCaptionFont.lfHeight = ScaleByDpi(metrics.lfCaptionFont.lfHeight, dpi, systemDpi);
        HFONT font = CreateFontIndirectW(&metrics.lfCaptionFont);
        HGDIOBJ old = font ? SelectObject(screen, font) : nullptr;
        SIZE size = {0, 0};
        GetTextExtentPoint32W(screen, title.data(), length, &size);
        text = size.cx;
        if (old) {
            SelectObject(screen, old);
        }
        // Deleted only after the old font is selected back, since GDI can't delete a selected
        // font.
        if (font) {
            DeleteObject(font);
        }
    }
    ReleaseDC(nullptr, screen);
    // A title 200 pixels wide reserves 200 + 150 = 350 before the icon, buttons and frame.
    return text + text * 3 / 4 + at(SM_CXSMICON) + 4 * at(SM_CXSIZE) +
           2 * (at(SM_CXFIXEDFRAME) + at(SM_CXPADDEDBORDER));
}

// Kowrel's speed figures under the platform it runs on: prints the median and the spread of
//   1. one drag step: a mouse move on a dragged vertex marker, the panel's update, the whole
//      recompute with all seven centre markers shown and moved, and their repaint;
//   2. one recompute alone;
//   3. the arithmetic and texts of one measurement, without windows;
//   4. the time from process start to the panel shown;
//   5. the drag step with the loupe shown, beside the drag step without it;
//   6. the drag step with the outline and both circles drawn against the same step without them;
//   7. snapping at a release: the capture of the picture under the tip without Kowrel's own
//      windows, and its analysis, beside a plain screen copy of the same size;
//   8. the picture of a triangle spanning the screen, over a drawing and over noise (the hardest
//      picture for PNG): its capture without Kowrel's windows, the drawing, the PNG, and the whole
//      copy and save commands, beside a plain copy of the screen.
//   9. a save of the settings, of a normal file and of a 20 MB one, beside a plain write and
//      flush of the same bytes.
//  10. the drag step with the results window open and 10 000 rows in it, beside the step without
//      the window; recording one row; writing the results file of 10 000 rows.
//  11. freezing the screen over a drawing beside one picture capture of the whole screen and a
//      plain copy of it; the drag step (with and without the loupe) and a snap's capture over the
//      still beside the same over the live screen; the still's memory.
#include <windows.h>
#include <psapi.h>
#include <algorithm>
#include <stdio.h>
#include <string>
#include <vector>
#include "app/entry.h"
#include "app/freeze_screen.h"
#include "picture/picture_capture.h"
#include "picture/picture_commands.h"
#include "picture/picture_compose.h"
#include "picture/picture_output.h"
#include "app/recompute.h"
#include "results/results_store.h"
#include "results/results_window.h"
#include "core/results_file.h"
#include "core/measure.h"
#include "core/snap_detect.h"
#include "core/view.h"
#include "freeze/still.h"
#include "loupe/loupe.h"
#include "marker/marker_window.h"
#include "screen/monitor_list.h"
#include "screen/pixel_bitmap.h"
#include "screen/snap_capture.h"
#include "marker/snap_release.h"
#include "res/resource.h"
#include "settings/ini_text.h"
#include "settings/profile.h"
#include "settings/settings_file.h"
#include "settings/results_profile.h"

namespace {

double g_tickMicroseconds = 0;

double Now()
{
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * g_tickMicroseconds;
}

void Report(const char* what, std::vector<double> samples, const char* unit)
{
    std::sort(samples.begin(), samples.end());
    const size_t n = samples.size();
    auto at = [&](double q) { return samples[static_cast<size_t>(q * static_cast<double>(n - 1))]; };
    printf("%-44s median %10.3f %s   p10 %10.3f   p90 %10.3f   min %10.3f   max %10.3f   (%zu runs)\n",
           what, at(0.5), unit, at(0.1), at(0.9), samples.front(), samples.back(), n);
}

// Dispatches everything queued, paints included, until the queue is empty.
void Drain(HACCEL accelerators)
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message != WM_QUIT) {
            HandleLoopMessage(msg, accelerators);
        }
    }
}

void WriteSettings()
{
    wchar_t path[kIniPathCapacity];
    if (!GetIniPath(path, kIniPathCapacity)) {
        return;
    }
    DeleteFileW(path);
    const wchar_t* const centres[] = {L"I", L"O", L"H", L"G", L"IA"};
    for (const wchar_t* section : centres) {
        WritePrivateProfileStringW(section, L"Show", L"1", path);
    }
    // The plain drag step is measured without the outline; BenchOutline switches it itself.
    WritePrivateProfileStringW(L"Kowrel", L"Outline", L"0", path);
    WritePrivateProfileStringW(L"Kowrel", L"ShowCheck6", L"1", path);
    WritePrivateProfileStringW(L"Kowrel", L"ShowCheck7", L"1", path);
    WritePrivateProfileStringW(L"Kowrel", L"ShowCheck8", L"1", path);
    const struct { const wchar_t* section; const wchar_t* x; const wchar_t* y; } vertices[] = {
        {L"VertexA", L"400", L"300"}, {L"VertexB", L"700", L"300"}, {L"VertexC", L"500", L"100"},
    };
    for (const auto& v : vertices) {
        WritePrivateProfileStringW(v.section, L"PointX", v.x, path);
        WritePrivateProfileStringW(v.section, L"PointY", v.y, path);
    }
}

void BenchWindowless()
{
    wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
    CCentreSpot spots[kCentreCount];
    const int batch = 2000;
    std::vector<double> samples;
    for (int run = 0; run < 200; ++run) {
        const double start = Now();
        for (int i = 0; i < batch; ++i) {
            g_view.vertex[0].pointX = 400 + (i & 7);
            FormatMeasurement(1280, 1024, texts, spots);
        }
        samples.push_back((Now() - start) / batch);
    }
    Report("measurement without windows (per call)", samples, "us");

    // The drag's clamp: the one-screen rule beside the rule over a list of monitors (two here,
    // the second smaller, with a gap below it), and the cached list beside reading it afresh.
    CMonitorList two = {};
    const RECT primary = {0, 0, 1280, 1024};
    const RECT second = {1280, 0, 2304, 768};
    AddMonitor(two, primary, primary);
    AddMonitor(two, second, second);
    CTen& a = g_view.vertex[0];
    a.dragPoint.x = 1200;
    a.dragPoint.y = 700;
    volatile int sink = 0;
    std::vector<double> single, multi, cached, fresh, metrics;
    for (int run = 0; run < 200; ++run) {
        double start = Now();
        for (int i = 0; i < batch; ++i) {
            sink = sink + DragTarget(a, (i & 255), (i & 127), false, false, 1280, 1024).x;
        }
        single.push_back((Now() - start) / batch);
        start = Now();
        for (int i = 0; i < batch; ++i) {
            sink = sink + DragTarget(a, (i & 255), (i & 127), false, false, two).x;
        }
        multi.push_back((Now() - start) / batch);
        start = Now();
        for (int i = 0; i < batch; ++i) {
            sink = sink + Monitors().count;
        }
        cached.push_back((Now() - start) / batch);
        start = Now();
        for (int i = 0; i < 20; ++i) {
            sink = sink + ReadMonitors().count;
        }
        fresh.push_back((Now() - start) / 20);
        start = Now();
        for (int i = 0; i < 20; ++i) {
            sink = sink + GetSystemMetrics(SM_CXSCREEN) + GetSystemMetrics(SM_CYSCREEN);
        }
        metrics.push_back((Now() - start) / 20);
    }
    Report("drag target, one screen (per call)", single, "us");
    Report("drag target, two monitors (per call)", multi, "us");
    Report("monitor list, kept (per call)", cached, "us");
    Report("monitor list, read again (per call)", fresh, "us");
    Report("screen size from the system metrics (per call)", metrics, "us");
}

// Drag steps of vertex A from (x, y), with the loupe shown or without it. The cursor moves over an
// empty part of the screen, so that only the timed mouse move reaches the marker.
void DragSteps(HACCEL accelerators, int x, int y, int count, bool loupe, std::vector<double>* samples)
{
    CTen& a = g_view.vertex[0];
    const POINT cursor = {1100, 900};
    SetCursorPos(cursor.x, cursor.y);
    Drain(accelerators);
    a.pointX = x;
    a.pointY = y;
    a.dragCursor = cursor;
    a.dragPoint.x = x;
    a.dragPoint.y = y;
    a.dragMode = 2;
    if (loupe) {
        LoupeDragBegin(a);
    }
    for (int run = 0; run < count; ++run) {
        // Steps of one to three pixels, as a mouse moves between two of its reports.
        POINT at = {cursor.x + 2 * (run % 40), cursor.y + (run % 7)};
        SetCursorPos(at.x, at.y);
        Drain(accelerators);
        // The move carries its place, as the window system's does, in the marker's client pixels.
        ScreenToClient(a.hwnd, &at);
        const double start = Now();
        SendMessageW(a.hwnd, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        Drain(accelerators);
        samples->push_back(Now() - start);
    }
    a.dragMode = 0;
    if (loupe) {
        LoupeDragEnd(a);
    }
}

double Median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[samples.size() / 2];
}

void BenchWindows(HACCEL accelerators)
{
    HWND panel = g_hPanel;
    CTen& a = g_view.vertex[0];
    Drain(accelerators);

    std::vector<double> recompute;
    for (int run = 0; run < 500; ++run) {
        a.pointX = 400 + (run & 1) * 3;
        const double start = Now();
        Recompute(panel);
        recompute.push_back(Now() - start);
        Drain(accelerators);
    }
    Report("recompute alone", recompute, "us");

    // A drag in progress: the marker follows the cursor's displacement. Blocks with and without
    // the loupe take turns, so that both see the same conditions.
    std::vector<double> drag;
    std::vector<double> withLoupe;
    for (int block = 0; block < 4; ++block) {
        DragSteps(accelerators, 400, 300, 125, false, &drag);
        DragSteps(accelerators, 400, 300, 125, true, &withLoupe);
    }
    int shown = 0;
    for (int i = kFirstPlacedMarker; i < kMarkerCount; ++i) {
        shown += IsWindowVisible(TenAt(i)->hwnd) ? 1 : 0;
    }
    Report("drag step (move, update, recompute, repaint)", drag, "us");
    printf("  centre markers on screen during the drag: %d of 7\n", shown);
    Report("drag step with loupe", withLoupe, "us");
    printf("  drag step with loupe / without (medians): %.2f\n", Median(withLoupe) / Median(drag));

    // What the window system itself costs per call here, for reading the figures above: a drag
    // step moves and repaints up to eight markers and rewrites up to nine fields.
    CTen& c = g_view.vertex[2];
    std::vector<double> move;
    std::vector<double> field;
    for (int run = 0; run < 200; ++run) {
        const double start = Now();
        SetWindowPos(c.hwnd, nullptr, c.pointX - c.tipX + (run & 1), c.pointY - c.tipY, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        UpdateWindow(c.hwnd);
        InvalidateRect(c.hwnd, nullptr, TRUE);
        Drain(accelerators);
        move.push_back(Now() - start);
        const double textStart = Now();
        SetDlgItemTextW(panel, IDC_VALUE_FIRST + 2, (run & 1) ? L"1.00" : L"2.00");
        Drain(accelerators);
        field.push_back(Now() - textStart);
    }
    Report("  window system: one marker moved and repainted", move, "us");
    Report("  window system: one field rewritten and repainted", field, "us");
}

void SwitchOutline(HACCEL accelerators, bool on, bool circles)
{
    g_view.outline = on;
    g_view.circles = circles;
    SendMessageW(g_hPanel, WM_APP_UPDATE, 0, 0);
    Drain(accelerators);
}

// Blocks of steps with and without the outline take turns, so that both see the same machine.
void BenchOutline(HACCEL accelerators)
{
    const struct { const char* name; int ax, ay, bx, by, cx, cy; } triangles[] = {
        {"small triangle (R 158)", 400, 300, 700, 300, 500, 100},
        {"large triangle (R 466)", 200, 900, 1100, 900, 600, 100},
    };
    for (const auto& t : triangles) {
        g_view.vertex[1].pointX = t.bx;
        g_view.vertex[1].pointY = t.by;
        g_view.vertex[2].pointX = t.cx;
        g_view.vertex[2].pointY = t.cy;
        std::vector<double> plain;
        std::vector<double> lines;
        std::vector<double> drawn;
        for (int block = 0; block < 10; ++block) {
            SwitchOutline(accelerators, false, false);
            DragSteps(accelerators, t.ax, t.ay, 50, false, &plain);
            SwitchOutline(accelerators, true, false);
            DragSteps(accelerators, t.ax, t.ay, 50, false, &lines);
            SwitchOutline(accelerators, true, true);
            DragSteps(accelerators, t.ax, t.ay, 50, false, &drawn);
        }
        printf("outline, %s:\n", t.name);
        Report("  drag step without the outline", plain, "us");
        Report("  drag step with the triangle", lines, "us");
        Report("  drag step with triangle and both circles", drawn, "us");
        printf("  ratio of the medians: triangle %.3f, triangle and circles %.3f\n",
               Median(lines) / Median(plain), Median(drawn) / Median(plain));
    }
    SwitchOutline(accelerators, false, false);
}

LRESULT CALLBACK SquareProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        const POINT square[4] = {{104, 97}, {190, 120}, {167, 206}, {81, 183}};
        Polygon(dc, square, 4);
        EndPaint(window, &ps);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// A release of VertexA at (400, 300) four pixels from a square's corner, with the marker itself
// and the centre markers on the screen nearby.
void BenchSnap(HACCEL accelerators)
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = SquareProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KowrelBenchPicture";
    RegisterClassW(&wc);
    HWND picture = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE,
                                   300, 200, 300, 250, nullptr, nullptr, wc.hInstance, nullptr);
    CTen& a = g_view.vertex[0];
    a.MoveTo(400, 300);
    Drain(accelerators);
    UpdateWindow(picture);
    Drain(accelerators);

    std::vector<double> plain, capture, analysis, whole;
    HDC screen = GetDC(nullptr);
    CPixelBitmap copy;
    MakePixelBitmap(kSnapSide, kSnapSide, &copy);
    int found = 0;
    for (int run = 0; run < 300; ++run) {
        double start = Now();
        BitBlt(copy.dc, 0, 0, kSnapSide, kSnapSide, screen, a.pointX - kSnapHalfSide, a.pointY - kSnapHalfSide,
               SRCCOPY | CAPTUREBLT);
        GdiFlush();
        plain.push_back(Now() - start);

        CSnapImage image;
        POINT origin;
        start = Now();
        CaptureSnapImage(a.pointX, a.pointY, image, origin);
        capture.push_back(Now() - start);
        start = Now();
        const CSnapResult r = FindSnapPoint(image, a.pointX - origin.x, a.pointY - origin.y, kSnapRadius);
        analysis.push_back(Now() - start);
        found += r.kind == kSnapCorner ? 1 : 0;

        POINT target;
        start = Now();
        SnapTarget(a, target);
        whole.push_back(Now() - start);
    }
    FreePixelBitmap(&copy);
    ReleaseDC(nullptr, screen);
    DestroyWindow(picture);
    Drain(accelerators);
    std::sort(plain.begin(), plain.end());
    std::sort(whole.begin(), whole.end());
    Report("snap: plain screen copy of the analysed square (baseline)", plain, "us");
    Report("snap: capture without Kowrel's windows", capture, "us");
    Report("snap: analysis of the picture", analysis, "us");
    Report("snap: capture and analysis (one release)", whole, "us");
    printf("  snap: corner found in %d of 300 releases; capture and analysis %.1f times the plain copy\n", found,
           whole[whole.size() / 2] / plain[plain.size() / 2]);
}

// The bytes a paste of that format gets, 0 when it gets none.
size_t ClipboardSize(UINT format)
{
    if (!OpenClipboard(nullptr)) {
        return 0;
    }
    HANDLE data = GetClipboardData(format);
    const size_t size = data ? GlobalSize(data) : 0;
    CloseClipboard();
    return size;
}

// A picture with no two neighbours alike over the whole screen: the hardest kind for PNG.
LRESULT CALLBACK NoiseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        const CPixelBitmap* noise = reinterpret_cast<const CPixelBitmap*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        if (noise) {
            // Only what needs it, as a program that paints well does.
            const RECT& r = ps.rcPaint;
            BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, noise->dc, r.left, r.top, SRCCOPY);
        }
        EndPaint(window, &ps);
        return 0;
    }
    if (message == WM_ERASEBKGND) {
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The copy command's work, step by step and as a whole, for a triangle across the screen with
// both circles on, over a noisy picture; a plain copy of the same rectangle of the screen is the
// baseline.
// One plain copy of the whole screen into shot and one picture capture of it beneath Kowrel (the
// windows stepping out, as Copy picture takes it), timed in milliseconds.
void TimeScreenCopies(HACCEL accelerators, HDC screen, CPixelBitmap* shot, std::vector<double>* plain,
                      std::vector<double>* capture)
{
    double start = Now();
    BitBlt(shot->dc, 0, 0, shot->width, shot->height, screen, 0, 0, SRCCOPY | CAPTUREBLT);
    GdiFlush();
    plain->push_back((Now() - start) / 1000.0);
    Drain(accelerators);
    CPixelBitmap beneath = {};
    const RECT all = {0, 0, shot->width, shot->height};
    start = Now();
    CaptureBeneathKowrel(all, std::vector<HWND>(), &beneath);
    capture->push_back((Now() - start) / 1000.0);
    FreePixelBitmap(&beneath);
}

// A window of the benchmark over the whole screen, beneath Kowrel, that shows a drawing or noise
// from *pixels (made here) and repaints only what it is asked to.
HWND ShowScreenPicture(bool noisy, CPixelBitmap* pixels)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    CPixelBitmap& noise = *pixels;
    MakePixelBitmap(width, height, &noise);
    uint32_t seed = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t& p = noise.bits[static_cast<size_t>(y) * width + x];
            if (noisy) {
                seed = seed * 1103515245u + 12345u;
                p = (seed >> 8) & 0x00ffffff;
            } else {
                // A drawing: white paper, a grey grid, a blue disc and a black frame.
                const int dx = x - width / 2;
                const int dy = y - height / 2;
                p = 0x00ffffff;
                if (x % 32 == 0 || y % 32 == 0) {
                    p = 0x00c0c0c0;
                }
                if (dx * dx + dy * dy < 300 * 300) {
                    p = 0x004070d0;
                }
                if (x < 40 || y < 40 || x >= width - 40 || y >= height - 40) {
                    p = 0;
                }
            }
        }
    }
    WNDCLASSW wc = {};
    wc.lpfnWndProc = NoiseProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KowrelBenchNoise";
    RegisterClassW(&wc);
    HWND picture = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP, 0, 0,
                                   width, height, nullptr, nullptr, wc.hInstance, nullptr);
    SetWindowLongPtrW(picture, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&noise));
    ShowWindow(picture, SW_SHOWNA);
    SetWindowPos(picture, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    UpdateWindow(picture);
    return picture;
}

void BenchPicture(HACCEL accelerators, bool noisy)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    CPixelBitmap noise = {};
    HWND picture = ShowScreenPicture(noisy, &noise);
    g_view.vertex[0].MoveTo(12, height - 12);
    g_view.vertex[1].MoveTo(width - 12, height - 12);
    g_view.vertex[2].MoveTo(width / 2, 12);
    SwitchOutline(accelerators, true, true);
    UpdateWindow(picture);
    Drain(accelerators);

    wchar_t folder[MAX_PATH] = L"";
    GetModuleFileNameW(nullptr, folder, MAX_PATH);
    std::wstring saved(folder);
    saved = saved.substr(0, saved.find_last_of(L"\\/")) + L"\\bench-picture.png";

    std::vector<double> plain, capture, take, encode, copy, pastePng, pasteDib, save, out, settle, screenCopy, back;
    std::vector<double> firstLook, toClipboard, commandOut, commandSettle, commandCopy, commandLook;
    int commandWindows = 0;
    int commandLooks = 0;
    bool pasted = true;
    HDC screen = GetDC(nullptr);
    CPixelBitmap shot = {};
    MakePixelBitmap(width, height, &shot);
    int windows = 0;
    int looks = 0;
    bool settled = true;
    int side = 0;
    for (int run = 0; run < 15; ++run) {
        TimeScreenCopies(accelerators, screen, &shot, &plain, &capture);
        windows = LastStepOut().windows;
        looks = LastStepOut().looks > looks ? LastStepOut().looks : looks;
        firstLook.push_back(LastStepOut().firstLookMs);
        out.push_back(LastStepOut().outMs);
        settle.push_back(LastStepOut().settleMs);
        screenCopy.push_back(LastStepOut().backMs);
        Drain(accelerators);
        CMeasurementPicture measured = {};
        std::vector<unsigned char> png;
        double start = Now();
        TakeMeasurementPicture(g_hPanel, &measured);
        take.push_back((Now() - start) / 1000.0);
        side = measured.bitmap.width > side ? measured.bitmap.width : side;
        start = Now();
        EncodePng(measured.bitmap, &png);
        encode.push_back((Now() - start) / 1000.0);
        FreeMeasurementPicture(&measured);
        Drain(accelerators);

        // The commands as the menu gives them, up to the clipboard or the file; the clipboard's
        // formats are made when pasted, here in this thread as a paste from another program.
        start = Now();
        CopyPicture(g_hPanel);
        copy.push_back((Now() - start) / 1000.0);
        // The clipboard has the picture before Kowrel's windows come back: the stepping back is
        // the command's last part.
        const CStepOutReport command = LastStepOut();
        toClipboard.push_back(copy.back() - command.backMs);
        back.push_back(command.backMs);
        commandLook.push_back(command.firstLookMs);
        commandOut.push_back(command.outMs);
        commandCopy.push_back(command.copyMs);
        commandSettle.push_back(command.settleMs);
        commandWindows = command.windows;
        commandLooks = command.looks > commandLooks ? command.looks : commandLooks;
        settled = settled && command.settled;
        Drain(accelerators);
        start = Now();
        pasted = ClipboardSize(RegisterClipboardFormatW(L"PNG"));
        pastePng.push_back((Now() - start) / 1000.0);
        start = Now();
        pasted = pasted && ClipboardSize(CF_DIB);
        pasteDib.push_back((Now() - start) / 1000.0);
        Drain(accelerators);
        start = Now();
        TakeMeasurementPicture(g_hPanel, &measured);
        EncodePng(measured.bitmap, &png);
        WritePictureFile(saved.c_str(), png);
        FreeMeasurementPicture(&measured);
        save.push_back((Now() - start) / 1000.0);
        Drain(accelerators);
    }
    ReleaseDC(nullptr, screen);
    FreePixelBitmap(&shot);
    DeleteFileW(saved.c_str());
    DestroyWindow(picture);
    FreePixelBitmap(&noise);
    SwitchOutline(accelerators, false, false);
    printf("picture of a triangle across the %d x %d screen over %s (%d pixels wide)%s:\n", width, height,
           noisy ? "noise" : "a drawing", side, settled ? "" : " (the screen did not settle in time)");
    Report("  plain copy of the screen (baseline)", plain, "ms");
    printf("  capture with every window of Kowrel's stepping out (%d, the outline and centre markers too; at most "
           "%d looks):\n",
           windows, looks);
    Report("    the whole capture", capture, "ms");
    Report("    of which the look before", firstLook, "ms");
    Report("    of which stepping out", out, "ms");
    Report("    of which stepping back", screenCopy, "ms");
    Report("    of which waiting for the screen beneath", settle, "ms");
    printf("  Copy picture, step by step (%d windows stepping out, at most %d looks at the screen):\n",
           commandWindows, commandLooks);
    Report("    the look before", commandLook, "ms");
    Report("    stepping out", commandOut, "ms");
    Report("    the copy of the area (while stepping out)", commandCopy, "ms");
    Report("    waiting for the screen beneath after it", commandSettle, "ms");
    Report("    stepping back (after the clipboard has it)", back, "ms");
    Report("  capture and drawing", take, "ms");
    Report("  PNG encoding", encode, "ms");
    Report("  Copy picture, until the clipboard has it", toClipboard, "ms");
    Report("  Copy picture, until Kowrel is back", copy, "ms");
    Report("  a paste of its PNG", pastePng, "ms");
    Report("  a paste of its bitmap", pasteDib, "ms");
    if (!pasted) {
        printf("  a paste found nothing on the clipboard\n");
    }
    Report("  Save picture (to a file, no dialog)", save, "ms");
    printf("  ratios to the plain copy: capture %.1f, Copy picture %.1f to the clipboard and %.1f until Kowrel "
           "is back, a paste of its PNG %.1f, Save picture %.1f\n",
           Median(capture) / Median(plain), Median(toClipboard) / Median(plain), Median(copy) / Median(plain),
           Median(pastePng) / Median(plain), Median(save) / Median(plain));
}

// The memory the process has committed (Wine leaves PrivateUsage at 0; the commit is the same).
SIZE_T PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters));
    return counters.PagefileUsage;
}

// Freezing the screen over a drawing that fills it, in runs that take turns with one picture
// capture of the whole screen (the windows stepping out, as Copy picture takes it) and a plain copy;
// then blocks of drag steps and snap captures on the frozen and on the live screen by turns.
void BenchFreeze(HACCEL accelerators)
{
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    CPixelBitmap drawing = {};
    HWND picture = ShowScreenPicture(false, &drawing);
    g_view.vertex[0].MoveTo(400, 300);
    g_view.vertex[1].MoveTo(700, 300);
    g_view.vertex[2].MoveTo(500, 100);
    Drain(accelerators);

    SIZE_T stillBytes = 0;
    int stills = 0;
    std::vector<double> plain, capture, shown, freeze, end, freezeCapture, freezeStill, freezeBack, freezeFront;
    HDC screen = GetDC(nullptr);
    CPixelBitmap shot = {};
    MakePixelBitmap(width, height, &shot);
    // The memory: two freezes and their ends (what they make for good), then measured around the next.
    for (int run = 0; run < 2; ++run) {
        FreezeScreen(g_hPanel);
        Drain(accelerators);
        EndFreeze(g_hPanel);
        Drain(accelerators);
    }
    const SIZE_T before = PrivateBytes();
    FreezeScreen(g_hPanel);
    Drain(accelerators);
    const SIZE_T during = PrivateBytes();
    EndFreeze(g_hPanel);
    Drain(accelerators);
    const SIZE_T after = PrivateBytes();
    for (int run = 0; run < 15; ++run) {
        TimeScreenCopies(accelerators, screen, &shot, &plain, &capture);
        Drain(accelerators);

        double start = Now();
        FreezeScreen(g_hPanel);
        freeze.push_back((Now() - start) / 1000.0);
        shown.push_back(LastFreeze().shownMs);
        freezeCapture.push_back(LastFreeze().captureMs);
        freezeStill.push_back(LastFreeze().stillMs);
        freezeBack.push_back(LastFreeze().backMs);
        freezeFront.push_back(LastFreeze().frontMs);
        Drain(accelerators);
        stillBytes = 0;
        stills = StillCount();
        for (int i = 0; i < StillCount(); ++i) {
            stillBytes += static_cast<SIZE_T>(StillPicture(i)->width) * StillPicture(i)->height * 4;
        }
        start = Now();
        EndFreeze(g_hPanel);
        end.push_back((Now() - start) / 1000.0);
        Drain(accelerators);
    }
    ReleaseDC(nullptr, screen);
    FreePixelBitmap(&shot);
    printf("freezing the %d x %d screen over a drawing:\n", width, height);
    Report("  plain copy of the screen (baseline)", plain, "ms");
    Report("  one picture capture of the screen beneath Kowrel", capture, "ms");
    Report("  freezing, until the still is shown", shown, "ms");
    Report("    of which the capture, Kowrel's windows staying out", freezeCapture, "ms");
    Report("    of which the still's windows made and shown", freezeStill, "ms");
    Report("  freezing, until Kowrel is back in front of it", freeze, "ms");
    Report("    of which Kowrel's windows back in their places", freezeBack, "ms");
    Report("    of which Kowrel's windows in front of the still", freezeFront, "ms");
    Report("  ending the freeze", end, "ms");
    printf("  freezing until shown / one picture capture (medians): %.2f; until Kowrel is back: %.2f\n",
           Median(shown) / Median(capture), Median(freeze) / Median(capture));
    printf("  the still: %d picture(s) of 32 bits, %.1f MiB; committed memory %.1f MiB before a freeze, %.1f MiB "
           "frozen, %.1f MiB after it\n",
           stills, static_cast<double>(stillBytes) / 1048576.0, static_cast<double>(before) / 1048576.0,
           static_cast<double>(during) / 1048576.0, static_cast<double>(after) / 1048576.0);

    // Drag steps and snap captures over the still and over the live screen, block by block.
    std::vector<double> live, frozen, liveLoupe, frozenLoupe, liveSnap, frozenSnap;
    for (int block = 0; block < 6; ++block) {
        for (int pass = 0; pass < 2; ++pass) {
            const bool still = pass == 1;
            if (still) {
                FreezeScreen(g_hPanel);
                Drain(accelerators);
            }
            DragSteps(accelerators, 400, 300, 60, false, still ? &frozen : &live);
            DragSteps(accelerators, 400, 300, 60, true, still ? &frozenLoupe : &liveLoupe);
            CTen& a = g_view.vertex[0];
            a.MoveTo(400, 300);
            Drain(accelerators);
            for (int run = 0; run < 40; ++run) {
                POINT target;
                const double start = Now();
                SnapTarget(a, target);
                (still ? frozenSnap : liveSnap).push_back(Now() - start);
            }
            if (still) {
                EndFreeze(g_hPanel);
                Drain(accelerators);
            }
        }
    }
    Report("  drag step, live screen", live, "us");
    Report("  drag step, frozen screen", frozen, "us");
    Report("  drag step with loupe, live screen", liveLoupe, "us");
    Report("  drag step with loupe, frozen screen", frozenLoupe, "us");
    Report("  snap capture and analysis, live screen", liveSnap, "us");
    Report("  snap capture and analysis, frozen screen", frozenSnap, "us");
    printf("  frozen / live (medians): drag step %.2f, with loupe %.2f, snap %.2f\n", Median(frozen) / Median(live),
           Median(frozenLoupe) / Median(liveLoupe), Median(frozenSnap) / Median(liveSnap));
    DestroyWindow(picture);
    FreePixelBitmap(&drawing);
    Drain(accelerators);
}

void BenchStartUp()
{
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring folder(self);
    folder = folder.substr(0, folder.find_last_of(L'\\'));
    const std::wstring dir = folder + L"\\bench-start";
    CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring exe = dir + L"\\kowrel.exe";
    if (!CopyFileW((folder + L"\\kowrel.exe").c_str(), exe.c_str(), FALSE)) {
        printf("start-up: kowrel.exe not found beside the benchmark\n");
        return;
    }
    // Every start-up begins without a settings file, as a first start with the default settings:
    // the file each run writes at its exit would otherwise carry over into the next.
    const std::wstring settings = dir + L"\\kowrel.ini";
    std::vector<double> samples;
    for (int run = 0; run < 15; ++run) {
        DeleteFileW(settings.c_str());
        STARTUPINFOW si = {};
        si.cb = sizeof(si);
        PROCESS_INFORMATION pi = {};
        std::wstring command = L"\"" + exe + L"\"";
        const double start = Now();
        if (!CreateProcessW(exe.c_str(), &command[0], nullptr, nullptr, FALSE, 0, nullptr, dir.c_str(), &si, &pi)) {
            printf("start-up: cannot start kowrel.exe\n");
            return;
        }
        HWND panel = nullptr;
        while (Now() - start < 20e6) {
            panel = FindWindowW(L"#32770", L"Kowrel");
            DWORD owner = 0;
            if (panel) {
                GetWindowThreadProcessId(panel, &owner);
            }
            // The panel of this run, not that of the last one while it is still ending.
            if (panel && owner == pi.dwProcessId && IsWindowVisible(panel)) {
                break;
            }
            panel = nullptr;
            if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) {
                break;    // ended without a panel of its own
            }
            Sleep(0);
        }
        const double shown = Now() - start;
        if (panel) {
            samples.push_back(shown / 1000.0);
            PostMessageW(panel, WM_COMMAND, IDM_EXIT, 0);
        }
        if (WaitForSingleObject(pi.hProcess, 30000) != WAIT_OBJECT_0) {
            TerminateProcess(pi.hProcess, 1);
            WaitForSingleObject(pi.hProcess, 5000);
        }
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    if (!samples.empty()) {
        Report("process start to panel shown (default settings)", samples, "ms");
    }
}

// The plain baseline of a save: the same bytes written in one call and flushed.
void PlainWrite(const wchar_t* path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    FlushFileBuffers(file);
    CloseHandle(file);
}

// A save changes one value of a settings file of the given size (the notes of a user and sections
// Kowrel does not know make up the rest), timed against the plain write of the same bytes.
void BenchSaveOf(const char* what, size_t extra, int runs)
{
    const wchar_t kSaved[] = L"bench-save.ini";
    const wchar_t kPlain[] = L"bench-plain.ini";
    DeleteFileW(kSaved);
    ProfileSettingsAt(g_hPanel, false, kSaved);
    std::string saved;
    ReadSettingsBytes(kSaved, &saved);
    const std::wstring text = IniTextFromBytes(saved);
    const std::wstring note = L"; a note of the user, kept as it is by every save of the settings\r\n";
    std::wstring junk;
    // extra bytes of the file as Kowrel writes it, two per character.
    for (int section = 0; 2 * junk.size() < extra; ++section) {
        junk += L"[Notes " + std::to_wstring(section) + L"]\r\n";
        for (int line = 0; line < 100 && 2 * junk.size() < extra; ++line) {
            junk += L"key" + std::to_wstring(line) + L"=" + note;
        }
    }
    // The notes in the middle, between Kowrel's sections, and at the end.
    const size_t middle = text.find(L"[VertexA]");
    const std::string bytes = IniBytesFromText(text.substr(0, middle) + junk.substr(0, junk.size() / 2) + text.substr(middle) +
                                               junk.substr(junk.size() / 2));
    PlainWrite(kSaved, bytes);
    std::vector<double> save, plain;
    const unsigned scale = g_view.scale;
    for (int run = 0; run < runs; ++run) {
        g_view.scale = scale + 1 + static_cast<unsigned>(run & 1);
        double start = Now();
        ProfileSettingsAt(g_hPanel, false, kSaved);
        save.push_back((Now() - start) / 1000.0);
        start = Now();
        PlainWrite(kPlain, bytes);
        plain.push_back((Now() - start) / 1000.0);
    }
    g_view.scale = scale;
    std::string after;
    ReadSettingsBytes(kSaved, &after);
    printf("settings save, %s (%zu bytes):\n", what, after.size());
    Report("  save: read, edit in memory, write, swap", save, "ms");
    Report("  plain write and flush of the same size", plain, "ms");
    printf("  save / plain write (medians): %.2f\n", Median(save) / Median(plain));
    DeleteFileW(kSaved);
    DeleteFileW(kPlain);
}

void BenchSave()
{
    BenchSaveOf("a normal file", 0, 50);
    BenchSaveOf("a 20 MB file", 20u << 20, 7);
}

// The results: blocks of drag steps without the results window and with it (10 000 rows) take
// turns, the window once away from the dragged marker and once under it; then one record at a
// time with the window open, and the file's text of all the rows.
void BenchResults(HACCEL accelerators)
{
    const size_t kRows = 10000;
    g_results.clear();
    for (size_t i = 0; i < kRows; ++i) {
        g_results.push_back(MakeResultRow(static_cast<int>(i + 1), L"2026-12-25 01:40:12", L""));
    }
    std::vector<double> plain;
    std::vector<double> away;
    std::vector<double> under;
    for (int block = 0; block < 6; ++block) {
        CloseResults();
        Drain(accelerators);
        DragSteps(accelerators, 400, 300, 60, false, &plain);
        OpenResults(g_hPanel, false);
        SetWindowPos(g_hResults, nullptr, 700, 560, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Drain(accelerators);
        DragSteps(accelerators, 400, 300, 60, false, &away);
        SetWindowPos(g_hResults, nullptr, 250, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        Drain(accelerators);
        DragSteps(accelerators, 400, 300, 60, false, &under);
    }
    printf("results, %zu rows:\n", kRows);
    Report("  drag step without the results window", plain, "us");
    Report("  drag step, results window open elsewhere", away, "us");
    Report("  drag step, marker over the results window", under, "us");
    printf("  ratio of the medians: window elsewhere %.3f, marker over it %.3f\n", Median(away) / Median(plain),
           Median(under) / Median(plain));

    std::vector<double> record;
    std::vector<double> painted;
    std::vector<double> rowAlone;
    std::vector<double> measurement;
    for (int run = 0; run < 100; ++run) {
        g_view.vertex[0].pointX = 400 + run % 5;
        Drain(accelerators);
        const double start = Now();
        RecordMeasurement(g_hPanel);
        const double recorded = Now();
        UpdateWindow(g_hResults);
        Drain(accelerators);
        record.push_back(recorded - start);
        painted.push_back(Now() - start);
        const double rowStart = Now();
        const CResultRow row = MakeResultRow(1, L"2026-12-25 01:40:12", L"");
        rowAlone.push_back(Now() - rowStart);
        // The plain baseline: the panel's texts of one measurement.
        const double plainStart = Now();
        wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
        CCentreSpot spots[kCentreCount];
        FormatMeasurement(1280, 1024, texts, spots);
        measurement.push_back(Now() - plainStart);
    }
    KillTimer(g_hPanel, ID_TIMER_RESULTS_SAVE);
    Report("  record one row (the command)", record, "us");
    Report("  record one row and the list's update after it", painted, "us");
    Report("  the row alone: texts and uncertainty", rowAlone, "us");
    Report("  the panel's texts alone (baseline)", measurement, "us");
    printf("  the row alone / the panel's texts (medians): %.1f\n", Median(rowAlone) / Median(measurement));
    std::vector<double> file;
    for (int run = 0; run < 5; ++run) {
        const double start = Now();
        const std::string bytes = ResultsCsvBytes(g_results);
        file.push_back(Now() - start);
    }
    Report("  the file's text of all rows (after a change)", file, "us");
    CloseResults();
    ForgetResults();
    wchar_t path[kIniPathCapacity];
    if (ResultsFilePath(path, kIniPathCapacity)) {
        DeleteFileW(path);
    }
    Drain(accelerators);
}

// A crash ends the benchmark at once with a line that says so, rather than waiting for a debugger
// (under Wine, in a display nobody watches, for ever).
LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* info)
{
    printf("kowrel_bench: crash, exception 0x%08lx at %p\n",
           static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
           info->ExceptionRecord->ExceptionAddress);
    ExitProcess(3);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    // Each figure goes out as it is printed: into a pipe or a file msvcrt writes only whole 4 KB
    // blocks (it has no line buffering), so a run cut short would lose what it had measured.
    setvbuf(stdout, nullptr, _IONBF, 0);
    SetUnhandledExceptionFilter(EndOnCrash);
    // "picture": the picture commands' figures alone; "freeze": the frozen screen's.
    const bool pictureOnly = argc > 1 && lstrcmpW(argv[1], L"picture") == 0;
    const bool freezeOnly = argc > 1 && lstrcmpW(argv[1], L"freeze") == 0;
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    g_tickMicroseconds = 1e6 / static_cast<double>(frequency.QuadPart);

    HACCEL accelerators = InitApplication(GetModuleHandleW(nullptr));
    WriteSettings();
    if (!CreatePanel()) {
        printf("the panel cannot be created\n");
        return 1;
    }
    Drain(accelerators);
    if (pictureOnly || freezeOnly) {
        if (pictureOnly) {
            BenchPicture(accelerators, false);
            BenchPicture(accelerators, true);
        } else {
            BenchFreeze(accelerators);
        }
        PostMessageW(g_hPanel, WM_COMMAND, IDM_EXIT, 0);
        Drain(accelerators);
        return 0;
    }
    BenchWindowless();
    BenchWindows(accelerators);
    BenchResults(accelerators);
    BenchOutline(accelerators);
    BenchSnap(accelerators);
    BenchPicture(accelerators, false);
    BenchPicture(accelerators, true);
    BenchFreeze(accelerators);
    BenchSave();
    PostMessageW(g_hPanel, WM_COMMAND, IDM_EXIT, 0);
    Drain(accelerators);
    BenchStartUp();
    return 0;
}

/*
 * Sends real mouse and keyboard input, and notes through a message hook what the thread's loop has
 * taken of it. MoveCursor and Key see to the hook before they send, so that MouseSeenAt and
 * KeyReleasesSeen can tell a test that its input has arrived. The hook and its notes are
 * thread-local: ask on the thread that sent the input and pumps the messages. Nothing here pumps,
 * so what is sent waits until the caller runs a loop.
 */
#include "support/input.h"

namespace {

// What the thread's loop took of the input, seen by a hook on the messages it takes.
thread_local HHOOK t_watch = nullptr;
thread_local POINT t_lastMouse = {-100000, -100000};
thread_local unsigned long t_keyReleases = 0;

LRESULT CALLBACK WatchInput(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // A message only looked at (PM_NOREMOVE) passes the hook again when it is taken, and a key
    // release would count twice.
    if (code == HC_ACTION && wParam == PM_REMOVE && msg) {
        if ((msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) ||
            (msg->message >= WM_NCMOUSEMOVE && msg->message <= WM_NCXBUTTONDBLCLK)) {
            // pt is in screen pixels for client and non-client messages alike, unlike lParam, so
            // it compares directly with MoveCursor's arguments.
            t_lastMouse = msg->pt;
        } else if (msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) {
            ++t_keyReleases;
        }
    }
    return CallNextHookEx(t_watch, code, wParam, lParam);
}

void Watch()
{
    if (!t_watch) {
        t_watch = SetWindowsHookExW(WH_GETMESSAGE, WatchInput, nullptr, GetCurrentThreadId());
    }
}

} // namespace

void MoveCursor(int x, int y)
{
    Watch();
    // Forgotten before the move, so that a message already taken at the same point cannot pass for
    // this one.
    t_lastMouse = {-100000, -100000};
    SetCursorPos(x, y);
}

bool MouseSeenAt(int x, int y)
{
    return t_lastMouse.x == x && t_lastMouse.y == y;
}

unsigned long KeyReleasesSeen()
{
    return t_keyReleases;
}

namespace {

INPUT AbsoluteMouse(int x, int y, DWORD flags)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // Absolute coordinates: 0 to 65535 across the screen's first to last pixel.
    input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    // On a screen 1080 pixels high, y = 1079 gives 65535 and y = 540 gives 540 * 65535 / 1079,
    // rounded to 32798.
    input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

} // namespace

void MoveMouseTo(int x, int y)
{
    INPUT input = AbsoluteMouse(x, y, 0);
    SendInput(1, &input, sizeof(input));
}

void MouseButtonAt(int x, int y, DWORD flag)
{
    INPUT input = AbsoluteMouse(x, y, flag);
    SendInput(1, &input, sizeof(input));
}

void MouseButton(DWORD flag)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flag;
    SendInput(1, &input, sizeof(input));
}

void Wheel(int notches)
{
    for (int i = 0; i < (notches < 0 ? -notches : notches); ++i) {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        // Wheel(-3) sends three events of -120 each; the cast keeps the sign's bit pattern in the
        // unsigned field.
        in.mi.mouseData = static_cast<DWORD>(notches < 0 ? -WHEEL_DELTA : WHEEL_DELTA);
        SendInput(1, &in, sizeof(in));
    }
}

void Key(WORD vk, bool down)
{
    Watch();
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    // These keys share their scan codes with the numeric keypad; the extended flag tells them
    // apart.
    if (vk == VK_LEFT || vk == VK_RIGHT || vk == VK_UP || vk == VK_DOWN || vk == VK_DELETE
        || vk == VK_HOME || vk == VK_END) {
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    }
    SendInput(1, &input, sizeof(input));
}

void PressKey(WORD vk)
{
    Key(vk, true);
    Key(vk, false);
}

void TypeKeys(const std::wstring& text)
{
    for (wchar_t c : text) {
        const SHORT scan = VkKeyScanW(c);
        // No key of the current layout gives this character; it is left out.
        if (scan == -1) {
            continue;
        }
        // The low byte is the key, bit 0x100 the shift: 0x141 is shift with key 0x41.
        const bool shift = (scan & 0x100) != 0;
        if (shift) {
            Key(VK_SHIFT, true);
        }
        PressKey(static_cast<WORD>(scan & 0xFF));
        if (shift) {
            Key(VK_SHIFT, false);
        }
    }
}

CInputGuard::~CInputGuard()
{
    const struct { int vk; DWORD up; } buttons[] = {
        {VK_LBUTTON, MOUSEEVENTF_LEFTUP}, {VK_MBUTTON, MOUSEEVENTF_MIDDLEUP}, {VK_RBUTTON, MOUSEEVENTF_RIGHTUP},
    };
    for (const auto& b : buttons) {
        // A negative state means down. Only what is held gets a release, as a stray one would be
        // input of its own.
        if (GetAsyncKeyState(b.vk) < 0) {
            MouseButton(b.up);
        }
    }
    const WORD keys[] = {VK_SHIFT, VK_CONTROL, VK_MENU};
    for (WORD vk : keys) {
        if (GetAsyncKeyState(vk) < 0) {
            Key(vk, false);
        }
    }
}

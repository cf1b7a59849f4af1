// Leaving Kowrel's own windows out of screen captures, where the system can, and only for the
// moments that need it: a drag with the loupe, a snap's capture, a capture of the picture.
// Outside them every window is captured as it is shown, so screenshots and screen sharing show
// Kowrel.
#pragma once
#include <windows.h>

// SetWindowDisplayAffinity's values.
enum { kAffinityNone = 0, kExcludeFromCapture = 0x11 };

// Whether a system of this version leaves windows out of captures: Windows 10 version 2004
// (build 19041) and later, when it offers SetWindowDisplayAffinity.
bool CaptureExclusionSupported(DWORD major, DWORD minor, DWORD build, bool functionFound);
// The same for the running system (its real version, looked up once), or true while a test's
// setter stands in for the system's.
bool CanExcludeFromCapture();

// A moment that needs Kowrel out of captures begins or ends. Moments nest: Kowrel's windows are
// left out from the first Begin until the last End, and given back to captures then.
void BeginCaptureExclusion();
void EndCaptureExclusion();
bool CaptureExclusionActive();
// A window made during such a moment is left out too (a no-op outside one).
void FollowCaptureExclusion(HWND window);
// A drawing window of Kowrel's that is not among its own windows (the outline: no owner, not a
// marker) is left out with them; null: none.
void SetDrawingWindowForCaptures(HWND window);
HWND DrawingWindowForCaptures();

// The affinity Kowrel last gave the window and the system accepted: kExcludeFromCapture or
// kAffinityNone.
DWORD RecordedAffinity(HWND window);
// Whether the system leaves the window out of captures now. A window it refused, or one outside a
// moment, is in them: whatever needs the picture beneath steps it aside as where the system
// cannot leave windows out at all.
bool LeftOutOfCaptures(HWND window);

// Tests: a function that stands in for SetWindowDisplayAffinity (null: the system's again); with
// it the program behaves as where the system leaves windows out of captures, window by window as
// the function accepts or refuses them.
typedef BOOL(WINAPI* CAffinitySetter)(HWND, DWORD);
void SetAffinitySetterForTests(CAffinitySetter setter);

/*
 * Sets a marker's starting state and applies the position rules that need no window. ClampToArea
 * first moves the tip inside the body margins, then asks IsFarEnough about the new place, since
 * clamping can push it against its partner. A failed test resets both tips.
 */
#include "core/marker_record.h"
#include <cmath>
#include "core/marker_scale.h"
#include "core/monitors.h"

CTen::CTen()
    : pointX(0),
      pointY(0),
      haikei(RGB(255, 0, 0)),
      mojiIro(RGB(255, 255, 255)),
      muki(1),
      partnerPoint(nullptr),
      siblingPoints{nullptr, nullptr},
      show(false),
      markerIndex(-1),
      label{},
      labelX(0),
      labelY(0),
      region(nullptr),
      hwnd(nullptr),
      dragCursor{0, 0},
      dragPoint{0, 0},
      tipX(0),
      tipY(0),
      dpi(96),
      dragMode(0),
      cursorTurn(nullptr),
      cursorNo(nullptr),
      cursorArrow(nullptr),
      blinkCount(0),
      placed(false)
{
}

CTen::~CTen()
{
}

bool IsNearScreen(int x, int y, int screenWidth, int screenHeight)
{
    const RECT screen = {0, 0, screenWidth, screenHeight};
    return IsNearDesktop(screen, x, y);
}

void CTen::ClampToArea(const RECT& area)
{
    const POINT tip = ClampIntoRect(ScaledBodyArea(area, muki, dpi), pointX, pointY);
    pointX = tip.x;
    pointY = tip.y;
    // With no partner IsFarEnough returns true, so partnerPoint is not null here.
    if (!IsFarEnough(pointX, pointY)) {
        pointX = 96;
        pointY = 64;
        partnerPoint->pointX = 196;
        partnerPoint->pointY = 64;
    }
}

bool CTen::IsFarEnough(int x, int y) const
{
    if (!partnerPoint) {
        return true;
    }
    const double d = std::hypot(static_cast<double>(x) - partnerPoint->pointX,
                            static_cast<double>(y) - partnerPoint->pointY);
    // The limit lies just under 10 so that rounding cannot reject offsets such as 6 and 8.
    return std::isfinite(d) && d >= 9.99999999999999;
}

#include "core/marker_record.h"
#include <cmath>

namespace {

const int kOffScreenMargin = 256;
const int kBodyMargin = 26;

} // namespace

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
    // In 64 bits: a point near the int range must not wrap on the way.
    const long long px = x;
    const long long py = y;
    return px >= -kOffScreenMargin && py >= -kOffScreenMargin &&
           px < static_cast<long long>(screenWidth) + kOffScreenMargin &&
           py < static_cast<long long>(screenHeight) + kOffScreenMargin;
}

void CTen::ClampToArea(const RECT& area)
{
    RECT box = area;
    const int k = muki;
    if (k == 0 || k == 1 || k == 6 || k == 7) {
        box.right -= kBodyMargin;
    }
    if (k == 0 || k == 1 || k == 2 || k == 3) {
        box.bottom -= kBodyMargin;
    }
    if (k == 2 || k == 3 || k == 4 || k == 5) {
        box.left += kBodyMargin;
    }
    if (k == 4 || k == 5 || k == 6 || k == 7) {
        box.top += kBodyMargin;
    }
    if (pointX < box.left) {
        pointX = box.left;
    }
    if (pointX >= box.right) {
        pointX = box.right - 1;
    }
    if (pointY < box.top) {
        pointY = box.top;
    }
    if (pointY >= box.bottom) {
        pointY = box.bottom - 1;
    }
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
    const double d = _hypot(static_cast<double>(x) - partnerPoint->pointX,
                            static_cast<double>(y) - partnerPoint->pointY);
    return std::isfinite(d) && d >= 9.99999999999999;
}

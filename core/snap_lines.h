// The snapping detector's lines: where lines one to a few pixels wide cross or meet, the pixel
// under the meeting point of their centre lines; where two lines bend sharply, the bend's tip.
#pragma once
#include "core/snap_work.h"

namespace snap {

enum {
    kNoJunction = 0,
    kJunction = 1,    // lines cross or meet: the pixel is given
    kSharpBendOfLines = 2,    // two lines bend sharply: only their meeting point is given
};

// Where lines one to a few pixels wide meet or cross near (fx, fy): the pixel under the meeting
// point of their centre lines, a centre between two pixels giving the lower or the right one.
// For a sharp bend of two lines, the meeting point (bendX, bendY) alone and the unit direction
// out of the bend (bendUx, bendUy).
int JunctionPixel(const CWork& k, const CSplit& s, double fx, double fy, int& outX, int& outY, double& bendX,
                  double& bendY, double& bendUx, double& bendUy);

} // namespace snap

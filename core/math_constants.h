// Numbers shared by the measurement, the formatting and the marker geometry.
#pragma once

extern const double kPi;         // 3.141592653589793
extern const double kTwoPi;      // 6.283185307179586
extern const double kInfinity;   // stands for a value that cannot be given
// The nudge factor applied to every printed number and every rounded pixel: 1 + 5 * 2^-52.
extern const double kNudge;

/*
 * Defines the shared constants once, so their users agree on them.
 */
#include "core/math_constants.h"
#include <cmath>

const double kPi = 3.141592653589793;
const double kTwoPi = 6.283185307179586;
const double kInfinity = HUGE_VAL;
const double kNudge = 1.000000000000001;

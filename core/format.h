// Turning measured values into the texts of the panel's fields.
#pragma once
#include <windows.h>
#include "core/math_constants.h"

enum { kValueTextCapacity = 64 };

// The signs of degrees, minutes and seconds. The program fills them from its string table at
// start-up; until then they hold the same signs.
struct CAngleSigns {
    wchar_t degree[8];
    wchar_t minute[8];
    wchar_t second[8];
};
extern CAngleSigns g_angleSigns;

// Text builders: each writes a terminated text of at most kValueTextCapacity characters.
// A value that is not finite gives "-".

// Fixed form with at most about ten significant digits, or "%.7e" from 10^10 on.
void FormatNumber(double x, int decimals, wchar_t* text);
// angle * units / 2pi as a number.
void FormatTurnFraction(double angle, int decimals, unsigned units, wchar_t* text);
// Degrees and whole minutes, degrees, minutes and whole seconds (angles of 0 to pi).
void FormatDegMin(double angle, wchar_t* text);
void FormatDegMinSec(double angle, wchar_t* text);
void FormatRadian(double angle, int decimals, wchar_t* text);
// The angle in the unit chosen by g_view.general.angleKind (any kind outside 0 to 7 as 0).
void FormatAngle(double angle, wchar_t* text);

// Not yet built.
#include "core/format.h"
const double kNudge = 1.000000000000001;
const double kPi = 3.141592653589793;
void FormatNumber(double, int, wchar_t* text) { text[0] = 0; }
void FormatTurnFraction(double, int, unsigned, wchar_t* text) { text[0] = 0; }
void FormatDegMin(double, wchar_t* text) { text[0] = 0; }
void FormatDegMinSec(double, wchar_t* text) { text[0] = 0; }
void FormatRadian(double, int, wchar_t* text) { text[0] = 0; }
void FormatAngle(double, wchar_t* text) { text[0] = 0; }
void SetNumberText(HWND, int, double, int) {}
void SetTurnFractionText(HWND, int, double, int, unsigned) {}
void SetDegMinText(HWND, int, double) {}
void SetDegMinSecText(HWND, int, double) {}
void SetRadianText(HWND, int, double) {}

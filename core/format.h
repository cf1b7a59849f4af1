// Turning measured values into the texts of the panel's fields.
#pragma once
#include <windows.h>

enum { kValueTextCapacity = 64 };

// The nudge factor applied to every printed number and every rounded pixel: 1 + 5 * 2^-52.
extern const double kNudge;
extern const double kPi;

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
// The angle in the unit chosen by g_view.angleKind (any kind outside 0 to 7 as 0).
void FormatAngle(double angle, wchar_t* text);

// Writes a field's text, unless it shows that text already: an edit repaints on every write.
void SetFieldText(HWND panel, int id, const wchar_t* text);

// The same, written into control id of the panel.
void SetNumberText(HWND panel, int id, double x, int decimals);
void SetTurnFractionText(HWND panel, int id, double angle, int decimals, unsigned units);
void SetDegMinText(HWND panel, int id, double angle);
void SetDegMinSecText(HWND panel, int id, double angle);
// With g_view.decimalRadian decimals.
void SetRadianText(HWND panel, int id, double angle);

// How sure each of the nine figures is: the largest change of the figure when every marker it
// depends on moves by at most one pixel in any direction (each vertex, and each reference marker
// while the reference is on the screen, anywhere in its 3 x 3 neighbourhood).
#pragma once
#include "core/measure.h"

// AB, AC, BC, the angles at A, B and C (radians), S, r and R of one input, as the panel computes
// them; +inf where the panel shows "-".
void MeasureFigures(const CMeasureInput& input, double figures[kMeasurementTextCount]);

// The uncertainty of each figure, in the figure's unit (angles in radians): the largest
// |f(moved) - f(input)| over every combination of moves. Combinations in which the figure cannot
// be given are left out; +inf where the figure itself cannot be given.
void ComputeUncertainty(const CMeasureInput& input, double uncertainty[kMeasurementTextCount]);

// The uncertainty of figure index (0 to 8) as a number in the panel's unit and decimals, with at
// least two significant digits; "-" when it is not finite.
void FormatUncertainty(int index, double uncertainty, wchar_t text[kValueTextCapacity]);

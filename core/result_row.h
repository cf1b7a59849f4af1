// One row of the results: a measurement as the panel showed it when it was recorded, with the
// uncertainty of each figure, the reference it was taken with and where the markers were.
#pragma once
#include <string>
#include <vector>
#include "core/measure.h"

struct CResultRow {
    int number;
    std::wstring time;                                 // local time, "2026-12-25 01:40:12"
    std::wstring note;
    std::wstring figure[kMeasurementTextCount];        // AB, AC, BC, the angles, S, r, R: the panel's texts
    std::wstring plus[kMeasurementTextCount];          // the uncertainty of each, in the same unit
    std::wstring unitName;
    std::wstring angleUnit;                            // what the angles are in (AngleUnitName)
    std::wstring calibration;                          // the name of the calibration in use, or empty
    std::wstring reference;                            // the typed reference value
    std::wstring referencePixels;                      // the reference length in pixels
    CPoint32 vertex[3];
    bool referenceOnScreen;                            // model holds the two reference markers' tips
    CPoint32 model[2];
};

// The columns of the table, of its copies and of its file, in this order.
enum {
    kColumnNumber = 0,
    kColumnTime,
    kColumnNote,
    kColumnFirstFigure,                                        // figure i at 3 + 2i, its uncertainty at 4 + 2i
    kColumnUnit = kColumnFirstFigure + 2 * kMeasurementTextCount,
    kColumnAngleUnit,
    kColumnCalibration,
    kColumnReference,
    kColumnReferencePixels,
    kColumnFirstVertex,                                        // A x, A y, B x, B y, C x, C y
    kColumnFirstModel = kColumnFirstVertex + 6,                // reference marker 1 x, y, marker 2 x, y
    kResultColumnCount = kColumnFirstModel + 4,
};

// The header of column i, the same in every language (it names the columns of the file).
const wchar_t* ResultColumnName(int column);
// Whether a column holds text the user gave (a note, a unit or calibration name) rather than a
// figure, a time or a coordinate Kowrel wrote.
bool IsResultTextColumn(int column);
// A typical widest text of a column's cells (a figure with its decimals, a time, a coordinate), for
// the width the column has until the user sets one; empty where the header alone decides.
std::wstring ResultColumnSample(int column);
// The angle unit of g_view's settings, the same in every language: "deg", "deg min",
// "deg min sec", "rad", "grad", "% of turn", "mil", or "1/N turn" for N units per turn.
std::wstring AngleUnitName();
// The texts of a row's columns, and of one column.
std::vector<std::wstring> ResultRowFields(const CResultRow& row);
std::wstring ResultRowField(const CResultRow& row, int column);

// The row of the current state of g_view: the nine texts exactly as the panel formats them, their
// uncertainty, the unit name and reference settings, the markers' tips.
CResultRow MakeResultRow(int number, const std::wstring& time, const std::wstring& calibration);

// The measurement input that puts the markers back where a row had them, from the current input:
// the vertices, the typed reference value and, when both the row and the input have the reference
// on the screen, the reference markers.
CMeasureInput RowMeasureInput(const CResultRow& row, const CMeasureInput& now);

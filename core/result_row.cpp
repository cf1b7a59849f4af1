/*
 * Builds a result row from the current measurement, gives the texts of its columns, and turns a
 * row back into measurement input. MakeResultRow fills a row from one input and the unit settings
 * in g_view; ResultRowField picks a single cell and ResultRowFields collects them in column order.
 * Names, samples and cells are found by arithmetic on the column enum, so a change to that order
 * has to be carried through the name tables and these functions. RowMeasureInput goes the other
 * way, laying a row's markers and reference value over an existing input.
 */
#include "core/result_row.h"
#include <cwchar>
#include "core/uncertainty.h"
#include "core/view.h"

namespace {

const wchar_t* const kFixedNames[] = {L"No.", L"Time", L"Note"};
const wchar_t* const kFigureNames[kMeasurementTextCount] = {
    L"AB", L"AC", L"BC", L"\u2220A", L"\u2220B", L"\u2220C", L"S", L"r", L"R",
};
const wchar_t* const kUncertaintyNames[kMeasurementTextCount] = {
    L"\u00b1 AB", L"\u00b1 AC", L"\u00b1 BC", L"\u00b1 \u2220A", L"\u00b1 \u2220B", L"\u00b1 \u2220C",
    L"\u00b1 S", L"\u00b1 r", L"\u00b1 R",
};
// Indexed by column - kColumnUnit, so the order here must match the enum from kColumnUnit to the
// last marker coordinate.
const wchar_t* const kTailNames[] = {
    L"Unit", L"Angle unit", L"Calibration", L"Reference", L"Reference px",
    L"A x", L"A y", L"B x", L"B y", L"C x", L"C y",
    L"Ref1 x", L"Ref1 y", L"Ref2 x", L"Ref2 y",
};

} // namespace

const wchar_t* ResultColumnName(int column)
{
    if (column < 0 || column >= kResultColumnCount) {
        return L"";
    }
    if (column < kColumnFirstFigure) {
        return kFixedNames[column];
    }
    if (column < kColumnUnit) {
        // Figures and uncertainties alternate from column 3 on: column 7 gives i = 2 and an even
        // offset, hence BC, and column 8 the same i with an odd offset, hence the uncertainty of
        // BC.
        const int i = (column - kColumnFirstFigure) / 2;
        return (column - kColumnFirstFigure) % 2 == 0 ? kFigureNames[i] : kUncertaintyNames[i];
    }
    return kTailNames[column - kColumnUnit];
}

bool IsResultTextColumn(int column)
{
    return column == kColumnNote || column == kColumnUnit || column == kColumnCalibration;
}

std::wstring ResultColumnSample(int column)
{
    if (column == kColumnNumber) {
        return L"8888";
    }
    if (column == kColumnTime) {
        return L"2026-12-25 01:40:12";
    }
    if (column == kColumnNote) {
        return L"8888888888888888";
    }
    if (column >= kColumnFirstFigure && column < kColumnUnit) {
        return (column - kColumnFirstFigure) % 2 == 0 ? L"88888.888" : L"888.888";
    }
    switch (column) {
    case kColumnUnit:
        return L"mm";
    case kColumnAngleUnit:
        return L"deg min sec";
    case kColumnCalibration:
        return L"8888888888";
    case kColumnReference:
        return L"88888";
    case kColumnReferencePixels:
        return L"8888.88";
    default:
        return L"-8888";    // a marker's coordinate
    }
}

std::wstring AngleUnitName()
{
    static const wchar_t* const kNames[] = {L"deg", L"deg min", L"deg min sec", L"rad", L"grad", L"% of turn", L"mil"};
    const int kind = g_view.general.angleKind;
    // Kind 7 is named from the units per turn, so circ = 400 gives "1/400 turn"; a kind outside 1
    // to 7 falls back to "deg".
    if (kind == 7) {
        return L"1/" + std::to_wstring(g_view.general.circ) + L" turn";
    }
    return kNames[kind >= 1 && kind <= 6 ? kind : 0];
}

std::wstring ResultRowField(const CResultRow& row, int column)
{
    if (column == kColumnNumber) {
        return std::to_wstring(row.number);
    }
    if (column == kColumnTime) {
        return row.time;
    }
    if (column == kColumnNote) {
        return row.note;
    }
    if (column >= kColumnFirstFigure && column < kColumnUnit) {
        const int i = (column - kColumnFirstFigure) / 2;
        return (column - kColumnFirstFigure) % 2 == 0 ? row.figure[i] : row.plus[i];
    }
    switch (column) {
    case kColumnUnit:
        return row.unitName;
    case kColumnAngleUnit:
        return row.angleUnit;
    case kColumnCalibration:
        return row.calibration;
    case kColumnReference:
        return row.reference;
    case kColumnReferencePixels:
        return row.referencePixels;
    default:
        break;
    }
    if (column >= kColumnFirstVertex && column < kColumnFirstModel) {
        // x and y alternate within a point: three columns past kColumnFirstVertex gives vertex 1
        // and an odd offset, so B y.
        const CPoint32& p = row.vertex[(column - kColumnFirstVertex) / 2];
        return std::to_wstring((column - kColumnFirstVertex) % 2 == 0 ? p.x : p.y);
    }
    // Without the reference on the screen these four cells stay empty, which ReadRow in
    // core/results_file.cpp takes as a row without reference markers.
    if (column >= kColumnFirstModel && column < kResultColumnCount && row.referenceOnScreen) {
        const CPoint32& p = row.model[(column - kColumnFirstModel) / 2];
        return std::to_wstring((column - kColumnFirstModel) % 2 == 0 ? p.x : p.y);
    }
    return std::wstring();
}

std::vector<std::wstring> ResultRowFields(const CResultRow& row)
{
    std::vector<std::wstring> f;
    f.reserve(kResultColumnCount);
    for (int column = 0; column < kResultColumnCount; ++column) {
        f.push_back(ResultRowField(row, column));
    }
    return f;
}

CResultRow MakeResultRow(int number, const std::wstring& time, const std::wstring& calibration)
{
    CResultRow row;
    row.number = number;
    row.time = time;
    // The figures and their uncertainties are both computed from this one input, so they describe
    // the same marker positions.
    const CMeasureInput input = MeasureInputNow();
    CTriangle triangle;
    MeasureTriangleOf(input, &triangle);
    wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
    CCentreSpot spots[kCentreCount];
    const RECT anywhere = {0, 0, 1, 1};
    // Only the texts are kept from this call; the spots are not used.
    FormatMeasurement(triangle, anywhere, texts, spots);
    double uncertainty[kMeasurementTextCount];
    ComputeUncertainty(input, uncertainty);
    for (int i = 0; i < kMeasurementTextCount; ++i) {
        row.figure[i] = texts[i];
        wchar_t plus[kValueTextCapacity];
        FormatUncertainty(i, uncertainty[i], plus);
        row.plus[i] = plus;
    }
    row.unitName = g_view.general.unitName;
    row.angleUnit = AngleUnitName();
    row.calibration = calibration;
    row.reference = std::to_wstring(input.scale);
    wchar_t pixels[kValueTextCapacity];
    FormatNumber(triangle.ref, 2, pixels);
    row.referencePixels = pixels;
    for (int i = 0; i < 3; ++i) {
        row.vertex[i] = input.vertex[i];
    }
    // The flag has to go with the coordinates: model is copied either way, but ResultRowField
    // shows it only when the flag is set.
    row.referenceOnScreen = input.referenceOnScreen;
    for (int i = 0; i < 2; ++i) {
        row.model[i] = input.model[i];
    }
    return row;
}

CMeasureInput RowMeasureInput(const CResultRow& row, const CMeasureInput& now)
{
    // Starting from a copy of the current input keeps whatever is not overwritten below.
    CMeasureInput in = now;
    for (int i = 0; i < 3; ++i) {
        in.vertex[i] = row.vertex[i];
    }
    // wcstoul gives 0 for an empty or non-numeric text, which like 70000 lies outside 1 to 65535
    // and leaves the current reference value in place.
    const unsigned long value = wcstoul(row.reference.c_str(), nullptr, 10);
    if (value >= 1 && value <= 65535) {
        in.scale = static_cast<unsigned>(value);
    }
    if (row.referenceOnScreen && now.referenceOnScreen) {
        in.model[0] = row.model[0];
        in.model[1] = row.model[1];
    }
    return in;
}

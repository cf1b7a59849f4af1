/*
 * Turns the texts of a settings entry into a checked CCalibration, keeps named ones in a list, and
 * carries a calibration to and from g_view. ReadCalibrationEntry builds a local copy through
 * ReadEntryValues and hands it out only when every check has passed; AddCalibrationEntry then
 * guards the list's size and its unique names. CurrentCalibration copies the state out of g_view,
 * UseCalibration writes one back, and IsCalibrationInUse compares a calibration with a fresh copy
 * of that state.
 */
#include "core/calibration.h"
#include <cerrno>
#include <cwchar>
#include "core/marker_record.h"
#include "core/view.h"

std::vector<CCalibration> g_calibrations;

namespace {

// Reads one decimal number at p, with low and high both allowed, and moves p past it only on
// success, so a caller can go on with the character that follows.
bool ReadWhole(const wchar_t*& p, long low, long high, long* value)
{
    const wchar_t* start = p;
    // wcstol by itself would skip leading spaces and accept a plus sign; requiring a digit, or a
    // minus directly before a digit, keeps both out.
    if (*start < L'0' || *start > L'9') {
        if (*start != L'-' || start[1] < L'0' || start[1] > L'9') {
            return false;
        }
    }
    wchar_t* end = nullptr;
    // wcstol reports overflow only through errno and never clears it, so an old error would
    // otherwise reject a good number.
    errno = 0;
    const long n = wcstol(start, &end, 10);
    if (errno != 0 || end == start || n < low || n > high) {
        return false;
    }
    *value = n;
    p = end;
    return true;
}

bool WholeText(const wchar_t* text, long low, long high, unsigned* value)
{
    if (!text) {
        return false;
    }
    long n = 0;
    // ReadWhole has moved text past the number, so anything but the terminator here is trailing
    // matter: "12a" fails although 12 was read.
    if (!ReadWhole(text, low, high, &n) || *text != L'\0') {
        return false;
    }
    *value = static_cast<unsigned>(n);
    return true;
}

bool ReadMarkers(const wchar_t* text, CPoint32 model[2])
{
    if (!text) {
        return false;
    }
    const long limit = kCentreCoordinateLimit;
    long n[4];
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            if (*text != L',') {
                return false;
            }
            ++text;
        }
        if (!ReadWhole(text, -limit, limit, &n[i])) {
            return false;
        }
    }
    // Two tips on one pixel would give a reference length of zero: "5,7,5,7" is refused, "5,7,5,8"
    // is taken. The model is written only after this check, so a failure leaves it as it was.
    if (*text != L'\0' || (n[0] == n[2] && n[1] == n[3])) {
        return false;
    }
    model[0] = {static_cast<int>(n[0]), static_cast<int>(n[1])};
    model[1] = {static_cast<int>(n[2]), static_cast<int>(n[3])};
    return true;
}

// Fills everything but the name and expects out to be zeroed beforehand, because optional keys
// that are missing leave their fields alone. It may return false with out partly filled, which is
// why the caller passes a local copy.
bool ReadEntryValues(const wchar_t* mode, const wchar_t* markers, const wchar_t* pixels, const wchar_t* value,
                     const wchar_t* unit, CCalibration* out)
{
    CCalibration& c = *out;
    if (!mode || (wcscmp(mode, L"0") != 0 && wcscmp(mode, L"1") != 0)) {
        return false;
    }
    c.onScreen = mode[0] == L'0';
    if (c.onScreen) {
        if (!ReadMarkers(markers, c.model)) {
            return false;
        }
        // With the markers as reference the typed length is optional and falls back to 100, but a
        // text that is present must still be valid.
        c.pixels = 100;
        if (pixels && !WholeText(pixels, 10, 65535, &c.pixels)) {
            return false;
        }
    } else {
        if (!WholeText(pixels, 10, 65535, &c.pixels)) {
            return false;
        }
        // The opposite case: markers are optional here, and missing ones leave both points at 0,0.
        if (markers && !ReadMarkers(markers, c.model)) {
            return false;
        }
    }
    if (!WholeText(value, 1, 65535, &c.value)) {
        return false;
    }
    if (unit) {
        // The length is tested first because wcscpy_s treats a text that does not fit as an
        // invalid parameter instead of cutting it. The capacity includes the terminator.
        if (wcsnlen(unit, kUnitNameCapacity) >= kUnitNameCapacity) {
            return false;
        }
        wcscpy_s(c.unitName, kUnitNameCapacity, unit);
    }
    return true;
}

} // namespace

bool ParseCalibration(const wchar_t* name, const wchar_t* mode, const wchar_t* markers, const wchar_t* pixels,
                      const wchar_t* value, const wchar_t* unit, CCalibration* out)
{
    return ReadCalibrationEntry(name, mode, markers, pixels, value, unit, out) == kCalibrationTaken;
}

int ReadCalibrationEntry(const wchar_t* name, const wchar_t* mode, const wchar_t* markers, const wchar_t* pixels,
                         const wchar_t* value, const wchar_t* unit, CCalibration* out)
{
    // Zeroing also sets number to 0, the mark of a calibration not yet saved.
    CCalibration c = {};
    // A name of millions of characters is measured only up to the limit.
    if (!name || name[0] == L'\0' || wcsnlen(name, kCalibrationNameCapacity) >= kCalibrationNameCapacity) {
        // The name is judged before the values, so an entry with both wrong counts as kSkipName.
        return kSkipName;
    }
    wcscpy_s(c.name, kCalibrationNameCapacity, name);
    if (!ReadEntryValues(mode, markers, pixels, value, unit, &c)) {
        return kSkipValue;
    }
    *out = c;
    return kCalibrationTaken;
}

bool AddCalibration(std::vector<CCalibration>& list, const CCalibration& calibration)
{
    return AddCalibrationEntry(list, calibration) == kCalibrationTaken;
}

int AddCalibrationEntry(std::vector<CCalibration>& list, const CCalibration& calibration)
{
    // The limit comes before the search for the name, so a full list answers kSkipPastLimit even
    // for a name it already holds.
    if (list.size() >= kCalibrationLimit) {
        return kSkipPastLimit;
    }
    for (const CCalibration& c : list) {
        // The comparison is exact: names that differ only in case are two calibrations.
        if (wcscmp(c.name, calibration.name) == 0) {
            return kSkipDuplicate;
        }
    }
    list.push_back(calibration);
    return kCalibrationTaken;
}

CCalibration CurrentCalibration(const wchar_t* name)
{
    CCalibration c = {};
    // _TRUNCATE cuts a long name to fit with its terminator; a null name becomes an empty one.
    wcsncpy_s(c.name, kCalibrationNameCapacity, name ? name : L"", _TRUNCATE);
    c.onScreen = g_view.general.modelRadio != 1;
    c.model[0] = {g_view.model[0].pointX, g_view.model[0].pointY};
    c.model[1] = {g_view.model[1].pointX, g_view.model[1].pointY};
    c.pixels = g_view.general.unit;
    c.value = g_view.scale;
    wcscpy_s(c.unitName, kUnitNameCapacity, g_view.general.unitName);
    return c;
}

bool IsCalibrationInUse(const CCalibration& c)
{
    // The name plays no part in the comparison, so an empty one will do.
    const CCalibration now = CurrentCalibration(L"");
    if (c.onScreen != now.onScreen || c.value != now.value || wcscmp(c.unitName, now.unitName) != 0) {
        return false;
    }
    if (c.onScreen) {
        // What a pixel measures depends on the markers' offset, not on where the pair lies: a pair
        // put back as a whole (Reset positions) is still the calibration.
        return c.model[1].x - c.model[0].x == now.model[1].x - now.model[0].x &&
               c.model[1].y - c.model[0].y == now.model[1].y - now.model[0].y;
    }
    // Only the values of the calibration's own mode are compared, since UseCalibration leaves
    // those of the other mode in g_view unchanged.
    return c.pixels == now.pixels;
}

int CalibrationInUse(const std::vector<CCalibration>& list)
{
    for (size_t i = 0; i < list.size(); ++i) {
        if (IsCalibrationInUse(list[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void UseCalibration(const CCalibration& c)
{
    g_view.general.modelRadio = c.onScreen ? 0 : 1;
    if (c.onScreen) {
        g_view.model[0].pointX = c.model[0].x;
        g_view.model[0].pointY = c.model[0].y;
        g_view.model[1].pointX = c.model[1].x;
        g_view.model[1].pointY = c.model[1].y;
    } else {
        g_view.general.unit = c.pixels;
    }
    g_view.scale = c.value;
    wcscpy_s(g_view.general.unitName, kUnitNameCapacity, c.unitName);
}

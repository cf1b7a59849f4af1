#include "core/format.h"
#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include "core/view.h"
#include "res/resource.h"

const double kNudge = 1.000000000000001;
const double kPi = 3.141592653589793;

namespace {

const wchar_t kUnavailable[] = L"-";
// More decimals than this could not fit the text buffer; the settings never ask for more than 7.
const int kMaxDecimals = 40;

void WriteUnavailable(wchar_t* text)
{
    wcscpy_s(text, kValueTextCapacity, kUnavailable);
}

struct CAngleSigns {
    wchar_t degree[8];
    wchar_t minute[8];
    wchar_t second[8];
};

// The three signs, loaded once from the string table (again on a later call if a load failed).
const CAngleSigns& AngleSigns()
{
    static CAngleSigns signs;
    static bool loaded = false;
    if (!loaded) {
        signs = CAngleSigns();
        const bool degree = LoadStringW(g_hInstance, IDS_SIGN_DEGREE, signs.degree, 8) > 0;
        const bool minute = LoadStringW(g_hInstance, IDS_SIGN_MINUTE, signs.minute, 8) > 0;
        const bool second = LoadStringW(g_hInstance, IDS_SIGN_SECOND, signs.second, 8) > 0;
        loaded = degree && minute && second;
    }
    return signs;
}

// The angle in whole units of perPi units per pi radians, halves rounded up. False when the angle
// is not finite or the count does not fit an int.
bool WholeUnits(double angle, double perPi, int* total)
{
    if (!std::isfinite(angle)) {
        return false;
    }
    const double units = std::floor(angle * perPi / kPi * kNudge + 0.5);
    if (!(units >= INT_MIN && units <= INT_MAX)) {
        return false;
    }
    *total = static_cast<int>(units);
    return true;
}

} // namespace

void FormatNumber(double x, int decimals, wchar_t* text)
{
    x *= kNudge;
    if (!std::isfinite(x)) {
        WriteUnavailable(text);
        return;
    }
    if (decimals < 0) {
        decimals = 0;
    } else if (decimals > kMaxDecimals) {
        decimals = kMaxDecimals;
    }
    // For 0 the logarithm is -inf: fixed form with every decimal. Otherwise it lies between
    // about -324 and 309, so truncating it to an int is safe.
    const double logarithm = std::log10(std::fabs(x));
    if (std::isfinite(logarithm)) {
        const int e = static_cast<int>(logarithm);
        if (e > 9) {
            swprintf_s(text, kValueTextCapacity, L"%.7e", x);
            return;
        }
        if (decimals + e > 9) {
            decimals = 9 - e;
        }
    }
    swprintf_s(text, kValueTextCapacity, L"%.*f", decimals, x);
}

void FormatTurnFraction(double angle, int decimals, unsigned units, wchar_t* text)
{
    if (!std::isfinite(angle)) {
        WriteUnavailable(text);
        return;
    }
    FormatNumber(angle * static_cast<double>(units) * 0.5 / kPi, decimals, text);
}

void FormatDegMin(double angle, wchar_t* text)
{
    int total = 0;
    if (!WholeUnits(angle, 10800.0, &total)) {
        WriteUnavailable(text);
        return;
    }
    const CAngleSigns& signs = AngleSigns();
    swprintf_s(text, kValueTextCapacity, L"%d%ls%d%ls", total / 60, signs.degree, total % 60,
               signs.minute);
}

void FormatDegMinSec(double angle, wchar_t* text)
{
    int total = 0;
    if (!WholeUnits(angle, 648000.0, &total)) {
        WriteUnavailable(text);
        return;
    }
    const CAngleSigns& signs = AngleSigns();
    swprintf_s(text, kValueTextCapacity, L"%d%ls%d%ls%d%ls", total / 3600, signs.degree,
               total / 60 % 60, signs.minute, total % 60, signs.second);
}

void FormatRadian(double angle, int decimals, wchar_t* text)
{
    if (!std::isfinite(angle)) {
        WriteUnavailable(text);
        return;
    }
    FormatNumber(angle, decimals, text);
}

void FormatAngle(double angle, wchar_t* text)
{
    switch (g_view.angleKind) {
    case 1:
        FormatDegMin(angle, text);
        break;
    case 2:
        FormatDegMinSec(angle, text);
        break;
    case 3:
        FormatRadian(angle, g_view.decimalRadian, text);
        break;
    case 4:
        FormatTurnFraction(angle, g_view.decimalGrad, 400, text);
        break;
    case 5:
        FormatTurnFraction(angle, g_view.decimalPercent, 100, text);
        break;
    case 6:
        FormatTurnFraction(angle, g_view.decimalMil, 6400, text);
        break;
    case 7:
        FormatTurnFraction(angle, g_view.decimalOthers, g_view.circ, text);
        break;
    default:
        FormatTurnFraction(angle, g_view.decimalDegree, 360, text);
        break;
    }
}

void SetFieldText(HWND panel, int id, const wchar_t* text)
{
    wchar_t shown[kValueTextCapacity];
    if (GetDlgItemTextW(panel, id, shown, kValueTextCapacity) > 0 && wcscmp(shown, text) == 0) {
        return;
    }
    SetDlgItemTextW(panel, id, text);
}

void SetNumberText(HWND panel, int id, double x, int decimals)
{
    wchar_t text[kValueTextCapacity];
    FormatNumber(x, decimals, text);
    SetFieldText(panel, id, text);
}

void SetTurnFractionText(HWND panel, int id, double angle, int decimals, unsigned units)
{
    wchar_t text[kValueTextCapacity];
    FormatTurnFraction(angle, decimals, units, text);
    SetFieldText(panel, id, text);
}

void SetDegMinText(HWND panel, int id, double angle)
{
    wchar_t text[kValueTextCapacity];
    FormatDegMin(angle, text);
    SetFieldText(panel, id, text);
}

void SetDegMinSecText(HWND panel, int id, double angle)
{
    wchar_t text[kValueTextCapacity];
    FormatDegMinSec(angle, text);
    SetFieldText(panel, id, text);
}

void SetRadianText(HWND panel, int id, double angle)
{
    wchar_t text[kValueTextCapacity];
    FormatRadian(angle, g_view.decimalRadian, text);
    SetFieldText(panel, id, text);
}

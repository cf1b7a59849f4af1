#include "core/format.h"
#include <climits>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include "core/view.h"

CAngleSigns g_angleSigns = {L"\u00b0", L"\u2032", L"\u2033"};    // ° ′ ″

namespace {

const wchar_t kUnavailable[] = L"-";
// More decimals than this could not fit the text buffer; the settings never ask for more than 7.
const int kMaxDecimals = 40;

void WriteUnavailable(wchar_t* text)
{
    wcscpy_s(text, kValueTextCapacity, kUnavailable);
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
    const CAngleSigns& signs = g_angleSigns;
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
    const CAngleSigns& signs = g_angleSigns;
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
    switch (g_view.general.angleKind) {
    case 1:
        FormatDegMin(angle, text);
        break;
    case 2:
        FormatDegMinSec(angle, text);
        break;
    case 3:
        FormatRadian(angle, g_view.general.decimalRadian, text);
        break;
    case 4:
        FormatTurnFraction(angle, g_view.general.decimalGrad, 400, text);
        break;
    case 5:
        FormatTurnFraction(angle, g_view.general.decimalPercent, 100, text);
        break;
    case 6:
        FormatTurnFraction(angle, g_view.general.decimalMil, 6400, text);
        break;
    case 7:
        FormatTurnFraction(angle, g_view.general.decimalOthers, g_view.general.circ, text);
        break;
    default:
        FormatTurnFraction(angle, g_view.general.decimalDegree, 360, text);
        break;
    }
}

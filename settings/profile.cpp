/*
 * Moves the settings between memory (g_view, layeredDesig and layeredAlpha) and an INI file. One
 * walk, ProfileSettingsWith, serves both directions: its load flag makes each Sync helper read or
 * write a key, and values read are brought into range on the way in. A load runs the walk with a
 * parsed CIniSections set for it; a save runs it with a list of edits set, which is then written
 * in one go. LoadLanguageSetting, called first at start-up, leaves its parsed file in g_startRead,
 * and the next load through ProfileSettings takes that over if the file is unchanged.
 */
#include "settings/profile.h"
#include <stdlib.h>
#include <wchar.h>
#include <memory>
#include <vector>
#include "core/loupe_geometry.h"
#include "core/monitors.h"
#include "core/view.h"
#include "settings/ini_edit.h"
#include "settings/ini_sections.h"
#include "settings/profile_keys.h"
#include "settings/settings_file.h"
#include "settings/calibration_profile.h"
#include "settings/results_profile.h"

namespace {

const wchar_t kMainSection[] = L"Kowrel";
const wchar_t kFrameSection[] = L"Frame Section";
const wchar_t kLayeredSection[] = L"Layered";

// Indexed by marker index, like kTenDefaults and TenAt. The three must keep one order, or a marker
// would load another one's section.
const wchar_t* const kMarkerSections[kMarkerCount] = {
    L"ModelA", L"ModelB", L"VertexA", L"VertexB", L"VertexC",
    L"I", L"O", L"H", L"G", L"IA", L"IB", L"IC",
};

const COLORREF kWhite = RGB(255, 255, 255);
const int kFrameDefaultX = 64;
const int kFrameDefaultY = 256;
// Two different cases: a missing Alpha key gives 128, while a key that is present but outside
// 0..255 gives 191.
const int kAlphaDefault = 128;
const int kAlphaFallback = 191;

struct TenDefaults {
    int pointX;
    int pointY;
    COLORREF haikei;
    int muki;
};

// One row per marker index. A row supplies the values for keys missing from that marker's section,
// and its muki also replaces a direction that is out of range. DefaultMarkerTip and
// DefaultMarkerMuki read the same rows.
const TenDefaults kTenDefaults[kMarkerCount] = {
    {100, 100, RGB(128, 0, 0), 1},
    {200, 100, RGB(128, 0, 0), 1},
    {100, 150, RGB(255, 0, 0), 1},
    {235, 150, RGB(255, 0, 0), 1},
    {100, 200, RGB(255, 0, 0), 1},
    {0, 0, RGB(0, 128, 0), 2},
    {0, 0, RGB(0, 128, 0), 2},
    {0, 0, RGB(0, 128, 0), 2},
    {0, 0, RGB(0, 128, 0), 2},
    {0, 0, RGB(0, 128, 0), 2},
    {0, 0, RGB(0, 128, 0), 2},
    {0, 0, RGB(0, 128, 0), 2},
};

void WriteSigned(const wchar_t* path, const wchar_t* section, const wchar_t* key, int value)
{
    wchar_t text[128];
    swprintf_s(text, 128, L"%d", value);
    WriteProfileText(path, section, key, text);
}

// Kept apart from WriteSigned because "%d" would write a value above 2147483647 as a negative
// number, 4294967295 as -1.
void WriteUnsigned(const wchar_t* path, const wchar_t* section, const wchar_t* key, unsigned value)
{
    wchar_t text[128];
    swprintf_s(text, 128, L"%u", value);
    WriteProfileText(path, section, key, text);
}

// Each key is read or written by one call, so that both directions keep one order.
void SyncInt(const wchar_t* path, bool load, const wchar_t* section, const wchar_t* key,
             int& field, int fallback)
{
    if (load) {
        // The reader works in UINT, and the casts carry negative numbers through it: "-5" arrives
        // as 4294967291 and becomes -5 again. A negative fallback survives in the same way.
        field = static_cast<int>(ReadProfileValue(path, section, key, static_cast<UINT>(fallback)));
    } else {
        WriteSigned(path, section, key, field);
    }
}

void SyncUnsigned(const wchar_t* path, bool load, const wchar_t* section, const wchar_t* key,
                  unsigned& field, unsigned fallback)
{
    if (load) {
        field = ReadProfileValue(path, section, key, fallback);
    } else {
        WriteUnsigned(path, section, key, field);
    }
}

// A colour is the low 24 bits: a hand-edited value with more (4294967295) would match no colour
// key of the windows that draw it.
void SyncColour(const wchar_t* path, bool load, const wchar_t* section, const wchar_t* key,
                COLORREF& field, COLORREF fallback)
{
    if (load) {
        field = ReadProfileValue(path, section, key, fallback) & 0xFFFFFFu;
    } else {
        WriteUnsigned(path, section, key, static_cast<unsigned>(field));
    }
}

void SyncBool(const wchar_t* path, bool load, const wchar_t* section, const wchar_t* key,
              bool& field, bool fallback)
{
    if (load) {
        // Any non-zero number counts as true, so a 2 in the file loads as true and is saved as 1.
        field = ReadProfileValue(path, section, key, fallback ? 1 : 0) != 0;
    } else {
        WriteSigned(path, section, key, field ? 1 : 0);
    }
}

// One scalar key of section "Kowrel", the field it holds and how a value read is brought into
// range. Exactly one of flag, number and count is set.
template <class Owner>
struct CIniKey {
    const wchar_t* key;
    bool Owner::*flag;          // "%d", 0 or 1; non-zero is true
    int Owner::*number;         // "%d"; a signed value outside low..high becomes fallback
    unsigned Owner::*count;     // "%u"; brought into low..high, or above high becomes fallback
    bool clamped;               // count: clamped into low..high rather than replaced;
                                // flag: only 0 and 1 are taken, any other value becomes missing
    long long missing;          // the value when the key is missing
    // long long holds the full range of both int and unsigned, so one struct can carry the limits
    // of either kind of field.
    long long low;
    long long high;
    long long fallback;
};

// With clamped false, SyncKey takes the plain SyncBool path, and low, high and fallback are not
// consulted.
template <class Owner>
constexpr CIniKey<Owner> Flag(const wchar_t* key, bool Owner::*field, bool missing)
{
    return CIniKey<Owner>{key, field, nullptr, nullptr, false, missing ? 1 : 0, 0, 1, 0};
}

// Differs from Flag only in clamped, which makes SyncKey refuse numbers other than 0 and 1.
// Circles=2 therefore loads as its missing value, false, while Temae=2, a Flag, loads as true.
template <class Owner>
constexpr CIniKey<Owner> Switch(const wchar_t* key, bool Owner::*field, bool missing)
{
    return CIniKey<Owner>{key, field, nullptr, nullptr, true, missing ? 1 : 0, 0, 1, 0};
}

// missing and fallback answer different questions: the first stands in for an absent key, the
// second for a value outside low..high. DecimalRadian=0 is below 1 and becomes 4.
template <class Owner>
constexpr CIniKey<Owner> Number(const wchar_t* key, int Owner::*field, int missing, int low, int high,
                                int fallback)
{
    return CIniKey<Owner>{key, nullptr, field, nullptr, false, missing, low, high, fallback};
}

// Out-of-range values go to the nearest limit, so the fallback slot is unused. Unit=3 becomes 10;
// Unit=-1 is read as 4294967295 and becomes 65535.
template <class Owner>
constexpr CIniKey<Owner> Clamped(const wchar_t* key, unsigned Owner::*field, unsigned missing,
                                 unsigned low, unsigned high)
{
    return CIniKey<Owner>{key, nullptr, nullptr, field, true, missing, low, high, 0};
}

// The field is unsigned, so testing against high is enough: ModelRadio=2 and ModelRadio=-1 both
// give the fallback 0.
template <class Owner>
constexpr CIniKey<Owner> Choice(const wchar_t* key, unsigned Owner::*field, unsigned missing,
                                unsigned high, unsigned fallback)
{
    return CIniKey<Owner>{key, nullptr, nullptr, field, false, missing, 0, high, fallback};
}

// Handles one table row by whichever member pointer is set. The range rules apply on load alone; a
// save writes the field as it stands, so code that changes a field has to keep it in range itself.
template <class Owner>
void SyncKey(const wchar_t* path, bool load, const CIniKey<Owner>& k, Owner& owner)
{
    // Read as a number first, since SyncBool would already have turned a 2 into true. On save the
    // test fails and the key goes through the SyncBool branch below.
    if (k.flag && k.clamped && load) {
        const int value = static_cast<int>(ReadProfileValue(path, kMainSection, k.key,
                                                     static_cast<UINT>(k.missing)));
        owner.*k.flag = InRangeOr(value, 0, 1, static_cast<int>(k.missing)) != 0;
    } else if (k.flag) {
        SyncBool(path, load, kMainSection, k.key, owner.*k.flag, k.missing != 0);
    } else if (k.number) {
        int& field = owner.*k.number;
        SyncInt(path, load, kMainSection, k.key, field, static_cast<int>(k.missing));
        if (load) {
            field = InRangeOr(field, static_cast<int>(k.low), static_cast<int>(k.high),
                              static_cast<int>(k.fallback));
        }
    } else if (k.count) {
        unsigned& field = owner.*k.count;
        // The raw value is stored in the field first and then corrected in place, as in the branch
        // above.
        SyncUnsigned(path, load, kMainSection, k.key, field, static_cast<unsigned>(k.missing));
        if (load) {
            field = k.clamped ? ClampUnsigned(field, static_cast<unsigned>(k.low),
                                              static_cast<unsigned>(k.high))
                              : AtMostOr(field, static_cast<unsigned>(k.high),
                                         static_cast<unsigned>(k.fallback));
        }
    }
}

// The keys after the row arrays, in the order in which they are read and written.
const CIniKey<CGeneralSettings> kGeneralKeys[] = {
    Flag(L"Temae", &CGeneralSettings::temae, false),
    Number(L"DecimalLength", &CGeneralSettings::decimalLength, 2, 0, 5, 2),
    Number(L"AngleKind", &CGeneralSettings::angleKind, 0, 0, 7, 0),
    Number(L"DecimalDegree", &CGeneralSettings::decimalDegree, 0, 0, 5, 0),
    Number(L"DecimalRadian", &CGeneralSettings::decimalRadian, 4, 1, 7, 4),
    Number(L"DecimalGrad", &CGeneralSettings::decimalGrad, 0, 0, 5, 0),
    Number(L"DecimalPercent", &CGeneralSettings::decimalPercent, 0, 0, 5, 0),
    Number(L"DecimalMil", &CGeneralSettings::decimalMil, 0, 0, 5, 0),
    Number(L"DecimalOthers", &CGeneralSettings::decimalOthers, 2, 0, 5, 2),
    Clamped(L"Circ", &CGeneralSettings::circ, 360, 1, 65535),
    Number(L"DecimalSquare", &CGeneralSettings::decimalSquare, 1, 0, 5, 1),
    Number(L"DecimalGaisetsuen", &CGeneralSettings::decimalGaisetsuen, 1, 0, 5, 1),
    Choice(L"ModelRadio", &CGeneralSettings::modelRadio, 0, 1, 0),
    Clamped(L"Unit", &CGeneralSettings::unit, 100, 10, 65535),
};

// Keys of the live state that the settings dialog does not edit; they follow the keys above.
const CIniKey<CView> kViewKeys[] = {
    Clamped(L"Scale", &CView::scale, 100, 1, 100000),
    Flag(L"Loupe", &CView::loupe, true),
    Number(L"LoupeZoom", &CView::loupeZoom, kLoupeZoomDefault, kLoupeZoomMin, kLoupeZoomMax, kLoupeZoomDefault),
    Switch(L"Outline", &CView::outline, true),
    Switch(L"Circles", &CView::circles, false),
};

// ModelB follows ModelA, IB and IC follow IA; only the direction stays their own.
void ShareAppearance()
{
    // Needs the markers already loaded. ModelB, IB and IC do read colours from their own sections,
    // but the values are replaced here, so editing those keys by hand changes nothing.
    CTen& modelA = g_view.model[0];
    CTen& modelB = g_view.model[1];
    modelB.show = modelA.show;
    modelB.haikei = modelA.haikei;
    modelB.mojiIro = modelA.mojiIro;
    for (int i = 1; i < 3; ++i) {
        g_view.excentre[i].show = g_view.excentre[0].show;
        g_view.excentre[i].haikei = g_view.excentre[0].haikei;
        g_view.excentre[i].mojiIro = g_view.excentre[0].mojiIro;
    }
}

} // namespace

unsigned AtMostOr(unsigned value, unsigned high, unsigned fallback)
{
    return value > high ? fallback : value;
}

int ClampSigned(int value, int low, int high)
{
    if (value < low) {
        return low;
    }
    return value > high ? high : value;
}

unsigned ClampUnsigned(unsigned value, unsigned low, unsigned high)
{
    if (value < low) {
        return low;
    }
    return value > high ? high : value;
}

void RepairRowOrder(int* showIchi, int count)
{
    // Leaves the array untouched and keeps a negative count from turning into a huge size in the
    // cast below.
    if (count <= 0) {
        return;
    }
    // If count values all lie in 0..count - 1 and none repeats, none can be missing, so these two
    // tests suffice. {2, 0, 1} is kept; {0, 2, 2} fails at the second 2 and becomes {0, 1, 2}.
    std::vector<bool> seen(static_cast<size_t>(count), false);
    bool valid = true;
    for (int s = 0; s < count && valid; ++s) {
        const int row = showIchi[s];
        if (row < 0 || row >= count || seen[static_cast<size_t>(row)]) {
            valid = false;
        } else {
            seen[static_cast<size_t>(row)] = true;
        }
    }
    // The whole order is reset, because a repeated number does not tell which of its rows was
    // meant.
    if (!valid) {
        for (int s = 0; s < count; ++s) {
            showIchi[s] = s;
        }
    }
}

int ClampFrameCoordinate(int value, int areaSize, int windowSize)
{
    // The limit turns negative when the window is larger than the area. For an area of 800 and a
    // window of 1000 it is -200: a value of 50 first drops to -200 and is then raised to 0, so the
    // near edge stays in view. Swapping the two tests would return -200.
    const int limit = areaSize - windowSize;
    if (value > limit) {
        value = limit;
    }
    if (value < 0) {
        value = 0;
    }
    return value;
}

RECT ChooseFrameArea(bool temae, int screenWidth, int screenHeight, const RECT* workArea)
{
    const RECT screen = {0, 0, screenWidth, screenHeight};
    if (temae) {
        // A screen size of 0 would make an empty area, so the work area is taken instead if there
        // is one.
        if ((screenWidth == 0 || screenHeight == 0) && workArea) {
            return *workArea;
        }
        return screen;
    }
    return workArea ? *workArea : screen;
}

void GetFrameArea(RECT* area)
{
    RECT work;
    // work is filled in only when the call succeeds, so it is passed on only then and null
    // otherwise.
    const bool haveWork = SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) != FALSE;
    *area = ChooseFrameArea(g_view.general.temae, GetSystemMetrics(SM_CXSCREEN),
                            GetSystemMetrics(SM_CYSCREEN), haveWork ? &work : nullptr);
}

// Only the corner comes from the file; the panel keeps its present size. ClampPanelPosition uses
// g_desktop and the Temae flag, so both must be up to date before this runs.
void LoadFramePosition(HWND panel, const wchar_t* path)
{
    RECT window = {0, 0, 0, 0};
    GetWindowRect(panel, &window);
    const int w = window.right - window.left;
    const int h = window.bottom - window.top;
    // Virtual-screen pixels: wholly on the monitor nearest to the saved corner, on the desktop as
    // the panel's start-up has just read it.
    const POINT corner = ClampPanelPosition(
        g_desktop, static_cast<int>(ReadProfileValue(path, kFrameSection, L"IchiX", kFrameDefaultX)),
        static_cast<int>(ReadProfileValue(path, kFrameSection, L"IchiY", kFrameDefaultY)), w, h,
        g_view.general.temae);
    const int x = corner.x;
    const int y = corner.y;
    WINDOWPLACEMENT placement = {};
    placement.length = sizeof(placement);
    // The present placement is fetched first so that the fields not set below go back unchanged.
    if (!GetWindowPlacement(panel, &placement)) {
        return;
    }
    placement.rcNormalPosition.left = x;
    placement.rcNormalPosition.top = y;
    placement.rcNormalPosition.right = x + w;
    placement.rcNormalPosition.bottom = y + h;
    // SetWindowPlacement also applies a show state; with SW_HIDE the panel is positioned without
    // appearing.
    placement.showCmd = SW_HIDE;
    SetWindowPlacement(panel, &placement);
}

// Takes the restored rectangle, not the current one, so a minimised panel still saves the corner
// it returns to.
void SaveFramePosition(const wchar_t* path, const WINDOWPLACEMENT& placement)
{
    WriteSigned(path, kFrameSection, L"IchiX", placement.rcNormalPosition.left);
    WriteSigned(path, kFrameSection, L"IchiY", placement.rcNormalPosition.top);
}

// Loads or saves one marker. An index out of range returns before ten is touched. Which keys are
// handled depends on the index and the direction: a load reads more than a save writes, because
// some values are worked out or copied from another marker.
void ProfileTen(int markerIndex, CTen& ten, const wchar_t* path, bool load, const wchar_t* section)
{
    if (markerIndex < 0 || markerIndex >= kMarkerCount) {
        return;
    }
    ten.markerIndex = markerIndex;
    // These two values belong to no single marker. Tying them to ModelA reads or writes them once
    // per pass.
    if (markerIndex == kModelA) {
        SyncBool(path, load, kLayeredSection, L"Desig", layeredDesig, false);
        SyncInt(path, load, kLayeredSection, L"Alpha", layeredAlpha, kAlphaDefault);
        if (load) {
            layeredAlpha = InRangeOr(layeredAlpha, 0, 255, kAlphaFallback);
        }
    }
    const TenDefaults& d = kTenDefaults[markerIndex];
    const bool userPlaced = markerIndex < kFirstPlacedMarker;
    const bool isVertex = markerIndex >= kVertexA && markerIndex <= kVertexC;
    // The position of a marker from kFirstPlacedMarker on is not saved. A load still reads one if
    // the file has it, and otherwise gives (0, 0).
    if (load || userPlaced) {
        SyncInt(path, load, section, L"PointX", ten.pointX, d.pointX);
        SyncInt(path, load, section, L"PointY", ten.pointY, d.pointY);
    }
    if (load) {
        // No screen is that large; beyond it a hand-edited position could overflow the window
        // arithmetic of the marker's shape before anything else moves the marker.
        ten.pointX = ClampSigned(ten.pointX, -kCentreCoordinateLimit, kCentreCoordinateLimit);
        ten.pointY = ClampSigned(ten.pointY, -kCentreCoordinateLimit, kCentreCoordinateLimit);
    }
    SyncColour(path, load, section, L"Haikei", ten.haikei, d.haikei);
    SyncColour(path, load, section, L"MojiIro", ten.mojiIro, kWhite);
    SyncInt(path, load, section, L"Muki", ten.muki, d.muki);
    if (load) {
        // A bad direction returns to the marker's own default: Muki=9 gives 1 for ModelA and 2 for
        // I.
        ten.muki = InRangeOr(ten.muki, 0, 7, d.muki);
    }
    if (load) {
        // Vertices are shown whatever the file says; a Show key in their sections is not read.
        if (isVertex) {
            ten.show = true;
        } else {
            // With the key missing, the model markers start visible and the placed ones hidden.
            SyncBool(path, load, section, L"Show", ten.show, userPlaced);
        }
    } else if (markerIndex == kModelA ||
               (markerIndex >= kFirstPlacedMarker && markerIndex <= kExcentreA)) {
        // ModelB, IB and IC copy their visibility from ModelA and IA, and vertices have none to
        // store, so no Show key is written for them.
        SyncBool(path, load, section, L"Show", ten.show, false);
    }
}

namespace {

// The shared walk for both directions. It does not choose where values come from or go to:
// LoadProfileFrom and SaveProfileTo set that up around the call. Two orders matter inside: the
// general keys come before the panel position, and the marker loop before ShareAppearance.
void ProfileSettingsWith(HWND panel, bool load, const wchar_t* path)
{
    CView& v = g_view;
    wchar_t key[32];
    for (int i = 0; i < 16; ++i) {
        // "%X" gives one-character suffixes, MakeIro0 to MakeIro9 and then MakeIroA to MakeIroF.
        // The defaults form a grey ramp from 0 to 240 in steps of 16.
        swprintf_s(key, 32, L"MakeIro%X", i);
        SyncColour(path, load, kMainSection, key, v.makeIro[i], RGB(16 * i, 16 * i, 16 * i));
    }
    SyncInt(path, load, kMainSection, L"OptionPage", v.optionPage, 0);
    if (load) {
        // The cast makes a negative page huge, so one upper bound covers both ends: -1 becomes
        // 4294967295 and, like 2, gives page 0.
        v.optionPage = static_cast<int>(AtMostOr(static_cast<unsigned>(v.optionPage), 1, 0));
    }
    for (int i = 0; i < kRowCount; ++i) {
        swprintf_s(key, 32, L"ShowCheck%X", i);
        // Without a key, rows 0 to 5 and row 9 are switched on.
        SyncBool(path, load, kMainSection, key, v.general.showCheck[i], i < 6 || i == 9);
        swprintf_s(key, 32, L"ShowIchi%X", i);
        SyncInt(path, load, kMainSection, key, v.general.showIchi[i], i);
    }
    // Done once the whole array is read, because a repeated row number shows only when the entries
    // are compared.
    if (load) {
        RepairRowOrder(v.general.showIchi, kRowCount);
    }
    for (const CIniKey<CGeneralSettings>& k : kGeneralKeys) {
        SyncKey(path, load, k, v.general);
    }
    for (const CIniKey<CView>& k : kViewKeys) {
        SyncKey(path, load, k, v);
    }
    ProfileUnitName(path, load);
    // Snap: 0 or 1; any other value, like a missing key, leaves snapping off.
    int snap = v.snap ? 1 : 0;
    // Passed through an int because SyncBool would accept a 2 as true.
    SyncInt(path, load, kMainSection, L"Snap", snap, 0);
    if (load) {
        v.snap = InRangeOr(snap, 0, 1, 0) == 1;
    }

    // A language the user chose is kept as it was written; none is added.
    if (load) {
        ReadLanguageSetting(path, v.language, kLanguageCapacity);
    } else if (v.language[0]) {
        WriteProfileText(path, kMainSection, L"Language", v.language);
    }

    // The folder of the last saved picture, written once there is one; one too long for the
    // field would be another folder, and is none.
    if (load) {
        const std::wstring folder = ReadProfileText(path, kMainSection, L"PictureFolder");
        // Cleared first, so that a folder that is refused leaves none rather than the one held
        // before.
        v.pictureFolder[0] = L'\0';
        // Strictly less leaves room for the terminating null. wcscpy_s treats a text that does not
        // fit as an invalid parameter, so the length is tested beforehand.
        if (folder.size() < kPictureFolderCapacity) {
            wcscpy_s(v.pictureFolder, kPictureFolderCapacity, folder.c_str());
        }
    } else if (v.pictureFolder[0]) {
        WriteProfileText(path, kMainSection, L"PictureFolder", v.pictureFolder);
    }

    // The placement area depends on Temae, read above.
    if (panel) {
        if (load) {
            LoadFramePosition(panel, path);
        } else {
            WINDOWPLACEMENT placement = {};
            placement.length = sizeof(placement);
            // If the placement cannot be had, IchiX and IchiY are not written at all, rather than
            // written as zeros.
            if (GetWindowPlacement(panel, &placement)) {
                SaveFramePosition(path, placement);
            }
        }
    }

    for (int i = 0; i < kMarkerCount; ++i) {
        ProfileTen(i, *TenAt(i), path, load, kMarkerSections[i]);
    }
    ShareAppearance();
    ProfileCalibrations(path, load);
    ProfileResultColumns(path, load);
}

} // namespace

namespace {

// Loads every setting from path; the file's own sections say whether it could be read.
void LoadProfileFrom(HWND panel, const wchar_t* path, CIniSections& sections)
{
    // The previous sections are put back after the walk, because this object belongs to the caller
    // and must not stay in use once it is gone. Without a path nothing is set and nothing needs
    // restoring.
    CIniSections* const outer = path ? LoadFromSections(&sections) : nullptr;
    ProfileSettingsWith(panel, true, path);
    if (path) {
        LoadFromSections(outer);
    }
}

} // namespace

bool ProfileSettingsAt(HWND panel, bool load, const wchar_t* path)
{
    if (!load) {
        return SaveProfileTo(panel, path, nullptr);
    }
    CIniSections sections(path);
    LoadProfileFrom(panel, path, sections);
    // Tells only that there was a path. A file that is missing or unreadable still gives true,
    // with the defaults loaded.
    return path != nullptr;
}

bool SaveProfileTo(HWND panel, const wchar_t* path, const std::string* base)
{
    std::vector<CIniEdit> edits;
    // During the walk the values are only gathered in edits. The earlier target is restored before
    // SaveIniEdits runs, since edits is local and must not be written to after this function ends.
    std::vector<CIniEdit>* const outer = SaveIntoEdits(&edits);
    ProfileSettingsWith(panel, false, path);
    SaveIntoEdits(outer);
    // A null path stops here with false, and the gathered edits are dropped.
    return path && SaveIniEdits(path, edits, base);
}

void ReadLanguageSetting(const wchar_t* path, wchar_t* text, int capacity)
{
    if (capacity <= 0) {
        return;
    }
    // capacity counts the terminating null, and _TRUNCATE shortens a longer text instead of
    // failing: with capacity 4, "french" becomes "fre".
    wcsncpy_s(text, static_cast<size_t>(capacity), ReadProfileText(path, kMainSection, L"Language").c_str(), _TRUNCATE);
}

namespace {

// The settings file as the start read it for the language, kept for the load that follows moments
// later while the file's size and time say it is unchanged, so that a large file is read once.
struct CStartRead {
    // Empty when the file's size and time could not be had; the kept sections are then not reused.
    std::wstring stamp;
    std::unique_ptr<CIniSections> sections;
};
// Filled by LoadLanguageSetting and emptied by the next load in ProfileSettings, so the parsed
// file does not stay in memory for the whole run.
CStartRead g_startRead;

// The file's path, size and last write time in one text; empty when it cannot be had.
std::wstring FileStamp(const wchar_t* path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!path || !GetFileAttributesExW(path, GetFileExInfoStandard, &data)) {
        return std::wstring();
    }
    wchar_t text[96];
    // The bars keep neighbouring numbers apart: without them 1 and 23 would read the same as 12
    // and 3. Four numbers of at most 10 digits and four bars make 44 characters, well within 96.
    swprintf_s(text, 96, L"|%lu|%lu|%lu|%lu", data.nFileSizeHigh, data.nFileSizeLow, data.ftLastWriteTime.dwHighDateTime,
               data.ftLastWriteTime.dwLowDateTime);
    return path + std::wstring(text);
}

} // namespace

void LoadLanguageSetting()
{
    std::vector<wchar_t> path(kIniPathCapacity, L'\0');
    const wchar_t* const file = SettingsReadPath(path.data(), path.size()) ? path.data() : nullptr;
    // The stamp is taken before the file is read. A change between the two steps then makes the
    // later comparison fail and forces a new read; in the other order the stale text would pass as
    // current.
    g_startRead.stamp = FileStamp(file);
    g_startRead.sections.reset(new CIniSections(file));
    wcsncpy_s(g_view.language, kLanguageCapacity, g_startRead.sections->ReadText(kMainSection, L"Language", L"").c_str(),
              _TRUNCATE);
}

bool ProfileSettings(HWND panel, bool load)
{
    if (!load) {
        // SaveProfileTo is handed over as the writer, so SaveSettings decides on the path and the
        // base bytes and calls it with them.
        return SaveSettings(panel, SaveProfileTo);
    }
    std::vector<wchar_t> path(kIniPathCapacity, L'\0');
    const wchar_t* const file = SettingsReadPath(path.data(), path.size()) ? path.data() : nullptr;
    // Moving the pointer out means the kept sections serve one load at most; later loads parse the
    // file again.
    std::unique_ptr<CIniSections> read(std::move(g_startRead.sections));
    // Reuse needs a kept read, a stamp that could be had, and the same stamp and path now. An
    // empty stamp is ruled out explicitly, since two failed lookups would otherwise compare equal.
    const bool unchanged = read && !g_startRead.stamp.empty() && g_startRead.stamp == FileStamp(file) &&
                           read->path == (file ? file : L"");
    g_startRead.stamp.clear();
    if (!unchanged) {
        read.reset(new CIniSections(file));
    }
    LoadProfileFrom(panel, file, *read);
    // Checked after the load, so the settings already hold their defaults when the file is
    // reported as unreadable.
    if (!read->readable) {
        // Saving defaults into it, or beside it, would hide what it holds.
        NoteSettingsUnreadable(file, read->error);
    }
    return file != nullptr;
}

POINT DefaultMarkerTip(int markerIndex)
{
    // An index out of range gives (0, 0), the same tip the table holds for the placed markers.
    POINT tip = {0, 0};
    if (markerIndex >= 0 && markerIndex < kMarkerCount) {
        tip.x = kTenDefaults[markerIndex].pointX;
        tip.y = kTenDefaults[markerIndex].pointY;
    }
    return tip;
}

int DefaultMarkerMuki(int markerIndex)
{
    // 2 is also the table's direction for markers 5 to 11, so an unknown index is treated like one
    // of those.
    return markerIndex >= 0 && markerIndex < kMarkerCount ? kTenDefaults[markerIndex].muki : 2;
}

POINT DefaultPanelCorner()
{
    // The same numbers that LoadFramePosition uses for missing IchiX and IchiY keys, so both agree
    // on where the panel starts.
    const POINT corner = {kFrameDefaultX, kFrameDefaultY};
    return corner;
}

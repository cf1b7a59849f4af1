/*
 * Builds the path of the results file from the folder of the settings file, and moves the column
 * widths between g_resultColumnWidths and the settings. One loop serves both directions, so a load
 * and a save use the same pairing of key numbers and columns. Saved widths go through
 * WriteProfileText, which queues them while a save is gathering edits.
 */
#include "settings/results_profile.h"
#include <wchar.h>
#include <string>
#include <vector>
#include "settings/ini_sections.h"
#include "settings/profile_keys.h"
#include "settings/safe_file.h"
#include "settings/settings_file.h"

CFileWriter g_resultsWriter = WriteFileReplacing;
// Indexed by column, not by key number; all zero until a load fills it.
int g_resultColumnWidths[kResultColumnCount];

namespace {

const wchar_t kFileName[] = L"kowrel-results.csv";
const wchar_t kSection[] = L"Results";
const int kWidestColumn = 2000;

int DefaultWidth(int column)
{
    if (column == kColumnNumber) {
        return 40;
    }
    if (column == kColumnTime) {
        return 136;
    }
    if (column == kColumnNote) {
        return 120;
    }
    if (column < kColumnUnit) {
        // Figure columns alternate from the first one: offsets 0, 2, 4 get 64, offsets 1, 3, 5 get
        // 48.
        return (column - kColumnFirstFigure) % 2 == 0 ? 64 : 48;
    }
    if (column == kColumnCalibration) {
        return 90;
    }
    if (column == kColumnAngleUnit) {
        return 72;
    }
    if (column < kColumnFirstVertex) {
        return 64;
    }
    return 44;
}

// The column of width key WidthN: the angle unit, the column added last, has the last number, so
// that the widths an older file keeps stay with their columns.
int ColumnOfWidthKey(int key)
{
    if (key == kResultColumnCount - 1) {
        return kColumnAngleUnit;
    }
    // Keys from the angle unit's position on skip over it, so each column has exactly one key.
    return key < kColumnAngleUnit ? key : key + 1;
}

} // namespace

bool ResultsPathBeside(const wchar_t* settingsPath, wchar_t* path, size_t capacity)
{
    if (!settingsPath || !path || capacity == 0) {
        return false;
    }
    std::wstring folder = settingsPath;
    const size_t slash = folder.find_last_of(L"\\/");
    if (slash == std::wstring::npos) {
        return false;
    }
    // The separator stays, so the file name can be appended directly.
    folder.resize(slash + 1);
    const std::wstring full = folder + kFileName;
    // The extra one is the terminator. Checked first because wcscpy_s treats a short buffer as an
    // invalid parameter instead of returning quietly.
    if (full.size() + 1 > capacity) {
        return false;
    }
    wcscpy_s(path, capacity, full.c_str());
    return true;
}

bool ResultsFilePath(wchar_t* path, size_t capacity)
{
    std::vector<wchar_t> settings(kIniPathCapacity, L'\0');
    return SettingsFilePath(settings.data(), settings.size()) && ResultsPathBeside(settings.data(), path, capacity);
}

void ProfileResultColumns(const wchar_t* path, bool load)
{
    // The file as the load in progress read it, its keys looked up in memory; a save reads nothing.
    const CIniSections* loading = LoadingSections(path);
    const CIniSections own(loading || !load ? nullptr : path);
    const CIniSections& sections = loading ? *loading : own;
    for (int n = 0; n < kResultColumnCount; ++n) {
        const int i = ColumnOfWidthKey(n);
        wchar_t key[16];
        swprintf_s(key, 16, L"Width%d", n);
        if (load) {
            const int fallback = DefaultWidth(i);
            // The cast back to int makes a wrapped negative visible: 4294967291 becomes -5, which
            // InRangeOr then replaces with the default.
            const int width = path ? static_cast<int>(sections.ReadInt(kSection, key, static_cast<UINT>(fallback))) : fallback;
            g_resultColumnWidths[i] = InRangeOr(width, 0, kWidestColumn, fallback);
        } else if (path) {
            wchar_t text[16];
            swprintf_s(text, 16, L"%d", g_resultColumnWidths[i]);
            WriteProfileText(path, kSection, key, text);
        }
    }
}

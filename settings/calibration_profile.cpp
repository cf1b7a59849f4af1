/*
 * Moves the calibrations and the unit name between memory and the settings file, in the direction
 * given by the load flag. Loading reads the whole section once, gathers the entry numbers from its
 * Name keys, looks up six keys for each number and lets ParseCalibration decide whether the entry
 * is kept. Saving numbers the list afresh from 1 and erases what lies above it. The two share
 * g_entrySlots, which tells a save how far the file's old numbers reached.
 */
#include "settings/calibration_profile.h"
#include <wchar.h>
#include <algorithm>
#include <string>
#include <vector>
#include "core/calibration.h"
#include "core/view.h"
#include "settings/ini_sections.h"
#include "settings/profile.h"
#include "settings/settings_file.h"

namespace {

const wchar_t kSection[] = L"Calibrations";
const wchar_t kMainSection[] = L"Kowrel";
const int kLargestNumber = 9999;
// The highest entry number the file may hold: a save takes out the keys of the numbers above the list's.
int g_entrySlots = 0;

// A value as GetPrivateProfileStringW gives it: blanks around it and one pair of quotes dropped.
std::wstring Unquoted(const wchar_t* value)
{
    std::wstring text = value;
    // Blanks at the end go first, or a closing quote before them would not be the last character.
    // A lone quote mark stays, as a pair needs two characters.
    while (!text.empty() && (text.back() == L' ' || text.back() == L'\t')) {
        text.pop_back();
    }
    if (text.size() >= 2 && ((text.front() == L'"' && text.back() == L'"') ||
                             (text.front() == L'\'' && text.back() == L'\''))) {
        text = text.substr(1, text.size() - 2);
    }
    return text;
}

// The numbers N of the section's "NameN" keys, in increasing order.
std::vector<int> EntryNumbers(const wchar_t* lines)
{
    std::vector<int> numbers;
    // The section comes as zero-terminated lines, one after another, and an empty line ends it.
    for (const wchar_t* line = lines; *line; line += wcslen(line) + 1) {
        const wchar_t* p = line;
        while (*p == L' ' || *p == L'\t') {
            ++p;
        }
        if (_wcsnicmp(p, L"Name", 4) != 0) {
            continue;
        }
        p += 4;
        int n = 0;
        int digits = 0;
        // At most five digits are read, so n stays below 100000 and cannot overflow. In
        // "Name123456=" the 6 then stands where '=' is expected, and the line is passed over.
        while (*p >= L'0' && *p <= L'9' && digits < 5) {
            n = n * 10 + (*p - L'0');
            ++p;
            ++digits;
        }
        while (*p == L' ' || *p == L'\t') {
            ++p;
        }
        if (digits > 0 && *p == L'=' && n >= 1 && n <= kLargestNumber) {
            numbers.push_back(n);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    // A number that occurs twice would otherwise load the same entry twice; unique needs the
    // sorted order.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

void LoadCalibrations(const wchar_t* path)
{
    g_calibrations.clear();
    if (!path) {
        return;
    }
    std::vector<wchar_t> lines;
    // One read of the whole section.
    for (DWORD capacity = 8192; capacity <= (1u << 24); capacity *= 4) {
        lines.assign(capacity, L'\0');
        const DWORD got = GetPrivateProfileSectionW(kSection, lines.data(), capacity, path);
        if (got + 2 < capacity) {
            break;
        }
    }
    // Two more zeros make sure that the walk over the lines finds its empty last line.
    lines.push_back(L'\0');
    lines.push_back(L'\0');
    const char* const keyNames[6] = {"Name", "Mode", "Markers", "Pixels", "Value", "Unit"};
    const std::vector<int> numbers = EntryNumbers(lines.data());
    // The numbers are sorted, so the last is the highest. It counts even if its entry is
    // malformed, and a save can then clear that number's keys as well.
    g_entrySlots = numbers.empty() ? 0 : numbers.back();
    for (int n : numbers) {
        std::wstring values[6];
        const wchar_t* found[6];
        for (int k = 0; k < 6; ++k) {
            wchar_t key[32];
            swprintf_s(key, 32, L"%hs%d", keyNames[k], n);
            const wchar_t* value = FindIniValue(lines.data(), key);
            if (value) {
                values[k] = Unquoted(value);
                // Points into values[k], which lives until the end of this pass and is not changed
                // again, so the pointer holds through the ParseCalibration call.
                found[k] = values[k].c_str();
            } else {
                // Null marks a missing key, as distinct from a key with an empty value.
                found[k] = nullptr;
            }
        }
        CCalibration c;
        if (ParseCalibration(found[0], found[1], found[2], found[3], found[4], found[5], &c)) {
            AddCalibration(g_calibrations, c);
        }
    }
}

const wchar_t* const kCalibrationKeys[] = {L"Name", L"Mode", L"Markers", L"Pixels", L"Value", L"Unit"};

void WriteKey(const wchar_t* path, const wchar_t* key, int n, const std::wstring& value)
{
    WriteProfileText(path, kSection, (key + std::to_wstring(n)).c_str(), value.c_str());
}

void WriteCalibrations(const wchar_t* path)
{
    if (!path) {
        return;
    }
    int n = 1;
    // Numbers follow the list, not the file: entries loaded from 2, 5 and 9 are saved as 1, 2 and
    // 3.
    for (const CCalibration& c : g_calibrations) {
        // A key this entry does not have is taken out, so that an entry of another mode saved
        // under the same number leaves nothing behind.
        WriteKey(path, L"Name", n, c.name);
        WriteKey(path, L"Mode", n, c.onScreen ? L"0" : L"1");
        if (c.onScreen) {
            WriteKey(path, L"Markers", n,
                     std::to_wstring(c.model[0].x) + L"," + std::to_wstring(c.model[0].y) + L"," +
                         std::to_wstring(c.model[1].x) + L"," + std::to_wstring(c.model[1].y));
            EraseProfileKey(path, kSection, (L"Pixels" + std::to_wstring(n)).c_str());
        } else {
            WriteKey(path, L"Pixels", n, std::to_wstring(c.pixels));
            EraseProfileKey(path, kSection, (L"Markers" + std::to_wstring(n)).c_str());
        }
        WriteKey(path, L"Value", n, std::to_wstring(c.value));
        if (c.unitName[0]) {
            WriteKey(path, L"Unit", n, c.unitName);
        } else {
            EraseProfileKey(path, kSection, (L"Unit" + std::to_wstring(n)).c_str());
        }
        ++n;
    }
    // The numbers no entry uses any more, up to the highest one the file had: a deleted
    // calibration leaves no key behind.
    const int last = g_entrySlots > kCalibrationLimit ? g_entrySlots : kCalibrationLimit;
    for (; n <= last; ++n) {
        for (const wchar_t* key : kCalibrationKeys) {
            EraseProfileKey(path, kSection, (key + std::to_wstring(n)).c_str());
        }
    }
    // The list now fills the numbers from 1 without gaps, so its size is the highest number for
    // the next save.
    g_entrySlots = static_cast<int>(g_calibrations.size());
}

} // namespace

void ProfileCalibrations(const wchar_t* path, bool load)
{
    if (load) {
        LoadCalibrations(path);
    } else {
        WriteCalibrations(path);
    }
}

void ProfileUnitName(const wchar_t* path, bool load)
{
    wchar_t* name = g_view.general.unitName;
    if (load) {
        // Cleared before the path is looked at, so loading with a null path leaves an empty name
        // rather than the old one.
        name[0] = L'\0';
        if (path) {
            wchar_t text[256] = L"";
            GetPrivateProfileStringW(kMainSection, L"UnitName", L"", text, 256, path);
            // _TRUNCATE shortens a name that is too long instead of treating it as an invalid
            // parameter.
            wcsncpy_s(name, kUnitNameCapacity, text, _TRUNCATE);
        }
    } else if (path) {
        WriteProfileText(path, kMainSection, L"UnitName", name);
    }
}

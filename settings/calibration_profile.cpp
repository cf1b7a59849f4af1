#include "settings/calibration_profile.h"
#include <wchar.h>
#include <set>
#include <string>
#include <vector>
#include "core/calibration.h"
#include "core/view.h"
#include "settings/ini_sections.h"
#include "settings/profile_keys.h"

CCalibrationSkips g_calibrationSkips = {};

namespace {

const wchar_t kSection[] = L"Calibrations";
const wchar_t kMainSection[] = L"Kowrel";
const int kLargestNumber = 9999;
const wchar_t* const kCalibrationKeys[] = {L"Name", L"Mode", L"Markers", L"Pixels", L"Value", L"Unit"};
enum { kKeyKinds = 6 };

// The numbers of the file's entries that were not taken: their keys are never written or taken out.
std::set<int> g_keptNumbers;
// The numbers the taken calibrations had in the file or were saved under: a number no calibration
// holds any more loses its keys at the next save.
std::set<int> g_savedNumbers;

// N of a key "NameN", "ModeN", ... (letters without case, N from 1 to 9999 without leading zeros),
// or 0.
int EntryNumber(const std::wstring& key)
{
    for (const wchar_t* prefix : kCalibrationKeys) {
        const size_t length = wcslen(prefix);
        if (key.size() <= length || key.size() > length + 4 || _wcsnicmp(key.c_str(), prefix, length) != 0 ||
            key[length] == L'0') {
            continue;
        }
        int n = 0;
        for (size_t i = length; i < key.size(); ++i) {
            if (key[i] < L'0' || key[i] > L'9') {
                return 0;
            }
            n = n * 10 + (key[i] - L'0');
        }
        return n;
    }
    return 0;
}

std::wstring KeyName(const wchar_t* key, int n)
{
    return key + std::to_wstring(n);
}

void LoadCalibrations(const wchar_t* path)
{
    g_calibrations.clear();
    g_calibrationSkips = CCalibrationSkips{};
    g_keptNumbers.clear();
    g_savedNumbers.clear();
    if (!path) {
        return;
    }
    // The file is read once; its keys are looked up in memory.
    const CIniSections* loading = LoadingSections(path);
    const CIniSections own(loading ? nullptr : path);
    const CIniSections& file = loading ? *loading : own;
    const CIniSections::CSection* section = file.Section(kSection);
    if (!section) {
        return;
    }
    std::set<int> numbers;
    for (const CIniSections::CKey& key : section->keys) {
        const int n = EntryNumber(key.name);
        if (n >= 1 && n <= kLargestNumber) {
            numbers.insert(n);
        }
    }
    for (const int n : numbers) {
        std::wstring values[kKeyKinds];
        const wchar_t* found[kKeyKinds];
        for (int k = 0; k < kKeyKinds; ++k) {
            const CIniSections::CKey* key = file.Key(kSection, KeyName(kCalibrationKeys[k], n).c_str());
            found[k] = nullptr;
            if (key && key->hasValue) {
                values[k] = file.ReadText(kSection, key->name.c_str(), L"");
                found[k] = values[k].c_str();
            }
        }
        CCalibration c = {};
        int why = ReadCalibrationEntry(found[0], found[1], found[2], found[3], found[4], found[5], &c);
        if (why == kCalibrationTaken) {
            c.number = n;
            why = AddCalibrationEntry(g_calibrations, c);
        }
        if (why == kCalibrationTaken) {
            g_savedNumbers.insert(n);
        } else {
            g_keptNumbers.insert(n);
            ++g_calibrationSkips.count[why];
        }
    }
}

void WriteKey(const wchar_t* path, const wchar_t* key, int n, const std::wstring& value)
{
    WriteProfileText(path, kSection, KeyName(key, n).c_str(), value.c_str());
}

void EraseKey(const wchar_t* path, const wchar_t* key, int n)
{
    EraseProfileKey(path, kSection, KeyName(key, n).c_str());
}

// Numbers for the calibrations saved for the first time: after every number in use, so that they
// come back in the list's order; the lowest free ones once the numbers run out.
void NumberNewCalibrations(std::set<int>& used)
{
    int next = 1;
    if (!used.empty()) {
        next = *used.rbegin() + 1;
    }
    if (!g_savedNumbers.empty() && *g_savedNumbers.rbegin() + 1 > next) {
        next = *g_savedNumbers.rbegin() + 1;
    }
    int free = 1;
    for (CCalibration& c : g_calibrations) {
        if (c.number >= 1 && c.number <= kLargestNumber) {
            continue;
        }
        if (next <= kLargestNumber) {
            c.number = next++;
        } else {
            while (free <= kLargestNumber && used.count(free)) {
                ++free;
            }
            c.number = free;
        }
        used.insert(c.number);
    }
}

void WriteCalibrations(const wchar_t* path)
{
    if (!path) {
        return;
    }
    std::set<int> used(g_keptNumbers);
    for (const CCalibration& c : g_calibrations) {
        if (c.number >= 1 && c.number <= kLargestNumber) {
            used.insert(c.number);
        }
    }
    NumberNewCalibrations(used);
    for (const CCalibration& c : g_calibrations) {
        const int n = c.number;
        // A key this entry does not have is taken out, so that an entry of another mode saved
        // under the same number leaves nothing behind.
        WriteKey(path, L"Name", n, c.name);
        WriteKey(path, L"Mode", n, c.onScreen ? L"0" : L"1");
        if (c.onScreen) {
            WriteKey(path, L"Markers", n,
                     std::to_wstring(c.model[0].x) + L"," + std::to_wstring(c.model[0].y) + L"," +
                         std::to_wstring(c.model[1].x) + L"," + std::to_wstring(c.model[1].y));
            EraseKey(path, L"Pixels", n);
        } else {
            WriteKey(path, L"Pixels", n, std::to_wstring(c.pixels));
            EraseKey(path, L"Markers", n);
        }
        WriteKey(path, L"Value", n, std::to_wstring(c.value));
        if (c.unitName[0]) {
            WriteKey(path, L"Unit", n, c.unitName);
        } else {
            EraseKey(path, L"Unit", n);
        }
    }
    // A deleted calibration leaves no key behind; the entries Kowrel did not take stay as they are.
    for (const int n : g_savedNumbers) {
        if (!used.count(n)) {
            for (const wchar_t* key : kCalibrationKeys) {
                EraseKey(path, key, n);
            }
        }
    }
    g_savedNumbers.clear();
    for (const CCalibration& c : g_calibrations) {
        g_savedNumbers.insert(c.number);
    }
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
        wcsncpy_s(name, kUnitNameCapacity, ReadProfileText(path, kMainSection, L"UnitName").c_str(), _TRUNCATE);
    } else if (path) {
        WriteProfileText(path, kMainSection, L"UnitName", name);
    }
}

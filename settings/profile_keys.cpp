/*
 * Routes each settings key to one of three places: the sections of a load in progress, the edit
 * list of a save in progress, or the file itself. Two globals hold that state, and the functions
 * that set them hand back the previous value. Reads never look at the edit list, so a key queued
 * during a save still reads as before until the write.
 */
#include "settings/profile_keys.h"
#include "settings/ini_edit.h"
#include "settings/ini_sections.h"
#include "settings/settings_file.h"

namespace {

// The file being loaded, read once per section; null otherwise.
CIniSections* g_loading = nullptr;
// The keys of the save in progress, written in one go at its end; null otherwise.
std::vector<CIniEdit>* g_saving = nullptr;

} // namespace

UINT ReadProfileValue(const wchar_t* path, const wchar_t* section, const wchar_t* key, UINT fallback)
{
    if (!path) {
        return fallback;
    }
    if (g_loading && g_loading->path == path) {
        return g_loading->ReadInt(section, key, fallback);
    }
    return CIniSections(path).ReadInt(section, key, fallback);
}

std::wstring ReadProfileText(const wchar_t* path, const wchar_t* section, const wchar_t* key)
{
    if (!path) {
        return std::wstring();
    }
    if (g_loading && g_loading->path == path) {
        return g_loading->ReadText(section, key, L"");
    }
    return CIniSections(path).ReadText(section, key, L"");
}

const CIniSections* LoadingSections(const wchar_t* path)
{
    return path && g_loading && g_loading->path == path ? g_loading : nullptr;
}

void EditProfileKey(const wchar_t* path, const CIniEdit& edit)
{
    if (!path) {
        return;
    }
    // Only the edit is queued, not path: it goes wherever the save that owns the list writes.
    if (g_saving) {
        g_saving->push_back(edit);
    } else {
        SaveIniEdits(path, std::vector<CIniEdit>(1, edit), nullptr);
    }
}

void WriteProfileText(const wchar_t* path, const wchar_t* section, const wchar_t* key, const wchar_t* text)
{
    EditProfileKey(path, CIniEdit{section, key, text});
}

void EraseProfileKey(const wchar_t* path, const wchar_t* section, const wchar_t* key)
{
    CIniEdit edit{section, key, L""};
    edit.erase = true;
    EditProfileKey(path, edit);
}

CIniSections* LoadFromSections(CIniSections* sections)
{
    // Nested loads put the returned pointers back in reverse order, so that g_loading never
    // outlives its sections.
    CIniSections* const outer = g_loading;
    g_loading = sections;
    return outer;
}

std::vector<CIniEdit>* SaveIntoEdits(std::vector<CIniEdit>* edits)
{
    std::vector<CIniEdit>* const outer = g_saving;
    g_saving = edits;
    return outer;
}

int InRangeOr(int value, int low, int high, int fallback)
{
    // Replaced, not clamped: with 0..2000 and fallback 64, 2001 gives 64, while 0 and 2000 pass.
    return (value < low || value > high) ? fallback : value;
}

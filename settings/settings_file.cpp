/*
 * Decides once per run which INI file is read and which is written, and moves saves to the user's
 * own file when the first choice fails. The decision and its later changes sit in g_place: Choose
 * fills it on the first path request or save, and SaveSettings updates it as saves succeed or
 * fail. Lower down, SaveIniEdits reads the old bytes, edits them in memory and hands the whole
 * result to WriteFileReplacing. A failed save is noted here until TakeSaveFailure collects it.
 */
#include "settings/settings_file.h"
#include <wchar.h>
#include "settings/ini_edit.h"
#include "settings/profile.h"
#include "settings/safe_file.h"

namespace {

// Read and save paths differ only while seed is set. The first successful save makes them equal
// again.
struct CSettingsPlace {
    bool chosen;
    std::wstring readPath;     // the file the settings came from
    std::wstring savePath;     // the file saves go to
    bool seed;                 // the first save to savePath starts from readPath's bytes
    bool stopped;              // nothing can be saved: no more tries in this run
    bool told;                 // the failure was reported
    std::wstring failure;      // the files a failed save could not write, waiting to be reported
};

CSettingsPlace g_place = {false, L"", L"", false, false, false, L""};

bool Exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The output is emptied first, so a caller that ignores a false result finds an empty string, not
// old text.
bool CopyOut(const std::wstring& text, wchar_t* path, size_t capacity)
{
    if (!path || capacity == 0) {
        return false;
    }
    path[0] = L'\0';
    if (text.empty() || text.size() + 1 > capacity) {
        return false;
    }
    wmemcpy(path, text.c_str(), text.size() + 1);
    return true;
}

std::wstring LongName(const wchar_t* path)
{
    std::vector<wchar_t> buffer(kIniPathCapacity, L'\0');
    const DWORD got = GetLongPathNameW(path, buffer.data(), kIniPathCapacity);
    // GetLongPathNameW returns 0 on failure, such as for a file that does not exist, and the
    // needed size when the buffer is too small. Both give the path back unchanged, which
    // IsInFolder relies on.
    return got > 0 && got < kIniPathCapacity ? std::wstring(buffer.data()) : std::wstring(path);
}

// Whether a save could replace the file beside the program: its temporary file can be made in that
// folder and the file itself, if there, can be opened for writing.
bool CanReplace(const std::wstring& path)
{
    // 32 more characters hold the temporary suffix and the terminator.
    std::vector<wchar_t> temporary(path.size() + 32, L'\0');
    if (!ReplacingTemporaryPath(path.c_str(), temporary.data(), temporary.size())) {
        return false;
    }
    // CREATE_NEW fails if the name is taken, so Choose removes leftovers before probing. The file
    // deletes itself when its handle closes.
    HANDLE probe = CreateFileW(temporary.data(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE,
                               nullptr);
    if (probe == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(probe);
    if (!Exists(path)) {
        return true;
    }
    // Opening for writing without truncating leaves the contents alone, yet fails for a read-only
    // file. Full sharing keeps the probe itself from shutting out other programs.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

std::wstring ProgramSettingsPath()
{
    std::vector<wchar_t> path(kIniPathCapacity, L'\0');
    return GetIniPath(path.data(), path.size()) ? std::wstring(path.data()) : std::wstring();
}

std::wstring UserPath()
{
    std::vector<wchar_t> path(kIniPathCapacity, L'\0');
    return UserSettingsPath(path.data(), path.size()) ? std::wstring(path.data()) : std::wstring();
}

// Runs its body once until ForgetSettingsFile. Leftovers go first, because CanReplace needs the
// temporary name to be free.
void Choose()
{
    if (g_place.chosen) {
        return;
    }
    g_place = CSettingsPlace{true, L"", L"", false, false, false, L""};
    const std::wstring beside = ProgramSettingsPath();
    const std::wstring user = UserPath();
    if (!beside.empty()) {
        RemoveReplacingLeftover(beside.c_str());
    }
    if (!user.empty()) {
        RemoveReplacingLeftover(user.c_str());
    }
    wchar_t temp[MAX_PATH + 1];
    const DWORD tempLength = GetTempPathW(MAX_PATH + 1, temp);
    const bool inTemp = !beside.empty() && tempLength > 0 && tempLength <= MAX_PATH && IsInFolder(beside.c_str(), temp);
    // GetTempPathW gives 0 on failure and a length above MAX_PATH when the buffer is too small. In
    // both cases temp is not usable and the program counts as outside it.
    const bool userExists = !user.empty() && Exists(user);
    // The probe writes to the disk: only when its answer decides something.
    const bool besideWritable = beside.empty() || !userExists || inTemp || CanReplace(beside);
    if (ChooseSettingsPlace(inTemp, besideWritable, userExists, !user.empty()) == kSettingsOfUser) {
        g_place.savePath = user;
        // Opened from a ZIP file for the first time: the settings it carries are the start.
        g_place.readPath = userExists || beside.empty() || !Exists(beside) ? user : beside;
        // Set only when the user's file does not exist yet and the one beside the program does, so
        // the first save carries over its bytes.
        g_place.seed = g_place.readPath != user;
    } else {
        g_place.savePath = beside;
        g_place.readPath = beside;
    }
}

// Makes the folder of a file, with every folder above it that is missing.
void MakeFolderOf(const std::wstring& file)
{
    const size_t cut = file.find_last_of(L"\\/");
    if (cut == std::wstring::npos || cut == 0) {
        return;
    }
    const std::wstring folder = file.substr(0, cut);
    // ERROR_PATH_NOT_FOUND means a parent is missing, so the parent is made first and this folder
    // tried again. An existing folder gives another error and ends the recursion.
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() == ERROR_PATH_NOT_FOUND) {
        MakeFolderOf(folder);
        CreateDirectoryW(folder.c_str(), nullptr);
    }
}

void NoteFailure(const std::wstring& paths)
{
    // Once a failure has been reported, later ones are dropped, so the user is told at most once
    // per run.
    if (!g_place.told) {
        g_place.failure = paths;
    }
}

} // namespace

bool ReadSettingsBytes(const wchar_t* path, std::string* bytes)
{
    bytes->clear();
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A missing file or folder counts as an empty file, so a first save can start from
        // nothing. Any other error, such as a sharing violation, is a failure.
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    LARGE_INTEGER size;
    // Below 2 GB the size fits the DWORD that ReadFile takes.
    bool ok = GetFileSizeEx(file, &size) != FALSE && size.QuadPart < (1LL << 31);
    if (ok) {
        bytes->resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (ok && done < bytes->size()) {
            DWORD got = 0;
            // A read of 0 bytes means the file shrank after its size was taken. That fails the
            // call, as the rest of the buffer would be zeros.
            ok = ReadFile(file, &(*bytes)[done], static_cast<DWORD>(bytes->size() - done), &got, nullptr) && got > 0;
            done += got;
        }
    }
    CloseHandle(file);
    return ok;
}

bool SaveIniEdits(const wchar_t* path, const std::vector<CIniEdit>& edits, const std::string* base)
{
    std::string own;
    if (!base) {
        // Editing an empty base after a failed read would replace the user's file with the edits
        // alone.
        if (!ReadSettingsBytes(path, &own)) {
            return false;
        }
        base = &own;
    }
    const std::string edited = EditIniBytes(*base, edits);
    // The write is skipped only when the base came from this same file. A given base comes from
    // elsewhere and is written even if no edit changes it, and a missing file is still created.
    if (base == &own && edited == own && Exists(path)) {
        return true;
    }
    return WriteFileReplacing(path, edited.data(), edited.size());
}

bool UserSettingsPath(wchar_t* path, size_t capacity)
{
    std::vector<wchar_t> folder(kIniPathCapacity, L'\0');
    const DWORD got = GetEnvironmentVariableW(L"APPDATA", folder.data(), kIniPathCapacity);
    // 0 covers an unset or empty variable, so text.back() below has a character to look at. A
    // result at or above the capacity is the size needed.
    if (got == 0 || got >= kIniPathCapacity) {
        if (path && capacity > 0) {
            path[0] = L'\0';
        }
        return false;
    }
    std::wstring text(folder.data());
    if (text.back() != L'\\' && text.back() != L'/') {
        text += L'\\';
    }
    text += L"Kowrel\\kowrel.ini";
    return CopyOut(text, path, capacity);
}

bool SettingsFilePath(wchar_t* path, size_t capacity)
{
    Choose();
    return CopyOut(g_place.savePath, path, capacity);
}

bool SettingsReadPath(wchar_t* path, size_t capacity)
{
    Choose();
    return CopyOut(g_place.readPath, path, capacity);
}

// Tries the current save path, then the user's file if that is a different one. The paths in
// g_place change only after a write has succeeded, so a failed try leaves the read path intact as
// the source for the next.
bool SaveSettings(HWND panel)
{
    Choose();
    if (g_place.stopped || g_place.savePath.empty()) {
        return false;
    }
    std::string seedBytes;
    const bool seeded = g_place.seed && ReadSettingsBytes(g_place.readPath.c_str(), &seedBytes);
    if (g_place.seed) {
        // The user's folder may have to be made for its first file.
        MakeFolderOf(g_place.savePath);
    }
    if (SaveProfileTo(panel, g_place.savePath.c_str(), seeded ? &seedBytes : nullptr)) {
        g_place.seed = false;
        g_place.readPath = g_place.savePath;
        return true;
    }
    std::wstring failed = g_place.savePath;
    const std::wstring user = UserPath();
    if (!user.empty() && user != g_place.savePath) {
        // From now on the user's own file, started from the file that was read.
        const bool haveRead = ReadSettingsBytes(g_place.readPath.c_str(), &seedBytes);
        MakeFolderOf(user);
        if (SaveProfileTo(panel, user.c_str(), haveRead ? &seedBytes : nullptr)) {
            g_place.savePath = user;
            g_place.readPath = user;
            g_place.seed = false;
            NoteFailure(failed);
            return true;
        }
        // Both paths are reported, one per line.
        failed += L"\n" + user;
    }
    // Later calls return false at once, without trying the disk again.
    g_place.stopped = true;
    NoteFailure(failed);
    return false;
}

bool TakeSaveFailure(std::wstring* paths)
{
    if (g_place.told || g_place.failure.empty()) {
        return false;
    }
    // Stays set for the rest of the run, which also makes NoteFailure ignore further failures.
    g_place.told = true;
    *paths = g_place.failure;
    g_place.failure.clear();
    return true;
}

void ForgetSettingsFile()
{
    g_place = CSettingsPlace{false, L"", L"", false, false, false, L""};
}

int ChooseSettingsPlace(bool programInTemp, bool besideWritable, bool userFileExists, bool haveUserPath)
{
    if (!haveUserPath) {
        return kSettingsBesideProgram;
    }
    // A program in the temporary folder uses the user's file even if its own folder is writable.
    // Elsewhere an unwritable file beside the program gives way only to a user file that already
    // exists; otherwise SaveSettings makes the switch when a save fails.
    if (programInTemp || (userFileExists && !besideWritable)) {
        return kSettingsOfUser;
    }
    return kSettingsBesideProgram;
}

bool IsInFolder(const wchar_t* path, const wchar_t* folder)
{
    if (!path || !folder || !folder[0]) {
        return false;
    }
    std::wstring p = LongName(path);
    std::wstring f = LongName(folder);
    // The file itself may not exist yet: its folder is made long instead.
    const size_t cut = std::wstring(path).find_last_of(L"\\/");
    // An unchanged path may mean that the file is missing, so only its folder is expanded: for
    // C:\LONGNA~1\a.ini the part before the last separator is made long and \a.ini is put back.
    if (p == path && cut != std::wstring::npos) {
        p = LongName(std::wstring(path, cut).c_str()) + std::wstring(path + cut);
    }
    // The closing separator keeps C:\Temp from matching C:\Temporary\a.ini.
    if (f.back() != L'\\' && f.back() != L'/') {
        f += L'\\';
    }
    // Only the first f.size() characters are compared, and path must be longer, so a folder does
    // not lie inside itself.
    return p.size() > f.size() &&
           CompareStringOrdinal(p.c_str(), static_cast<int>(f.size()), f.c_str(), static_cast<int>(f.size()), TRUE) == CSTR_EQUAL;
}

#include "settings/settings_file.h"
#include <stdlib.h>
#include <wchar.h>
#include <vector>
#include "settings/ini_edit.h"
#include "settings/safe_file.h"
#include "res/system_library.h"

namespace {

struct CSettingsPlace {
    bool chosen;
    std::wstring readPath;     // the file the settings came from
    std::wstring savePath;     // the file saves go to
    bool seed;                 // the first save to savePath starts from readPath's bytes
    bool stopped;              // nothing can be saved: no more tries in this run
    bool told;                 // the failure was reported
    bool failed;               // a failure waits to be reported
    CSaveFailure failure;
};

CSettingsPlace g_place = {};
// The folder tests give for the roaming application data folder; empty: the system's.
std::wstring g_roamingForTests;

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

std::wstring FolderPart(const std::wstring& file)
{
    const size_t cut = file.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : file.substr(0, cut + 1);
}

// Whether the access rights of a file or folder give this process the access, read from its
// security descriptor without opening it for writing. True when they cannot be read: the save
// finds out.
bool RightsAllow(const std::wstring& path, DWORD access)
{
    const SECURITY_INFORMATION parts = OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    GetFileSecurityW(path.c_str(), parts, nullptr, 0, &needed);
    if (needed == 0) {
        return true;
    }
    std::vector<BYTE> descriptor(needed);
    if (!GetFileSecurityW(path.c_str(), parts, descriptor.data(), needed, &needed)) {
        return true;
    }
    HANDLE process = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &process)) {
        return true;
    }
    HANDLE token = nullptr;
    const bool haveToken = DuplicateToken(process, SecurityImpersonation, &token) != FALSE;
    CloseHandle(process);
    if (!haveToken) {
        return true;
    }
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    MapGenericMask(&access, &mapping);
    PRIVILEGE_SET privileges = {};
    DWORD privilegesSize = sizeof(privileges);
    DWORD granted = 0;
    BOOL allowed = TRUE;
    const BOOL checked = AccessCheck(descriptor.data(), token, access, &mapping, &privileges, &privilegesSize, &granted, &allowed);
    CloseHandle(token);
    return !checked || allowed != FALSE;
}

// Whether a save may replace the file beside the program, as far as can be told without writing
// anything (a write probe would raise a Controlled Folder Access notice at every start from a
// protected folder): not on a read-only volume, not a read-only file, and its folder's rights let
// a file be made there. A save that fails all the same moves the settings to the user's own file.
bool MayBeWritten(const std::wstring& path)
{
    const std::wstring folder = FolderPart(path);
    wchar_t volume[MAX_PATH + 1];
    DWORD flags = 0;
    if (GetVolumePathNameW(path.c_str(), volume, MAX_PATH + 1) &&
        GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
        (flags & FILE_READ_ONLY_VOLUME)) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY))) {
        return false;
    }
    return folder.empty() || RightsAllow(folder, FILE_ADD_FILE);
}

bool LastWritten(const std::wstring& path, ULONGLONG* time)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        return false;
    }
    *time = (static_cast<ULONGLONG>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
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

// A killed save's temporary file is deleted; where there is none nothing is touched, so that a
// start writes nothing.
void RemoveLeftoverOf(const std::wstring& path)
{
    if (!path.empty()) {
        RemoveReplacingLeftover(path.c_str());
    }
}

void Choose()
{
    if (g_place.chosen) {
        return;
    }
    g_place = CSettingsPlace{};
    g_place.chosen = true;
    const std::wstring beside = ProgramSettingsPath();
    const std::wstring user = UserPath();
    RemoveLeftoverOf(beside);
    RemoveLeftoverOf(user);
    wchar_t temp[MAX_PATH + 1];
    const DWORD tempLength = GetTempPathW(MAX_PATH + 1, temp);
    const bool inTemp = !beside.empty() && tempLength > 0 && tempLength <= MAX_PATH && IsInFolder(beside.c_str(), temp);
    ULONGLONG userTime = 0;
    ULONGLONG besideTime = 0;
    const bool userExists = !user.empty() && LastWritten(user, &userTime);
    const bool besideExists = !beside.empty() && LastWritten(beside, &besideTime);
    const bool userNewer = userExists && (!besideExists || userTime > besideTime);
    // Looked at only when it decides something.
    const bool mayWrite = beside.empty() || !userExists || userNewer || inTemp || MayBeWritten(beside);
    if (ChooseSettingsPlace(inTemp, userExists, userNewer, mayWrite, !user.empty()) == kSettingsOfUser) {
        g_place.savePath = user;
        // Opened from a ZIP file for the first time: the settings it carries are the start.
        g_place.readPath = userExists || !besideExists ? user : beside;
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

void NoteFailure(const CSaveFailure& failure)
{
    if (!g_place.told && !g_place.failed) {
        g_place.failure = failure;
        g_place.failed = true;
    }
}

} // namespace

bool ReadSettingsBytes(const wchar_t* path, std::string* bytes)
{
    bytes->clear();
    // A virus scanner or a sync client holding the file is usually done within moments.
    const int kTries = 10;
    const DWORD kPauseMs = 30;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < kTries; ++attempt) {
        file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            break;
        }
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            return true;
        }
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_LOCK_VIOLATION) {
            return false;
        }
        Sleep(kPauseMs);
        SetLastError(error);
    }
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size;
    bool ok = GetFileSizeEx(file, &size) != FALSE && size.QuadPart < (1LL << 31);
    if (ok) {
        bytes->resize(static_cast<size_t>(size.QuadPart));
        size_t done = 0;
        while (ok && done < bytes->size()) {
            DWORD got = 0;
            ok = ReadFile(file, &(*bytes)[done], static_cast<DWORD>(bytes->size() - done), &got, nullptr) && got > 0;
            done += got;
        }
    }
    const DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    CloseHandle(file);
    SetLastError(error);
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
    if (path && capacity > 0) {
        path[0] = L'\0';
    }
    std::wstring text = g_roamingForTests;
    if (text.empty()) {
        // FOLDERID_RoamingAppData: where Windows keeps it, redirected or not (the environment's
        // APPDATA may say otherwise).
        static const GUID kRoamingAppData = {0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};
        typedef HRESULT(WINAPI * KnownFolderFn)(REFGUID, DWORD, HANDLE, PWSTR*);
        HMODULE shell = LoadSystemLibrary(L"shell32.dll");
        const KnownFolderFn knownFolder = reinterpret_cast<KnownFolderFn>(
            reinterpret_cast<void (*)()>(shell ? GetProcAddress(shell, "SHGetKnownFolderPath") : nullptr));
        PWSTR folder = nullptr;
        if (knownFolder && SUCCEEDED(knownFolder(kRoamingAppData, 0, nullptr, &folder)) && folder) {
            text = folder;
        }
        CoTaskMemFree(folder);
    }
    if (text.empty() || text.size() >= kIniPathCapacity) {
        return false;
    }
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

std::wstring SettingsFolderInUse()
{
    Choose();
    return FolderPart(g_place.savePath);
}

bool SettingsReadPath(wchar_t* path, size_t capacity)
{
    Choose();
    return CopyOut(g_place.readPath, path, capacity);
}

bool SaveSettings(HWND panel, CProfileSave save)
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
    if (save(panel, g_place.savePath.c_str(), seeded ? &seedBytes : nullptr)) {
        g_place.seed = false;
        g_place.readPath = g_place.savePath;
        return true;
    }
    CSaveFailure failure = {};
    failure.files.push_back(g_place.savePath);
    failure.errors.push_back(GetLastError());
    const std::wstring user = UserPath();
    if (!user.empty() && user != g_place.savePath) {
        // From now on the user's own file, started from the file that was read.
        const bool haveRead = ReadSettingsBytes(g_place.readPath.c_str(), &seedBytes);
        MakeFolderOf(user);
        if (Exists(user) && user != g_place.readPath) {
            // A user's file from an earlier fallback that this run did not read: kept, not lost.
            CopyFileW(user.c_str(), (user + L".bak").c_str(), FALSE);
        }
        if (save(panel, user.c_str(), haveRead ? &seedBytes : nullptr)) {
            g_place.savePath = user;
            g_place.readPath = user;
            g_place.seed = false;
            failure.movedTo = user;
            NoteFailure(failure);
            return true;
        }
        failure.files.push_back(user);
        failure.errors.push_back(GetLastError());
    }
    g_place.stopped = true;
    NoteFailure(failure);
    return false;
}

void NoteSettingsUnreadable(const wchar_t* path, DWORD error)
{
    Choose();
    g_place.stopped = true;
    CSaveFailure failure = {};
    failure.files.push_back(path ? path : L"");
    failure.errors.push_back(error);
    failure.unread = true;
    NoteFailure(failure);
}

bool TakeSaveFailure(CSaveFailure* failure)
{
    if (g_place.told || !g_place.failed) {
        return false;
    }
    g_place.told = true;
    g_place.failed = false;
    *failure = g_place.failure;
    g_place.failure = CSaveFailure{};
    return true;
}

void ForgetSettingsFile()
{
    g_place = CSettingsPlace{};
}

void UseRoamingFolderForTests(const wchar_t* folder)
{
    g_roamingForTests = folder ? folder : L"";
}

int ChooseSettingsPlace(bool programInTemp, bool userFileExists, bool userFileNewer, bool besideMayBeWritten,
                        bool haveUserPath)
{
    if (!haveUserPath) {
        return kSettingsBesideProgram;
    }
    if (programInTemp || (userFileExists && (userFileNewer || !besideMayBeWritten))) {
        return kSettingsOfUser;
    }
    return kSettingsBesideProgram;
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

bool MakeIniPath(const wchar_t* modulePath, wchar_t* path, size_t capacity)
{
    if (!path || capacity == 0) {
        return false;
    }
    path[0] = L'\0';
    if (!modulePath) {
        return false;
    }
    const size_t length = wcslen(modulePath);
    if (length == 0 || length >= kIniPathCapacity) {
        return false;
    }
    // Every part fits in a buffer as long as the whole path.
    std::vector<wchar_t> dir(length + 1), name(length + 1), ext(length + 1);
    wchar_t drive[_MAX_DRIVE];
    if (_wsplitpath_s(modulePath, drive, _MAX_DRIVE, dir.data(), dir.size(), name.data(),
                      name.size(), ext.data(), ext.size()) != 0) {
        return false;
    }
    if (dir[0] == L'\0') {
        return false;
    }
    // _wmakepath_s adds a separator after a folder that lacks one and the dot of the extension.
    // A result that would not fit is refused here rather than left to the run-time's checks.
    const size_t dirLength = wcslen(dir.data());
    const wchar_t last = dir[dirLength - 1];
    size_t needed = wcslen(drive) + dirLength + wcslen(name.data()) + 4 + 1;
    if (last != L'\\' && last != L'/') {
        ++needed;
    }
    if (needed > capacity) {
        return false;
    }
    if (_wmakepath_s(path, capacity, drive, dir.data(), name.data(), L"ini") != 0) {
        path[0] = L'\0';
        return false;
    }
    return true;
}

bool GetIniPath(wchar_t* path, size_t capacity)
{
    if (!path || capacity == 0) {
        return false;
    }
    path[0] = L'\0';
    std::vector<wchar_t> module(kIniPathCapacity, L'\0');
    const DWORD got = GetModuleFileNameW(nullptr, module.data(), kIniPathCapacity);
    // A result that fills the whole buffer was cut off.
    if (got == 0 || got >= kIniPathCapacity) {
        return false;
    }
    return MakeIniPath(module.data(), path, capacity);
}

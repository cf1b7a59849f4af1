#include "settings/safe_file.h"
#include <windows.h>
#include <wchar.h>
#include <string>
#include <vector>

namespace {

// The temporary file's name is the target's followed by this, a dash and the process id. Earlier
// versions used this alone.
const wchar_t kTemporaryMark[] = L".tmp-kowrel";
// Room for the dash, the digits of a process id and the end.
const size_t kProcessPart = 16;
// One WriteFile for any settings file; larger data goes in pieces of this size.
const size_t kChunk = 64u << 20;
// A target held open by a virus scanner or a sync client is usually free again within moments.
const int kSwapTries = 10;
const DWORD kSwapPauseMs = 30;

CSafeFileFault g_fault = {kSafeFileNoFault, 0, false, 0};
int g_writeCount = 0;
CSafeFileHold g_hold = nullptr;
void* g_holdContext = nullptr;

void HoldAt(int point, int writeIndex)
{
    if (g_hold) {
        g_hold(point, writeIndex, g_holdContext);
    }
}

bool TemporaryFor(const wchar_t* path, std::vector<wchar_t>& temporary)
{
    const size_t length = wcslen(path);
    temporary.assign(length + wcslen(kTemporaryMark) + kProcessPart, L'\0');
    return ReplacingTemporaryPath(path, temporary.data(), temporary.size());
}

// Deletes a file (not a folder) that a save left, read-only or not.
bool DeleteLeftover(const wchar_t* name)
{
    const DWORD attributes = GetFileAttributesW(name);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return false;
    }
    // A leftover may carry the read-only attribute a copied folder gave it.
    SetFileAttributesW(name, FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(name) != FALSE;
}

// The process id in a leftover's name: prefix (the target's name, the mark and the dash, in any
// case, as the file system compares names) followed by nothing but digits.
bool LeftoverProcessId(const wchar_t* name, const std::wstring& prefix, DWORD* processId)
{
    const int length = static_cast<int>(prefix.size());
    if (wcslen(name) < prefix.size() ||
        CompareStringOrdinal(name, length, prefix.c_str(), length, TRUE) != CSTR_EQUAL) {
        return false;
    }
    const wchar_t* digits = name + prefix.size();
    unsigned long long value = 0;
    size_t count = 0;
    for (; digits[count] != L'\0'; ++count) {
        if (digits[count] < L'0' || digits[count] > L'9' || count >= 10) {
            return false;
        }
        value = value * 10 + static_cast<unsigned>(digits[count] - L'0');
    }
    if (count == 0 || value > 0xFFFFFFFFull) {
        return false;
    }
    *processId = static_cast<DWORD>(value);
    return true;
}

// Whether the process may have a save under way. This one has none while it clears leftovers; a
// process that cannot be looked at (another user's) is taken to be running.
bool MaySaveNow(DWORD processId)
{
    if (processId == GetCurrentProcessId()) {
        return false;
    }
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId);
    if (!process) {
        return GetLastError() != ERROR_INVALID_PARAMETER;    // no such process
    }
    DWORD code = 0;
    const bool runs = !GetExitCodeProcess(process, &code) || code == STILL_ACTIVE;
    CloseHandle(process);
    return runs;
}

// Deletes the temporary file and keeps the error that ended the save.
bool Abandon(HANDLE file, const wchar_t* temporary, DWORD error)
{
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
    }
    DeleteFileW(temporary);
    SetLastError(error);
    return false;
}

// A fault that stops the save leaves everything where it is, as a killed process would.
bool Stop(HANDLE file)
{
    CloseHandle(file);
    SetLastError(ERROR_OPERATION_ABORTED);
    return false;
}

bool IsBriefHold(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Wine's ReplaceFileW deletes the target before it renames the new file: a kill between the two
// leaves no file. There the rename alone is the one step.
bool ReplaceIsOneStep()
{
    static const bool wine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return !wine;
}

// Gives the temporary file the target's name. An existing target is replaced in place, so that it
// keeps its attributes, its access rights and its creation time; a new one is a rename.
bool Swap(const wchar_t* temporary, const wchar_t* path)
{
    const DWORD attributes = GetFileAttributesW(path);
    // A folder of that name is never replaced.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (attributes == INVALID_FILE_ATTRIBUTES || !ReplaceIsOneStep()) {
        return MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    }
    if (ReplaceFileW(path, temporary, nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        return true;
    }
    // The target is gone and the new file kept its name: the rename finishes the save.
    if (GetLastError() == ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
        return MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
    }
    return false;
}

} // namespace

bool ReplacingTemporaryPathOf(const wchar_t* path, unsigned long processId, wchar_t* temporary, size_t capacity)
{
    if (!path || !temporary || capacity == 0) {
        return false;
    }
    temporary[0] = L'\0';
    wchar_t reversed[kProcessPart];
    size_t digits = 0;
    do {
        reversed[digits++] = static_cast<wchar_t>(L'0' + processId % 10);
        processId /= 10;
    } while (processId != 0 && digits < kProcessPart);
    const size_t length = wcslen(path);
    const size_t mark = wcslen(kTemporaryMark);
    if (length == 0 || length + mark + 1 + digits + 1 > capacity) {
        return false;
    }
    wchar_t* end = temporary;
    wmemcpy(end, path, length);
    end += length;
    wmemcpy(end, kTemporaryMark, mark);
    end += mark;
    *end++ = L'-';
    while (digits > 0) {
        *end++ = reversed[--digits];
    }
    *end = L'\0';
    return true;
}

bool ReplacingTemporaryPath(const wchar_t* path, wchar_t* temporary, size_t capacity)
{
    return ReplacingTemporaryPathOf(path, GetCurrentProcessId(), temporary, capacity);
}

bool RemoveReplacingLeftover(const wchar_t* path)
{
    if (!path || path[0] == L'\0') {
        return false;
    }
    const std::wstring target(path);
    bool removed = DeleteLeftover((target + kTemporaryMark).c_str());
    const size_t slash = target.find_last_of(L"\\/:");
    const std::wstring folder = slash == std::wstring::npos ? std::wstring() : target.substr(0, slash + 1);
    const std::wstring prefix = target.substr(folder.size()) + kTemporaryMark + L"-";
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((target + kTemporaryMark + L"-*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
        return removed;
    }
    do {
        DWORD processId = 0;
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
            LeftoverProcessId(found.cFileName, prefix, &processId) && !MaySaveNow(processId)) {
            removed = DeleteLeftover((folder + found.cFileName).c_str()) || removed;
        }
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return removed;
}

void SetSafeFileFault(const CSafeFileFault* fault)
{
    if (fault) {
        g_fault = *fault;
    } else {
        g_fault = CSafeFileFault{kSafeFileNoFault, 0, false, 0};
    }
}

void SetSafeFileHold(CSafeFileHold hold, void* context)
{
    g_hold = hold;
    g_holdContext = context;
}

int SafeFileWriteCount()
{
    return g_writeCount;
}

bool WriteFileReplacing(const wchar_t* path, const void* data, size_t size)
{
    g_writeCount = 0;
    std::vector<wchar_t> temporary;
    if (!path || (!data && size > 0) || !TemporaryFor(path, temporary)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // One of this process id: a save stopped here, or one of an ended process that had the id.
    DeleteLeftover(temporary.data());
    HANDLE file = CreateFileW(temporary.data(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    const size_t chunk = g_fault.chunk > 0 ? g_fault.chunk : kChunk;
    const char* bytes = static_cast<const char*>(data);
    size_t done = 0;
    while (done < size) {
        const size_t left = size - done;
        DWORD piece = static_cast<DWORD>(left < chunk ? left : chunk);
        ++g_writeCount;
        HoldAt(kSafeFileAtWrite, g_writeCount);
        const bool fault = g_fault.point == kSafeFileAtWrite && g_fault.writeIndex == g_writeCount;
        if (fault) {
            // Half the bytes reach the file, as with a disk that fills up or a kill mid-write.
            piece /= 2;
        }
        DWORD written = 0;
        if (piece > 0 && !WriteFile(file, bytes + done, piece, &written, nullptr)) {
            return Abandon(file, temporary.data(), GetLastError());
        }
        done += written;
        if (fault) {
            return g_fault.stop ? Stop(file) : Abandon(file, temporary.data(), ERROR_DISK_FULL);
        }
        if (written == 0) {
            return Abandon(file, temporary.data(), ERROR_WRITE_FAULT);
        }
    }
    HoldAt(kSafeFileAtFlush, 0);
    if (g_fault.point == kSafeFileAtFlush) {
        return g_fault.stop ? Stop(file) : Abandon(file, temporary.data(), ERROR_WRITE_FAULT);
    }
    if (!FlushFileBuffers(file)) {
        return Abandon(file, temporary.data(), GetLastError());
    }
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
    HoldAt(kSafeFileAtSwap, 0);
    if (g_fault.point == kSafeFileAtSwap) {
        if (g_fault.stop) {
            SetLastError(ERROR_OPERATION_ABORTED);
            return false;
        }
        return Abandon(file, temporary.data(), ERROR_SHARING_VIOLATION);
    }
    DWORD error = ERROR_SUCCESS;
    for (int attempt = 0; attempt < kSwapTries; ++attempt) {
        if (attempt > 0) {
            Sleep(kSwapPauseMs);
        }
        if (Swap(temporary.data(), path)) {
            return true;
        }
        error = GetLastError();
        if (!IsBriefHold(error)) {
            break;
        }
    }
    return Abandon(file, temporary.data(), error);
}

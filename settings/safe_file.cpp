#include "settings/safe_file.h"
#include <windows.h>
#include <wchar.h>
#include <vector>

namespace {

const wchar_t kTemporarySuffix[] = L".tmp-kowrel";
// One WriteFile for any settings file; larger data goes in pieces of this size.
const size_t kChunk = 64u << 20;
// A target held open by a virus scanner or a sync client is usually free again within moments.
const int kSwapTries = 10;
const DWORD kSwapPauseMs = 30;

CSafeFileFault g_fault = {kSafeFileNoFault, 0, false, 0};
int g_writeCount = 0;

bool TemporaryFor(const wchar_t* path, std::vector<wchar_t>& temporary)
{
    const size_t length = wcslen(path);
    temporary.assign(length + wcslen(kTemporarySuffix) + 1, L'\0');
    return ReplacingTemporaryPath(path, temporary.data(), temporary.size());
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

bool ReplacingTemporaryPath(const wchar_t* path, wchar_t* temporary, size_t capacity)
{
    if (!path || !temporary || capacity == 0) {
        return false;
    }
    temporary[0] = L'\0';
    const size_t length = wcslen(path);
    const size_t suffix = wcslen(kTemporarySuffix);
    if (length == 0 || length + suffix + 1 > capacity) {
        return false;
    }
    wmemcpy(temporary, path, length);
    wmemcpy(temporary + length, kTemporarySuffix, suffix + 1);
    return true;
}

bool RemoveReplacingLeftover(const wchar_t* path)
{
    std::vector<wchar_t> temporary;
    if (!path || !TemporaryFor(path, temporary)) {
        return false;
    }
    // A leftover may carry the read-only attribute a copied folder gave it.
    SetFileAttributesW(temporary.data(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(temporary.data()) != FALSE;
}

void SetSafeFileFault(const CSafeFileFault* fault)
{
    if (fault) {
        g_fault = *fault;
    } else {
        g_fault = CSafeFileFault{kSafeFileNoFault, 0, false, 0};
    }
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
    RemoveReplacingLeftover(path);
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
    if (g_fault.point == kSafeFileAtFlush) {
        return g_fault.stop ? Stop(file) : Abandon(file, temporary.data(), ERROR_WRITE_FAULT);
    }
    if (!FlushFileBuffers(file)) {
        return Abandon(file, temporary.data(), GetLastError());
    }
    CloseHandle(file);
    file = INVALID_HANDLE_VALUE;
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

// Another program holding a file open, as a spreadsheet holds the CSV it shows:
//   kowrel_holder PATH SHARE EVENT
// opens PATH for reading and writing, sharing reading only (SHARE "read") or nothing ("none"),
// sets the named event EVENT once it holds the file, and waits until it is ended.
#include <windows.h>
#include <wchar.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        return 2;
    }
    const DWORD share = wcscmp(argv[2], L"read") == 0 ? FILE_SHARE_READ : 0;
    HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    HANDLE ready = OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[3]);
    if (ready) {
        SetEvent(ready);
        CloseHandle(ready);
    }
    Sleep(INFINITE);
    CloseHandle(file);
    return 0;
}

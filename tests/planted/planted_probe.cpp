// A plain program that loads each library named on its command line the ordinary way
// (LoadLibraryW by name): what any program gets from its own folder. Started with no names, it
// shows what the loader takes before a program's first line: it imports the window system's
// libraries, as kowrel.exe does.
#include <windows.h>

int wmain(int argc, wchar_t** argv)
{
    if (argc > 1000) {
        // Never runs: the imports alone matter.
        return GetSystemMetrics(SM_CXSCREEN) + (GetStockObject(WHITE_BRUSH) ? 1 : 0);
    }
    int loaded = 0;
    for (int i = 1; i < argc; ++i) {
        loaded += LoadLibraryW(argv[i]) ? 1 : 0;
    }
    return loaded;
}

// kowrel.exe: the graphical entry point.
#include <windows.h>
#include "app/entry.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    return KowrelMain(instance);
}

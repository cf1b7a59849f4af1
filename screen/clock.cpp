/*
 * Divides counter ticks by their frequency in double, which keeps fractions of milliseconds.
 */
#include "screen/clock.h"
#include <windows.h>

double NowMs()
{
    LARGE_INTEGER t;
    LARGE_INTEGER f;
    QueryPerformanceCounter(&t);
    QueryPerformanceFrequency(&f);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(f.QuadPart);
}

/*
 * Installs a process-wide filter for unhandled exceptions that prints the code and address to
 * stderr and ends the process with exit code 3.
 */
#include "support/end_on_crash.h"
#include <windows.h>
#include <cstdio>

namespace {

LONG WINAPI EndOnCrash(EXCEPTION_POINTERS* info)
{
    fprintf(stderr, "crash: exception 0x%08lx at %p\n",
            static_cast<unsigned long>(info->ExceptionRecord->ExceptionCode),
            info->ExceptionRecord->ExceptionAddress);
    fflush(stderr);
    ExitProcess(3);
}

} // namespace

void EndTestsOnCrash()
{
    SetUnhandledExceptionFilter(EndOnCrash);
}

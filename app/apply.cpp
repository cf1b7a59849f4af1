// Not yet built.
#include "app/apply.h"
void ApplySettings(HWND) {}
void CloseSettings(HWND) {}

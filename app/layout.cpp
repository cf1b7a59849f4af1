// Not yet built.
#include "app/layout.h"
void LayoutRows(HWND) {}

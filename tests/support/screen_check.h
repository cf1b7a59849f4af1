// Reading Kowrel's windows back from the screen itself.
#pragma once
#include <windows.h>
#include <stdint.h>

class CTen;

// Whether the screen shows the marker where its window is: most pixels of its shape in its fill
// colour (give it a label in the same colour for every pixel to count).
bool MarkerOnTheScreen(const CTen& ten);

// The screen's pixel at (x, y) as 0x00RRGGBB.
uint32_t ScreenPixel(int x, int y);

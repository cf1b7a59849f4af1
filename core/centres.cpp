// Not yet built.
#include "core/centres.h"
int RoundPixel(double) { return 0; }
void ComputeCentres(CVector, CVector, double, double, double, double, double, double, double, unsigned, CCentres*) {}
bool CentrePixel(int, double, int, int*) { return false; }
void PlaceCentres(HWND, CVector, CVector, double, double, double, double, double, double, double) {}

// The named calibrations and the unit name in the settings file. The calibrations have a section
// of their own, one group of keys per calibration numbered from 1:
//   [Calibrations]
//   Name1=x40 objective   Mode1=0   Markers1=100,100,200,100   Pixels1=100   Value1=50   Unit1=µm
#pragma once
#include <windows.h>
#include "core/calibration.h"

// Reads (load true) or writes the calibrations of g_calibrations. Reading takes the entries in the
// order of their numbers and keeps at most 64; an entry it skips (malformed, a name used before,
// past the 64th) is counted in g_calibrationSkips and stays in the file as it is: its number is
// never written or taken out. Writing saves each calibration under its own number (a new one
// under a number after all those in use), and takes out the keys of the numbers whose
// calibration was deleted. A null path reads none and writes nothing.
void ProfileCalibrations(const wchar_t* path, bool load);
// "UnitName" of section "Kowrel" into or from g_view.general.unitName (at most 15 characters).
void ProfileUnitName(const wchar_t* path, bool load);

// The entries the last read skipped, by reason.
extern CCalibrationSkips g_calibrationSkips;

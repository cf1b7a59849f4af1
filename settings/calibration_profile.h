// The named calibrations and the unit name in the settings file. The calibrations have a section
// of their own, one group of keys per calibration numbered from 1:
//   [Calibrations]
//   Name1=x40 objective   Mode1=0   Markers1=100,100,200,100   Pixels1=100   Value1=50   Unit1=µm
#pragma once
#include <windows.h>

// Reads (load true) or writes the calibrations of g_calibrations. Reading takes the entries in the
// order of their numbers, skips whatever is malformed and keeps at most 64; writing replaces the
// section's numbered keys and takes out those of numbers no longer used. A null path reads none and
// writes nothing.
void ProfileCalibrations(const wchar_t* path, bool load);
// "UnitName" of section "Kowrel" into or from g_view.general.unitName (at most 15 characters).
void ProfileUnitName(const wchar_t* path, bool load);

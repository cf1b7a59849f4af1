// Where the results are kept: kowrel-results.csv beside the settings file in use, written as a
// complete new file swapped in (settings/safe_file.h); and the widths of the results list's
// columns, kept in the settings file.
#pragma once
#include <windows.h>
#include <stddef.h>
#include "core/result_row.h"

// The results file in the folder of the settings file in use. False when there is none.
bool ResultsFilePath(wchar_t* path, size_t capacity);
// The same beside a given settings file.
bool ResultsPathBeside(const wchar_t* settingsPath, wchar_t* path, size_t capacity);

// The writer the results use (WriteFileReplacing); tests put one that fails in its place.
typedef bool (*CFileWriter)(const wchar_t* path, const void* data, size_t size);
extern CFileWriter g_resultsWriter;

// The widths of the results list's columns in pixels at 96 dpi, in column order; 0 hides one.
// kAutoColumnWidth: the user has not set it, and the list measures it from its header and typical
// cells in its own font.
extern int g_resultColumnWidths[kResultColumnCount];
const int kAutoColumnWidth = -1;
// Reads (load true) or writes section "Results" of the settings file: Width0 to Width35 (Width35
// is the angle unit's). A column the user has not set is written with the fixed width earlier
// versions took for it, and that width read back is taken for one the user has not set.
void ProfileResultColumns(const wchar_t* path, bool load);

// Where the results are kept: kowrel-results.csv beside the settings file, written as a complete
// new file swapped in; and the widths of the results list's columns, kept in the settings file.
#pragma once
#include <windows.h>
#include <stddef.h>
#include "core/result_row.h"

// The results file in the folder of the settings file. False when there is no settings file.
bool ResultsFilePath(wchar_t* path, size_t capacity);
// The same beside a given settings file.
bool ResultsPathBeside(const wchar_t* settingsPath, wchar_t* path, size_t capacity);

// Writes a whole file: a temporary file beside it, flushed, then swapped in for the old one, so
// that the old file stays whole until the new one is. False on any failure (the old file kept).
bool ReplaceFileContents(const wchar_t* path, const void* data, size_t size);
// The writer the results use; tests put one that fails in its place.
typedef bool (*CFileWriter)(const wchar_t* path, const void* data, size_t size);
extern CFileWriter g_resultsWriter;

// The widths of the results list's columns in pixels at 96 dpi, in column order; 0 hides one.
extern int g_resultColumnWidths[kResultColumnCount];
// Reads (load true) or writes section "Results" of the settings file: Width0 to Width34.
void ProfileResultColumns(const wchar_t* path, bool load);

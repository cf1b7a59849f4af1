// The results as text: the file kowrel-results.csv (CSV in UTF-8 with a byte-order mark) and the
// copy (tab-separated), both with the header line of the columns.
#pragma once
#include <string>
#include <vector>
#include "core/result_row.h"

// The CSV file's bytes.
std::string ResultsCsvBytes(const std::vector<CResultRow>& rows);
// The tab-separated text of the copy, CR LF line ends.
std::wstring ResultsTabText(const std::vector<CResultRow>& rows);

// The rows of a file's bytes (with or without the byte-order mark). The columns are found by
// their header names, in any order; a row with another number of fields than the header, or
// without a whole number for its number and every vertex coordinate, cannot be read and is
// counted in unreadable. A file without the header keeps no row; each of its lines counts.
std::vector<CResultRow> ReadResultsCsv(const std::string& bytes, int* unreadable);

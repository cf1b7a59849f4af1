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

// Every cell that could start a formula in a spreadsheet is guarded (core/csv.h): each cell of a
// text column (IsResultTextColumn), and a cell of another column that is not a number or "-" (a
// negative coordinate or figure stays a number).
std::wstring ResultCellText(int column, const std::wstring& text);

// The text of a results file's bytes: UTF-8 with or without a byte-order mark, UTF-16 in either
// byte order with one. False for other bytes (text in a code page of the system).
bool ResultsTextOfBytes(const std::string& bytes, std::wstring* text);

// What a results file holds.
struct CResultsRead {
    std::vector<CResultRow> rows;
    std::wstring header;                    // the header line as it stands, with its line end
    std::vector<std::wstring> unread;       // each line (record) that could not be read, as it stands
};

// The rows of a file's text. The columns are found by their header names, in any order, separated
// by commas or, as a spreadsheet's Unicode text has them, by tabs; a row with another number of
// fields than the header, or without a whole number for its number and every vertex coordinate,
// cannot be read. A file without the header keeps no row; each of its lines is unread. Guarded
// cells come back as they were written; a column missing in an older file is empty.
CResultsRead ReadResultsText(const std::wstring& text);
// The same from bytes (as ResultsTextOfBytes, else as UTF-8), with the unread lines counted.
std::vector<CResultRow> ReadResultsCsv(const std::string& bytes, int* unreadable);

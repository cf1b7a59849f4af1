// Delimited text as spreadsheets read it (RFC 4180): fields that hold the separator, a quote or a
// line break are quoted, quotes inside doubled, every record ends with CR LF. And UTF-8.
#pragma once
#include <string>
#include <vector>

typedef std::vector<std::wstring> CRecord;

// One record with its line end.
std::wstring DelimitedRecord(const CRecord& fields, wchar_t separator);

// The records of a text, quotes undone. A record whose quote is never closed ends at the end of the
// line it began on: the records after it are kept. Line ends CR LF, LF or CR; a last record without
// one counts; empty lines are records with one empty field.
std::vector<CRecord> ParseDelimited(const std::wstring& text, wchar_t separator);
// The same, with the offset in text just past each record's line end.
std::vector<CRecord> ParseDelimited(const std::wstring& text, wchar_t separator, std::vector<size_t>* ends);

// A spreadsheet runs a cell that begins with '=', '+', '-', '@', a tab or a CR as a formula.
// Guarded, such a text gets a leading apostrophe, which a spreadsheet shows as text; so does a
// text that begins with apostrophes and then one of those, so that Unguarded, which takes one
// apostrophe off again, gives back every text as it was.
bool StartsAsFormula(const std::wstring& text);
std::wstring FormulaGuarded(const std::wstring& text);
std::wstring FormulaUnguarded(const std::wstring& text);

// UTF-16 to UTF-8 (a lone surrogate as U+FFFD) and back (bytes that are not UTF-8 as U+FFFD).
std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& bytes);
// Whether the bytes are UTF-8 throughout (ASCII is).
bool IsUtf8(const std::string& bytes);

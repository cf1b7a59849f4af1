/*
 * Writes result rows as comma or tab separated text and reads such text back. Writing goes through
 * Join, which puts the header first and passes each cell through ResultCellText. Reading runs in
 * stages: bytes to text, text to records, columns found by header name, then each record to a row
 * in ReadRow. Blank lines are skipped, and records that give no row are collected as their
 * original text. Both directions rely on the same column names and on a matching formula guard, so
 * they have to change together.
 */
#include "core/results_file.h"
#include <cerrno>
#include <climits>
#include <cwchar>
#include "core/csv.h"
#include "core/marker_record.h"

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

CRecord Header()
{
    CRecord header;
    for (int i = 0; i < kResultColumnCount; ++i) {
        header.push_back(ResultColumnName(i));
    }
    return header;
}

std::wstring Join(const std::vector<CResultRow>& rows, wchar_t separator)
{
    std::wstring out = DelimitedRecord(Header(), separator);
    CRecord cells;
    for (const CResultRow& row : rows) {
        cells = ResultRowFields(row);
        for (size_t i = 0; i < cells.size(); ++i) {
            cells[i] = ResultCellText(static_cast<int>(i), cells[i]);
        }
        out += DelimitedRecord(cells, separator);
    }
    return out;
}

// A number as Kowrel writes figures and coordinates: -12, 3.50, 1.2345679e+010; or "-", a figure
// that cannot be given.
bool IsNumberText(const std::wstring& text)
{
    if (text == L"-") {
        return true;
    }
    size_t i = 0;
    const auto digits = [&] {
        const size_t from = i;
        while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
            ++i;
        }
        return i > from;
    };
    if (i < text.size() && text[i] == L'-') {
        ++i;
    }
    if (!digits()) {
        return false;
    }
    if (i < text.size() && text[i] == L'.') {
        ++i;
        if (!digits()) {
            return false;
        }
    }
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        ++i;
        if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
            ++i;
        }
        if (!digits()) {
            return false;
        }
    }
    // Text left over means no number: "-12+3" stops at the plus sign and is refused, while
    // "1.2345679e+010" is read to its end.
    return i == text.size();
}

// A whole number in the range, with nothing else around it.
bool WholeNumber(const std::wstring& text, long low, long high, int* value)
{
    if (text.empty()) {
        return false;
    }
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    // wcstol returns LONG_MAX on overflow and reports it only through errno, which it does not
    // clear itself. With a 32-bit long, 99999999999 would otherwise pass as a row number of
    // INT_MAX.
    errno = 0;
    const long n = wcstol(start, &end, 10);
    if (errno != 0 || end == start || *end != L'\0' || n < low || n > high) {
        return false;
    }
    *value = static_cast<int>(n);
    return true;
}

bool IsEmptyLine(const CRecord& record)
{
    return record.size() == 1 && record[0].empty();
}

// The position of every column in the file's header, -1 where it has none.
void FindColumns(const CRecord& header, int at[kResultColumnCount])
{
    // Matching by name lets a file have its columns in another order or carry extra ones; of two
    // with the same name the first counts.
    for (int c = 0; c < kResultColumnCount; ++c) {
        at[c] = -1;
        for (size_t i = 0; i < header.size(); ++i) {
            if (header[i] == ResultColumnName(c)) {
                at[c] = static_cast<int>(i);
                break;
            }
        }
    }
}

bool ReadRow(const CRecord& record, size_t width, const int at[kResultColumnCount], CResultRow* row)
{
    if (record.size() != width) {
        return false;
    }
    // A column the header lacks reads as empty. That is accepted for the texts, but a missing
    // number or vertex column makes WholeNumber refuse every row.
    const auto field = [&](int column) -> std::wstring {
        return at[column] >= 0 ? record[static_cast<size_t>(at[column])] : std::wstring();
    };
    const long limit = kCentreCoordinateLimit;
    if (!WholeNumber(field(kColumnNumber), 1, INT_MAX, &row->number)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        if (!WholeNumber(field(kColumnFirstVertex + 2 * i), -limit, limit, &row->vertex[i].x) ||
            !WholeNumber(field(kColumnFirstVertex + 2 * i + 1), -limit, limit, &row->vertex[i].y)) {
            return false;
        }
    }
    // The reference markers: all four coordinates, or none.
    row->referenceOnScreen = false;
    row->model[0] = {0, 0};
    row->model[1] = {0, 0};
    // The filled cells are counted before any is read: 0 means no reference on the screen, 4 are
    // read as two points, and 1 to 3 refuse the row.
    int filled = 0;
    for (int i = 0; i < 4; ++i) {
        filled += field(kColumnFirstModel + i).empty() ? 0 : 1;
    }
    if (filled == 4) {
        if (!WholeNumber(field(kColumnFirstModel), -limit, limit, &row->model[0].x) ||
            !WholeNumber(field(kColumnFirstModel + 1), -limit, limit, &row->model[0].y) ||
            !WholeNumber(field(kColumnFirstModel + 2), -limit, limit, &row->model[1].x) ||
            !WholeNumber(field(kColumnFirstModel + 3), -limit, limit, &row->model[1].y)) {
            return false;
        }
        row->referenceOnScreen = true;
    } else if (filled != 0) {
        return false;
    }
    row->time = field(kColumnTime);
    row->note = field(kColumnNote);
    for (int i = 0; i < kMeasurementTextCount; ++i) {
        row->figure[i] = field(kColumnFirstFigure + 2 * i);
        row->plus[i] = field(kColumnFirstFigure + 2 * i + 1);
    }
    row->unitName = field(kColumnUnit);
    row->angleUnit = field(kColumnAngleUnit);
    row->calibration = field(kColumnCalibration);
    row->reference = field(kColumnReference);
    row->referencePixels = field(kColumnReferencePixels);
    return true;
}

} // namespace

std::string ResultsCsvBytes(const std::vector<CResultRow>& rows)
{
    return std::string(kByteOrderMark) + ToUtf8(Join(rows, L','));
}

std::wstring ResultsTabText(const std::vector<CResultRow>& rows)
{
    return Join(rows, L'\t');
}

std::wstring ResultCellText(int column, const std::wstring& text)
{
    // A figure such as -12 stays as it is, although a spreadsheet could take its leading sign for
    // a formula; text from the user goes to FormulaGuarded even when it looks like a number.
    return IsResultTextColumn(column) || !IsNumberText(text) ? FormulaGuarded(text) : text;
}

bool ResultsTextOfBytes(const std::string& bytes, std::wstring* text)
{
    text->clear();
    // The UTF-16 mark decides the byte order: after FF FE the bytes 41 00 give 0x0041, after FE FF
    // the bytes 00 41 do. An odd byte at the end is ignored.
    if (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 || bytes.compare(0, 2, "\xFE\xFF") == 0)) {
        const bool little = bytes[0] == '\xFF';
        text->reserve(bytes.size() / 2);
        for (size_t i = 2; i + 1 < bytes.size(); i += 2) {
            const unsigned lo = static_cast<unsigned char>(bytes[little ? i : i + 1]);
            const unsigned hi = static_cast<unsigned char>(bytes[little ? i + 1 : i]);
            text->push_back(static_cast<wchar_t>(lo | (hi << 8)));
        }
        return true;
    }
    const bool mark = bytes.compare(0, 3, kByteOrderMark) == 0;
    const std::string body = mark ? bytes.substr(3) : bytes;
    // Bytes without a mark have to be valid UTF-8; after the mark they are converted without this
    // check. On refusal *text stays empty.
    if (!mark && !IsUtf8(body)) {
        return false;
    }
    *text = FromUtf8(body);
    return true;
}

CResultsRead ReadResultsText(const std::wstring& text)
{
    CResultsRead read;
    std::vector<size_t> ends;
    wchar_t separator = L',';
    std::vector<CRecord> records = ParseDelimited(text, separator, &ends);
    size_t first = 0;
    while (first < records.size() && IsEmptyLine(records[first])) {
        ++first;
    }
    if (first >= records.size()) {
        return read;
    }
    // Cuts record i out of the original text, from the end of the record before it to its own end.
    // It holds ends by reference, so after a second parse it uses the new positions.
    const auto lineOf = [&](size_t i) {
        const size_t start = i == 0 ? 0 : ends[i - 1];
        return text.substr(start, ends[i] - start);
    };
    int at[kResultColumnCount];
    FindColumns(records[first], at);
    // Parsed with commas, a tab-separated header stays in one field and its names are not found; a
    // tab in that line then calls for a second parse.
    if ((at[kColumnNumber] < 0 || at[kColumnFirstVertex] < 0) && lineOf(first).find(L'\t') != std::wstring::npos) {
        separator = L'\t';
        records = ParseDelimited(text, separator, &ends);
        FindColumns(records[first], at);
    }
    // Without both columns no row can be made, so the lines are handed back as unread, the first
    // one included, and read.header stays unset.
    if (at[kColumnNumber] < 0 || at[kColumnFirstVertex] < 0) {
        for (size_t i = first; i < records.size(); ++i) {
            if (!IsEmptyLine(records[i])) {
                read.unread.push_back(lineOf(i));
            }
        }
        return read;
    }
    read.header = lineOf(first);
    const size_t width = records[first].size();
    for (size_t i = first + 1; i < records.size(); ++i) {
        if (IsEmptyLine(records[i])) {
            continue;
        }
        // Undoes the guard of ResultCellText before the number checks; lineOf still gives the text
        // as it stood in the file.
        for (std::wstring& field : records[i]) {
            field = FormulaUnguarded(field);
        }
        CResultRow row;
        if (ReadRow(records[i], width, at, &row)) {
            read.rows.push_back(row);
        } else {
            read.unread.push_back(lineOf(i));
        }
    }
    return read;
}

std::vector<CResultRow> ReadResultsCsv(const std::string& bytes, int* unreadable)
{
    std::wstring text;
    if (!ResultsTextOfBytes(bytes, &text)) {
        // Bytes that are neither marked nor valid UTF-8 are converted all the same, so rows still
        // readable afterwards are kept and the other lines counted.
        text = FromUtf8(bytes);
    }
    CResultsRead read = ReadResultsText(text);
    *unreadable = static_cast<int>(read.unread.size());
    return read.rows;
}

/*
 * Turns result rows into delimited text and reads them back. Both writers go through Join, so the
 * file and the copy share one header and one column order and differ only in separator and
 * encoding. Reading runs the other way: decode, split into records, map header names to positions,
 * then check and convert each record. The map is what lets a file with reordered, extra or some
 * absent columns still load.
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
    for (const CResultRow& row : rows) {
        out += DelimitedRecord(ResultRowFields(row), separator);
    }
    return out;
}

// A whole number in the range, with nothing else around it.
bool WholeNumber(const std::wstring& text, long low, long high, int* value)
{
    // Needed because wcstol reports no error for an empty string; it just returns 0.
    if (text.empty()) {
        return false;
    }
    const wchar_t* start = text.c_str();
    wchar_t* end = nullptr;
    // wcstol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise reject a good number.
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
    for (int c = 0; c < kResultColumnCount; ++c) {
        at[c] = -1;
        // The first match wins when a name occurs twice; names that match no column are ignored.
        for (size_t i = 0; i < header.size(); ++i) {
            if (header[i] == ResultColumnName(c)) {
                at[c] = static_cast<int>(i);
                break;
            }
        }
    }
}

// May leave row partly filled when it returns false, so the caller must drop it then.
bool ReadRow(const CRecord& record, size_t width, const int at[kResultColumnCount], CResultRow* row)
{
    // Equal width also guarantees that every position in at lies inside the record.
    if (record.size() != width) {
        return false;
    }
    // An absent column reads as empty text: harmless for the note or a figure, but a failure for
    // the row number or a vertex coordinate.
    const auto field = [&](int column) -> std::wstring {
        return at[column] >= 0 ? record[static_cast<size_t>(at[column])] : std::wstring();
    };
    const long limit = kCentreCoordinateLimit;
    if (!WholeNumber(field(kColumnNumber), 1, INT_MAX, &row->number)) {
        return false;
    }
    for (int i = 0; i < 3; ++i) {
        // For i = 1 these are columns kColumnFirstVertex + 2 and + 3, B x and B y.
        if (!WholeNumber(field(kColumnFirstVertex + 2 * i), -limit, limit, &row->vertex[i].x) ||
            !WholeNumber(field(kColumnFirstVertex + 2 * i + 1), -limit, limit, &row->vertex[i].y)) {
            return false;
        }
    }
    // The reference markers: all four coordinates, or none.
    row->referenceOnScreen = false;
    row->model[0] = {0, 0};
    row->model[1] = {0, 0};
    int filled = 0;
    for (int i = 0; i < 4; ++i) {
        filled += field(kColumnFirstModel + i).empty() ? 0 : 1;
    }
    // With one to three coordinates filled the whole row is refused, rather than kept without its
    // markers.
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

std::vector<CResultRow> ReadResultsCsv(const std::string& bytes, int* unreadable)
{
    *unreadable = 0;
    std::vector<CResultRow> rows;
    std::string body = bytes;
    // A body shorter than three bytes compares unequal, so erase runs only on a full mark.
    if (body.compare(0, 3, kByteOrderMark) == 0) {
        body.erase(0, 3);
    }
    const std::vector<CRecord> records = ParseDelimited(FromUtf8(body), L',');
    size_t first = 0;
    while (first < records.size() && IsEmptyLine(records[first])) {
        ++first;
    }
    if (first >= records.size()) {
        return rows;
    }
    int at[kResultColumnCount];
    FindColumns(records[first], at);
    // These two are checked up front; another missing vertex column makes ReadRow fail on each row
    // instead.
    if (at[kColumnNumber] < 0 || at[kColumnFirstVertex] < 0) {
        // Starts at first, so the line taken for a header is counted too.
        for (size_t i = first; i < records.size(); ++i) {
            *unreadable += IsEmptyLine(records[i]) ? 0 : 1;
        }
        return rows;
    }
    const size_t width = records[first].size();
    for (size_t i = first + 1; i < records.size(); ++i) {
        if (IsEmptyLine(records[i])) {
            continue;
        }
        CResultRow row;
        if (ReadRow(records[i], width, at, &row)) {
            rows.push_back(row);
        } else {
            ++*unreadable;
        }
    }
    return rows;
}

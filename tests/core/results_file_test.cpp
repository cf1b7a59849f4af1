// The rows of the results, their CSV file and their tab-separated copy, without windows.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "core/csv.h"
#include "core/result_row.h"
#include "core/results_file.h"
#include "core/uncertainty.h"
#include "core/view.h"
#include "support/view_reset.h"

namespace {

// Follows a result row from the markers to a file and back. The tests place markers in the global
// g_view, MakeResultRow turns that state into a row of texts and coordinates, the writers make CSV
// bytes or tab-separated text of it, and the readers rebuild rows and count or return the lines
// they could not use. Since g_view is shared, each test that makes rows first calls ResetView,
// itself or through SampleRow; settings changed after that call and before MakeResultRow are the
// ones the row holds. The CSV layer below the rows is tested by itself as well.
void PlaceShownVertices(int ax, int ay, int bx, int by, int cx, int cy)
{
    PlaceVertices(ax, ay, bx, by, cx, cy);
    for (CTen& ten : g_view.vertex) {
        ten.show = true;
    }
}

// Leaves g_view as it set it, so a caller can change one setting and make a further row from the
// same triangle. With modelRadio at 1 the reference is not on the screen and the row's last four
// cells are empty, which the test of damaged files relies on.
CResultRow SampleRow(int number, const std::wstring& note)
{
    ResetView();
    PlaceShownVertices(100, 150, 235, 150, 100, 200);
    g_view.general.modelRadio = 1;
    CResultRow row = MakeResultRow(number, L"2026-12-25 01:40:12", L"");
    row.note = note;
    return row;
}

// Formats whatever g_view holds at the moment of the call, so nothing may change it between making
// a row and calling this. The spots are filled by the same call and dropped.
std::vector<std::wstring> PanelTexts()
{
    wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
    CCentreSpot spots[kCentreCount];
    FormatMeasurement(1280, 1024, texts, spots);
    return std::vector<std::wstring>(texts, texts + kMeasurementTextCount);
}

// Compares the cells the rows would write, so a difference in something without a column goes
// unnoticed. The flag is compared apart from them, since in the cells it shows only as filled or
// empty reference coordinates.
void ExpectSameRow(const CResultRow& a, const CResultRow& b)
{
    EXPECT_EQ(ResultRowFields(a), ResultRowFields(b));
    EXPECT_EQ(a.referenceOnScreen, b.referenceOnScreen);
}

} // namespace

TEST(ResultRow, TheDefaultTriangleAsThePanelShowsIt)
{
    ResetView();
    PlaceShownVertices(100, 150, 235, 150, 100, 200);
    g_view.general.modelRadio = 1;
    wcscpy_s(g_view.general.unitName, kUnitNameCapacity, L"mm");
    const CResultRow row = MakeResultRow(7, L"2026-12-25 01:40:12", L"x40");
    // A right angle at A: AB is 235 - 100 = 135, AC is 200 - 150 = 50 and BC is the root of 135² +
    // 50² = 20725, so 143.96. The area is 135 * 50 / 2 = 3375. The inner radius is (135 + 50 -
    // 143.96) / 2 = 20.5, the outer one half of BC, 72.0.
    const std::wstring figures[kMeasurementTextCount] = {
        L"135.00", L"50.00", L"143.96", L"90", L"20", L"70", L"3375.0", L"20.5", L"72.0",
    };
    for (int i = 0; i < kMeasurementTextCount; ++i) {
        EXPECT_EQ(figures[i], row.figure[i]) << i;
    }
    // AB: both ends one pixel outwards and one across; in pixels since the reference is 100
    // pixels measuring 100.
    EXPECT_EQ(L"2.01", row.plus[0]);
    const std::vector<std::wstring> f = ResultRowFields(row);
    ASSERT_EQ(static_cast<size_t>(kResultColumnCount), f.size());
    EXPECT_EQ(L"7", f[kColumnNumber]);
    EXPECT_EQ(L"mm", f[kColumnUnit]);
    EXPECT_EQ(L"x40", f[kColumnCalibration]);
    EXPECT_EQ(L"100", f[kColumnReference]);
    EXPECT_EQ(L"100.00", f[kColumnReferencePixels]);
    // From here the cells run A x, A y, B x, B y, C x, C y and then the two reference markers,
    // which stay empty because the reference is not on the screen.
    const std::vector<std::wstring> tips(f.begin() + kColumnFirstVertex, f.end());
    EXPECT_EQ((std::vector<std::wstring>{L"100", L"150", L"235", L"150", L"100", L"200", L"", L"", L"", L""}), tips);
    ResetView();
}

TEST(ResultRow, RandomTrianglesAndSettingsGiveThePanelsTexts)
{
    // A fixed seed, so a failure comes back on the next run of the same build.
    std::mt19937 random(2212);
    std::uniform_int_distribution<int> coordinate(-100, 1300);
    std::uniform_int_distribution<int> kind(0, 7);
    std::uniform_int_distribution<int> decimals(0, 5);
    for (int n = 0; n < 40; ++n) {
        ResetView();
        // The language leaves open in which order these calls run, so another compiler may build
        // other triangles from the same seed. That does no harm: the row and the panel's texts
        // both come from the same g_view.
        PlaceShownVertices(coordinate(random), coordinate(random), coordinate(random), coordinate(random),
                      coordinate(random), coordinate(random));
        g_view.general.angleKind = kind(random);
        g_view.general.decimalLength = decimals(random);
        g_view.general.decimalDegree = decimals(random);
        g_view.general.decimalSquare = decimals(random);
        g_view.general.decimalGaisetsuen = decimals(random);
        // Even n puts the reference on the screen, odd n takes it off; the scale runs from 1 to 1
        // + 39 * 37 = 1444.
        g_view.general.modelRadio = static_cast<unsigned>(n % 2);
        g_view.scale = static_cast<unsigned>(1 + n * 37);
        g_view.model[1].pointX = 100 + coordinate(random);
        const CResultRow row = MakeResultRow(n + 1, L"t", L"");
        const std::vector<std::wstring> panel = PanelTexts();
        double u[kMeasurementTextCount];
        ComputeUncertainty(MeasureInputNow(), u);
        for (int i = 0; i < kMeasurementTextCount; ++i) {
            EXPECT_EQ(panel[static_cast<size_t>(i)], row.figure[i]) << n << " " << i;
            wchar_t plus[kValueTextCapacity];
            FormatUncertainty(i, u[i], plus);
            EXPECT_EQ(plus, row.plus[i]);
        }
        EXPECT_EQ(g_view.general.modelRadio == 0, row.referenceOnScreen);
    }
    ResetView();
}

TEST(ResultRow, ItsInputPutsTheMarkersBack)
{
    ResetView();
    PlaceShownVertices(10, 20, 30, 40, 50, 65);
    g_view.model[0].pointX = 5;
    g_view.model[1].pointX = 500;
    g_view.scale = 321;
    const CResultRow row = MakeResultRow(1, L"t", L"");
    // Has to be taken before the markers move, as it is the state the row must lead back to.
    const CMeasureInput then = MeasureInputNow();
    PlaceShownVertices(0, 0, 1, 1, 2, 3);
    g_view.model[0].pointX = 7;
    g_view.scale = 4;
    // The second argument is the present state, with other markers and another scale. What the row
    // holds has to win over it.
    const CMeasureInput back = RowMeasureInput(row, MeasureInputNow());
    double a[kMeasurementTextCount];
    double b[kMeasurementTextCount];
    MeasureFigures(then, a);
    MeasureFigures(back, b);
    for (int i = 0; i < kMeasurementTextCount; ++i) {
        EXPECT_DOUBLE_EQ(a[i], b[i]) << i;
    }
    // 5 and 321 are the row's values; 7 and 4 would mean that the present state came through.
    EXPECT_EQ(5, back.model[0].x);
    EXPECT_EQ(321u, back.scale);
    ResetView();
}

TEST(Csv, QuotesOnlyWhatNeedsThem)
{
    // A tab needs no quotes in a comma-separated record, and a comma none in a tab-separated one
    // below. The empty last field still shows, as the comma before the line end.
    EXPECT_EQ(L"a,\"b,c\",\"say \"\"hi\"\"\",\"two\r\nlines\",tab\there,\r\n",
              DelimitedRecord({L"a", L"b,c", L"say \"hi\"", L"two\r\nlines", L"tab\there", L""}, L','));
    EXPECT_EQ(L"a\t\"tab\there\"\tb,c\r\n", DelimitedRecord({L"a", L"tab\there", L"b,c"}, L'\t'));
}

TEST(Csv, ParsesLineEndsQuotesAndAnUnclosedQuote)
{
    // Line ends may be CR LF or LF alone, and inside closed quotes they belong to the cell. An
    // empty line is a record with one empty cell. The quote before "open" is never closed, so that
    // line becomes a single cell with its raw text, comma and quote included, and "next,1" is read
    // as usual.
    const std::vector<CRecord> records =
        ParseDelimited(L"a,b\r\n\"x\r\ny\",\"q\"\"\"\n\r\nlast,\"open\nnext,1", L',');
    const std::vector<CRecord> expected = {
        {L"a", L"b"}, {L"x\r\ny", L"q\""}, {L""}, {L"last,\"open"}, {L"next", L"1"},
    };
    EXPECT_EQ(expected, records);
}

TEST(Csv, Utf8BothWays)
{
    // The characters take 1, 2, 3, 3, 4 and 1 bytes. With the 16-bit wchar_t of Windows the emoji
    // is two units, which have to be joined into one sequence of four bytes.
    const std::wstring text = L"A\u00b5\u6e2c\u5b9a\U0001F600z";
    const std::string bytes = ToUtf8(text);
    EXPECT_EQ(std::string("A\xC2\xB5\xE6\xB8\xAC\xE5\xAE\x9A\xF0\x9F\x98\x80z"), bytes);
    EXPECT_EQ(text, FromUtf8(bytes));
    // Broken bytes: each as one replacement character, the rest kept.
    EXPECT_EQ(L"a\uFFFDb\uFFFD\uFFFDc\uFFFD", FromUtf8("a\xFF" "b\xE6\xB8" "c\xC0"));
}

TEST(ResultsFile, NotesOfEveryKindComeBack)
{
    const std::wstring notes[] = {
        L"", L"plain", L"comma, here", L"\"quoted\" and \"\"doubled\"\"", L"tab\tinside", L"two\r\nlines",
        L"line\nfeed only", L"\u7d30\u80de 3 \u500d\u7387\u00d740", L" leading and trailing ", L"=1+2",
    };
    std::vector<CResultRow> rows;
    for (const std::wstring& note : notes) {
        CResultRow row = SampleRow(static_cast<int>(rows.size()) + 1, note);
        row.note = note;
        row.calibration = L"\u5bfe\u7269, 40\u00d7";
        rows.push_back(row);
    }
    // One row with its reference on the screen, so that filled reference cells make the round trip
    // too, a negative one among them.
    rows[2].referenceOnScreen = true;
    rows[2].model[0] = {-3, 4};
    rows[2].model[1] = {200, 100};
    const std::string bytes = ResultsCsvBytes(rows);
    ASSERT_EQ(0u, bytes.find("\xEF\xBB\xBFNo.,Time,Note,AB,\xC2\xB1 AB,AC,"));
    // Starts at -1, so a reader that never writes the count fails the check for 0.
    int unreadable = -1;
    const std::vector<CResultRow> back = ReadResultsCsv(bytes, &unreadable);
    EXPECT_EQ(0, unreadable);
    ASSERT_EQ(rows.size(), back.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        ExpectSameRow(rows[i], back[i]);
    }
    // Without the byte-order mark too.
    EXPECT_EQ(rows.size(), ReadResultsCsv(bytes.substr(3), &unreadable).size());
}

TEST(ResultsFile, ADamagedFileKeepsTheRowsItCanRead)
{
    std::vector<CResultRow> rows;
    for (int i = 1; i <= 5; ++i) {
        rows.push_back(SampleRow(i, L""));
        rows.back().note = L"row " + std::to_wstring(i);
    }
    const std::string good = ResultsCsvBytes(rows);
    // The lines of the file: header, then rows 1 to 5.
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = good.find("\r\n", start)) != std::string::npos; start = end + 2) {
        lines.push_back(good.substr(start, end - start));
    }
    ASSERT_EQ(6u, lines.size());
    const auto join = [](const std::vector<std::string>& parts) {
        std::string out;
        for (const std::string& p : parts) {
            out += p + "\r\n";
        }
        return out;
    };
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<int> kept;
        int unreadable;
    };
    std::vector<std::string> cut = lines;
    // join puts the line end back, so the damage stays within row 2.
    cut[2] = cut[2].substr(0, cut[2].size() / 2);
    std::vector<std::string> letters = lines;
    // The last ",,,," is that of the four empty reference cells. Now the first holds 5 and the
    // others nothing; a row is read with all four or with none.
    letters[3].replace(letters[3].rfind(",,,,"), 4, ",5,,,");    // a reference marker half there
    std::vector<std::string> coordinate = lines;
    // 1e2 is 100 as a number, but a coordinate has to be written as a plain whole number.
    coordinate[4].replace(coordinate[4].find(",100,150,"), 9, ",1e2,150,");
    std::vector<std::string> quote = lines;
    // No other quote follows in the file. If the open one swallowed the text up to the end, rows 2
    // to 5 would be lost with row 1.
    quote[1].replace(quote[1].find("row 1"), 5, "\"row 1");
    std::vector<std::string> noise = lines;
    noise.insert(noise.begin() + 3, "\x01\x02 garbage \xFF");
    // Cutting 20 bytes off the end leaves row 5 as "...,100,150,2", ending inside B x. Without a
    // header no column can be told, so all five rows count as unreadable. An empty file has no
    // rows to miss and counts 0.
    const Case cases[] = {
        {"a row cut in half", join(cut), {1, 3, 4, 5}, 1},
        {"a reference marker without its other coordinates", join(letters), {1, 2, 4, 5}, 1},
        {"a coordinate that is not a whole number", join(coordinate), {1, 2, 3, 5}, 1},
        {"a quote never closed", join(quote), {2, 3, 4, 5}, 1},
        {"a line of noise", join(noise), {1, 2, 3, 4, 5}, 1},
        {"the file cut off inside the last row", good.substr(0, good.size() - 20), {1, 2, 3, 4}, 1},
        {"no header", join(std::vector<std::string>(lines.begin() + 1, lines.end())), {}, 5},
        {"empty", "", {}, 0},
        {"a byte-order mark alone", "\xEF\xBB\xBF", {}, 0},
    };
    for (const Case& c : cases) {
        int unreadable = -1;
        const std::vector<CResultRow> back = ReadResultsCsv(c.bytes, &unreadable);
        EXPECT_EQ(c.unreadable, unreadable) << c.name;
        std::vector<int> numbers;
        for (const CResultRow& row : back) {
            numbers.push_back(row.number);
            // The note repeats the number, so cells that slipped from one row into another would
            // show.
            EXPECT_EQ(L"row " + std::to_wstring(row.number), row.note) << c.name;
        }
        EXPECT_EQ(c.kept, numbers) << c.name;
    }
}

TEST(ResultsFile, ColumnsAreFoundByName)
{
    // The order is turned round, "Extra" is a name the reader does not know and the figures have
    // no columns at all. None of this makes the row unreadable: 6 lands in A x, 3 in C y, and a
    // missing figure is an empty text.
    const std::string bytes = "Note,C y,C x,B y,B x,A y,A x,No.,Extra\r\nhello,3,2,9,8,7,6,12,?\r\n";
    int unreadable = -1;
    const std::vector<CResultRow> back = ReadResultsCsv(bytes, &unreadable);
    EXPECT_EQ(0, unreadable);
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ(12, back[0].number);
    EXPECT_EQ(L"hello", back[0].note);
    EXPECT_EQ(6, back[0].vertex[0].x);
    EXPECT_EQ(3, back[0].vertex[2].y);
    EXPECT_EQ(L"", back[0].figure[0]);
}

TEST(ResultsFile, TheCopyIsTabSeparatedWithTheSameHeader)
{
    CResultRow row = SampleRow(3, L"");
    row.note = L"a\tb";
    const std::wstring text = ResultsTabText({row});
    const std::wstring header = text.substr(0, text.find(L"\r\n"));
    EXPECT_EQ(0u, header.find(L"No.\tTime\tNote\tAB\t\u00b1 AB\tAC\t"));
    EXPECT_NE(std::wstring::npos, header.find(L"\tRef2 y"));
    const std::wstring line = text.substr(header.size() + 2);
    // The note is quoted because it holds the separator. 2.01 is the root of 137² + 2² less 135.
    EXPECT_EQ(0u, line.find(L"3\t2026-12-25 01:40:12\t\"a\tb\"\t135.00\t2.01\t50.00\t"));
    EXPECT_EQ(L"\t100\t150\t235\t150\t100\t200\t\t\t\t\r\n", line.substr(line.find(L"\t100\t150\t")));
}

TEST(Csv, RecordEndsAreThoseOfTheLinesAsWritten)
{
    // An end is the place just after the record's line break: "a,b" and CR LF make 5, the quoted
    // record with its inner break 9 more, the line with the open quote 6 more, and "last" 4 more
    // without any break, at the end of the text.
    const std::wstring text = L"a,b\r\n\"x\r\ny\",1\n\"open\nlast";
    std::vector<size_t> ends;
    const std::vector<CRecord> records = ParseDelimited(text, L',', &ends);
    ASSERT_EQ(4u, records.size());
    EXPECT_EQ((std::vector<size_t>{5, 14, 20, 24}), ends);
}

// A text gets one apostrophe in front if, after any apostrophes it already has, it begins with =,
// +, -, @, a tab or a CR. Counting the apostrophes in is what makes the way back clear: '=x is
// written as ''=x, and the reader takes exactly one off. 'plain is not guarded, so its apostrophe
// has to survive reading.
TEST(Csv, AFormulaGuardComesOffAgainAndLeavesOtherTextsAlone)
{
    const struct {
        const wchar_t* text;
        const wchar_t* guarded;
    } cases[] = {
        {L"=1+1", L"'=1+1"}, {L"+49 30 1234", L"'+49 30 1234"}, {L"-2 px", L"'-2 px"}, {L"@SUM(A1)", L"'@SUM(A1)"},
        {L"\tindented", L"'\tindented"}, {L"\rline", L"'\rline"}, {L"=HYPERLINK(\"x\")", L"'=HYPERLINK(\"x\")"},
        // Apostrophes the user typed before such a text get one more, which the reader takes off.
        {L"'=x", L"''=x"}, {L"''-", L"'''-"},
        {L"", L""}, {L"'plain", L"'plain"}, {L"plain", L"plain"}, {L"a=b", L"a=b"}, {L"\u6e2c=", L"\u6e2c="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.guarded, FormulaGuarded(c.text)) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(c.text, FormulaUnguarded(FormulaGuarded(c.text)));
    }
}

namespace {

enum { kSheetText, kSheetNumber, kSheetFormula };

// How a spreadsheet takes a cell of a CSV file it opens: a number as a number, a cell that begins
// with '=', '+', '-' or '@' and more (or a tab or a CR) as a formula, everything else as text; a
// leading apostrophe makes a text.
int SpreadsheetKind(const std::wstring& cell)
{
    if (cell.empty() || cell[0] == L'\'') {
        return kSheetText;
    }
    wchar_t* end = nullptr;
    // Tried before the signs below, or "-5" would count as a formula. The whole cell has to be
    // used up: in "-2 px" the number ends at the blank, so it goes on to the formula check.
    wcstod(cell.c_str(), &end);
    if (end && *end == L'\0' && end != cell.c_str() && cell[0] != L' ') {
        return kSheetNumber;
    }
    const wchar_t first = cell[0];
    // A lone "-" is too short to be a formula, so the mark for a radius that cannot be given may
    // stay without a guard.
    if (first == L'\t' || first == L'\r' || (cell.size() > 1 && (first == L'=' || first == L'+' || first == L'-' || first == L'@'))) {
        return kSheetFormula;
    }
    return first == L'=' ? kSheetFormula : kSheetText;
}

} // namespace

TEST(ResultsFile, ASpreadsheetRunsNoFormulaOfANoteAndKeepsNumbersNumbers)
{
    ResetView();
    // A on a monitor left of the main one.
    PlaceShownVertices(-5, 150, 235, -40, 100, 200);
    g_view.general.modelRadio = 1;
    wcscpy_s(g_view.general.unitName, kUnitNameCapacity, L"-mm");
    CResultRow row = MakeResultRow(1, L"2026-12-25 01:40:12", L"@lens");
    row.note = L"=1+1";
    CResultRow second = row;
    second.number = 2;
    second.note = L"-2 px";
    second.figure[7] = L"-";    // a radius that cannot be given
    const std::vector<CResultRow> rows = {row, second};
    for (const std::wstring& text : {FromUtf8(ResultsCsvBytes(rows).substr(3)), ResultsTabText(rows)}) {
        // The CSV text has no tab, so the first find gives npos, the largest value, and the comma
        // is taken.
        const wchar_t separator = text.find(L'\t') < text.find(L',') ? L'\t' : L',';
        const std::vector<CRecord> records = ParseDelimited(text, separator);
        ASSERT_EQ(3u, records.size());
        for (size_t r = 1; r < records.size(); ++r) {
            for (int column = 0; column < kResultColumnCount; ++column) {
                EXPECT_NE(kSheetFormula, SpreadsheetKind(records[r][static_cast<size_t>(column)]))
                    << column << " " << testing::PrintToString(records[r][static_cast<size_t>(column)]);
            }
        }
        const CRecord& cells = records[1];
        EXPECT_EQ(L"'=1+1", cells[kColumnNote]);
        EXPECT_EQ(L"'-mm", cells[kColumnUnit]);
        EXPECT_EQ(L"'@lens", cells[kColumnCalibration]);
        EXPECT_EQ(L"'-2 px", records[2][kColumnNote]);
        // Kowrel's own numbers stay numbers, negative coordinates too.
        EXPECT_EQ(L"-5", cells[kColumnFirstVertex]);
        EXPECT_EQ(kSheetNumber, SpreadsheetKind(cells[kColumnFirstVertex]));
        // Three cells after A x comes B y, placed at -40 above.
        EXPECT_EQ(L"-40", cells[kColumnFirstVertex + 3]);
        EXPECT_EQ(kSheetNumber, SpreadsheetKind(cells[kColumnFirstFigure])) << testing::PrintToString(cells[kColumnFirstFigure]);
        // Each figure is followed by its uncertainty, so figure 7 stands 2 * 7 = 14 columns after
        // the first. Figures are written without a guard, and the "-" stays as it is.
        EXPECT_EQ(L"-", records[2][kColumnFirstFigure + 14]);
    }
    // Kowrel's reader gives every text back as it was.
    int unreadable = -1;
    const std::vector<CResultRow> back = ReadResultsCsv(ResultsCsvBytes(rows), &unreadable);
    EXPECT_EQ(0, unreadable);
    ASSERT_EQ(2u, back.size());
    ExpectSameRow(row, back[0]);
    ExpectSameRow(second, back[1]);
    EXPECT_EQ(L"=1+1", back[0].note);
    EXPECT_EQ(L"-mm", back[0].unitName);
    EXPECT_EQ(L"@lens", back[0].calibration);
    EXPECT_EQ(-5, back[0].vertex[0].x);
    ResetView();
}

TEST(ResultsFile, EveryRowSaysItsAngleUnitAndOlderFilesWithoutItStillRead)
{
    const std::wstring names[] = {L"deg", L"deg min", L"deg min sec", L"rad", L"grad", L"% of turn", L"mil", L"1/1000 turn"};
    for (int kind = 0; kind < 8; ++kind) {
        // Called for the g_view it leaves behind; the row itself is replaced once the angle kind
        // is set.
        CResultRow row = SampleRow(1, L"");
        g_view.general.angleKind = kind;
        // Gives the last kind its name, "1/1000 turn".
        g_view.general.circ = 1000;
        row = MakeResultRow(1, L"t", L"");
        EXPECT_EQ(names[kind], row.angleUnit) << kind;
        EXPECT_EQ(names[kind], ResultRowFields(row)[kColumnAngleUnit]);
    }
    ResetView();
    EXPECT_STREQ(L"Unit", ResultColumnName(kColumnAngleUnit - 1));
    EXPECT_STREQ(L"Angle unit", ResultColumnName(kColumnAngleUnit));
    const CResultRow row = SampleRow(4, L"old");
    const std::wstring header = ResultsTabText({row}).substr(0, ResultsTabText({row}).find(L"\r\n"));
    EXPECT_NE(std::wstring::npos, header.find(L"\tUnit\tAngle unit\tCalibration\t"));
    // A file of the version before: the same columns without the angle unit.
    std::wstring text = FromUtf8(ResultsCsvBytes({row}).substr(3));
    std::vector<CRecord> records = ParseDelimited(text, L',');
    std::wstring old;
    for (CRecord& record : records) {
        // Taken out of the header and the row alike, so the other cells still stand under their
        // names.
        record.erase(record.begin() + kColumnAngleUnit);
        old += DelimitedRecord(record, L',');
    }
    int unreadable = -1;
    const std::vector<CResultRow> back = ReadResultsCsv(ToUtf8(old), &unreadable);
    EXPECT_EQ(0, unreadable);
    ASSERT_EQ(1u, back.size());
    EXPECT_EQ(L"old", back[0].note);
    // Left empty, not filled with a unit the file does not tell.
    EXPECT_EQ(L"", back[0].angleUnit);
    EXPECT_EQ(row.figure[3], back[0].figure[3]);
}

namespace {

// Writes the byte-order mark and then each wchar_t as one 16-bit unit, low byte first if little.
// With the wchar_t of Windows an emoji is already a surrogate pair and needs no step of its own.
std::string Utf16Bytes(const std::wstring& text, bool little)
{
    std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
    for (wchar_t ch : text) {
        const char lo = static_cast<char>(ch & 0xFF);
        const char hi = static_cast<char>((ch >> 8) & 0xFF);
        bytes += little ? lo : hi;
        bytes += little ? hi : lo;
    }
    return bytes;
}

} // namespace

TEST(ResultsFile, AFileInUtf16EitherWayOrUtf8WithoutMarkOrTabSeparatedReadsTheSame)
{
    std::vector<CResultRow> rows;
    const std::wstring notes[] = {L"\u7d30\u80de \u00d740", L"\u03bb = 5 \u00b5m", L"\U0001F52C emoji"};
    for (const std::wstring& note : notes) {
        rows.push_back(SampleRow(static_cast<int>(rows.size()) + 1, note));
    }
    const std::string utf8 = ResultsCsvBytes(rows);
    // The three bytes of the UTF-8 mark come off first, since Utf16Bytes puts a mark of its own in
    // front.
    const std::wstring text = FromUtf8(utf8.substr(3));
    // A spreadsheet's "Unicode text": tab-separated UTF-16 LE with a byte-order mark.
    const std::wstring tabs = ResultsTabText(rows);
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"UTF-8 with mark", utf8},
        {"UTF-8 without mark", utf8.substr(3)},
        {"UTF-16 LE", Utf16Bytes(text, true)},
        {"UTF-16 BE", Utf16Bytes(text, false)},
        {"tab-separated UTF-16 LE", Utf16Bytes(tabs, true)},
        {"tab-separated UTF-8", ToUtf8(tabs)},
    };
    for (const auto& f : files) {
        std::wstring decoded;
        EXPECT_TRUE(ResultsTextOfBytes(f.bytes, &decoded)) << f.name;
        int unreadable = -1;
        const std::vector<CResultRow> back = ReadResultsCsv(f.bytes, &unreadable);
        EXPECT_EQ(0, unreadable) << f.name;
        ASSERT_EQ(rows.size(), back.size()) << f.name;
        for (size_t i = 0; i < rows.size(); ++i) {
            ExpectSameRow(rows[i], back[i]);
        }
    }
    // Bytes of a code page (here Latin-1 "µm") are not taken for UTF-8: the program reads them in
    // the system's code page.
    std::wstring decoded;
    // B5 can only continue a UTF-8 sequence, and here no lead byte stands before it.
    EXPECT_FALSE(ResultsTextOfBytes("No.,Note\r\n1,5 \xB5m\r\n", &decoded));
}

TEST(ResultsFile, TheLinesNotReadComeBackAsTheyStand)
{
    std::vector<CResultRow> rows = {SampleRow(1, L"a"), SampleRow(2, L"b")};
    std::wstring text = FromUtf8(ResultsCsvBytes(rows).substr(3));
    // The 2 steps over the line break, so the broken record goes in at the start of row 2.
    const size_t second = text.find(L"\r\n2,") + 2;
    // One record over two lines, as the break is inside quotes; it has to come back as one text
    // and count once.
    text.insert(second, L"broken,\"two\r\nlines\"\r\n");
    // Ends without a line break and comes back without one.
    text += L"\u6e2c,garbage";
    const CResultsRead read = ReadResultsText(text);
    ASSERT_EQ(2u, read.rows.size());
    EXPECT_EQ(text.substr(0, text.find(L"\r\n") + 2), read.header);
    EXPECT_EQ((std::vector<std::wstring>{L"broken,\"two\r\nlines\"\r\n", L"\u6e2c,garbage"}), read.unread);
    // Without a header every line is kept.
    const CResultsRead none = ReadResultsText(L"x,y\r\n\r\n1,2\r\n");
    EXPECT_TRUE(none.rows.empty());
    // The empty line between the two is not among them.
    EXPECT_EQ((std::vector<std::wstring>{L"x,y\r\n", L"1,2\r\n"}), none.unread);
}

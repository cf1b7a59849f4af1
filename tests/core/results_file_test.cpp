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

// Sets the show flag on each vertex once it is placed, so the tests below measure the full
// triangle, with C shown as well as A and B.
void PlaceShownVertices(int ax, int ay, int bx, int by, int cx, int cy)
{
    PlaceVertices(ax, ay, bx, by, cx, cy);
    for (CTen& ten : g_view.vertex) {
        ten.show = true;
    }
}

// Resets the view first, so the figures are the same on each call and rows differ only in number
// and note. The note is not an argument of MakeResultRow, so it is set on the finished row.
// modelRadio 1 leaves the reference off the screen, and the four reference columns are then blank.
// The global view keeps this triangle afterwards.
CResultRow SampleRow(int number, const std::wstring& note)
{
    ResetView();
    PlaceShownVertices(100, 150, 235, 150, 100, 200);
    g_view.general.modelRadio = 1;
    CResultRow row = MakeResultRow(number, L"2026-12-25 01:40:12", L"");
    row.note = note;
    return row;
}

// Formats from the current g_view, so it has to run while the view still holds the settings the
// row was made with. The centre spots are only an output the call needs and are dropped.
std::vector<std::wstring> PanelTexts()
{
    wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
    CCentreSpot spots[kCentreCount];
    FormatMeasurement(1280, 1024, texts, spots);
    return std::vector<std::wstring>(texts, texts + kMeasurementTextCount);
}

// Compares the rows as the texts of their columns, which is what the file stores. The reference
// flag has no column of its own there, as it shows only in whether the reference coordinates are
// blank, so it is compared separately.
void ExpectSameRow(const CResultRow& a, const CResultRow& b)
{
    EXPECT_EQ(ResultRowFields(a), ResultRowFields(b));
    EXPECT_EQ(a.referenceOnScreen, b.referenceOnScreen);
}

} // namespace

// A right angle at A with legs of 135 and 50 gives figures that can be checked by hand: BC =
// sqrt(135^2 + 50^2) = 143.96, area 135 * 50 / 2 = 3375, r = (135 + 50 - 143.96) / 2 = 20.5 and R
// = 143.96 / 2 = 72.0.
TEST(ResultRow, TheDefaultTriangleAsThePanelShowsIt)
{
    ResetView();
    PlaceShownVertices(100, 150, 235, 150, 100, 200);
    g_view.general.modelRadio = 1;
    wcscpy_s(g_view.general.unitName, kUnitNameCapacity, L"mm");
    const CResultRow row = MakeResultRow(7, L"2026-12-25 01:40:12", L"x40");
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
    // The columns from the first vertex to the end are six vertex coordinates and four reference
    // coordinates; the last four are empty because the reference is not on the screen.
    const std::vector<std::wstring> tips(f.begin() + kColumnFirstVertex, f.end());
    EXPECT_EQ((std::vector<std::wstring>{L"100", L"150", L"235", L"150", L"100", L"200", L"", L"", L"", L""}), tips);
    ResetView();
}

TEST(ResultRow, RandomTrianglesAndSettingsGiveThePanelsTexts)
{
    // A fixed seed repeats the same cases on each run. The order in which a call's arguments are
    // evaluated is unspecified, so another compiler may hand the drawn coordinates to other
    // vertices; the checks hold regardless, as both sides read the same view.
    std::mt19937 random(2212);
    std::uniform_int_distribution<int> coordinate(-100, 1300);
    std::uniform_int_distribution<int> kind(0, 7);
    std::uniform_int_distribution<int> decimals(0, 5);
    for (int n = 0; n < 40; ++n) {
        ResetView();
        PlaceShownVertices(coordinate(random), coordinate(random), coordinate(random), coordinate(random),
                      coordinate(random), coordinate(random));
        g_view.general.angleKind = kind(random);
        g_view.general.decimalLength = decimals(random);
        g_view.general.decimalDegree = decimals(random);
        g_view.general.decimalSquare = decimals(random);
        g_view.general.decimalGaisetsuen = decimals(random);
        // Even n puts the reference on the screen, odd n takes the typed one, so both ways get 20
        // of the 40 cases. The scale runs from 1 to 1 + 39 * 37 = 1444.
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
            // The text depends on the angle kind and decimals in g_view, so it is made before the
            // next round resets them.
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
    const CMeasureInput then = MeasureInputNow();
    // Moves the vertices, one marker and the scale after the row and its input were taken, so
    // values picked up from the present view instead of the row would show.
    PlaceShownVertices(0, 0, 1, 1, 2, 3);
    g_view.model[0].pointX = 7;
    g_view.scale = 4;
    const CMeasureInput back = RowMeasureInput(row, MeasureInputNow());
    double a[kMeasurementTextCount];
    double b[kMeasurementTextCount];
    MeasureFigures(then, a);
    MeasureFigures(back, b);
    for (int i = 0; i < kMeasurementTextCount; ++i) {
        EXPECT_DOUBLE_EQ(a[i], b[i]) << i;
    }
    // Checked directly as well, since equal figures could also come from a different marker
    // position and scale.
    EXPECT_EQ(5, back.model[0].x);
    EXPECT_EQ(321u, back.scale);
    ResetView();
}

// A field is quoted for the separator in use, a quote or a line break. A tab therefore stays bare
// between commas but is quoted between tabs, and a comma the other way round. The empty last field
// leaves a comma before the line end.
TEST(Csv, QuotesOnlyWhatNeedsThem)
{
    EXPECT_EQ(L"a,\"b,c\",\"say \"\"hi\"\"\",\"two\r\nlines\",tab\there,\r\n",
              DelimitedRecord({L"a", L"b,c", L"say \"hi\"", L"two\r\nlines", L"tab\there", L""}, L','));
    EXPECT_EQ(L"a\t\"tab\there\"\tb,c\r\n", DelimitedRecord({L"a", L"tab\there", L"b,c"}, L'\t'));
}

// CR LF and a lone LF both end a record, and an empty line gives a record of one empty field. A
// quote that is never closed turns its whole line into one plain field, commas included, and
// parsing goes on normally at the next line.
TEST(Csv, ParsesLineEndsQuotesAndAnUnclosedQuote)
{
    const std::vector<CRecord> records =
        ParseDelimited(L"a,b\r\n\"x\r\ny\",\"q\"\"\"\n\r\nlast,\"open\nnext,1", L',');
    const std::vector<CRecord> expected = {
        {L"a", L"b"}, {L"x\r\ny", L"q\""}, {L""}, {L"last,\"open"}, {L"next", L"1"},
    };
    EXPECT_EQ(expected, records);
}

TEST(Csv, Utf8BothWays)
{
    // The last character but one lies above U+FFFF: a surrogate pair in Windows' 16-bit wchar_t,
    // but a single four-byte sequence in UTF-8.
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
    // Gives one row reference markers, a negative coordinate among them, so that filled reference
    // columns make the round trip as well as blank ones.
    rows[2].referenceOnScreen = true;
    rows[2].model[0] = {-3, 4};
    rows[2].model[1] = {200, 100};
    const std::string bytes = ResultsCsvBytes(rows);
    ASSERT_EQ(0u, bytes.find("\xEF\xBB\xBFNo.,Time,Note,AB,\xC2\xB1 AB,AC,"));
    // Starts at -1 so that the 0 expected below must have been written by the reader.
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
    // Splitting at each CR LF gives one line per row only because these notes hold no line breaks.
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
    // The coordinates stand at the end of the line, so they are lost with the second half.
    cut[2] = cut[2].substr(0, cut[2].size() / 2);
    std::vector<std::string> letters = lines;
    // The line's end "200,,,," becomes "200,5,,,": one of the four reference coordinates is
    // filled. The search runs from the back because empty columns may also occur earlier.
    letters[3].replace(letters[3].rfind(",,,,"), 4, ",5,,,");    // a reference marker half there
    std::vector<std::string> coordinate = lines;
    // 1e2 equals 100 as a floating-point number, but a coordinate has to be written in plain
    // digits.
    coordinate[4].replace(coordinate[4].find(",100,150,"), 9, ",1e2,150,");
    std::vector<std::string> quote = lines;
    // The open quote spoils only its own line, as the parser falls back to plain text there, so
    // rows 2 to 5 survive.
    quote[1].replace(quote[1].find("row 1"), 5, "\"row 1");
    std::vector<std::string> noise = lines;
    noise.insert(noise.begin() + 3, "\x01\x02 garbage \xFF");
    // Cutting 20 bytes off the end removes "235,150,100,200,,,," and the line end, so row 5 keeps
    // only A's coordinates. Without a header no row can be read, and the line standing in its
    // place counts as unreadable too, which makes 5.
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
            // Number and note must belong together, which shows that damage in one line does not
            // shift fields into another row.
            EXPECT_EQ(L"row " + std::to_wstring(row.number), row.note) << c.name;
        }
        EXPECT_EQ(c.kept, numbers) << c.name;
    }
}

// The columns come in reverse order with y before x, one name is unknown and the figures are
// absent. None of this makes the row unreadable: the unknown column is ignored and a missing
// figure is left empty.
TEST(ResultsFile, ColumnsAreFoundByName)
{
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
    // Skips the header and its two-character line end.
    const std::wstring line = text.substr(header.size() + 2);
    EXPECT_EQ(0u, line.find(L"3\t2026-12-25 01:40:12\t\"a\tb\"\t135.00\t2.01\t50.00\t"));
    // The search cannot stop early at the reference columns, where 100 is followed by 100.00 and
    // not by 150. Comparing up to the end of the text also shows that nothing follows the row.
    EXPECT_EQ(L"\t100\t150\t235\t150\t100\t200\t\t\t\t\r\n", line.substr(line.find(L"\t100\t150\t")));
}

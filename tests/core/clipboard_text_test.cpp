// The clipboard text of a measurement, built from the rows and markers without a window.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "core/clipboard_text.h"

namespace {

// Indexed by row id, as are kTexts and CopyCase::shown; only CopyCase::order is indexed by slot.
const wchar_t* const kLabels[10] = {L"AB", L"AC", L"BC", L"\u2220A", L"\u2220B", L"\u2220C",
                                    L"S", L"r", L"R", L"\u57fa\u6e96"};
// The last text is ignored: the reference row prints the number passed to ClipboardText, so "typed
// 7" must not turn up in any result.
const wchar_t* const kTexts[10] = {L"100.00", L"80.00", L"60.00", L"36.87\u00b0", L"53.13\u00b0",
                                   L"90.00\u00b0", L"2400.00", L"20.00", L"50.00", L"typed 7"};

struct CopyCase {
    const char* name;
    int order[10];           // row id per slot
    bool shown[10];          // by row id
    unsigned reference;
    bool vertexC;            // VertexC shown
    const wchar_t* expected;
};

// In the second case the order starts 9, 8, 0, 6, 3 and exactly these ids are shown, so the lines
// read reference, R, AB, S and angle A.
const CopyCase kCopyCases[] = {
    {"default rows",
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     {true, true, true, true, true, true, false, false, false, true},
     50, true,
     L"AB\t100.00\r\nAC\t80.00\r\nBC\t60.00\r\n\u2220A\t36.87\u00b0\r\n\u2220B\t53.13\u00b0\r\n"
     L"\u2220C\t90.00\u00b0\r\n\u57fa\u6e96\t50\r\n"
     L"A\t100, 200\r\nB\t-3, 0\r\nC\t1279, 1023\r\n"},
    {"reordered, some hidden",
     {9, 8, 0, 6, 3, 1, 2, 4, 5, 7},
     {true, false, false, true, false, false, true, false, true, true},
     65535, true,
     L"\u57fa\u6e96\t65535\r\nR\t50.00\r\nAB\t100.00\r\nS\t2400.00\r\n\u2220A\t36.87\u00b0\r\n"
     L"A\t100, 200\r\nB\t-3, 0\r\nC\t1279, 1023\r\n"},
    {"VertexC hidden, no reference row",
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     {true, false, false, false, false, false, false, false, false, false},
     50, false,
     L"AB\t100.00\r\nA\t100, 200\r\nB\t-3, 0\r\n"},
    {"no row shown",
     {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
     {false, false, false, false, false, false, false, false, false, false},
     1, false,
     L"A\t100, 200\r\nB\t-3, 0\r\n"},
};

} // namespace

TEST(ClipboardText, ShownRowsInPanelOrderThenShownVertices)
{
    for (const CopyCase& c : kCopyCases) {
        std::vector<CCopyRow> rows;
        for (int slot = 0; slot < 10; ++slot) {
            const int id = c.order[slot];
            // Hidden rows are handed over too, with their flag cleared; leaving them out is the
            // job of ClipboardText.
            rows.push_back({kLabels[id], kTexts[id], c.shown[id], id == 9});
        }
        std::vector<CCopyMarker> markers = {{L"A", 100, 200}, {L"B", -3, 0}};
        // A hidden vertex, in contrast, is left out by the caller, as a marker carries no flag.
        if (c.vertexC) {
            markers.push_back({L"C", 1279, 1023});
        }
        EXPECT_EQ(std::wstring(c.expected), ClipboardText(rows, c.reference, markers)) << c.name;
    }
}

TEST(ClipboardText, LabelsAndTextsAreTakenAsGiven)
{
    // Whatever language the labels are in, and "-" for a value that cannot be given.
    const std::vector<CCopyRow> rows = {{L"Ref.", L"", true, true}, {L"\u2220B", L"-", true, false}};
    // Without markers the text ends after the last row, whose line break stays.
    EXPECT_EQ(L"Ref.\t250\r\n\u2220B\t-\r\n", ClipboardText(rows, 250, {}));
}

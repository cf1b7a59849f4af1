// The windows the program lays out itself fit their texts in the fonts they are drawn with: the
// panel (with a unit name after the reference), its title, the results window's buttons, its
// list's column headers and cells, and the About box, in both languages, at 100, 150 and 200 %. ./test runs them under the usual font
// mapping and again under a monospaced one (tools/variant-test.sh mono).
#include <windows.h>
#include <gtest/gtest.h>
#include <commctrl.h>
#include <string>
#include "results/results_store.h"
#include "results/results_window.h"
#include "core/dpi_scale.h"
#include "res/language.h"
#include "support/label_measure.h"
#include "support/results_fixture.h"

namespace {

struct CFitCase {
    const char* name;
    LANGID language;
    int dpi;
};

const CFitCase kFitCases[] = {
    {"Japanese100", kLanguageJapanese, 96},  {"Japanese150", kLanguageJapanese, 144},
    {"Japanese200", kLanguageJapanese, 192}, {"English100", kLanguageEnglish, 96},
    {"English150", kLanguageEnglish, 144},   {"English200", kLanguageEnglish, 192},
};

// Every column of the results list as wide as its header and its cells' texts in the list's font,
// with the margins a header and a cell draw beside them.
void ExpectColumnsFit(HWND list, int dpi)
{
    HWND header = ListView_GetHeader(list);
    ASSERT_TRUE(header);
    const int margin = 12 * dpi / 96;
    const int columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    const int rows = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    ASSERT_GT(columns, 30);
    ASSERT_GT(rows, 0);
    for (int c = 0; c < columns; ++c) {
        wchar_t text[128] = L"";
        HDITEMW item = {};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = 128;
        SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&item));
        const int width = static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(c), 0));
        EXPECT_LE(TextWidth(header, text) + margin, width) << "header of column " << c;
        for (int r = 0; r < rows; ++r) {
            wchar_t cell[128] = L"";
            LVITEMW get = {};
            get.iSubItem = c;
            get.pszText = cell;
            get.cchTextMax = 128;
            SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&get));
            EXPECT_LE(TextWidth(list, cell) + margin, width) << "row " << r << " column " << c;
        }
    }
}

class TextFitTest : public CResultsPanelTest, public testing::WithParamInterface<CFitCase> {
protected:
    CLanguageScope language_{GetParam().language};
};

} // namespace

TEST_P(TextFitTest, ThePanelTheResultsWindowAndTheAboutBoxFitTheirTexts)
{
    const int dpi = GetParam().dpi;
    WriteTestIni("[Kowrel]\r\nUnitName=mm\r\nShowCheck6=1\r\nShowCheck7=1\r\nShowCheck8=1\r\n"
                 "[Frame Section]\r\nIchiX=300\r\nIchiY=200\r\n");
    Start();
    MoveToScale(g_hPanel, dpi);
    PumpPanelPending();
    ExpectLabelsFit(g_hPanel, "panel");
    ExpectCaptionFits(g_hPanel, dpi, "panel");
    // Its caption while the screen is frozen is longer: the panel widens for it.
    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);
    ExpectCaptionFits(g_hPanel, dpi, "frozen panel");
    SendMessageW(g_hPanel, WM_COMMAND, IDM_FREEZE, 0);

    // A row (the first record opens the window).
    SendMessageW(g_hPanel, WM_COMMAND, IDM_RECORD, 0);
    ASSERT_TRUE(OpenResults(g_hPanel, false));
    MoveToScale(g_hResults, dpi);
    ExpectLabelsFit(g_hResults, "results");
    ExpectColumnsFit(GetDlgItem(g_hResults, IDC_RESULTS_LIST), dpi);
    ExpectCaptionFits(g_hResults, dpi, "results");

    // The About box is modal: it is measured from inside its own loop.
    bool measured = false;
    StepWhileModal([&] {
        HWND about = FindThreadDialog(GetParam().language == kLanguageJapanese ? L"\u30d0\u30fc\u30b8\u30e7\u30f3"
                                                                                : L"About");
        if (!about) {
            return false;
        }
        MoveToScale(about, dpi);
        ExpectLabelsFit(about, "About");
        ExpectCaptionFits(about, dpi, "About");
        measured = true;
        PostMessageW(about, WM_COMMAND, IDOK, 0);
        return true;
    });
    PostMessageW(g_hPanel, WM_COMMAND, IDM_ABOUT, 0);
    ASSERT_TRUE(PumpPanel([] { return ModalStepDone(); }, 8000));
    PumpPanelPending();
    EXPECT_TRUE(measured);
}

INSTANTIATE_TEST_SUITE_P(LanguagesAndScales, TextFitTest, testing::ValuesIn(kFitCases),
                         [](const testing::TestParamInfo<CFitCase>& info) { return std::string(info.param.name); });

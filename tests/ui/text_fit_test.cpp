// The windows the program lays out itself fit their texts in the fonts they are drawn with: the
// panel (with a unit name after the reference), its title, the results window's buttons and the
// About box, in both languages, at 100, 150 and 200 %. ./test runs them under the usual font
// mapping and again under a monospaced one (tools/variant-test.sh mono).
#include <windows.h>
#include <gtest/gtest.h>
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

    ASSERT_TRUE(OpenResults(g_hPanel, false));
    MoveToScale(g_hResults, dpi);
    ExpectLabelsFit(g_hResults, "results");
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

/*
 * Carries ini text between the tests and the settings code, and checks the state that a load
 * leaves behind. FormatIni builds the text, LoadTestIni puts it through the real file into the
 * globals, and ParseIni with IniValue takes a saved file apart again. The parser is separate from
 * the code under test and keeps sections and keys in file order, so tests can compare order as
 * well as values.
 */
#include "profile_test_support.h"
#include "res/language.h"
#include <gtest/gtest.h>
#include "core/view.h"
#include "res/resource.h"
#include "settings/profile.h"
#include "support/win_test.h"

namespace {

// Also strips the carriage return, which ParseIni needs because it splits lines at the newline
// only.
std::string Trim(const std::string& s)
{
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Returning FALSE for every message leaves it to the default dialog handling, so the test panel
// has no behaviour of its own.
INT_PTR CALLBACK IdlePanelProc(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}

} // namespace

// Repeated sections and keys are kept as separate entries, not merged. Blank lines, lines without
// '=' and keys before the first section are dropped.
std::vector<IniSection> ParseIni(const std::string& text)
{
    std::vector<IniSection> sections;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            // Lets a last line without a newline count as well.
            end = text.size();
        }
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            sections.push_back({line.substr(1, line.size() - 2), {}});
            continue;
        }
        // Splits at the first '=', so a value may contain more of them.
        const size_t eq = line.find('=');
        if (eq == std::string::npos || sections.empty()) {
            continue;
        }
        sections.back().keys.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
    }
    return sections;
}

std::string FormatIni(const std::vector<IniSection>& sections)
{
    std::string text;
    for (const IniSection& section : sections) {
        text += "[" + section.name + "]\r\n";
        for (const auto& key : section.keys) {
            text += key.first + "=" + key.second + "\r\n";
        }
    }
    return text;
}

std::string IniValue(const std::vector<IniSection>& sections, const std::string& section,
                     const std::string& key)
{
    for (const IniSection& s : sections) {
        if (s.name != section) {
            continue;
        }
        for (const auto& k : s.keys) {
            if (k.first == key) {
                return k.second;
            }
        }
    }
    // A marker text rather than an empty string, so that a missing key differs from one with an
    // empty value.
    return "<missing>";
}

void LoadTestIni(const std::string& text, HWND panel)
{
    // Resetting first means that whatever the view holds afterwards came from this text or from
    // the defaults.
    ResetView();
    WriteTestIni(text);
    ProfileSettings(panel, true);
}

HWND CreateTestPanel()
{
    return CreateLanguageDialog(IDD_PANEL, nullptr, IdlePanelProc, 0);
}

void ExpectUsableState()
{
    const CView& v = g_view;
    EXPECT_TRUE(v.optionPage == 0 || v.optionPage == 1) << v.optionPage;
    const int decimals[] = {v.general.decimalLength, v.general.decimalDegree, v.general.decimalGrad, v.general.decimalPercent,
                            v.general.decimalMil, v.general.decimalOthers, v.general.decimalSquare, v.general.decimalGaisetsuen};
    for (int d : decimals) {
        EXPECT_TRUE(d >= 0 && d <= 5) << d;
    }
    // Kept out of the list above because its range is 1 to 7, not 0 to 5.
    EXPECT_TRUE(v.general.decimalRadian >= 1 && v.general.decimalRadian <= 7) << v.general.decimalRadian;
    EXPECT_TRUE(v.general.angleKind >= 0 && v.general.angleKind <= 7) << v.general.angleKind;
    EXPECT_TRUE(v.general.circ >= 1 && v.general.circ <= 65535) << v.general.circ;
    EXPECT_TRUE(v.general.modelRadio <= 1) << v.general.modelRadio;
    EXPECT_TRUE(v.general.unit >= 10 && v.general.unit <= 65535) << v.general.unit;
    EXPECT_TRUE(v.scale >= 1 && v.scale <= 100000) << v.scale;
    EXPECT_TRUE(layeredAlpha >= 0 && layeredAlpha <= 255) << layeredAlpha;

    bool seen[kRowCount] = {};
    for (int s = 0; s < kRowCount; ++s) {
        const int row = v.general.showIchi[s];
        // Fatal because row is the index into seen just below; it ends only this helper, and the
        // calling test goes on.
        ASSERT_TRUE(row >= 0 && row < kRowCount) << "slot " << s << " holds " << row;
        EXPECT_FALSE(seen[row]) << "row " << row << " twice";
        seen[row] = true;
    }

    for (int i = 0; i < kMarkerCount; ++i) {
        const CTen* ten = TenAt(i);
        EXPECT_EQ(i, ten->markerIndex);
        EXPECT_TRUE(ten->muki >= 0 && ten->muki <= 7) << "marker " << i << " muki " << ten->muki;
    }
    // Followers share show and both colours with their leader; muki is left out since each has its
    // own.
    for (const CTen* follower : {&v.model[1]}) {
        EXPECT_EQ(v.model[0].show, follower->show);
        EXPECT_EQ(v.model[0].haikei, follower->haikei);
        EXPECT_EQ(v.model[0].mojiIro, follower->mojiIro);
    }
    for (const CTen* follower : {&v.excentre[1], &v.excentre[2]}) {
        EXPECT_EQ(v.excentre[0].show, follower->show);
        EXPECT_EQ(v.excentre[0].haikei, follower->haikei);
        EXPECT_EQ(v.excentre[0].mojiIro, follower->mojiIro);
    }
    for (const CTen& vertex : v.vertex) {
        EXPECT_TRUE(vertex.show);
    }
}

// The rules of named calibrations: what a settings file's entry must hold, the list's limits, and
// a calibration put into the state and recognised there.
#include <gtest/gtest.h>
#include <string>
#include "core/calibration.h"
#include "core/view.h"
#include "support/view_reset.h"

TEST(Calibration, EntriesOfTheSettingsFile)
{
    // The two lengths on either side of the limit: a name of 63 characters is read, one of 64 is
    // refused.
    const std::wstring longName(63, L'n');
    const std::wstring tooLong(64, L'n');
    struct Case {
        const char* name;
        const wchar_t* keys[6];    // Name, Mode, Markers, Pixels, Value, Unit
        bool read;
    };
    // Mode 0 takes its length from Markers (x,y of both ends) and mode 1 from Pixels, so the key
    // of the other mode may be null. Unit may be null too, but Name, Mode and Value may not. The
    // refused rows each break one rule, with the other keys kept acceptable, so that a failing row
    // points at its rule.
    const Case cases[] = {
        {"markers", {L"x40", L"0", L"10,20,110,20", nullptr, L"50", L"\u00b5m"}, true},
        {"typed", {L"drawing 1:50", L"1", nullptr, L"250", L"1000", L"mm"}, true},
        {"no unit", {L"plain", L"1", nullptr, L"250", L"3", nullptr}, true},
        {"63 characters", {longName.c_str(), L"1", nullptr, L"100", L"1", nullptr}, true},
        {"negative marker coordinates", {L"left", L"0", L"-1280,5,-1000,5", nullptr, L"7", nullptr}, true},
        {"64 characters", {tooLong.c_str(), L"1", nullptr, L"100", L"1", nullptr}, false},
        {"no name", {nullptr, L"1", nullptr, L"100", L"1", nullptr}, false},
        {"empty name", {L"", L"1", nullptr, L"100", L"1", nullptr}, false},
        {"mode 2", {L"m", L"2", nullptr, L"100", L"1", nullptr}, false},
        {"mode missing", {L"m", nullptr, nullptr, L"100", L"1", nullptr}, false},
        {"markers missing", {L"m", L"0", nullptr, nullptr, L"1", nullptr}, false},
        {"three coordinates", {L"m", L"0", L"1,2,3", nullptr, L"1", nullptr}, false},
        {"five coordinates", {L"m", L"0", L"1,2,3,4,5", nullptr, L"1", nullptr}, false},
        {"markers on one pixel", {L"m", L"0", L"4,4,4,4", nullptr, L"1", nullptr}, false},
        {"a letter among the coordinates", {L"m", L"0", L"1,2,x,4", nullptr, L"1", nullptr}, false},
        {"pixels missing", {L"m", L"1", nullptr, nullptr, L"1", nullptr}, false},
        {"pixels below 10", {L"m", L"1", nullptr, L"9", L"1", nullptr}, false},
        {"pixels above 65535", {L"m", L"1", nullptr, L"65536", L"1", nullptr}, false},
        {"pixels with a tail", {L"m", L"1", nullptr, L"100px", L"1", nullptr}, false},
        {"value 0", {L"m", L"1", nullptr, L"100", L"0", nullptr}, false},
        {"value missing", {L"m", L"1", nullptr, L"100", nullptr, nullptr}, false},
        {"value negative", {L"m", L"1", nullptr, L"100", L"-5", nullptr}, false},
        {"unit too long", {L"m", L"1", nullptr, L"100", L"1", L"0123456789abcdef"}, false},
    };
    for (const Case& c : cases) {
        // A fresh result for each row, so nothing read from an earlier row carries over.
        CCalibration out = {};
        EXPECT_EQ(c.read, ParseCalibration(c.keys[0], c.keys[1], c.keys[2], c.keys[3], c.keys[4], c.keys[5], &out))
            << c.name;
    }
    CCalibration markers = {};
    // The coordinates are read as x,y pairs: in 10,20,110,20 the third number is the second
    // marker's x, hence 110 below.
    ASSERT_TRUE(ParseCalibration(L"x40", L"0", L"10,20,110,20", nullptr, L"50", L"\u00b5m", &markers));
    EXPECT_TRUE(markers.onScreen);
    EXPECT_EQ(110, markers.model[1].x);
    EXPECT_EQ(50u, markers.value);
    EXPECT_STREQ(L"\u00b5m", markers.unitName);
}

TEST(Calibration, AtMost64AndNoNameTwice)
{
    std::vector<CCalibration> list;
    CCalibration c = {};
    ASSERT_TRUE(ParseCalibration(L"first", L"1", nullptr, L"100", L"1", nullptr, &c));
    EXPECT_TRUE(AddCalibration(list, c));
    // The list holds one entry here, far from full, so it is the repeated name that gets refused.
    EXPECT_FALSE(AddCalibration(list, c));
    // 63 further names, n1 to n63, bring the list to exactly 64. Only the name changes, so entries
    // with equal values are accepted as long as their names differ.
    for (int i = 1; i < 64; ++i) {
        wcscpy_s(c.name, kCalibrationNameCapacity, (L"n" + std::to_wstring(i)).c_str());
        EXPECT_TRUE(AddCalibration(list, c)) << i;
    }
    // A name not yet in the list, so only the limit can refuse it.
    wcscpy_s(c.name, kCalibrationNameCapacity, L"one more");
    EXPECT_FALSE(AddCalibration(list, c));
    EXPECT_EQ(64u, list.size());
}

TEST(Calibration, PutIntoTheStateAndRecognised)
{
    // g_view is shared by the whole program, so the test starts from the reset state and puts it
    // back at its end.
    ResetView();
    std::vector<CCalibration> list(2);
    ASSERT_TRUE(ParseCalibration(L"typed", L"1", nullptr, L"250", L"1000", L"mm", &list[0]));
    ASSERT_TRUE(ParseCalibration(L"markers", L"0", L"10,20,110,20", nullptr, L"50", L"\u00b5m", &list[1]));
    // The reset state matches neither entry; -1 stands for no calibration in use.
    EXPECT_EQ(-1, CalibrationInUse(list));
    UseCalibration(list[1]);
    EXPECT_EQ(0u, g_view.general.modelRadio);
    EXPECT_EQ(110, g_view.model[1].pointX);
    EXPECT_EQ(50u, g_view.scale);
    EXPECT_STREQ(L"\u00b5m", g_view.general.unitName);
    EXPECT_EQ(1, CalibrationInUse(list));
    // Moving a reference marker leaves the calibration; moving both alike does not.
    g_view.model[1].pointX = 111;
    // The markers are now 101 pixels apart instead of 100.
    EXPECT_EQ(-1, CalibrationInUse(list));
    g_view.model[1].pointX = 110;
    // The shift takes (10,20) and (110,20) to (310,13) and (410,13). The offset between them is
    // still (100,0), and that is what gets compared, not the places.
    for (CTen& ten : g_view.model) {
        ten.pointX += 300;
        ten.pointY -= 7;
    }
    EXPECT_EQ(1, CalibrationInUse(list));
    // The horizontal distance is still 100, but the markers now differ by 1 in height, which is
    // enough to end the match.
    g_view.model[0].pointY += 1;
    EXPECT_EQ(-1, CalibrationInUse(list));
    UseCalibration(list[0]);
    EXPECT_EQ(1u, g_view.general.modelRadio);
    EXPECT_EQ(250u, g_view.general.unit);
    // The markers still stand unevenly from the step above, which does not matter once the length
    // is typed.
    EXPECT_EQ(0, CalibrationInUse(list));
    // The current state saved under a name is in use at once.
    g_view.scale = 77;
    // Mode, pixels and unit still fit the first entry; the value alone, 77 instead of 1000, ends
    // the match.
    EXPECT_EQ(-1, CalibrationInUse(list));
    list.push_back(CurrentCalibration(L"now"));
    // The new entry is found at index 2, since the first one still differs from it in the value.
    EXPECT_EQ(2, CalibrationInUse(list));
    ResetView();
}

// Damaged, hostile or unwritable settings files: a usable state, and the user's file kept.
#include <gtest/gtest.h>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>
#include "core/measure.h"
#include "core/view.h"
#include "marker/marker_lifecycle.h"
#include "profile_test_support.h"
#include "settings/profile.h"
#include "settings/settings_file.h"
#include "support/win_test.h"

namespace {

const char* const kSections[] = {
    "Kowrel", "Frame Section", "Layered", "ModelA", "ModelB", "VertexA", "VertexB", "VertexC",
    "I", "O", "H", "G", "IA", "IB", "IC", "kowrel", " Kowrel ", "Kowrel]", "", "Other",
};

const char* const kKeys[] = {
    "MakeIro0", "MakeIroF", "OptionPage", "ShowCheck0", "ShowCheck7", "ShowIchi0", "ShowIchi1",
    "ShowIchi2", "ShowIchi3", "ShowIchi4", "ShowIchi5", "ShowIchi6", "ShowIchi7", "ShowIchi8",
    "ShowIchi9", "Temae", "DecimalLength", "AngleKind", "DecimalDegree", "DecimalRadian",
    "DecimalGrad", "DecimalPercent", "DecimalMil", "DecimalOthers", "Circ", "DecimalSquare",
    "DecimalGaisetsuen", "ModelRadio", "Unit", "Scale", "IchiX", "IchiY", "Desig", "Alpha",
    "PointX", "PointY", "Haikei", "MojiIro", "Muki", "Show", "muki", "Scale ", "",
};

const char* const kOddValues[] = {
    "99999999999999999999", "-99999999999999999999", "2147483647", "-2147483648",
    "2147483648", "-2147483649", "4294967295", "4294967296", "0x7fffffff", "-0", "+7", " 12abc",
    "", "=", "1e9", "\"5\"", "5;comment", "-", "\xef\xbc\x95",
};

class FileMaker {
public:
    explicit FileMaker(unsigned seed) : rng_(seed) {}

    std::string Next()
    {
        switch (Pick(5)) {
        case 0:
            return RandomBytes(Pick(3000));
        case 1:
            return "\xff\xfe" + Structured();    // a byte-order mark over plain text
        default:
            return Structured();
        }
    }

private:
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    std::string RandomBytes(size_t n)
    {
        std::string s;
        for (size_t i = 0; i < n; ++i) {
            s += static_cast<char>(Pick(256));
        }
        return s;
    }

    std::string Value()
    {
        switch (Pick(4)) {
        case 0:
            return kOddValues[Pick(sizeof(kOddValues) / sizeof(kOddValues[0]))];
        case 1:
            return std::to_string(static_cast<int>(rng_()));
        case 2:
            return std::to_string(static_cast<int>(Pick(300)) - 20);
        default:
            return RandomBytes(Pick(12));
        }
    }

    // Sections and keys of the file in random order, repeated and mixed with noise.
    std::string Structured()
    {
        std::string s;
        const size_t lines = Pick(400);
        const char* eol = Pick(2) ? "\r\n" : "\n";
        for (size_t i = 0; i < lines; ++i) {
            const size_t kind = Pick(20);
            if (kind < 3) {
                s += std::string("[") + kSections[Pick(sizeof(kSections) / sizeof(kSections[0]))] +
                     "]";
            } else if (kind == 3) {
                s += RandomBytes(Pick(40));
            } else {
                s += std::string(kKeys[Pick(sizeof(kKeys) / sizeof(kKeys[0]))]) + "=" + Value();
            }
            s += eol;
        }
        return s;
    }

    std::mt19937 rng_;
};

class ProfileFuzzTest : public testing::Test {
protected:
    void TearDown() override
    {
        SetFileAttributesW(TestIniPath().c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteTestIni();
        ResetView();
        // A save that went on in the user's own file leaves it behind.
        wchar_t user[MAX_PATH];
        if (UserSettingsPath(user, MAX_PATH)) {
            DeleteFileW(user);
        }
    }
};

TEST_F(ProfileFuzzTest, AnyFileGivesAUsableStateAndStaysAsItWas)
{
    HWND panel = CreateTestPanel();
    ASSERT_TRUE(panel);
    RECT window;
    GetWindowRect(panel, &window);
    FileMaker maker(20240611u);
    for (int n = 0; n < 300; ++n) {
        const std::string text = maker.Next();
        SCOPED_TRACE("file " + std::to_string(n));
        LoadTestIni(text, panel);
        ExpectUsableState();
        EXPECT_EQ(text, ReadTestIniBytes()) << "loading changed the file";

        RECT area;
        GetFrameArea(&area);
        WINDOWPLACEMENT placement = {};
        placement.length = sizeof(placement);
        ASSERT_TRUE(GetWindowPlacement(panel, &placement));
        const int maxX = (area.right - area.left) - (window.right - window.left);
        const int maxY = (area.bottom - area.top) - (window.bottom - window.top);
        EXPECT_TRUE(placement.rcNormalPosition.left >= 0 &&
                    placement.rcNormalPosition.left <= (maxX > 0 ? maxX : 0));
        EXPECT_TRUE(placement.rcNormalPosition.top >= 0 &&
                    placement.rcNormalPosition.top <= (maxY > 0 ? maxY : 0));
        if (HasFailure()) {
            break;
        }
    }
    DestroyWindow(panel);
}

// Positions at and beyond the int range for every marker: read into a range that no window
// arithmetic can overflow, then the markers are built and placed as at start-up. This program is
// built with undefined behaviour trapping, so an overflow on the way ends the test.
TEST_F(ProfileFuzzTest, ExtremePositionsOfEveryMarkerStayInRange)
{
    HWND panel = CreateTestPanel();
    ASSERT_TRUE(panel);
    const char* const values[] = {"-2147483648", "2147483647", "-2147483649", "2147483648",
                                  "99999999999999999999", "-16777217", "16777217"};
    const char* const sections[] = {"ModelA", "ModelB", "VertexA", "VertexB", "VertexC",
                                    "I", "O", "H", "G", "IA", "IB", "IC"};
    for (const char* x : values) {
        for (const char* y : values) {
            SCOPED_TRACE(std::string("x ") + x + ", y " + y);
            std::string text;
            for (const char* section : sections) {
                text += std::string("[") + section + "]\r\nShow=1\r\nPointX=" + x + "\r\nPointY=" +
                        y + "\r\nMuki=4\r\n";
            }
            LoadTestIni(text, panel);
            for (int i = 0; i < kMarkerCount; ++i) {
                const CTen& ten = *TenAt(i);
                EXPECT_LE(std::abs(static_cast<long long>(ten.pointX)), kCentreCoordinateLimit);
                EXPECT_LE(std::abs(static_cast<long long>(ten.pointY)), kCentreCoordinateLimit);
            }
            for (int i = 0; i < kMarkerCount; ++i) {
                CTen& ten = *TenAt(i);
                ten.Create(panel, false);
                ASSERT_TRUE(ten.hwnd);
                // Window coordinates themselves end at about 32767: only the shape's arithmetic
                // on the position is checked here, by the trap.
                EXPECT_NE(0, ten.tipX + ten.tipY) << "marker " << i << " has no shape";
            }
            wchar_t texts[kMeasurementTextCount][kValueTextCapacity];
            CCentreSpot spots[kCentreCount];
            FormatMeasurement(1280, 1024, texts, spots);
            for (int i = 0; i < kMarkerCount; ++i) {
                CTen& ten = *TenAt(i);
                ten.MoveTo(ten.pointX, ten.pointY);
                DetachRecord(ten.hwnd);
                DestroyWindow(ten.hwnd);
                ten.hwnd = nullptr;
            }
            if (HasFailure()) {
                DestroyWindow(panel);
                return;
            }
        }
    }
    DestroyWindow(panel);
}

const char kUserFile[] = "[Kowrel]\r\nScale=250\r\nDecimalLength=4\r\n[ModelA]\r\nPointX=321\r\n";

// A read-only file in a folder where the save cannot make its temporary file (a folder has that
// name, which stops root as well): the file is read and kept byte for byte, the save goes on in
// the user's own file, started from the user's file, and the failure is reported once.
TEST_F(ProfileFuzzTest, ReadOnlyFileIsReadAndKept)
{
    WriteTestIni(kUserFile);
    ASSERT_TRUE(SetFileAttributesW(TestIniPath().c_str(), FILE_ATTRIBUTE_READONLY));
    const std::wstring blocker = SaveTemporaryOf(TestIniPath());
    ASSERT_TRUE(CreateDirectoryW(blocker.c_str(), nullptr));
    ResetView();
    ProfileSettings(nullptr, true);
    EXPECT_EQ(250u, g_view.scale);
    EXPECT_EQ(321, g_view.model[0].pointX);
    g_view.scale = 4321;
    EXPECT_TRUE(ProfileSettings(nullptr, false));
    EXPECT_EQ(kUserFile, ReadTestIni());
    RemoveDirectoryW(blocker.c_str());

    wchar_t user[MAX_PATH];
    ASSERT_TRUE(UserSettingsPath(user, MAX_PATH));
    EXPECT_EQ(4321u, GetPrivateProfileIntW(L"Kowrel", L"Scale", 0, user));
    EXPECT_EQ(4u, GetPrivateProfileIntW(L"Kowrel", L"DecimalLength", 0, user));
    CSaveFailure failed = {};
    EXPECT_TRUE(TakeSaveFailure(&failed));
    EXPECT_EQ(std::vector<std::wstring>{TestIniPath()}, failed.files);
    EXPECT_EQ(std::wstring(user), failed.movedTo);
    EXPECT_FALSE(TakeSaveFailure(&failed)) << "reported twice";
    // It is the file in use now, and a later save goes there.
    wchar_t inUse[MAX_PATH];
    ASSERT_TRUE(SettingsFilePath(inUse, MAX_PATH));
    EXPECT_STREQ(user, inUse);
    g_view.scale = 77;
    EXPECT_TRUE(ProfileSettings(nullptr, false));
    EXPECT_EQ(77u, GetPrivateProfileIntW(L"Kowrel", L"Scale", 0, user));
    EXPECT_EQ(kUserFile, ReadTestIni());
}

TEST_F(ProfileFuzzTest, FileHeldOpenByAnotherProgramIsKept)
{
    WriteTestIni(kUserFile);
    HANDLE held = CreateFileW(TestIniPath().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    ResetView();
    ProfileSettings(nullptr, true);
    EXPECT_EQ(250u, g_view.scale);
    g_view.scale = 4321;
    ProfileSettings(nullptr, false);
    EXPECT_EQ(kUserFile, ReadTestIni());
    CloseHandle(held);
}

} // namespace

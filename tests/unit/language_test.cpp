// Which language Kowrel speaks: the "Language" key, its reading rules, and what a save keeps.
#include <windows.h>
#include <gtest/gtest.h>
#include <string>
#include "core/view.h"
#include "res/language.h"
#include "settings/profile.h"
#include "support/win_test.h"

namespace {

const LANGID kJa = kLanguageJapanese;
const LANGID kEn = kLanguageEnglish;
// This and kChinese are neither Japanese nor English, so they show the fallback: with no usable
// setting, both must come out as kEn.
const LANGID kGerman = MAKELANGID(LANG_GERMAN, SUBLANG_GERMAN);
const LANGID kChinese = MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED);
const LANGID kBritish = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_UK);

class LanguageSetting : public testing::Test {
protected:
    void SetUp() override
    {
        // The ini file and g_view are shared by the whole test program, so both are cleared before
        // each test as well as after it.
        DeleteTestIni();
        ResetView();
    }
    void TearDown() override
    {
        DeleteTestIni();
        ResetView();
    }
    std::wstring Stored()
    {
        wchar_t text[64] = L"";
        GetPrivateProfileStringW(L"Kowrel", L"Language", L"<none>", text, 64, TestIniPath().c_str());
        return text;
    }
};

} // namespace

TEST(ChooseLanguage, TheSettingOverridesTheInterfaceLanguage)
{
    // The setting must match as a whole, in either case: L"JA" counts, but L"j", L"jap" and L"ja "
    // do not. L"ja " on an English system therefore gives kEn, as no trimming is done at this
    // level.
    const struct { const wchar_t* setting; LANGID system; LANGID chosen; } cases[] = {
        {L"ja", kEn, kJa},
        {L"ja", kGerman, kJa},
        {L"en", kJa, kEn},
        {L"JA", kEn, kJa},
        {L"En", kJa, kEn},
        // anything else follows the system
        {L"", kJa, kJa},
        {L"", MAKELANGID(LANG_JAPANESE, SUBLANG_NEUTRAL), kJa},
        {L"", kEn, kEn},
        {L"", kBritish, kEn},
        {L"", kGerman, kEn},
        {L"", kChinese, kEn},
        {L"fr", kJa, kJa},
        {L"fr", kGerman, kEn},
        {L"jap", kEn, kEn},
        {L"j", kJa, kJa},
        {L"english", kJa, kJa},
        {L"ja ", kEn, kEn},
        {nullptr, kJa, kJa},
        {nullptr, kGerman, kEn},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.chosen, ChooseLanguage(c.setting, c.system))
            << (c.setting ? c.setting : L"(null)") << " on " << c.system;
    }
}

TEST_F(LanguageSetting, ReadAsWrittenAndKeptOnSave)
{
    const struct { const char* line; const wchar_t* read; LANGID onEnglishSystem; } cases[] = {
        {"Language=ja\r\n", L"ja", kJa},
        {"Language=en\r\n", L"en", kEn},
        {"Language = ja \r\n", L"ja", kJa},      // the profile functions trim spaces
        {"Language=fr\r\n", L"fr", kEn},
        {"Language=\r\n", L"", kEn},
        {"", L"", kEn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Without this reset, a value left by the previous row could pass for one read from the
        // file.
        ResetView();
        WriteTestIni(std::string("[Kowrel]\r\nScale=7\r\n") + c.line);
        LoadLanguageSetting();
        EXPECT_EQ(std::wstring(c.read), g_view.language);
        EXPECT_EQ(c.onEnglishSystem, ChooseLanguage(g_view.language, kEn));

        // The full load reads it the same way; a save writes back what was read.
        ResetView();
        ProfileSettingsAt(nullptr, true, TestIniPath().c_str());
        EXPECT_EQ(std::wstring(c.read), g_view.language);
        EXPECT_EQ(7u, g_view.scale);
        // The file goes before the save, so whatever Stored() finds afterwards was written from
        // g_view and is no leftover of the load.
        DeleteTestIni();
        ProfileSettingsAt(nullptr, false, TestIniPath().c_str());
        // The text is saved, not the language chosen from it: "fr" runs as English here but is
        // still stored as "fr".
        EXPECT_EQ(c.read[0] ? std::wstring(c.read) : std::wstring(L"<none>"), Stored())
            << "a missing or empty key is not added";
    }
}

TEST_F(LanguageSetting, LongValueIsCutAndNoFileMeansNone)
{
    WriteTestIni("[Kowrel]\r\nLanguage=" + std::string(100, 'x') + "\r\n");
    ReadLanguageSetting(TestIniPath().c_str(), g_view.language, kLanguageCapacity);
    EXPECT_EQ(std::wstring(kLanguageCapacity - 1, L'x'), g_view.language);
    // The buffer still holds the x's from the call above, so this shows that a null path empties
    // it rather than leaving it untouched.
    ReadLanguageSetting(nullptr, g_view.language, kLanguageCapacity);
    EXPECT_EQ(std::wstring(), g_view.language);
    DeleteTestIni();
    LoadLanguageSetting();
    EXPECT_EQ(std::wstring(), g_view.language);
}

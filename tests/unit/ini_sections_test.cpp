// The settings file read one section at a time gives what GetPrivateProfileIntW gives key by key.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "settings/ini_sections.h"

namespace {

// Writes small temporary .ini files through CIniFile and compares what CIniSections reads from
// them with what the Windows profile API answers for the same path. ExpectSameAsKeyByKey does this
// for the integers, going through kSections and kKeys, while the files are built from hand-written
// lines or from random picks out of kFileSections, kFileKeys and kValues. Expected values are
// written out where the API is no measure, such as the text encodings, the bare value rules and a
// file that cannot be opened. In each test the file must be written and closed before a
// CIniSections is made on it.
const wchar_t* const kSections[] = {L"Kowrel", L"Frame Section", L"VertexB", L"IA", L"kowrel", L"Other"};
const char* const kFileSections[] = {
    "Kowrel", "kowrel", "KOWREL", " Kowrel ", "Kowrel]", "Frame Section", "frame section", "VertexB",
    "IA", "", "Other", "Kow rel",
};
// Scale is asked for in two cases, so a lookup that minds case shows up at once.
const wchar_t* const kKeys[] = {L"Scale", L"PointX", L"IchiX", L"Show", L"MakeIroF", L"scale", L"Muki"};
// The spaces, the leading semicolon and the empty name are meant for the file only. PointX2
// catches a lookup that is content with the beginning of a name.
const char* const kFileKeys[] = {
    "Scale", "scale", "SCALE", " Scale", "Scale ", "PointX", "IchiX", "Show", "MakeIroF", "Muki",
    ";Scale", "Sca le", "", "PointX2",
};
// The quoted runs of 28, 29 and 30 digits stand on both sides of the 29-digit limit that
// ValueRules expects. "\x01" "3" is in two pieces because a hex escape would otherwise take the 3
// as one more digit.
const char* const kValues[] = {
    "5", "-5", " 12abc", "12abc", "+7", "-0", "", " ", "=", "==3", "0x10", "1e9", "\"5\"", "'6'", "\"7",
    "8\"", "\"\"", "''", "\"'9'\"", "5;comment", "-", "+-3", "2147483647", "2147483648", "-2147483649",
    "4294967295", "4294967296", "99999999999999999999", "123456789012345678901234567890123",
    "\"1234567890123456789012345678\"", "\"12345678901234567890123456789\"",
    "\"123456789012345678901234567890\"", "\xef\xbc\x95", "\t42", "42\t", "\x01" "3",
    "0X10", "-0x10", "0b101", "0B101", "0o17", "017", "0x", "0xg", "0xFFFFFFFF", "0x1ffffffff", "0b2", "0o8", "- 5", "00x5", "\"0x1f\"", "zz",
};

class CIniFile {
public:
    // Only builds the path; nothing is on disk until Write. The tests start from different numbers
    // (0, 100, 200 and so on up to 700), so their files never share a name. A test that makes more
    // files must stay below the next start.
    explicit CIniFile(int number)
    {
        wchar_t folder[MAX_PATH];
        GetTempPathW(MAX_PATH, folder);
        path = std::wstring(folder) + L"kowrel_ini_sections_" + std::to_wstring(number) + L".ini";
    }
    // Runs at the end of each loop round too. Handles on the file have to be closed by then, or
    // the deletion fails and the file stays behind.
    ~CIniFile() { DeleteFileW(path.c_str()); }

    // Takes the bytes by their count, so the zero bytes of UTF-16 text get through, and writes
    // them untranslated, so "\n", "\r" and "\r\n" reach the disk as given. It must return void for
    // ASSERT_NE to compile.
    void Write(const std::string& text)
    {
        // Share mode 0 keeps other opens out until CloseHandle, which therefore comes before any
        // reading. CREATE_ALWAYS drops whatever an earlier run left under the name.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        ASSERT_NE(INVALID_HANDLE_VALUE, file);
        DWORD written = 0;
        WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
        CloseHandle(file);
    }

    std::wstring path;
};

// Every key of every section, both ways, with two fallbacks.
void ExpectSameAsKeyByKey(const std::wstring& path)
{
    // The second fallback has its top bit set: it goes to the API as the INT -16 and has to come
    // back as the same 32 bits, 0xfffffff0.
    for (const UINT fallback : {77u, 0xfffffff0u}) {
        // One object answers all sections and keys of a round, whereas the API is given the path
        // again for every key.
        CIniSections sections(path.c_str());
        for (const wchar_t* section : kSections) {
            for (const wchar_t* key : kKeys) {
                const UINT expected = GetPrivateProfileIntW(section, key, static_cast<INT>(fallback), path.c_str());
                // EXPECT rather than ASSERT, so one run lists every differing key of the file.
                EXPECT_EQ(expected, sections.ReadInt(section, key, fallback))
                    << "[" << testing::PrintToString(std::wstring(section)) << "] "
                    << testing::PrintToString(std::wstring(key));
            }
        }
    }
}

TEST(IniSectionsTest, EachValueReadsAsKeyByKey)
{
    int number = 0;
    for (const char* value : kValues) {
        SCOPED_TRACE(std::string("value ") + value);
        CIniFile file(number++);
        // The value stands directly after '=', after a key with a space behind it, and between
        // spaces, so trimming is tried on both sides of the '='.
        file.Write(std::string("[Kowrel]\r\nScale=") + value + "\r\nPointX =" + value + "\r\n[IA]\r\nShow= " +
                   value + " \r\n");
        ExpectSameAsKeyByKey(file.path);
    }
}

TEST(IniSectionsTest, NamesCommentsRepeatsAndLinesWithoutValue)
{
    // No results are listed here: whatever the API makes of each file is the expected answer, and
    // the notes only say what a file is about.
    const char* const files[] = {
        "[Kowrel]\r\nScale\r\nScale=5\r\n",                       // the first line of a key counts
        "[Kowrel]\r\nScale=5\r\nScale=6\r\n",
        "[Kowrel]\r\n;Scale=5\r\nscale=6\r\n",
        "[Kowrel]\r\n  SCALE  =  7  \r\n",
        "[kowrel]\r\nScale=5\r\n[Kowrel]\r\nScale=6\r\nMuki=2\r\n",    // a repeated section
        "[ Kowrel ]\r\nScale=5\r\n",
        "Scale=4\r\n[Kowrel]\r\nPointX=3\r\n",                    // keys before any section
        "[Kowrel\r\nScale=5\r\n",
        "[Kowrel]x\r\nScale=5\r\n",
        "[Kowrel]\nScale=5\n[Other]\nScale=6",
        "[Kowrel]\r\nSca le=5\r\nScale=6=7\r\n",
        "\xef\xbb\xbf[Kowrel]\r\nScale=5\r\n",                    // UTF-8 byte-order mark
        "[Kowrel]\r\n\r\n\r\nScale=5\r\n",
        "",
    };
    int number = 100;
    for (const char* text : files) {
        SCOPED_TRACE(std::string("file ") + text);
        CIniFile file(number++);
        file.Write(text);
        ExpectSameAsKeyByKey(file.path);
    }
}

TEST(IniSectionsTest, UnicodeFileReadsAsKeyByKey)
{
    // wchar_t is a 16-bit little-endian unit on Windows, so the string's memory already is a
    // UTF-16 LE file with its mark. Show holds a digit outside ASCII.
    const std::wstring text = L"\xfeff[Kowrel]\r\nScale=-5\r\nPointX= 12abc\r\n[IA]\r\nShow=\x0661\r\n";
    CIniFile file(200);
    // The length is given explicitly because ASCII characters have a zero byte in UTF-16, where a
    // C string would end.
    file.Write(std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
    ExpectSameAsKeyByKey(file.path);
    CIniSections sections(file.path.c_str());
    // Written out besides the comparison, so that two equal fallbacks cannot pass for a reading;
    // -5 is 4294967291 as a UINT.
    EXPECT_EQ(static_cast<UINT>(-5), sections.ReadInt(L"Kowrel", L"Scale", 1));
    EXPECT_EQ(12u, sections.ReadInt(L"Kowrel", L"PointX", 1));
}

TEST(IniSectionsTest, RandomFilesReadAsKeyByKey)
{
    // The fixed seed gives the same files on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 rng(20261222u);
    // Gives 0 to n - 1. n must be at least 1, as 0 - 1 wraps round in size_t. The generator is
    // captured by reference so that each draw moves it on.
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int n = 0; n < 60; ++n) {
        std::string text;
        const size_t lines = pick(60);
        for (size_t i = 0; i < lines; ++i) {
            // Of ten kinds, 0 and 1 make a section header, 2 makes a line of random bytes, and 3
            // to 9 make a key with a value.
            const size_t kind = pick(10);
            if (kind < 2) {
                text += std::string("[") + kFileSections[pick(sizeof(kFileSections) / sizeof(kFileSections[0]))] + "]";
            } else if (kind == 2) {
                for (size_t c = pick(20); c > 0; --c) {
                    // 1 to 255, so never a zero byte; line ends and brackets can turn up in the
                    // middle of the line.
                    text += static_cast<char>(1 + pick(255));
                }
            } else {
                text += std::string(kFileKeys[pick(sizeof(kFileKeys) / sizeof(kFileKeys[0]))]) + "=" +
                        kValues[pick(sizeof(kValues) / sizeof(kValues[0]))];
            }
            text += pick(2) ? "\r\n" : "\n";
        }
        SCOPED_TRACE("file " + std::to_string(n) + ": " + text);
        CIniFile file(300 + n);
        file.Write(text);
        ExpectSameAsKeyByKey(file.path);
        // Stops at the first file that differs, whose whole text is in the trace, instead of
        // burying it under later ones.
        if (HasFailure()) {
            break;
        }
    }
}

TEST(IniSectionsTest, LargeSectionIsReadWhole)
{
    std::string text = "[Kowrel]\r\n";
    // The filler comes to 48,780 bytes, more than the 32,767 characters the profile API allows for
    // a section read in one piece.
    for (int i = 0; i < 3000; ++i) {
        text += "Filler" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    }
    // Last in the section, so a reading cut short gives the fallback 1 instead of 4321.
    text += "Scale=4321\r\n";
    CIniFile file(400);
    file.Write(text);
    CIniSections sections(file.path.c_str());
    EXPECT_EQ(4321u, sections.ReadInt(L"Kowrel", L"Scale", 1));
    ExpectSameAsKeyByKey(file.path);
}

TEST(IniSectionsTest, ValueRules)
{
    // The fallback 77 is for values that are empty, also once their quotes are off. Text without
    // leading digits is 0, not 77. Only lower-case prefixes count: 0x10 is 16, but 0X10 stops at
    // the X and gives 0. Larger numbers wrap, so 4294967296, which is 2^32, gives 0.
    const struct {
        const wchar_t* value;
        UINT expected;
    } cases[] = {
        {L"-5", static_cast<UINT>(-5)}, {L" 12abc", 12}, {L"+7", 7}, {L"", 77}, {L"\"\"", 77},
        {L"\"5\"", 5}, {L"'6'", 6}, {L"0x10", 16}, {L"0b101", 5}, {L"0o17", 15}, {L"0X10", 0},
        {L"4294967296", 0}, {L"-0", 0}, {L"abc", 0},
        {L"123456789012345678901234567890", 1849262357u},    // 29 digits kept, modulo 2^32
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, IniIntFromValue(c.value, 77)) << testing::PrintToString(std::wstring(c.value));
    }
    // Needs no file. "a" finds A, ";B=2" is passed over so that B is 3, and the spaces around " B
    // = 3 " are dropped.
    const CIniSections text = CIniSections::FromText(L"[S]\nA=1\n;B=2\n B = 3 \nC\nD=x\0y\n");
    EXPECT_EQ(L"1", text.ReadText(L"S", L"a", L"-"));
    EXPECT_EQ(L"3", text.ReadText(L"S", L"B", L"-"));
    EXPECT_EQ(L"-", text.ReadText(L"S", L"C", L"-")) << "a line without '=' has no value";
    EXPECT_EQ(L"x", text.ReadText(L"S", L"D", L"-")) << "cut at a zero, as a C string";
    EXPECT_EQ(nullptr, text.Key(L"S", L"E"));
}

// Texts as GetPrivateProfileStringW gives them, for what people write by hand.
TEST(IniSectionsTest, TextsReadAsTheProfileApiGivesThem)
{
    // "\x1a" is kept apart from the B and the 5 after it, since both are hex digits and would
    // become part of the escape.
    const char* const files[] = {
        "[Kowrel]\r\nA=\"x y\"\r\nB=' z '\r\nC=\"q\r\nD=\"\r\nE=\"\"\r\nF=''x'\r\n",
        "[ Kowrel ]\r\n  A  =  spaced out  \r\n\x1a" "B=\x1a" "5\x1a\r\n",
        "[Kowrel]\rA=old mac\rB=2\r",
        "[Kowrel]]\r\nA=1\r\n[Kowrel]x\r\nA=2\r\nB=3\r\n",
        "[kowrel]\r\nA=first\r\n[KOWREL]\r\nA=second\r\nB=b\r\n",
        "A=before\r\n[Kowrel]\r\n=empty name\r\nA\r\nA=after a line without value\r\nB==b\r\n",
        "[Kowrel]\r\n;A=comment\r\n#B=not one\r\n",
        "[Kowrel\r\nA=1\r\n[Kowrel]\r\nB=2\r\n",
    };
    // "#B" is asked for because '#' starts no comment, and " a " because spaces around the
    // requested name count as well.
    const wchar_t* const keys[] = {L"A", L"B", L"C", L"D", L"E", L"F", L"#B", L" a "};
    int number = 500;
    for (const char* text : files) {
        SCOPED_TRACE(std::string("file ") + text);
        CIniFile file(number++);
        file.Write(text);
        CIniSections sections(file.path.c_str());
        for (const wchar_t* section : {L"Kowrel", L"Kowrel]", L" kowrel "}) {
            for (const wchar_t* key : keys) {
                // Longer than any value in these files, so the API never cuts its answer.
                // "<missing>" tells a key that is not there from one with an empty text.
                wchar_t expected[256];
                GetPrivateProfileStringW(section, key, L"<missing>", expected, 256, file.path.c_str());
                EXPECT_EQ(std::wstring(expected), sections.ReadText(section, key, L"<missing>"))
                    << "[" << testing::PrintToString(std::wstring(section)) << "] " << testing::PrintToString(std::wstring(key));
            }
        }
    }
}

// One text written by different editors: every encoding reads as the same text, and no
// byte-order mark hides the first section. Without a mark, bytes that are UTF-8 are read as UTF-8
// (the profile API would read them as ANSI); any other bytes in the ANSI code page.
TEST(IniSectionsTest, EveryEncodingReadsAsTheSameText)
{
    const std::wstring text = L"[Kowrel]\r\nUnitName=\u00b5m\r\n[Calibrations]\r\nName1=\u76ee\u76db\u308a \u03b1\u03b2 "
                              L"Gr\u00f6\u00dfe \U0001F52C\r\n";
    auto bytesOf = [](const std::wstring& w, UINT codePage) {
        // The first call only measures. Passing w.size() instead of -1 leaves the closing zero out
        // of the bytes; w must not be empty, as the API refuses a length of 0.
        std::string out(static_cast<size_t>(WideCharToMultiByte(codePage, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr)), '\0');
        WideCharToMultiByte(codePage, 0, w.c_str(), static_cast<int>(w.size()), &out[0], static_cast<int>(out.size()), nullptr, nullptr);
        return out;
    };
    std::string le = "\xff\xfe";
    std::string be = "\xfe\xff";
    // Goes by 16-bit units: \U0001F52C is two of them, and big-endian order swaps the bytes within
    // each unit, not the units.
    for (const wchar_t c : text) {
        le += static_cast<char>(c & 0xFF);
        le += static_cast<char>((c >> 8) & 0xFF);
        be += static_cast<char>((c >> 8) & 0xFF);
        be += static_cast<char>(c & 0xFF);
    }
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-16 LE", le},
        {"UTF-16 BE", be},
        {"UTF-8 with a mark", "\xef\xbb\xbf" + bytesOf(text, CP_UTF8)},
        {"UTF-8", bytesOf(text, CP_UTF8)},
    };
    int number = 600;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CIniFile file(number++);
        file.Write(c.bytes);
        CIniSections sections(file.path.c_str());
        EXPECT_EQ(L"\u00b5m", sections.ReadText(L"Kowrel", L"UnitName", L""));
        EXPECT_EQ(L"\u76ee\u76db\u308a \u03b1\u03b2 Gr\u00f6\u00dfe \U0001F52C", sections.ReadText(L"Calibrations", L"Name1", L""));
    }
    // ANSI: what the code page holds, as the profile API reads it.
    const std::wstring ansiText = L"[Kowrel]\r\nUnitName=\u00b5m\r\n";
    BOOL lost = FALSE;
    const std::string ansi = bytesOf(ansiText, CP_ACP);
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, ansiText.c_str(), -1, nullptr, 0, nullptr, &lost);
    if (!lost) {
        CIniFile file(number++);
        file.Write(ansi);
        wchar_t expected[32];
        GetPrivateProfileStringW(L"Kowrel", L"UnitName", L"", expected, 32, file.path.c_str());
        EXPECT_EQ(std::wstring(expected), CIniSections(file.path.c_str()).ReadText(L"Kowrel", L"UnitName", L""));
        // The API's answer alone would not do: both could agree on a wrong character.
        EXPECT_EQ(L"\u00b5m", CIniSections(file.path.c_str()).ReadText(L"Kowrel", L"UnitName", L""));
    }
}

// A file another program holds without sharing its reading is not read as an empty one.
TEST(IniSectionsTest, AFileThatCannotBeReadSaysSo)
{
    CIniFile file(700);
    file.Write("[Kowrel]\r\nScale=5\r\n");
    // Share mode 0 makes every further open fail with ERROR_SHARING_VIOLATION while held is open.
    HANDLE held = CreateFileW(file.path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    CIniSections sections(file.path.c_str());
    // Closed before the checks: the constructor has already tried the file and kept the outcome in
    // readable and error. It also lets CIniFile delete the file afterwards.
    CloseHandle(held);
    EXPECT_FALSE(sections.readable);
    EXPECT_EQ(static_cast<DWORD>(ERROR_SHARING_VIOLATION), sections.error);
    // A file that does not exist counts as readable and simply has no sections, unlike one that is
    // there but cannot be opened.
    CIniSections missing((file.path + L".none").c_str());
    EXPECT_TRUE(missing.readable);
    EXPECT_EQ(nullptr, missing.Section(L"Kowrel"));
}

} // namespace

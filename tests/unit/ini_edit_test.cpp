// Settings file edits on the file's text, checked against the profile API of the system
// (WritePrivateProfileStringW) for the same edits, and for what a user wrote by hand; the result is
// always UTF-16 LE with its byte-order mark.
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>
#include "settings/ini_edit.h"
#include "settings/ini_text.h"
#include "support/win_test.h"

namespace {

std::wstring ScratchPath(const wchar_t* name)
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    return std::wstring(temp) + name + std::to_wstring(GetCurrentProcessId()) + L".ini";
}

void PutFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, file);
    DWORD written = 0;
    if (!bytes.empty()) {
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    }
    CloseHandle(file);
}

// The bytes the profile API leaves after making the same edits key by key.
std::string ThroughProfileApi(const std::string& old, const std::vector<CIniEdit>& edits)
{
    const std::wstring path = ScratchPath(L"kowrel-profile-api-");
    DeleteFileW(path.c_str());
    if (!old.empty()) {
        PutFile(path, old);
    }
    for (const CIniEdit& e : edits) {
        WritePrivateProfileStringW(e.section.c_str(), e.key.c_str(), e.erase ? nullptr : e.value.c_str(),
                                   path.c_str());
    }
    const std::string bytes = ReadFileText(path);
    DeleteFileW(path.c_str());
    return bytes;
}

std::string Utf16Le(const std::wstring& text)
{
    std::string bytes = "\xff\xfe";
    for (const wchar_t c : text) {
        bytes += static_cast<char>(static_cast<unsigned>(c) & 0xFF);
        bytes += static_cast<char>((static_cast<unsigned>(c) >> 8) & 0xFF);
    }
    return bytes;
}

// What an edited file says: its text, after checking that it is UTF-16 LE with its mark.
std::wstring Edited(const std::string& old, const std::vector<CIniEdit>& edits)
{
    const std::string bytes = EditIniBytes(old, edits);
    EXPECT_EQ(0u, bytes.compare(0, 2, "\xff\xfe")) << "UTF-16 LE with its byte-order mark";
    EXPECT_EQ(0u, bytes.size() % 2);
    return IniTextFromBytes(bytes);
}

const std::vector<CIniEdit> kEdits = {
    {L"Kowrel", L"Scale", L"250"},
    {L"Kowrel", L"Temae", L"1"},
    {L"Frame Section", L"IchiX", L"64"},
    {L"VertexA", L"PointX", L"-12"},
    {L"kowrel", L"scale", L"300"},    // names without case: the same key again
    {L"New Section", L"Muki", L"3"},
};

CIniEdit Erase(const wchar_t* section, const wchar_t* key)
{
    CIniEdit edit{section, key, L""};
    edit.erase = true;
    return edit;
}

// A key taken out loses its line as the profile API takes it out; a key or section that is not
// there stays absent, and one written again after being taken out comes back at its section's end.
TEST(IniEditTest, ErasesKeysAsTheProfileApiDoes)
{
    const std::string old = "[Calibrations]\r\nName1=a\r\nValue1=5\r\nName2=b\r\nValue2=7\r\n[Kowrel]\r\nScale=100\r\n";
    const std::vector<std::vector<CIniEdit>> cases = {
        {Erase(L"Calibrations", L"Name2"), Erase(L"Calibrations", L"Value2")},
        {Erase(L"Calibrations", L"Name1"), Erase(L"Calibrations", L"Value1"), Erase(L"Calibrations", L"Name2"),
         Erase(L"Calibrations", L"Value2")},
        {Erase(L"Calibrations", L"Name9"), Erase(L"Nowhere", L"Key")},
        {{L"Calibrations", L"Name1", L"c"}, Erase(L"Calibrations", L"Value1"), {L"Kowrel", L"Scale", L"7"}},
        {Erase(L"Kowrel", L"Scale"), {L"Calibrations", L"Value2", L"8"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(IniTextFromBytes(ThroughProfileApi(old, cases[i])), Edited(old, cases[i]));
    }
    // The last line, without a line end, taken out.
    EXPECT_EQ(L"[Kowrel]\r\nA=1\r\n", Edited("[Kowrel]\r\nA=1\r\nB=2", {Erase(L"Kowrel", L"B")}));
}

// Files as the profile API itself writes them: it then leaves the same bytes as these edits.
TEST(IniEditTest, GivesTheProfileApisBytesForFilesItWrote)
{
    const char* const files[] = {
        "",
        "[Kowrel]\r\nScale=100\r\nTemae=0\r\n",
        "[Kowrel]\r\nScale=100\r\n[Frame Section]\r\nIchiY=5\r\nIchiX=1\r\n[Other]\r\nx=1\r\n",
        "; a comment first\r\n[Other]\r\nTemae=7\r\n[KOWREL]\r\n;note\r\nTemae=0\r\n[kowrel]\r\nScale=9\r\n",
        "[VertexA]\r\nPointX=-12\r\n[Kowrel]\r\nUnknown=1\r\nnovalue\r\n",
        "[Kowrel]\r\nScale\r\n",
    };
    for (const char* text : files) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IniTextFromBytes(ThroughProfileApi(text, kEdits)), Edited(text, kEdits));
    }
}

// Random files with odd names, blanks, duplicates, junk and broken headers: whatever the layout, the
// profile API reads every key of both results alike. (Not "[]": the profile API reads it as a
// section without a name, but writes that section back without its header.)
TEST(IniEditTest, ReadsBackAsTheProfileApisResultForAnyFile)
{
    const char* const sections[] = {"Kowrel", "kowrel", " Kowrel ", "Kowrel]", "[Kowrel", "Frame Section",
                                    "VertexA", "Other"};
    const char* const keys[] = {"Scale", "scale ", " Temae", "IchiX", "PointX", "Muki", "x", "Scale=",
                                "; Scale", ""};
    const char* const values[] = {"1", " 2 ", "", "=", "x y", "\"5\""};
    const std::wstring a = ScratchPath(L"kowrel-edit-a-");
    const std::wstring b = ScratchPath(L"kowrel-edit-b-");
    std::mt19937 rng(19u);
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    for (int n = 0; n < 150; ++n) {
        std::string text;
        const char* eol = pick(2) ? "\r\n" : "\n";
        for (size_t line = pick(30); line > 0; --line) {
            const size_t kind = pick(10);
            if (kind < 3) {
                text += std::string(pick(3) == 0 ? "  [" : "[") + sections[pick(8)] + "]";
            } else if (kind == 3) {
                text += pick(2) ? "" : "  \t";
            } else {
                text += std::string(keys[pick(10)]) + (pick(5) ? "=" : "") + values[pick(6)];
            }
            text += eol;
        }
        if (pick(4) == 0 && !text.empty()) {
            text.resize(text.size() - 1);    // no line end at the end
        }
        SCOPED_TRACE("file " + std::to_string(n) + ": " + text);
        PutFile(a, EditIniBytes(text, kEdits));
        PutFile(b, ThroughProfileApi(text, kEdits));
        for (const wchar_t* section : {L"Kowrel", L"Frame Section", L"VertexA", L"Other", L"New Section"}) {
            for (const wchar_t* key : {L"Scale", L"Temae", L"IchiX", L"PointX", L"Muki", L"x"}) {
                wchar_t mine[64];
                wchar_t theirs[64];
                GetPrivateProfileStringW(section, key, L"<missing>", mine, 64, a.c_str());
                GetPrivateProfileStringW(section, key, L"<missing>", theirs, 64, b.c_str());
                EXPECT_STREQ(theirs, mine) << "[" << testing::PrintToString(std::wstring(section)) << "] "
                                           << testing::PrintToString(std::wstring(key));
            }
        }
        if (HasFailure()) {
            break;
        }
    }
    DeleteFileW(a.c_str());
    DeleteFileW(b.c_str());
}

// What a user wrote stays where it was, byte for byte: comments, blanks, spacing, line ends,
// unknown keys and sections; only the values that change are rewritten, on their own lines.
TEST(IniEditTest, KeepsWhatTheUserWroteInPlace)
{
    const std::string old =
        "; my settings, kept by hand\n"
        "[Kowrel]\n"
        "  Scale = 100   \n"
        "MyNote=do not touch\n"
        "Temae=1\n"
        "\n"
        "# another comment\n"
        "\n"
        "[Notes]\n"
        "line one\n"
        "[Frame Section]\n"
        "IchiX=64";
    // Temae=1 and IchiX=64 already hold what is written: their lines keep their bytes. A new key
    // goes after the section's last line that is not blank, before the blank lines that end it.
    const std::string expected =
        "; my settings, kept by hand\n"
        "[Kowrel]\n"
        "  Scale = 300\n"
        "MyNote=do not touch\n"
        "Temae=1\n"
        "\n"
        "# another comment\n"
        "Loupe=1\n"
        "\n"
        "[Notes]\n"
        "line one\n"
        "[Frame Section]\n"
        "IchiX=64\n"
        "[VertexA]\n"
        "PointX=-12\n"
        "[New Section]\n"
        "Muki=3\n";
    std::vector<CIniEdit> edits = kEdits;
    edits.push_back({L"Kowrel", L"Loupe", L"1"});
    EXPECT_EQ(IniTextFromBytes(expected), Edited(old, edits));
    EXPECT_EQ(IniTextFromBytes(old), Edited(old, {}));
    // Old Macintosh line ends: a CR alone ends a line, for the profile API as well.
    EXPECT_EQ(L"[Kowrel]\rScale=300\rTemae=1\r[Frame Section]\rIchiX=64\r[VertexA]\rPointX=-12\r[New Section]\rMuki=3\r",
              Edited("[Kowrel]\rScale=100\rTemae=1", kEdits));
}

// Each encoding is read in its own encoding and comes back as UTF-16 LE with its mark, every
// character and line kept; the profile API reads the new values and the user's own text from it.
// No mark is left in the text: a UTF-8 mark before "[Kowrel]" would hide that section from the
// profile API of Windows, which reads it as three ANSI characters.
TEST(IniEditTest, EveryEncodingBecomesUtf16WithItsTextKept)
{
    const std::wstring text = L"[Kowrel]\r\nScale=100\r\nNote=\u65e5\u672c\u8a9e \u03b1 \U0001F52C\r\n; \u6e2c\u5b9a\n";
    const std::wstring after = L"[Kowrel]\r\nScale=250\r\nNote=\u65e5\u672c\u8a9e \u03b1 \U0001F52C\r\n; \u6e2c\u5b9a\n"
                               L"Temae=1\r\n[Frame Section]\r\nIchiX=64\r\n";
    auto bytesOf = [](const std::wstring& w, UINT codePage) {
        std::string out(static_cast<size_t>(WideCharToMultiByte(codePage, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr)), '\0');
        WideCharToMultiByte(codePage, 0, w.c_str(), static_cast<int>(w.size()), &out[0], static_cast<int>(out.size()), nullptr, nullptr);
        return out;
    };
    std::string be = "\xfe\xff";
    for (const wchar_t c : text) {
        be += static_cast<char>((c >> 8) & 0xFF);
        be += static_cast<char>(c & 0xFF);
    }
    struct Case {
        const char* name;
        std::string old;
        std::wstring want;
        std::wstring note;    // the note the profile API reads back
    };
    // "café" as the ANSI code page holds it.
    const std::string ansi = bytesOf(L"[Kowrel]\r\nScale=100\r\nNote=caf\u00e9\r\n", CP_ACP);
    const std::wstring ansiNote = IniTextFromBytes(bytesOf(L"caf\u00e9", CP_ACP));
    const std::wstring japanese = L"\u65e5\u672c\u8a9e \u03b1 \U0001F52C";
    const std::vector<Case> cases = {
        {"UTF-8", bytesOf(text, CP_UTF8), after, japanese},
        {"UTF-8 with a mark", "\xef\xbb\xbf" + bytesOf(text, CP_UTF8), after, japanese},
        {"UTF-16 LE", Utf16Le(text), after, japanese},
        {"UTF-16 BE", be, after, japanese},
        {"ANSI", ansi, L"[Kowrel]\r\nScale=250\r\nNote=" + ansiNote + L"\r\nTemae=1\r\n[Frame Section]\r\nIchiX=64\r\n", ansiNote},
    };
    const std::vector<CIniEdit> edits = {{L"Kowrel", L"Scale", L"250"}, {L"Kowrel", L"Temae", L"1"},
                                         {L"Frame Section", L"IchiX", L"64"}};
    const std::wstring path = ScratchPath(L"kowrel-encoding-");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string edited = EditIniBytes(c.old, edits);
        EXPECT_EQ(Utf16Le(c.want), edited);
        EXPECT_EQ(std::wstring::npos, IniTextFromBytes(edited).find(L'\xfeff')) << "no mark inside the text";
        PutFile(path, edited);
        EXPECT_EQ(250u, GetPrivateProfileIntW(L"Kowrel", L"Scale", 0, path.c_str()));
        EXPECT_EQ(64u, GetPrivateProfileIntW(L"Frame Section", L"IchiX", 0, path.c_str()));
        wchar_t note[32];
        GetPrivateProfileStringW(L"Kowrel", L"Note", L"", note, 32, path.c_str());
        EXPECT_EQ(c.note, std::wstring(note));
    }
    DeleteFileW(path.c_str());
}

} // namespace

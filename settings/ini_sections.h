// A settings file read one section at a time: each section with one call to the system, then its
// keys looked up in memory, with the results GetPrivateProfileIntW gives key by key (which asks
// the system to open and check the file once per key).
#pragma once
#include <windows.h>
#include <string>
#include <vector>

class CIniSections {
public:
    explicit CIniSections(const wchar_t* path);
    virtual ~CIniSections();

    // What GetPrivateProfileIntW(section, key, fallback, path) gives.
    UINT ReadInt(const wchar_t* section, const wchar_t* key, UINT fallback);

    struct CSection {
        std::wstring name;
        std::vector<wchar_t> lines;    // "key=value" strings, each ending in 0, then one more 0
    };

    std::wstring path;
    std::vector<CSection> sections;

private:
    const CSection& SectionNamed(const wchar_t* section);
};

// The value of the first line for key in a section's lines (as GetPrivateProfileSectionW gives
// them), or null when no line has that key; a line without '=' has an empty value.
const wchar_t* FindIniValue(const wchar_t* lines, const wchar_t* key);
// A key's value read as GetPrivateProfileIntW reads it: quotes around it dropped, at most 29
// characters kept, an empty value giving fallback; then leading blanks, a sign, a base prefix 0b,
// 0o or 0x and the digits up to the first other character, wrapping modulo 2^32 (" 12abc" is
// 12, "-5" is -5, "0x10" is 16).
UINT IniIntFromValue(const wchar_t* value, UINT fallback);

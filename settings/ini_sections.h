// A settings file read whole, once, in its own encoding (settings/ini_text.h), its sections and
// keys then looked up in memory with the results the profile API gives key by key (which would
// open and read the file once per key, and read a UTF-8 file as ANSI).
#pragma once
#include <windows.h>
#include <string>
#include <unordered_map>
#include <vector>

class CIniSections {
public:
    // Reads the file; a missing file, or one that cannot be read, has no sections.
    explicit CIniSections(const wchar_t* path);
    // The sections of a text already read (no file).
    static CIniSections FromText(const std::wstring& text);
    virtual ~CIniSections();

    struct CKey {
        std::wstring name;     // blanks around it trimmed
        std::wstring value;    // blanks around it trimmed; empty for a line without '='
        bool hasValue;         // the line has a '='
    };
    struct CSection {
        std::wstring name;
        std::vector<CKey> keys;                            // every key line, in file order
        std::unordered_map<std::wstring, size_t> first;    // a name in small letters: its first key
    };

    // The first section of that name (names compared without case and surrounding blanks), or null.
    const CSection* Section(const wchar_t* section) const;
    // The first key of that name in that section, or null.
    const CKey* Key(const wchar_t* section, const wchar_t* key) const;
    // What GetPrivateProfileIntW(section, key, fallback, path) gives.
    UINT ReadInt(const wchar_t* section, const wchar_t* key, UINT fallback) const;
    // What GetPrivateProfileStringW gives with room enough: the value, one pair of quotes around it
    // dropped; fallback when the key or its '=' is missing.
    std::wstring ReadText(const wchar_t* section, const wchar_t* key, const wchar_t* fallback) const;

    std::wstring path;
    bool readable;         // false when the file is there but could not be read
    DWORD error;           // why it could not be read
    std::vector<CSection> sections;

private:
    CIniSections();
    void Parse(const std::wstring& text);
};

// A key name in small letters, as the lookups compare names (ASCII letters folded).
std::wstring FoldedIniName(const wchar_t* name, size_t length);
// A key's value read as GetPrivateProfileIntW reads it: quotes around it dropped, at most 29
// characters kept, an empty value giving fallback; then leading blanks, a sign, a base prefix 0b,
// 0o or 0x and the digits up to the first other character, wrapping modulo 2^32 (" 12abc" is
// 12, "-5" is -5, "0x10" is 16).
UINT IniIntFromValue(const wchar_t* value, UINT fallback);

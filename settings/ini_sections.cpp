/*
 * Reads integers from a settings file by loading a whole section once and searching it in memory.
 * ReadInt asks SectionNamed for the section's lines, FindIniValue finds the key's text in them and
 * IniIntFromValue turns that text into a number. The last two work on plain strings and keep no
 * state, while the sections read stay in the object, so a later change of the file is not seen
 * through it.
 */
#include "settings/ini_sections.h"
#include <wchar.h>

namespace {

// GetPrivateProfileIntW reads the value into 30 characters.
const size_t kValueCapacity = 30;
const size_t kFirstSectionCapacity = 4096;
const size_t kLargestSection = 1u << 24;

// The first name is a slice of a line with no terminator of its own, hence its length; the second
// must end in 0.
bool SameName(const wchar_t* a, size_t aLength, const wchar_t* b)
{
    return CompareStringOrdinal(a, static_cast<int>(aLength), b, -1, TRUE) == CSTR_EQUAL;
}

bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

} // namespace

CIniSections::CIniSections(const wchar_t* file) : path(file ? file : L"")
{
}

CIniSections::~CIniSections()
{
}

// The reference points into the sections vector, and the next section read may move it, so use it
// before calling again. An absent section is kept as an empty list and not asked for again.
const CIniSections::CSection& CIniSections::SectionNamed(const wchar_t* section)
{
    for (const CSection& s : sections) {
        if (s.name == section) {
            return s;
        }
    }
    CSection s;
    s.name = section;
    // The buffer was too small while the result fills it but for the final two terminators.
    for (size_t capacity = kFirstSectionCapacity; capacity <= kLargestSection; capacity *= 4) {
        s.lines.assign(capacity, L'\0');
        const DWORD got = GetPrivateProfileSectionW(section, s.lines.data(), static_cast<DWORD>(capacity),
                                                    path.c_str());
        if (got + 2 < capacity) {
            s.lines.resize(got + 2);
            break;
        }
    }
    // These zeros end the list even when the largest buffer was still too small and the loop left
    // cut-off text in it.
    s.lines.push_back(L'\0');
    s.lines.push_back(L'\0');
    sections.push_back(s);
    return sections.back();
}

UINT CIniSections::ReadInt(const wchar_t* section, const wchar_t* key, UINT fallback)
{
    const wchar_t* value = FindIniValue(SectionNamed(section).lines.data(), key);
    return value ? IniIntFromValue(value, fallback) : fallback;
}

const wchar_t* FindIniValue(const wchar_t* lines, const wchar_t* key)
{
    for (const wchar_t* line = lines; *line; line += wcslen(line) + 1) {
        if (*line == L';') {
            continue;    // a comment
        }
        const wchar_t* equals = wcschr(line, L'=');
        const wchar_t* end = equals ? equals : line + wcslen(line);
        const wchar_t* start = line;
        while (start < end && IsBlank(*start)) {
            ++start;
        }
        while (end > start && IsBlank(end[-1])) {
            --end;
        }
        if (SameName(start, static_cast<size_t>(end - start), key)) {
            if (!equals) {
                return line + wcslen(line);
            }
            const wchar_t* value = equals + 1;
            while (IsBlank(*value)) {
                ++value;
            }
            return value;
        }
    }
    return nullptr;
}

UINT IniIntFromValue(const wchar_t* value, UINT fallback)
{
    size_t length = wcslen(value);
    while (length > 0 && IsBlank(value[length - 1])) {
        --length;
    }
    // Quotes around the value go, the closing one only when the value fits the buffer.
    bool quoted = false;
    // For "12" in quotes the length goes from 4 to 3, with the closing quote still counted; it is
    // dropped after the copy, leaving 12. A lone quote character is not a pair and stays.
    if ((value[0] == L'"' || value[0] == L'\'') && length > 1 && value[length - 1] == value[0]) {
        quoted = true;
        ++value;
        --length;
    }
    wchar_t text[kValueCapacity];
    size_t kept = length < kValueCapacity - 1 ? length : kValueCapacity - 1;
    wmemcpy(text, value, kept);
    if (quoted && kValueCapacity >= length && kept > 0) {
        --kept;
    }
    text[kept] = L'\0';
    if (kept == 0) {
        return fallback;
    }
    const wchar_t* p = text;
    while (*p && *p <= L' ') {
        ++p;
    }
    bool minus = false;
    if (*p == L'+') {
        ++p;
    } else if (*p == L'-') {
        minus = true;
        ++p;
    }
    // 0b, 0o and 0x (small letters only) choose the base, as RtlUnicodeStringToInteger does.
    UINT base = 10;
    if (p[0] == L'0' && (p[1] == L'b' || p[1] == L'o' || p[1] == L'x')) {
        base = p[1] == L'b' ? 2 : (p[1] == L'o' ? 8 : 16);
        p += 2;
    }
    UINT total = 0;
    for (;; ++p) {
        // A character that is no digit leaves this at base and so ends the loop, as the terminator
        // does.
        UINT digit = base;
        if (*p >= L'0' && *p <= L'9') {
            digit = static_cast<UINT>(*p - L'0');
        } else if (*p >= L'A' && *p <= L'Z') {
            digit = static_cast<UINT>(*p - L'A') + 10;
        } else if (*p >= L'a' && *p <= L'z') {
            digit = static_cast<UINT>(*p - L'a') + 10;
        }
        if (digit >= base) {
            break;
        }
        total = total * base + digit;
    }
    return minus ? 0u - total : total;
}

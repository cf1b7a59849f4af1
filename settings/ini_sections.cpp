/*
 * Reads an INI file once into memory and answers lookups from there by the rules of the Windows
 * profile API. The constructor fetches and decodes the bytes, and Parse sorts the lines into
 * sections, each with its keys in file order and an index by folded name. ReadInt and ReadText
 * both go through Key, which goes through Section. When the file cannot be read, readable and
 * error say so, there are no sections and lookups give their fallbacks.
 */
#include "settings/ini_sections.h"
#include <wchar.h>
#include "settings/ini_text.h"
#include "settings/settings_file.h"

namespace {

// GetPrivateProfileIntW reads the value into 30 characters.
const size_t kValueCapacity = 30;

// The blanks the profile API trims around names and values: ASCII white space and the
// end-of-file character 1A.
bool IsLineBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n' || c == L'\v' || c == L'\f' || c == 0x1A;
}

// Narrower than IsLineBlank: IniIntFromValue cuts only these two from the end of a value.
bool IsBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

void Trim(const wchar_t* text, size_t* from, size_t* to)
{
    while (*from < *to && IsLineBlank(text[*from])) {
        ++*from;
    }
    while (*to > *from && IsLineBlank(text[*to - 1])) {
        --*to;
    }
}

// A name or value as the profile API keeps it: a C string, cut at a zero character.
std::wstring Piece(const wchar_t* text, size_t from, size_t to)
{
    // find gives null when the range holds no zero character, and the whole range is kept.
    const wchar_t* zero = std::char_traits<wchar_t>::find(text + from, to - from, L'\0');
    return std::wstring(text + from, zero ? zero : text + to);
}

} // namespace

// Folds A to Z only. Parse and Key must both use it, or a stored name would not be found. The
// length lets Key pass a trimmed slice that has no terminator of its own.
std::wstring FoldedIniName(const wchar_t* name, size_t length)
{
    std::wstring folded(name, length);
    for (wchar_t& c : folded) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c + (L'a' - L'A'));
        }
    }
    return folded;
}

CIniSections::CIniSections() : readable(true), error(ERROR_SUCCESS)
{
}

CIniSections::CIniSections(const wchar_t* file) : path(file ? file : L""), readable(true), error(ERROR_SUCCESS)
{
    // A null or empty path counts as a readable file without sections.
    if (!file || !file[0]) {
        return;
    }
    std::string bytes;
    readable = ReadSettingsBytes(file, &bytes);
    // The error code is taken at once, before another call can replace it.
    error = readable ? ERROR_SUCCESS : GetLastError();
    if (readable) {
        Parse(IniTextFromBytes(bytes));
    }
}

CIniSections CIniSections::FromText(const std::wstring& text)
{
    CIniSections sections;
    sections.Parse(text);
    return sections;
}

CIniSections::~CIniSections()
{
}

void CIniSections::Parse(const std::wstring& text)
{
    // Lines before the first header belong to a section without a name.
    sections.assign(1, CSection());
    const wchar_t* p = text.c_str();
    const size_t n = text.size();
    size_t start = 0;
    while (start < n) {
        size_t end = start;
        while (end < n && p[end] != L'\n' && p[end] != L'\r') {
            ++end;
        }
        // Each CR or LF ends a line by itself. A CR LF pair thus gives an extra empty line, which
        // is skipped below.
        const size_t next = end < n ? end + 1 : n;
        size_t from = start;
        size_t to = end;
        // Set before the checks, so that each continue below goes on with the next line.
        start = next;
        Trim(p, &from, &to);
        if (from == to) {
            continue;
        }
        if (p[from] == L'[') {
            // The name ends at the line's last ']'; a line without one is a key.
            size_t close = to - 1;
            while (close > from && p[close] != L']') {
                --close;
            }
            if (close > from) {
                size_t nameFrom = from + 1;
                size_t nameTo = close;
                Trim(p, &nameFrom, &nameTo);
                sections.push_back(CSection());
                sections.back().name = Piece(p, nameFrom, nameTo);
                continue;
            }
        }
        CKey key;
        size_t equals = from;
        while (equals < to && p[equals] != L'=') {
            ++equals;
        }
        // A line without an equals sign is kept as a key but has no value, so reading it gives the
        // fallback. "x=" does have a value, an empty one.
        key.hasValue = equals < to;
        size_t nameTo = equals;
        size_t nameFrom = from;
        Trim(p, &nameFrom, &nameTo);
        key.name = Piece(p, nameFrom, nameTo);
        if (key.hasValue) {
            size_t valueFrom = equals + 1;
            size_t valueTo = to;
            Trim(p, &valueFrom, &valueTo);
            key.value = Piece(p, valueFrom, valueTo);
        }
        CSection& section = sections.back();
        // emplace keeps the first entry of a name: after x=1 and X=2 both keys are listed, but a
        // lookup finds 1. The index is the place the key is about to take, so this must come
        // before push_back, and before the move empties the name.
        section.first.emplace(FoldedIniName(key.name.c_str(), key.name.size()), section.keys.size());
        section.keys.push_back(std::move(key));
    }
}

// The first section of the name wins; keys in a later one of the same name are not looked up.
// section must not be null, and the pointer returned is valid only as long as this object's
// sections are unchanged.
const CIniSections::CSection* CIniSections::Section(const wchar_t* section) const
{
    size_t from = 0;
    size_t to = wcslen(section);
    Trim(section, &from, &to);
    if (from == to) {
        return nullptr;
    }
    // The section before the first header has no name: it is never asked for.
    for (size_t i = 1; i < sections.size(); ++i) {
        const std::wstring& name = sections[i].name;
        // The system's ordinal comparison also ignores the case of letters beyond A to Z, unlike
        // the key index.
        if (CompareStringOrdinal(name.c_str(), static_cast<int>(name.size()), section + from, static_cast<int>(to - from),
                                 TRUE) == CSTR_EQUAL) {
            return &sections[i];
        }
    }
    return nullptr;
}

const CIniSections::CKey* CIniSections::Key(const wchar_t* section, const wchar_t* key) const
{
    const CSection* found = Section(section);
    if (!found) {
        return nullptr;
    }
    size_t from = 0;
    size_t to = wcslen(key);
    Trim(key, &from, &to);
    const auto k = found->first.find(FoldedIniName(key + from, to - from));
    return k == found->first.end() ? nullptr : &found->keys[k->second];
}

UINT CIniSections::ReadInt(const wchar_t* section, const wchar_t* key, UINT fallback) const
{
    const CKey* found = Key(section, key);
    return found && found->hasValue ? IniIntFromValue(found->value.c_str(), fallback) : fallback;
}

std::wstring CIniSections::ReadText(const wchar_t* section, const wchar_t* key, const wchar_t* fallback) const
{
    const CKey* found = Key(section, key);
    if (!found || !found->hasValue) {
        return fallback ? fallback : L"";
    }
    const std::wstring& value = found->value;
    // One pair of equal quotes comes off, which keeps blanks inside them. The size check stops a
    // lone quote from being taken for both ends.
    if (value.size() >= 2 && (value[0] == L'"' || value[0] == L'\'') && value.back() == value[0]) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

UINT IniIntFromValue(const wchar_t* value, UINT fallback)
{
    size_t length = wcslen(value);
    while (length > 0 && IsBlank(value[length - 1])) {
        --length;
    }
    // Quotes around the value go, the closing one only when the value fits the buffer.
    bool quoted = false;
    // From here length still counts the closing quote: for "12" in quotes it goes from 4 to 3, and
    // the step after the copy brings kept down to 2.
    if ((value[0] == L'"' || value[0] == L'\'') && length > 1 && value[length - 1] == value[0]) {
        quoted = true;
        ++value;
        --length;
    }
    wchar_t text[kValueCapacity];
    // At most 29 characters are kept, leaving room for the terminator; digits beyond them are
    // ignored.
    size_t kept = length < kValueCapacity - 1 ? length : kValueCapacity - 1;
    wmemcpy(text, value, kept);
    if (quoted && kValueCapacity >= length && kept > 0) {
        --kept;
    }
    text[kept] = L'\0';
    // Only an empty value gives the fallback. Text that is not a number, such as abc, gives 0.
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
        // A digit equal to base means no digit, so the terminator ends the loop like other
        // characters. "12px" gives 12, and "0x1F" gives 1 * 16 + 15 = 31.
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
        // Wraps modulo 2^32 without an error: 4294967297 gives 1.
        total = total * base + digit;
    }
    // -1 comes back as 4294967295, which is -1 again once converted to int.
    return minus ? 0u - total : total;
}

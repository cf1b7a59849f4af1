/*
 * Converts a settings file between raw bytes and UTF-16 text. Reading first settles the encoding,
 * from a leading mark or else from a scan of the bytes, and then either joins byte pairs itself or
 * passes the bytes to MultiByteToWideChar with the matching code page. Writing knows a single
 * form, so what it produces is recognised by its mark on the next read. Nothing is kept between
 * calls.
 */
#include "settings/ini_text.h"
#include <windows.h>

namespace {

// True for bytes that are UTF-8 and hold at least one character beyond ASCII.
bool LooksUtf8(const std::string& bytes)
{
    bool beyondAscii = false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        size_t more = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
        } else {
            return false;
        }
        // The whole sequence must lie inside the text. With n = 3, a lead byte E3 at i = 1 has
        // more = 2, and 1 + 2 >= 3 ends the scan before p[3] would be read.
        if (i + more >= n) {
            return false;
        }
        for (size_t k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        // Overlong forms and UTF-16 halves are no UTF-8.
        const unsigned next = p[i + 1];
        // After F4, a second byte of 0x90 or more would go beyond U+10FFFF, the last code point.
        if ((c == 0xE0 && next < 0xA0) || (c == 0xED && next >= 0xA0) || (c == 0xF0 && next < 0x90) ||
            (c == 0xF4 && next >= 0x90)) {
            return false;
        }
        beyondAscii = true;
        i += more + 1;
    }
    // Plain ASCII ends here as false and is then read as ANSI.
    return beyondAscii;
}

std::wstring Widened(const char* bytes, size_t count, UINT codePage)
{
    if (count == 0) {
        return std::wstring();
    }
    // Larger than any settings file; MultiByteToWideChar counts in int.
    const int length = count < 0x7FFFFFFF ? static_cast<int>(count) : 0x7FFFFFFF;
    // The first call only measures; the second fills a buffer of exactly that many units. A result
    // of 0 leaves the text empty.
    const int needed = MultiByteToWideChar(codePage, 0, bytes, length, nullptr, 0);
    std::wstring text(static_cast<size_t>(needed > 0 ? needed : 0), L'\0');
    if (needed > 0) {
        MultiByteToWideChar(codePage, 0, bytes, length, &text[0], needed);
    }
    return text;
}

} // namespace

EIniEncoding DetectIniEncoding(const std::string& bytes)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    if (bytes.size() >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        return kIniUtf16Le;
    }
    if (bytes.size() >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        return kIniUtf16Be;
    }
    // Must come before the scan: EF BB BF is itself valid UTF-8, so the file would pass as
    // unmarked and keep U+FEFF as its first character.
    if (bytes.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        return kIniUtf8Mark;
    }
    return LooksUtf8(bytes) ? kIniUtf8 : kIniAnsi;
}

std::wstring IniTextFromBytes(const std::string& bytes)
{
    const EIniEncoding encoding = DetectIniEncoding(bytes);
    if (encoding == kIniUtf16Le || encoding == kIniUtf16Be) {
        // Seven bytes give (7 - 2) / 2 = 2 units.
        const size_t count = (bytes.size() - 2) / 2;
        std::wstring text(count, L'\0');
        const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data()) + 2;
        for (size_t i = 0; i < count; ++i) {
            const unsigned a = p[2 * i];
            const unsigned b = p[2 * i + 1];
            // The bytes 41 30 become 0x3041 in little-endian order and 0x4130 in big-endian order.
            text[i] = static_cast<wchar_t>(encoding == kIniUtf16Le ? (a | (b << 8)) : ((a << 8) | b));
        }
        return text;
    }
    if (encoding == kIniUtf8Mark) {
        return Widened(bytes.data() + 3, bytes.size() - 3, CP_UTF8);
    }
    return Widened(bytes.data(), bytes.size(), encoding == kIniUtf8 ? CP_UTF8 : CP_ACP);
}

std::string IniBytesFromText(const std::wstring& text)
{
    std::string bytes;
    bytes.reserve(2 + 2 * text.size());
    bytes += '\xFF';
    bytes += '\xFE';
    for (const wchar_t unit : text) {
        const unsigned u = static_cast<unsigned>(unit);
        bytes += static_cast<char>(u & 0xFF);
        bytes += static_cast<char>((u >> 8) & 0xFF);
    }
    return bytes;
}

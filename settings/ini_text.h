// The text of a settings file and its bytes. Kowrel writes UTF-16 LE with a byte-order mark, which
// the profile API of every Windows version reads as Unicode; it reads what others wrote as well:
// UTF-16 in either byte order, UTF-8 with or without a mark, and ANSI.
#pragma once
#include <string>

enum EIniEncoding { kIniAnsi, kIniUtf8, kIniUtf8Mark, kIniUtf16Le, kIniUtf16Be };

// How the bytes are written: a byte-order mark tells (FF FE, FE FF, EF BB BF); without one, bytes
// that are UTF-8 and hold at least one character beyond ASCII are UTF-8, any others ANSI.
EIniEncoding DetectIniEncoding(const std::string& bytes);
// The bytes' text without the mark, in UTF-16 code units. ANSI is read in the system's ANSI code
// page, as the profile API reads it. An odd last byte of a UTF-16 file is no character: it is left
// out.
std::wstring IniTextFromBytes(const std::string& bytes);
// The bytes of a settings file holding text: UTF-16 LE after its byte-order mark.
std::string IniBytesFromText(const std::wstring& text);

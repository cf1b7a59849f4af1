/*
 * Writes and reads delimited text, protects cells that a spreadsheet would take for formulas, and
 * converts between UTF-16 and UTF-8. ParseDelimited drives ReadRecord with a shared position
 * through the text and recovers by itself when a quote stays open. These parts are independent:
 * DelimitedRecord and ParseDelimited neither add nor remove the apostrophes of FormulaGuarded and
 * FormulaUnguarded, so a caller that wants them applies them to the fields itself.
 */
#include "core/csv.h"

namespace {

const wchar_t kReplacement = 0xFFFD;

bool NeedsQuotes(const std::wstring& field, wchar_t separator)
{
    for (wchar_t ch : field) {
        if (ch == separator || ch == L'"' || ch == L'\r' || ch == L'\n') {
            return true;
        }
    }
    return false;
}

bool IsLineEnd(wchar_t ch)
{
    return ch == L'\r' || ch == L'\n';
}

// Past the line end at pos (CR LF counts as one).
size_t SkipLineEnd(const std::wstring& text, size_t pos)
{
    if (pos < text.size() && text[pos] == L'\r') {
        ++pos;
        if (pos < text.size() && text[pos] == L'\n') {
            ++pos;
        }
    } else if (pos < text.size() && text[pos] == L'\n') {
        ++pos;
    }
    return pos;
}

// Reads one record from pos; false when a quote is never closed.
bool ReadRecord(const std::wstring& text, size_t& pos, wchar_t separator, CRecord& out)
{
    // The loop takes one field per turn. On failure pos has run to the end of the text and out
    // holds only the fields before the open quote, so the caller must reset pos and not use out.
    out.clear();
    std::wstring field;
    for (;;) {
        field.clear();
        // A quote has its special meaning only as the first character of a field; in ab"c it is
        // ordinary text.
        if (pos < text.size() && text[pos] == L'"') {
            ++pos;
            for (;;) {
                if (pos >= text.size()) {
                    return false;
                }
                const wchar_t ch = text[pos++];
                if (ch == L'"') {
                    // Two quotes in a row stand for one and the field goes on; a single one closes
                    // it. So "a""b" is read as a"b.
                    if (pos < text.size() && text[pos] == L'"') {
                        field += L'"';
                        ++pos;
                    } else {
                        break;
                    }
                } else {
                    field += ch;
                }
            }
            // Anything between the closing quote and the separator is kept as written.
            while (pos < text.size() && text[pos] != separator && !IsLineEnd(text[pos])) {
                field += text[pos++];
            }
        } else {
            while (pos < text.size() && text[pos] != separator && !IsLineEnd(text[pos])) {
                field += text[pos++];
            }
        }
        out.push_back(field);
        // After a separator another field always follows, even at the end of the text: "a," gives
        // two fields, the second empty.
        if (pos < text.size() && text[pos] == separator) {
            ++pos;
            continue;
        }
        pos = SkipLineEnd(text, pos);
        return true;
    }
}

// Expects a code point up to 0x10FFFF that is no surrogate. The lead byte holds the top bits and
// each further byte six more: 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, unsigned code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

void AppendUtf16(std::wstring& out, unsigned code)
{
    // Codes above 0xFFFF need a surrogate pair, ten bits in each half: 0x1F600 less 0x10000 is
    // 0xF600, which gives D83D and DE00.
    if (code >= 0x10000) {
        code -= 0x10000;
        out += static_cast<wchar_t>(0xD800 + (code >> 10));
        out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    } else {
        out += static_cast<wchar_t>(code);
    }
}

} // namespace

std::wstring DelimitedRecord(const CRecord& fields, wchar_t separator)
{
    std::wstring out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += separator;
        }
        const std::wstring& field = fields[i];
        // Quoting only where needed leaves plain fields as they are. The fields a and b"c with a
        // comma become a,"b""c".
        if (!NeedsQuotes(field, separator)) {
            out += field;
            continue;
        }
        out += L'"';
        for (wchar_t ch : field) {
            if (ch == L'"') {
                out += L'"';
            }
            out += ch;
        }
        out += L'"';
    }
    out += L"\r\n";
    return out;
}

std::vector<CRecord> ParseDelimited(const std::wstring& text, wchar_t separator)
{
    return ParseDelimited(text, separator, nullptr);
}

std::vector<CRecord> ParseDelimited(const std::wstring& text, wchar_t separator, std::vector<size_t>* ends)
{
    if (ends) {
        // Cleared first and then given one offset per record, so ends and the result have the same
        // length. For "a", CR LF, "b" the offsets are 3 and 4.
        ends->clear();
    }
    std::vector<CRecord> records;
    size_t pos = 0;
    CRecord record;
    // Each turn moves pos forward, past at least a line end or one character, so the loop
    // finishes. A line end at the very end of the text starts no further record.
    while (pos < text.size()) {
        const size_t start = pos;
        if (ReadRecord(text, pos, separator, record)) {
            records.push_back(record);
            if (ends) {
                ends->push_back(pos);
            }
            continue;
        }
        // An unclosed quote: the line it began on is one record as it stands, the next line
        // starts the next record.
        pos = start;
        while (pos < text.size() && !IsLineEnd(text[pos])) {
            ++pos;
        }
        // The line becomes a single field with its opening quote and separators kept, because its
        // structure cannot be known.
        records.push_back(CRecord(1, text.substr(start, pos - start)));
        pos = SkipLineEnd(text, pos);
        if (ends) {
            ends->push_back(pos);
        }
    }
    return records;
}

bool StartsAsFormula(const std::wstring& text)
{
    if (text.empty()) {
        return false;
    }
    const wchar_t first = text[0];
    return first == L'=' || first == L'+' || first == L'-' || first == L'@' || first == L'\t' || first == L'\r';
}

namespace {

// Whether the text, past its leading apostrophes, starts as a formula.
bool FormulaAfterApostrophes(const std::wstring& text)
{
    size_t i = 0;
    while (i < text.size() && text[i] == L'\'') {
        ++i;
    }
    // For a text of apostrophes alone, i equals the length and substr gives an empty string, which
    // is no formula.
    return StartsAsFormula(text.substr(i));
}

} // namespace

std::wstring FormulaGuarded(const std::wstring& text)
{
    // "=1" becomes "'=1" and "'=1" becomes "''=1", so the two stay distinct; "'abc" is left alone
    // here and in FormulaUnguarded. Both must use the same test, or the way back would change some
    // texts.
    return FormulaAfterApostrophes(text) ? L"'" + text : text;
}

std::wstring FormulaUnguarded(const std::wstring& text)
{
    return !text.empty() && text[0] == L'\'' && FormulaAfterApostrophes(text) ? text.substr(1) : text;
}

std::string ToUtf8(const std::wstring& text)
{
    std::string out;
    // Three bytes per unit is the most needed: a surrogate pair is two units and takes only four
    // bytes.
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned code = static_cast<unsigned>(text[i]) & 0xFFFF;
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size()) {
            const unsigned low = static_cast<unsigned>(text[i + 1]) & 0xFFFF;
            if (low >= 0xDC00 && low <= 0xDFFF) {
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                // Only the high surrogate is replaced; the unit after it is not skipped and gets
                // its own turn.
                code = kReplacement;
            }
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // Catches a low surrogate without a high one before it, and a high one that is the
            // last unit of the text.
            code = kReplacement;
        }
        AppendUtf8(out, code);
    }
    return out;
}

bool IsUtf8(const std::string& bytes)
{
    // FromUtf8 turns a byte it cannot decode into U+FFFD, which ToUtf8 writes as three bytes, so
    // malformed input comes back longer and differs. A U+FFFD properly encoded in the input
    // survives the round trip.
    return ToUtf8(FromUtf8(bytes)) == bytes;
}

std::wstring FromUtf8(const std::string& bytes)
{
    std::wstring out;
    out.reserve(bytes.size());
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char lead = static_cast<unsigned char>(bytes[i]);
        int extra = 0;
        unsigned code = 0;
        // The smallest code that needs this sequence length; anything lower is an overlong form
        // and is refused, such as C0 80, which would decode to 0.
        unsigned least = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            code = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            code = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            out += kReplacement;
            ++i;
            continue;
        }
        // The last byte of the sequence must lie inside the input, so a sequence cut off at the
        // end fails before any byte past it is read.
        bool good = i + static_cast<size_t>(extra) < bytes.size();
        for (int k = 1; good && k <= extra; ++k) {
            const unsigned char next = static_cast<unsigned char>(bytes[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) {
                good = false;
            } else {
                code = (code << 6) | (next & 0x3F);
            }
        }
        if (!good || code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            out += kReplacement;
            // Only the lead byte is given up, so the bytes after it are examined afresh: C3 41
            // gives U+FFFD and then the letter A.
            ++i;
            continue;
        }
        AppendUtf16(out, code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

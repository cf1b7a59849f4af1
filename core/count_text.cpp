/*
 * Judges the text of a numeric edit while it is typed and again when the edit loses the focus.
 */
#include "core/count_text.h"
#include <wchar.h>

CCountEntry ReadCountText(const wchar_t* text, unsigned stored, unsigned minimum, unsigned maximum,
                          bool rewriteLowNow)
{
    CCountEntry entry = {stored, false};
    if (!text || text[0] == L'\0') {
        return entry;
    }
    unsigned long long number = 0;
    for (const wchar_t* c = text; *c; ++c) {
        if (*c < L'0' || *c > L'9') {
            entry.rewriteNow = true;
            return entry;
        }
        // Stops adding digits once the maximum is passed, so a long text cannot overflow: with
        // 65535, "999999" stops at 99999. Later characters are still checked for being digits.
        if (number <= maximum) {
            number = number * 10 + static_cast<unsigned>(*c - L'0');
        }
    }
    if (number > maximum) {
        entry.value = maximum;
        entry.rewriteNow = true;
    } else if (number < minimum) {
        entry.value = minimum;
        entry.rewriteNow = rewriteLowNow;
    } else {
        entry.value = static_cast<unsigned>(number);
    }
    return entry;
}

bool CountTextDiffers(const wchar_t* text, unsigned value)
{
    // Compares text, not numbers, so "007" differs from 7 and gets rewritten.
    wchar_t shown[16];
    swprintf_s(shown, 16, L"%u", value);
    return !text || wcscmp(text, shown) != 0;
}

/*
 * Builds the clipboard text in two passes, panel rows first and markers after, both through
 * AppendLine so that the line format is set in one place.
 */
#include "core/clipboard_text.h"

namespace {

const wchar_t kLineEnd[] = L"\r\n";

void AppendLine(std::wstring& out, const std::wstring& label, const std::wstring& value)
{
    out += label;
    out += L'\t';
    out += value;
    out += kLineEnd;
}

} // namespace

std::wstring ClipboardText(const std::vector<CCopyRow>& rows, unsigned reference,
                           const std::vector<CCopyMarker>& markers)
{
    std::wstring out;
    for (const CCopyRow& row : rows) {
        // A hidden row leaves no blank line; with no shown rows and no markers the result is
        // empty.
        if (!row.shown) {
            continue;
        }
        AppendLine(out, row.label, row.reference ? std::to_wstring(reference) : row.text);
    }
    for (const CCopyMarker& marker : markers) {
        AppendLine(out, marker.label, std::to_wstring(marker.x) + L", " + std::to_wstring(marker.y));
    }
    return out;
}

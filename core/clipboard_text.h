// The measurement as plain text for the clipboard: what the panel shows, line by line.
#pragma once
#include <string>
#include <vector>

// One row of the panel, in the panel's order.
struct CCopyRow {
    std::wstring label;
    std::wstring text;      // the value field's text; not used for the reference row
    bool shown;
    bool reference;         // the reference row gives the reference value instead of its text
};

// A vertex marker on the screen and its tip in screen pixels.
struct CCopyMarker {
    std::wstring label;
    int x;
    int y;
};

// "label<TAB>value" for every shown row, then "label<TAB>x, y" for every marker; each line ends
// with CR LF.
std::wstring ClipboardText(const std::vector<CCopyRow>& rows, unsigned reference,
                           const std::vector<CCopyMarker>& markers);

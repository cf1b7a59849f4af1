/*
 * Keeps g_view.scale in step with what is typed in the reference field, and moves the keyboard
 * focus off controls that have been hidden. Typing updates the value and posts a message for the
 * rest of the panel; leaving the field only brings its text back in line with the value.
 */
#include "app/reference_field.h"
#include "core/count_text.h"
#include "core/view.h"
#include "options/count_edit.h"
#include "res/resource.h"

namespace {

const int kReferenceTextCapacity = 16;

} // namespace

void OnReferenceChanged(HWND panel)
{
    wchar_t text[kReferenceTextCapacity];
    ReadCountEdit(panel, IDC_REFERENCE, text, kReferenceTextCapacity);
    // The current scale goes in along with the limits 1 and 65535, and the result is stored even
    // when the text is left alone.
    const CCountEntry entry = ReadCountText(text, g_view.scale, 1, 65535, true);
    g_view.scale = entry.value;
    if (entry.rewriteNow) {
        WriteCountEdit(panel, IDC_REFERENCE, g_view.scale);
    }
    PostMessageW(panel, WM_APP_UPDATE, 0, 0);
}

void OnReferenceLeft(HWND panel)
{
    wchar_t text[kReferenceTextCapacity];
    ReadCountEdit(panel, IDC_REFERENCE, text, kReferenceTextCapacity);
    if (CountTextDiffers(text, g_view.scale)) {
        WriteCountEdit(panel, IDC_REFERENCE, g_view.scale);
    }
}

HWND FirstVisibleTabStop(HWND panel)
{
    for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
        // Tests the control's own style bit, so the answer does not depend on the panel itself
        // being visible.
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED)) {
            return child;
        }
    }
    return nullptr;
}

void KeepFocusVisible(HWND panel)
{
    HWND focus = GetFocus();
    // Focus outside the panel's direct children is left where it is.
    if (!focus || GetParent(focus) != panel || IsWindowVisible(focus)) {
        return;
    }
    HWND next = FirstVisibleTabStop(panel);
    SetFocus(next ? next : panel);
}

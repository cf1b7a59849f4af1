/*
 * Moves numbers between an edit control and the program, refusing text that would otherwise be cut
 * to a different number.
 */
#include "options/count_edit.h"

void ReadCountEdit(HWND dialog, int id, wchar_t* text, int capacity)
{
    HWND edit = GetDlgItem(dialog, id);
    // Equal length is refused too, because the closing null needs a place: a buffer of 8 takes 7
    // characters.
    if (GetWindowTextLengthW(edit) >= capacity) {
        lstrcpynW(text, L"?", capacity);
        return;
    }
    text[0] = L'\0';
    GetWindowTextW(edit, text, capacity);
}

void WriteCountEdit(HWND dialog, int id, unsigned value)
{
    SetDlgItemInt(dialog, id, value, FALSE);
    HWND edit = GetDlgItem(dialog, id);
    const int length = GetWindowTextLengthW(edit);
    SendMessageW(edit, EM_SETSEL, length, length);
}

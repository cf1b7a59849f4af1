/*
 * Puts a note with the row count in the panel's title and brings the earlier caption back when the
 * timer fires or EndRecordNote is called. While g_showing is set, g_caption holds the caption to
 * restore.
 */
#include "results/record_note.h"
#include <stdio.h>
#include "core/view.h"
#include "res/language.h"
#include "res/resource.h"

namespace {

const UINT kNoteMs = 1500;
// The caption the note stands in for (the program's name, or what another state put there).
wchar_t g_caption[96] = L"";
bool g_showing = false;

} // namespace

void ShowRecordNote(HWND panel, size_t rows)
{
    wchar_t format[64] = L"";
    if (!panel || LoadLanguageString(IDS_RECORDED_NOTE, format, 64) <= 0) {
        return;
    }
    wchar_t text[96];
    swprintf_s(text, 96, format, static_cast<unsigned>(rows));
    // A second note must not store the first one's text as the caption. Setting the same timer
    // again restarts the wait.
    if (!g_showing) {
        GetWindowTextW(panel, g_caption, 96);
        g_showing = true;
    }
    SetWindowTextW(panel, text);
    SetTimer(panel, ID_TIMER_RECORD_NOTE, kNoteMs, nullptr);
}

bool OnRecordNoteTimer(HWND panel, WPARAM timer)
{
    if (timer != ID_TIMER_RECORD_NOTE) {
        return false;
    }
    EndRecordNote(panel);
    return true;
}

void EndRecordNote(HWND panel)
{
    if (panel) {
        KillTimer(panel, ID_TIMER_RECORD_NOTE);
    }
    if (g_showing) {
        g_showing = false;
        if (panel) {
            SetWindowTextW(panel, g_caption[0] ? g_caption : g_productName);
        }
    }
}

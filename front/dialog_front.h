// Kowrel's dialogs and windows (the settings dialog, the About box, the results window, the
// calibration dialogs, the file dialogs, message boxes): while one is active it is in front of the
// markers and the outline, which are topmost, and each opens beside the triangle and the panel, on
// the panel's monitor.
#pragma once
#include <windows.h>

// What the dialogs ask of the rest of Kowrel: the screen box of the triangle as its picture would
// take it (empty when there is none), which a dialog opens clear of; and putting Kowrel's topmost
// windows in front again once a dialog went back among the other programs' windows.
struct CDialogFrontHooks {
    RECT (*triangleBox)();
    void (*bringKowrelToFront)();
};
// At start, before any dialog: watches the windows of the program's thread as they are made and
// activated (a hook of this thread alone), and tells dialogs beside the panel what to keep clear of.
void StartDialogsInFront(const CDialogFrontHooks& hooks);
void StopDialogsInFront();
// After the markers were put in front again: the active dialog goes in front of them.
void RaiseFrontDialog();
// The program lost the activation to another one: its dialog goes back among the others' windows.
void DialogsLoseTheFront();
// Whether a top-level window is one of Kowrel's dialogs: a dialog-class window of Kowrel's other
// than the panel.
bool IsKowrelDialog(HWND window);
// The dialog in front now, or null.
HWND FrontDialog();
// While Kowrel's windows step out of a capture and back, the activation that moves among them
// changes nothing: the capture gives it back to the window that had it. Calls nest.
void HoldTheFront();
void ReleaseTheFront();

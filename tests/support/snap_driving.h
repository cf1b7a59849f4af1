// Snapping driven as a user drives it: the panel and markers started with snapping on (the loupe on
// or off) beside a picture window, and a marker dragged with the real mouse and released 80 ms after
// its last move.
#pragma once
#include <memory>
#include "support/panel_fixture.h"
#include "support/picture_window.h"

class CSnapDriving : public CPanelTest {
protected:
    // The panel at (1020, 700), the reference markers at (100, 100) and (200, 100), A at (300, 300),
    // B at (400, 330), C at (340, 420); snapping on, the triangle shown.
    void StartWithMarkers(bool loupe);

    // Drags the marker with the real mouse, through a few moves, so that its tip is at `tip`, and
    // releases the button 80 ms after the last move; returns once the snap is done.
    void DragAndRelease(CTen& ten, POINT tip);

    std::unique_ptr<CPictureWindow> picture_;
};

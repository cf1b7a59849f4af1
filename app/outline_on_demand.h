// The outline window exists only once the triangle or the circles are switched on: a start-up
// with both off makes no window for them.
#pragma once

// Makes the outline window when the settings want it and there is none yet, then shows what it
// should show now (UpdateOutline).
void FollowOutlineSetting();

// Whether the program runs under Wine rather than Windows: for the few places where Wine's window
// system needs a step of its own, which then runs only there.
#pragma once

bool RunningUnderWine();

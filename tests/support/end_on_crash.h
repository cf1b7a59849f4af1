// A trap (undefined behaviour caught in the checked build) or a crash ends a test program at
// once with a failure, rather than waiting for a debugger.
#pragma once

void EndTestsOnCrash();

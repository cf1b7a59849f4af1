// Skipped test cases in the closing line: a test program whose cases were skipped says how many
// and which, and fails unless each was allowed (KOWREL_ALLOW_SKIPS, a GoogleTest filter of the
// cases whose skip is expected where the program runs), so that ctest's summary never counts a
// skip as a pass.
#pragma once

// The exit code of a test program that ran its tests with result `result` (RUN_ALL_TESTS).
int WithSkipsChecked(int result);

// Entry of the core tests: the measurement core alone, linked without the window system.
#include <gtest/gtest.h>
#include "support/end_on_crash.h"
#include "support/skip_check.h"

int wmain(int argc, wchar_t** argv)
{
    EndTestsOnCrash();
    testing::InitGoogleTest(&argc, argv);
    return WithSkipsChecked(RUN_ALL_TESTS());
}

// Entry of the core tests: the measurement core alone, linked without the window system.
#include <gtest/gtest.h>
#include "support/end_on_crash.h"

int wmain(int argc, wchar_t** argv)
{
    EndTestsOnCrash();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

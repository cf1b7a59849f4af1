/*
 * Checks by content, not by address, that g_productName holds the expected text.
 */
#include <gtest/gtest.h>
#include "core/view.h"

TEST(Smoke, ProductNameLoads)
{
    EXPECT_STREQ(L"Kowrel", g_productName);
}

// The rules of the two count edits of the general page (turn size, pixel length), without a window.
#include <gtest/gtest.h>
#include "core/count_text.h"

namespace {

struct CountCase {
    const wchar_t* text;
    unsigned minimum;
    unsigned expectedValue;
    bool expectedRewriteNow;
};

// Stored value 123 before each case; the range is minimum to 65535.
const CountCase kCountCases[] = {
    {L"250", 10, 250, false},
    {L"2", 10, 10, false},          // typing goes on: "2" may become "250"
    {L"5", 10, 10, false},
    {L"10", 10, 10, false},
    {L"0", 1, 1, false},
    {L"0", 10, 10, false},
    {L"1", 1, 1, false},
    {L"65535", 10, 65535, false},
    {L"65536", 10, 65535, true},
    {L"70000", 1, 65535, true},
    {L"99999999999999999999999", 10, 65535, true},
    {L"0250", 10, 250, false},
    {L"", 10, 123, false},          // emptied: keep the stored value, let the user type
    {L"abc", 10, 123, true},
    {L"12x", 10, 123, true},
    {L" 12", 10, 123, true},
    {L"-5", 1, 123, true},
};

} // namespace

TEST(CountText, ClampsNumbersKeepsTheStoredValueOtherwise)
{
    for (const CountCase& c : kCountCases) {
        const CCountEntry entry = ReadCountText(c.text, 123, c.minimum, 65535, false);
        EXPECT_EQ(c.expectedValue, entry.value) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(c.expectedRewriteNow, entry.rewriteNow) << testing::PrintToString(std::wstring(c.text));
        EXPECT_GE(entry.value, c.minimum);
        EXPECT_LE(entry.value, 65535u);
    }
    EXPECT_EQ(77u, ReadCountText(nullptr, 77, 10, 65535, false).value);

    // The panel's reference field rewrites a 0 at once.
    const CCountEntry zero = ReadCountText(L"0", 123, 1, 65535, true);
    EXPECT_EQ(1u, zero.value);
    EXPECT_TRUE(zero.rewriteNow);
    EXPECT_FALSE(ReadCountText(L"7", 123, 1, 65535, true).rewriteNow);
}

TEST(CountText, LeavingRewritesEverythingButTheValueItself)
{
    EXPECT_FALSE(CountTextDiffers(L"250", 250));
    EXPECT_FALSE(CountTextDiffers(L"65535", 65535));
    EXPECT_TRUE(CountTextDiffers(L"5", 10));
    EXPECT_TRUE(CountTextDiffers(L"", 10));
    EXPECT_TRUE(CountTextDiffers(L"0250", 250));
    EXPECT_TRUE(CountTextDiffers(L"0", 1));
}

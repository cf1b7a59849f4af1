/*
 * Turns skipped tests into a failing exit code unless their names are allowed. WithSkipsChecked
 * goes through GoogleTest's results after the run, builds each skipped test's full name and asks
 * Allowed, which splits the list and tries the patterns with Matches. It has to be called after
 * RUN_ALL_TESTS, since the results are filled in by then.
 */
#include "support/skip_check.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>

namespace {

// Whether name matches the pattern (GoogleTest's filter: '*' any text, '?' one character).
bool Matches(const char* pattern, const char* name)
{
    // The pattern must cover the whole name, not just its beginning.
    if (*pattern == '\0') {
        return *name == '\0';
    }
    if (*pattern == '*') {
        // The star either stands for nothing, or takes one character and is tried again on the
        // rest: for "a*c" and "abc" it takes "b", then gives way to "c".
        return Matches(pattern + 1, name) || (*name != '\0' && Matches(pattern, name + 1));
    }
    return *name != '\0' && (*pattern == '?' || *pattern == *name) && Matches(pattern + 1, name + 1);
}

// Whether name is one of the ':'-separated patterns of allowed.
bool Allowed(const std::string& allowed, const std::string& name)
{
    size_t start = 0;
    // With "A.*:B.x" the first pattern ends at 3 and the next starts at 4. After a closing ':'
    // start equals the size, which is still a valid place to search from and yields an empty
    // pattern.
    while (start <= allowed.size()) {
        const size_t end = allowed.find(':', start);
        const std::string pattern = allowed.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Empty patterns are passed over, so an empty list allows nothing.
        if (!pattern.empty() && Matches(pattern.c_str(), name.c_str())) {
            return true;
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return false;
}

} // namespace

int WithSkipsChecked(int result)
{
    const testing::UnitTest& unit = *testing::UnitTest::GetInstance();
    if (unit.skipped_test_count() == 0) {
        return result;
    }
    const char* given = getenv("KOWREL_ALLOW_SKIPS");
    // An unset variable counts as an empty list, so each skip is then refused.
    const std::string allowed = given ? given : "";
    int refused = 0;
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const testing::TestInfo& info = *suite.GetTestInfo(j);
            if (!info.result()->Skipped()) {
                continue;
            }
            const std::string name = std::string(info.test_suite_name()) + "." + info.name();
            const bool ok = Allowed(allowed, name);
            refused += ok ? 0 : 1;
            printf("skipped%s: %s\n", ok ? " (allowed)" : ", not allowed", name.c_str());
        }
    }
    printf("%d test%s skipped, %d of them not allowed\n", unit.skipped_test_count(),
           unit.skipped_test_count() == 1 ? "" : "s", refused);
    fflush(stdout);
    // A refused skip gives 1 even when the tests passed; allowed ones leave the result as it was,
    // failures included.
    return refused > 0 ? 1 : result;
}

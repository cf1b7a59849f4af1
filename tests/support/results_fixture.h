// Fixtures of the running panel whose tests record rows or switch the interface language.
#pragma once
#include <windows.h>
#include "results/results_store.h"
#include "res/language.h"
#include "support/panel_fixture.h"
#include "support/results_driver.h"

// The running panel with no results file before each test and none left after it.
class CResultsPanelTest : public CPanelTest {
protected:
    void SetUp() override
    {
        CPanelTest::SetUp();
        DeleteTestResults();
    }
    void TearDown() override
    {
        CPanelTest::TearDown();
        ForgetResults();
        DeleteTestResults();
    }
};

// The interface language for the life of a test fixture: a member made before SetUp and gone
// after TearDown, which gives the language before it back.
class CLanguageScope {
public:
    explicit CLanguageScope(LANGID language) : before_(CurrentLanguage()) { SetLanguage(language); }
    ~CLanguageScope() { SetLanguage(before_); }
    CLanguageScope(const CLanguageScope&) = delete;
    CLanguageScope& operator=(const CLanguageScope&) = delete;

private:
    LANGID before_;
};

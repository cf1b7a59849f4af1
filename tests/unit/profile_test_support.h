// Shared helpers of the settings file tests.
#pragma once
#include <windows.h>
#include <string>
#include <utility>
#include <vector>

struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};

// Sections and keys of an INI text in file order.
std::vector<IniSection> ParseIni(const std::string& text);
// The INI text of the given sections.
std::string FormatIni(const std::vector<IniSection>& sections);
// The value of a key, or "<missing>".
std::string IniValue(const std::vector<IniSection>& sections, const std::string& section,
                     const std::string& key);

// Writes the test program's settings file and loads it into a fresh state.
void LoadTestIni(const std::string& text, HWND panel = nullptr);

// A hidden panel from template 140 with a dialog procedure that handles nothing.
HWND CreateTestPanel();

// Checks every range and invariant that the state must hold after a load.
void ExpectUsableState();

// A second process holding a file open (kowrel_holder.exe), as a spreadsheet holds an open CSV:
// for reading and writing, sharing reading only, or sharing nothing.
#pragma once
#include <windows.h>
#include <string>

class CFileHolder {
public:
    CFileHolder(const std::wstring& path, bool shareRead);
    virtual ~CFileHolder();
    // Whether it holds the file now.
    bool Holds() const { return holds_; }
    // Lets the file go: the process ends.
    void Release();

private:
    PROCESS_INFORMATION process_ = {};
    bool holds_ = false;
};

// Edits of a settings file made on its text, so that a save keeps everything it does not change:
// the line ends, the order of sections and keys, comments, blank lines and keys or sections Kowrel
// does not know. The result is UTF-16 LE with a byte-order mark whatever the file was before
// (settings/ini_text.h), so that every language is kept.
#pragma once
#include <string>
#include <vector>

struct CIniEdit {
    std::wstring section;
    std::wstring key;
    std::wstring value;
    bool erase = false;    // the key's line is taken out (a key not found stays absent)
};

// The file's bytes after the edits, in order, as the profile API places them: a key found in its
// section (the first section of that name, names compared without case and surrounding blanks) has
// its value replaced on its line, which is otherwise left as it was; a key not found is added after
// the last line of its section; a section not found is added at the end. A line whose value is
// already the new one keeps its text. An erased key loses its whole line, line end included. Empty
// old bytes give a file with CR LF line ends.
std::string EditIniBytes(const std::string& old, const std::vector<CIniEdit>& edits);

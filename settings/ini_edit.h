// Edits of a settings file made on its bytes, so that a save keeps everything it does not change:
// the encoding (ANSI, UTF-8 with or without a byte-order mark, UTF-16 with one), the line ends,
// the order of sections and keys, comments, blank lines and keys or sections Kowrel does not know.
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
// already the new one keeps its bytes. An erased key loses its whole line, line end included. Empty old bytes give an ANSI file with CR LF line ends.
// An ANSI file whose code page cannot hold a new section, key or value (a folder named in another
// script) becomes UTF-16 LE with a byte-order mark, which the profile API reads whole, rather than
// keep a "?" in its place.
std::string EditIniBytes(const std::string& old, const std::vector<CIniEdit>& edits);

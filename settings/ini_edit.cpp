/*
 * Applies key edits to the text of an INI file and builds the new text, copying whatever the edits
 * do not touch. EditIniBytes decodes the bytes and hands the text to CEditor, which first cuts it
 * into lines. Apply then goes through the edits section by section and only notes, by line number,
 * what is replaced, added or removed. Build makes the result from the old text and these notes in
 * one pass, so the line numbers hold until the end.
 */
#include "settings/ini_edit.h"
#include "settings/ini_text.h"
#include <map>
#include <set>
#include <string.h>

namespace {

// The blanks the profile API trims: ASCII white space and the end-of-file character 1A.
bool IsBlank(unsigned unit)
{
    // A line feed needs no place here: SplitLines ends a line at each one, so no range that Trim
    // gets contains it.
    return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\v' || unit == '\f' || unit == 0x1A;
}

// Folds A to Z only; other letters must match exactly.
unsigned Lower(unsigned unit)
{
    return unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit;
}

// Offsets count units from the start of the text. end equals next only for a last line without a
// line end, which Build has to complete before it adds lines below.
struct CLine {
    size_t start;    // first unit of the line
    size_t end;      // end of its text, before its line end
    size_t next;     // start of the next line
};

// Keeps a pointer to the caller's text, not a copy, so that text must outlive the editor and stay
// unchanged.
class CEditor {
public:
    typedef std::wstring Text;
    typedef wchar_t Unit;

    CEditor(const Unit* units, size_t count) : p_(units), n_(count)
    {
        SplitLines();
    }

    Text Apply(const std::vector<CIniEdit>& edits)
    {
        // Edits grouped by section, sections in the order of their first edit.
        std::vector<std::wstring> order;
        std::map<std::wstring, std::vector<const CIniEdit*>> bySection;
        for (const CIniEdit& e : edits) {
            const std::wstring folded = Folded(e.section);
            if (bySection.find(folded) == bySection.end()) {
                order.push_back(folded);
            }
            bySection[folded].push_back(&e);
        }
        std::map<size_t, Text> replaced;                  // line -> its new text
        std::map<size_t, std::vector<Text>> added;       // line -> lines added after it
        std::vector<Text> appended;                       // new sections at the end
        std::set<size_t> removed;                         // lines of erased keys
        for (const std::wstring& folded : order) {
            const std::vector<const CIniEdit*>& list = bySection[folded];
            size_t header = 0;
            if (FindSection(folded, &header)) {
                EditSection(header, list, replaced, added, removed);
            } else {
                // The new header takes its spelling from the section's first edit, since the
                // folded name has lost its capitals.
                appended.push_back(L"[" + list.front()->section + L"]");
                std::vector<CKeyEdit> keys;
                Collect(list, keys);
                bool any = false;
                for (const CKeyEdit& k : keys) {
                    any = any || !k.erase;
                }
                if (!any) {
                    // Only keys taken out: no section is made for them.
                    appended.pop_back();
                }
                for (const CKeyEdit& k : keys) {
                    if (!k.erase) {
                        appended.push_back(k.key + L"=" + k.value);
                    }
                }
            }
        }
        return Build(replaced, added, appended, removed);
    }

private:
    static std::wstring Folded(const std::wstring& name)
    {
        std::wstring folded(name);
        for (wchar_t& c : folded) {
            c = static_cast<wchar_t>(Lower(static_cast<unsigned>(c)));
        }
        return folded;
    }

    unsigned At(size_t i) const
    {
        return static_cast<unsigned>(p_[i]);
    }

    // Lines end in CR LF, LF or a CR alone, as the profile API reads them.
    void SplitLines()
    {
        size_t start = 0;
        while (start < n_) {
            size_t i = start;
            while (i < n_ && At(i) != '\n' && At(i) != '\r') {
                ++i;
            }
            CLine line;
            line.start = start;
            line.end = i;
            line.next = i;
            if (i < n_) {
                // CR LF counts as one line end: in "a\r\nb" the first line has end 1 and next 3.
                // Taken apart, the pair would give an empty line in between.
                line.next = At(i) == '\r' && i + 1 < n_ && At(i + 1) == '\n' ? i + 2 : i + 1;
                // The file's first line end is the one given to added lines, so a file with bare
                // LF gets no CR LF from a save.
                if (eol_.empty()) {
                    eol_ = Text(p_ + i, p_ + line.next);
                }
            }
            lines_.push_back(line);
            start = line.next;
        }
        if (eol_.empty()) {
            eol_ = Text{Unit('\r'), Unit('\n')};
        }
    }

    // The trimmed range of [from, to).
    void Trim(size_t* from, size_t* to) const
    {
        while (*from < *to && IsBlank(At(*from))) {
            ++*from;
        }
        while (*to > *from && IsBlank(At(*to - 1))) {
            --*to;
        }
    }

    // True for "[name]"; the name's trimmed range is given back.
    bool IsHeader(const CLine& line, size_t* from, size_t* to) const
    {
        size_t s = line.start;
        size_t e = line.end;
        Trim(&s, &e);
        if (s >= e || At(s) != '[') {
            return false;
        }
        // The name ends at the last ']' of the line.
        size_t close = e;
        // close stands one past the bracket. In "[a]b] x" it goes from 7 down to 5, and the name
        // is "a]b".
        while (close > s + 1 && At(close - 1) != ']') {
            --close;
        }
        // "[abc" has no closing bracket and ends here, so it is read as a key line. "[]" passes,
        // as a header with an empty name.
        if (close <= s + 1) {
            return false;
        }
        *from = s + 1;
        *to = close - 1;
        Trim(from, to);
        return true;
    }

    // folded must have gone through Folded already: only the line's side is folded here. Comparing
    // lengths first keeps a name from matching a longer one it begins.
    bool Matches(size_t from, size_t to, const std::wstring& folded) const
    {
        if (to - from != folded.size()) {
            return false;
        }
        for (size_t i = 0; i < folded.size(); ++i) {
            if (Lower(At(from + i)) != static_cast<unsigned>(folded[i])) {
                return false;
            }
        }
        return true;
    }

    bool FindSection(const std::wstring& folded, size_t* header) const
    {
        for (size_t i = 0; i < lines_.size(); ++i) {
            size_t from = 0;
            size_t to = 0;
            if (IsHeader(lines_[i], &from, &to) && Matches(from, to, folded)) {
                *header = i;
                return true;
            }
        }
        return false;
    }

    // The section's keys in the order of their first edit, each with its last value.
    struct CKeyEdit {
        // The first edit's spelling, written only when the key has to be added; a key already in
        // the file keeps its own.
        std::wstring key;
        std::wstring value;
        bool erase;
    };

    // Merges edits of the same key, so that a line is changed once. Width=1, Height=2, WIDTH=3
    // become Width=3, Height=2.
    static void Collect(const std::vector<const CIniEdit*>& list, std::vector<CKeyEdit>& keys)
    {
        std::map<std::wstring, size_t> index;
        for (const CIniEdit* e : list) {
            const std::wstring folded = Folded(e->key);
            const auto found = index.find(folded);
            if (found == index.end()) {
                index[folded] = keys.size();
                keys.push_back(CKeyEdit{e->key, e->value, e->erase});
            } else {
                keys[found->second].value = e->value;
                // The erase flag follows the last edit as the value does: a key erased and then
                // set again is set.
                keys[found->second].erase = e->erase;
            }
        }
    }

    void EditSection(size_t header, const std::vector<const CIniEdit*>& list, std::map<size_t, Text>& replaced,
                     std::map<size_t, std::vector<Text>>& added, std::set<size_t>& removed) const
    {
        std::vector<CKeyEdit> keys;
        Collect(list, keys);
        std::map<std::wstring, size_t> wanted;
        for (size_t k = 0; k < keys.size(); ++k) {
            wanted[Folded(keys[k].key)] = k;
        }
        std::vector<bool> found(keys.size(), false);
        // Starting at the header puts the keys of an empty section right below it. Blank lines do
        // not move it, so in "[A]", "x=1", "", "[B]" a new key goes after x=1 and the blank line
        // still separates the sections.
        size_t last = header;    // the last line that is not blank
        for (size_t i = header + 1; i < lines_.size(); ++i) {
            const CLine& line = lines_[i];
            size_t from = 0;
            size_t to = 0;
            if (IsHeader(line, &from, &to)) {
                break;
            }
            size_t s = line.start;
            size_t e = line.end;
            Trim(&s, &e);
            if (s == e) {
                continue;
            }
            last = i;
            size_t equals = s;
            // Stops at the first equals sign, so a value may contain more of them. A comment such
            // as "; x=1" comes through here too: its name is "; x", which an edit of x does not
            // match, but it still counts for last.
            while (equals < e && At(equals) != '=') {
                ++equals;
            }
            size_t keyEnd = equals;
            size_t keyStart = s;
            Trim(&keyStart, &keyEnd);
            const std::wstring name = Folded(std::wstring(p_ + keyStart, p_ + keyEnd));
            const auto w = wanted.find(name);
            // The first line with the key takes the edit; a later line with the same key is left
            // as it is.
            if (w == wanted.end() || found[w->second]) {
                continue;
            }
            found[w->second] = true;
            if (keys[w->second].erase) {
                replaced.erase(i);
                removed.insert(i);
                continue;
            }
            const Text value = keys[w->second].value;
            if (equals < e) {
                size_t valueStart = equals + 1;
                size_t valueEnd = e;
                Trim(&valueStart, &valueEnd);
                // The comparison is exact, quotes and case included: "7" in quotes and a bare 7
                // differ, and the line is rewritten.
                if (Text(p_ + valueStart, p_ + valueEnd) != value) {
                    // Keeps the indentation, the key's spelling and the blanks around the equals
                    // sign: "Width = 5" with the new value 7 becomes "Width = 7". Blanks after the
                    // old value are dropped.
                    replaced[i] = Text(p_ + line.start, p_ + (valueStart > equals + 1 ? valueStart : equals + 1)) + value;
                }
            } else {
                // A bare "Width" without an equals sign becomes "Width=7".
                replaced[i] = Text(p_ + line.start, p_ + e) + Unit('=') + value;
            }
        }
        // Keys without a line are added in the order of their first edit; an erased key that was
        // not found adds nothing.
        for (size_t k = 0; k < keys.size(); ++k) {
            if (!found[k] && !keys[k].erase) {
                added[last].push_back(keys[k].key + L"=" + keys[k].value);
            }
        }
    }

    // Walks both maps in ascending line order, copying the old text between the changes. copied
    // therefore never passes the start of the next line to change, and the unsigned differences
    // below cannot wrap. With no changes the result is the old text.
    Text Build(const std::map<size_t, Text>& replaced, const std::map<size_t, std::vector<Text>>& added,
               const std::vector<Text>& appended, const std::set<size_t>& removed) const
    {
        Text out;
        out.reserve(n_ + 64 * (replaced.size() + added.size() + appended.size()) + 16);
        size_t copied = 0;    // units of the old text already in out
        // A removed line is a replacement by nothing that takes its line end with it.
        std::map<size_t, Text> edited(replaced);
        for (const size_t i : removed) {
            edited[i] = Text();
        }
        std::map<size_t, Text>::const_iterator r = edited.begin();
        std::map<size_t, std::vector<Text>>::const_iterator a = added.begin();
        while (r != edited.end() || a != added.end()) {
            // On the same line the replacement goes first, because an addition copies the old text
            // up to the next line. For "[A]\nx=1\n" with x=2 and a new y=3, "x=2" is written and
            // copied becomes 7; the addition then copies the line feed at 7 and writes "y=3".
            const bool replace = a == added.end() || (r != edited.end() && r->first <= a->first);
            const size_t i = replace ? r->first : a->first;
            const CLine& line = lines_[i];
            if (replace) {
                out.append(p_ + copied, line.start - copied);
                out += r->second;
                // A replaced line stops at its text, so its own line end is copied later with what
                // follows, even where line ends are mixed.
                copied = removed.count(i) ? line.next : line.end;
                ++r;
                continue;
            }
            // Lines added after line i: its own line end first, a new one where it had none.
            out.append(p_ + copied, line.next - copied);
            copied = line.next;
            if (line.next == line.end) {
                out += eol_;
            }
            for (const Text& text : a->second) {
                out += text;
                out += eol_;
            }
            ++a;
        }
        out.append(p_ + copied, n_ - copied);
        // Without this, a new header would be joined to a last line that has no line end. An empty
        // text needs none and starts with the header.
        if (!appended.empty() && !out.empty() && out.back() != Unit('\n') && out.back() != Unit('\r')) {
            out += eol_;
        }
        for (const Text& text : appended) {
            out += text;
            out += eol_;
        }
        return out;
    }

    const Unit* p_;
    size_t n_;
    std::vector<CLine> lines_;
    Text eol_;
};

} // namespace

std::string EditIniBytes(const std::string& old, const std::vector<CIniEdit>& edits)
{
    const std::wstring text = IniTextFromBytes(old);
    CEditor editor(text.data(), text.size());
    return IniBytesFromText(editor.Apply(edits));
}

#include "settings/ini_edit.h"
#include <windows.h>
#include <map>
#include <set>
#include <type_traits>
#include <string.h>

namespace {

enum EEncoding { kAnsi, kUtf8, kUtf8Mark, kUtf16Le, kUtf16Be };

bool IsBlank(unsigned unit)
{
    return unit == ' ' || unit == '\t' || unit == '\r' || unit == '\v' || unit == '\f';
}

unsigned Lower(unsigned unit)
{
    return unit >= 'A' && unit <= 'Z' ? unit + ('a' - 'A') : unit;
}

// True for bytes that are UTF-8 and hold at least one character beyond ASCII.
bool LooksUtf8(const std::string& bytes)
{
    bool beyondAscii = false;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const unsigned c = p[i];
        size_t more = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3;
        } else {
            return false;
        }
        if (i + more >= n) {
            return false;
        }
        for (size_t k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) {
                return false;
            }
        }
        beyondAscii = true;
        i += more + 1;
    }
    return beyondAscii;
}

EEncoding Detect(const std::string& bytes, size_t* markLength)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
    *markLength = 0;
    if (bytes.size() >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        *markLength = 2;
        return kUtf16Le;
    }
    if (bytes.size() >= 2 && p[0] == 0xFE && p[1] == 0xFF) {
        *markLength = 2;
        return kUtf16Be;
    }
    if (bytes.size() >= 3 && p[0] == 0xEF && p[1] == 0xBB && p[2] == 0xBF) {
        *markLength = 3;
        return kUtf8Mark;
    }
    return LooksUtf8(bytes) ? kUtf8 : kAnsi;
}

std::string Narrow(const std::wstring& text, UINT codePage)
{
    if (text.empty()) {
        return std::string();
    }
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(codePage, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0) {
        WideCharToMultiByte(codePage, 0, text.data(), length, &out[0], needed, nullptr, nullptr);
    }
    return out;
}

// The text in the file's own units: bytes for ANSI and UTF-8, UTF-16 code units otherwise.
template <class Unit>
std::basic_string<Unit> InUnits(const std::wstring& text, UINT codePage);

template <>
std::string InUnits<char>(const std::wstring& text, UINT codePage)
{
    return Narrow(text, codePage);
}

template <>
std::wstring InUnits<wchar_t>(const std::wstring& text, UINT)
{
    return text;
}

template <class Unit>
struct CLine {
    size_t start;    // first unit of the line
    size_t end;      // end of its text, before "\r\n" or "\n"
    size_t next;     // start of the next line
};

template <class Unit>
class CEditor {
public:
    typedef std::basic_string<Unit> Text;

    CEditor(const Unit* units, size_t count, UINT codePage) : p_(units), n_(count), codePage_(codePage)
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
                appended.push_back(InUnits<Unit>(L"[" + list.front()->section + L"]", codePage_));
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
                        appended.push_back(InUnits<Unit>(k.key + L"=" + k.value, codePage_));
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
        return static_cast<unsigned>(static_cast<typename std::make_unsigned<Unit>::type>(p_[i]));
    }

    void SplitLines()
    {
        size_t start = 0;
        while (start < n_) {
            size_t i = start;
            while (i < n_ && At(i) != '\n') {
                ++i;
            }
            CLine<Unit> line;
            line.start = start;
            line.end = i;
            line.next = i < n_ ? i + 1 : n_;
            if (line.end > line.start && At(line.end - 1) == '\r') {
                --line.end;
            }
            if (eol_.empty() && i < n_) {
                eol_ = line.end < i ? Text{Unit('\r'), Unit('\n')} : Text{Unit('\n')};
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
    bool IsHeader(const CLine<Unit>& line, size_t* from, size_t* to) const
    {
        size_t s = line.start;
        size_t e = line.end;
        Trim(&s, &e);
        if (s >= e || At(s) != '[') {
            return false;
        }
        // The name ends at the last ']' of the line.
        size_t close = e;
        while (close > s + 1 && At(close - 1) != ']') {
            --close;
        }
        if (close <= s + 1) {
            return false;
        }
        *from = s + 1;
        *to = close - 1;
        Trim(from, to);
        return true;
    }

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
        std::wstring key;
        std::wstring value;
        bool erase;
    };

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
        size_t last = header;    // the last line that is not blank
        for (size_t i = header + 1; i < lines_.size(); ++i) {
            const CLine<Unit>& line = lines_[i];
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
            while (equals < e && At(equals) != '=') {
                ++equals;
            }
            size_t keyEnd = equals;
            size_t keyStart = s;
            Trim(&keyStart, &keyEnd);
            const std::wstring name = Folded(std::wstring(p_ + keyStart, p_ + keyEnd));
            const auto w = wanted.find(name);
            if (w == wanted.end() || found[w->second]) {
                continue;
            }
            found[w->second] = true;
            if (keys[w->second].erase) {
                replaced.erase(i);
                removed.insert(i);
                continue;
            }
            const Text value = InUnits<Unit>(keys[w->second].value, codePage_);
            if (equals < e) {
                size_t valueStart = equals + 1;
                size_t valueEnd = e;
                Trim(&valueStart, &valueEnd);
                if (Text(p_ + valueStart, p_ + valueEnd) != value) {
                    replaced[i] = Text(p_ + line.start, p_ + (valueStart > equals + 1 ? valueStart : equals + 1)) + value;
                }
            } else {
                replaced[i] = Text(p_ + line.start, p_ + e) + Unit('=') + value;
            }
        }
        for (size_t k = 0; k < keys.size(); ++k) {
            if (!found[k] && !keys[k].erase) {
                added[last].push_back(InUnits<Unit>(keys[k].key + L"=" + keys[k].value, codePage_));
            }
        }
    }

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
        auto r = edited.begin();
        auto a = added.begin();
        while (r != edited.end() || a != added.end()) {
            const bool replace = a == added.end() || (r != edited.end() && r->first <= a->first);
            const size_t i = replace ? r->first : a->first;
            const CLine<Unit>& line = lines_[i];
            if (replace) {
                out.append(p_ + copied, line.start - copied);
                out += r->second;
                copied = removed.count(i) ? line.next : line.end;
                ++r;
                continue;
            }
            // Lines added after line i: its own line end first, a new one where it had none.
            out.append(p_ + copied, line.next - copied);
            copied = line.next;
            if (At(line.next - 1) != '\n') {
                out += eol_;
            }
            for (const Text& text : a->second) {
                out += text;
                out += eol_;
            }
            ++a;
        }
        out.append(p_ + copied, n_ - copied);
        if (!appended.empty() && !out.empty() && out.back() != Unit('\n')) {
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
    UINT codePage_;
    std::vector<CLine<Unit>> lines_;
    Text eol_;
};

// Whether the ANSI code page holds every name and value of the edits.
bool AnsiHolds(const std::vector<CIniEdit>& edits)
{
    for (const CIniEdit& e : edits) {
        for (const std::wstring* text : {&e.section, &e.key, &e.value}) {
            BOOL lost = FALSE;
            if (!text->empty() && WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text->data(),
                                                      static_cast<int>(text->size()), nullptr, 0, nullptr, &lost) == 0) {
                return false;
            }
            if (lost) {
                return false;
            }
        }
    }
    return true;
}

// ANSI bytes as UTF-16 LE with a byte-order mark.
std::string AnsiAsUtf16(const std::string& bytes)
{
    std::wstring wide(bytes.size(), L'\0');
    const int length = bytes.empty() ? 0
                                     : MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()),
                                                           &wide[0], static_cast<int>(wide.size()));
    wide.resize(static_cast<size_t>(length > 0 ? length : 0));
    std::string out = "\xff\xfe";
    for (const wchar_t unit : wide) {
        out += static_cast<char>(static_cast<unsigned>(unit) & 0xFF);
        out += static_cast<char>((static_cast<unsigned>(unit) >> 8) & 0xFF);
    }
    return out;
}

} // namespace

std::string EditIniBytes(const std::string& old, const std::vector<CIniEdit>& edits)
{
    size_t mark = 0;
    const EEncoding encoding = Detect(old, &mark);
    if (encoding == kAnsi && !AnsiHolds(edits)) {
        return EditIniBytes(AnsiAsUtf16(old), edits);
    }
    if (encoding == kUtf16Le || encoding == kUtf16Be) {
        // An odd last byte is no unit: it stays at the end.
        const size_t count = (old.size() - mark) / 2;
        std::wstring units(count, L'\0');
        const unsigned char* p = reinterpret_cast<const unsigned char*>(old.data()) + mark;
        for (size_t i = 0; i < count; ++i) {
            const unsigned a = p[2 * i];
            const unsigned b = p[2 * i + 1];
            units[i] = static_cast<wchar_t>(encoding == kUtf16Le ? (a | (b << 8)) : ((a << 8) | b));
        }
        CEditor<wchar_t> editor(units.data(), units.size(), 0);
        const std::wstring edited = editor.Apply(edits);
        std::string out(old, 0, mark);
        out.reserve(mark + edited.size() * 2 + 1);
        for (const wchar_t unit : edited) {
            const unsigned u = static_cast<unsigned>(unit);
            const char low = static_cast<char>(u & 0xFF);
            const char high = static_cast<char>((u >> 8) & 0xFF);
            out += encoding == kUtf16Le ? low : high;
            out += encoding == kUtf16Le ? high : low;
        }
        out.append(old, mark + count * 2, std::string::npos);
        return out;
    }
    const UINT codePage = encoding == kAnsi ? CP_ACP : CP_UTF8;
    CEditor<char> editor(old.data() + mark, old.size() - mark, codePage);
    return old.substr(0, mark) + editor.Apply(edits);
}

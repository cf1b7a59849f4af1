/*
 * Turns an extended dialog template resource into a CDialogTemplate whose fields and items can be
 * looked at without creating a window. The loader finds the resource for a language, then walks
 * its bytes once from front to back through a cursor that remembers any failed read. The fields
 * have no offsets of their own, so each read depends on the ones before it, and even unused values
 * must be consumed in order.
 */
#include "support/dialog_template.h"
#include "res/language.h"
#include <cstring>

namespace {

class CReader {
public:
    CReader(const BYTE* data, size_t size) : data_(data), size_(size), at_(0), ok_(true) {}

    bool ok() const { return ok_; }

    WORD Word()
    {
        WORD w = 0;
        Read(&w, sizeof(w));
        return w;
    }
    DWORD Dword()
    {
        DWORD d = 0;
        Read(&d, sizeof(d));
        return d;
    }
    short Short() { return static_cast<short>(Word()); }
    BYTE Byte()
    {
        BYTE b = 0;
        Read(&b, 1);
        return b;
    }
    // Rounds up to a multiple of 4 counted from the start of the data: 5 becomes 8, 8 stays 8.
    void AlignDword() { at_ = (at_ + 3) & ~static_cast<size_t>(3); }
    void Skip(size_t n) { at_ += n; }

    std::wstring String()
    {
        std::wstring s;
        // A read past the end yields 0 and clears ok_, so text without a terminator still ends the
        // loop.
        for (WORD c = Word(); ok_ && c != 0; c = Word()) {
            s.push_back(static_cast<wchar_t>(c));
        }
        return s;
    }

    // A name or an ordinal; an ordinal becomes "#n".
    std::wstring NameOrOrdinal()
    {
        const WORD first = Word();
        if (first == 0) {
            return L"";
        }
        if (first == 0xFFFF) {
            return L"#" + std::to_wstring(Word());
        }
        std::wstring s(1, static_cast<wchar_t>(first));
        return s + String();
    }

private:
    void Read(void* out, size_t n)
    {
        // A failed read neither moves the cursor nor touches the caller's zeroed variable.
        if (at_ + n > size_) {
            ok_ = false;
            return;
        }
        std::memcpy(out, data_ + at_, n);
        at_ += n;
    }

    const BYTE* data_;
    size_t size_;
    size_t at_;
    bool ok_;
};

std::wstring ClassName(const std::wstring& raw)
{
    static const wchar_t* const names[] = {L"Button", L"Edit", L"Static", L"ListBox", L"ScrollBar", L"ComboBox"};
    for (int i = 0; i < 6; ++i) {
        // Ordinals arrive as decimal text: 0x82 comes in as "#130", matches i = 2 and becomes
        // "Static". Other names pass through unchanged.
        if (raw == L"#" + std::to_wstring(0x80 + i)) {
            return names[i];
        }
    }
    return raw;
}

} // namespace

CDialogTemplate LoadDialogTemplate(int id)
{
    return LoadDialogTemplate(id, CurrentLanguage());
}

CDialogTemplate LoadDialogTemplate(int id, LANGID language)
{
    CDialogTemplate t;
    DWORD size = 0;
    const BYTE* data = static_cast<const BYTE*>(FindLanguageResource(language, RT_DIALOG, id, &size));
    if (!data) {
        return t;
    }
    CReader r(data, size);
    if (r.Word() != 1 || r.Word() != 0xFFFF) {
        return t;
    }
    r.Dword();                  // help id
    t.exStyle = r.Dword();
    t.style = r.Dword();
    const WORD count = r.Word();
    t.x = r.Short();
    t.y = r.Short();
    t.cx = r.Short();
    t.cy = r.Short();
    t.menu = r.NameOrOrdinal();
    t.className = r.NameOrOrdinal();
    t.caption = r.String();
    // The font fields exist only when the style asks for them; leaving them unread would shift
    // every item.
    if (t.style & (DS_SETFONT | DS_SHELLFONT)) {
        t.pointSize = r.Word();
        r.Word();               // weight
        r.Byte();               // italic
        r.Byte();               // charset
        t.typeface = r.String();
    }
    for (WORD i = 0; i < count && r.ok(); ++i) {
        r.AlignDword();
        CTemplateItem item;
        r.Dword();              // help id
        item.exStyle = r.Dword();
        item.style = r.Dword();
        item.x = r.Short();
        item.y = r.Short();
        item.cx = r.Short();
        item.cy = r.Short();
        item.id = static_cast<int>(r.Dword());
        item.className = ClassName(r.NameOrOrdinal());
        item.text = r.NameOrOrdinal();
        const WORD extra = r.Word();
        r.Skip(extra);
        t.items.push_back(item);
    }
    // A read that ran out anywhere above shows here, though the items gathered so far stay in the
    // result.
    t.valid = r.ok();
    return t;
}

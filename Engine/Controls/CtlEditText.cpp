// The editable text of an edit box (see CtlEditText.h).
#include "Engine/Controls/CtlEditText.h"

#include "Base/Os/OsSysInfo.h"
#include "Base/Rtl/Assert.h"
#include "Base/Services/CharClass.h"

#include <algorithm>

namespace {

constexpr uint32_t kCaseStyles = CTL_EDIT_STYLE_LOWERCASE | CTL_EDIT_STYLE_UPPERCASE;
// The styles under which the filter may refuse a character.
constexpr uint32_t kRefusingStyles = CTL_EDIT_STYLE_ALPHA | CTL_EDIT_STYLE_MULTIWORD | CTL_EDIT_STYLE_NO_NEWLINE |
                                     CTL_EDIT_STYLE_NO_WHITESPACE | CTL_EDIT_STYLE_NUMERIC;

char16_t ToUpper(char16_t ch) {
    return ch >= u'a' && ch <= u'z' ? char16_t(ch - 0x20) : ch;
}

}  // namespace

bool CtlEditStylesValid(uint32_t styles) {
    if ((styles & CTL_EDIT_STYLE_ENABLE_IME) && (styles & CTL_EDIT_STYLE_PASSWORD))
        return false;
    if ((styles & CTL_EDIT_STYLE_MULTIWORD) && !(styles & (CTL_EDIT_STYLE_ALPHA | CTL_EDIT_STYLE_NUMERIC)))
        return false;
    if ((styles & CTL_EDIT_STYLE_MULTIWORD) && (styles & CTL_EDIT_STYLE_NO_WHITESPACE))
        return false;
    return true;
}

CtlEditText::~CtlEditText() {
    Clear();
}

char16_t CtlEditText::Filter(char16_t ch, char16_t prev, char16_t next) const {
    // Control characters (a tab, a pasted line feed) become spaces; only a
    // multi-line edit keeps its line feeds.
    if (ch < 0x20 || ch == 0x7F) {
        if (!(ch == 0x0A && (m_styles & CTL_EDIT_STYLE_MULTILINE)))
            ch = u' ';
    }
    switch (m_styles & kCaseStyles) {
    case CTL_EDIT_STYLE_LOWERCASE:
        ch = CharToLowerAscii(ch);
        break;
    case CTL_EDIT_STYLE_UPPERCASE:
        ch = ToUpper(ch);
        break;
    case kCaseStyles:  // capitalised words
        ch = (prev == 0 || CtlEditIsWhite(prev)) ? ToUpper(ch) : CharToLowerAscii(ch);
        break;
    default:
        break;
    }
    if (!(m_styles & kRefusingStyles))
        return ch;
    if ((m_styles & CTL_EDIT_STYLE_NO_NEWLINE) && ch == 0x0A)
        return 0;
    const bool white = CtlEditIsWhite(ch);
    if ((m_styles & CTL_EDIT_STYLE_NO_WHITESPACE) && white)
        return 0;
    if ((m_styles & CTL_EDIT_STYLE_MULTIWORD) && white) {
        // Single spaces between words: none first, none doubled.
        if (prev == 0 || CtlEditIsWhite(prev) || CtlEditIsWhite(next))
            return 0;
        return u' ';
    }
    if (!(m_styles & (CTL_EDIT_STYLE_ALPHA | CTL_EDIT_STYLE_NUMERIC)))
        return ch;
    if ((m_styles & CTL_EDIT_STYLE_ALPHA) && CharIsLetter(ch))
        return ch;
    if ((m_styles & CTL_EDIT_STYLE_NUMERIC) && ch >= u'0' && ch <= u'9')
        return ch;
    return 0;
}

void CtlEditText::Reserve(size_t units) {
    if (units <= m_text.capacity())
        return;
    // Grow by hand so the old block is wiped before it is freed.
    std::vector<char16_t> grown;
    grown.reserve(std::max(units, m_text.capacity() * 2));
    grown.assign(m_text.begin(), m_text.end());
    if (m_text.capacity())
        OsWipeMemory(m_text.data(), m_text.capacity() * sizeof(char16_t));
    m_text.swap(grown);
}

void CtlEditText::InsertUnits(uint32_t at, const char16_t* units, uint32_t count) {
    ASSERTMSG(at <= m_text.size(), "index <= sourceLen");
    Reserve(m_text.size() + count);
    m_text.insert(m_text.begin() + at, units, units + count);
}

void CtlEditText::EraseUnits(uint32_t at, uint32_t count) {
    ASSERTMSG(at + count <= m_text.size(), "clip.max <= length");
    if (!count)
        return;
    const size_t oldSize = m_text.size();
    m_text.erase(m_text.begin() + at, m_text.begin() + at + count);
    // The units shifted down leave their old copies past the new end.
    OsWipeMemory(m_text.data() + m_text.size(), (oldSize - m_text.size()) * sizeof(char16_t));
}

void CtlEditText::ClampSelection() {
    const uint32_t length = Length();
    m_cursor = std::min(m_cursor, length);
    m_anchor = std::min(m_anchor, length);
}

void CtlEditText::Clear() {
    if (m_text.capacity())
        OsWipeMemory(m_text.data(), m_text.capacity() * sizeof(char16_t));
    m_text.clear();
    m_cursor = m_anchor = 0;
}

void CtlEditText::SetText(const char16_t* text, uint32_t count) {
    Clear();
    uint32_t length = 0;
    while (length < count && text[length])
        ++length;
    InsertUnits(0, text, length);
    m_cursor = m_anchor = Length();
    Normalize(false, true);
}

bool CtlEditText::SetMaxChars(uint32_t maxChars) {
    ASSERTMSG(maxChars >= 1, "charCount >= 1");
    m_maxChars = maxChars;
    if (Length() + 1 <= m_maxChars)
        return false;
    Normalize(false, true);
    return true;
}

// 1. Unless a composition is in progress, a pass over the whole text filters
//    every unit again between the last unit kept and the next unit as it
//    stood before the pass; it runs when refilter is clear (after a set
//    text, a new maximum or a paste) or when the styles depend on the
//    neighbours (case and multi-word), so typing elsewhere re-capitalises
//    and re-spaces the words. Dropped units before the caret or anchor move
//    them left.
// 2. The maximum counts the terminating zero; while composing the selected
//    (composed) units do not count.
bool CtlEditText::Normalize(bool refilter, bool changed) {
    bool ran = false;
    if ((!refilter || (m_styles & (kCaseStyles | CTL_EDIT_STYLE_MULTIWORD))) && !m_composing) {
        ran = true;
        const uint32_t length = Length();
        uint32_t kept = 0, cursorShift = 0, anchorShift = 0;
        char16_t prev = 0;
        for (uint32_t i = 0; i < length; ++i) {
            // Only units at kept <= i have been rewritten, so i + 1 is as it stood.
            const char16_t next = i + 1 < length ? m_text[i + 1] : 0;
            const char16_t out = Filter(m_text[i], prev, next);
            if (out) {
                m_text[kept++] = out;
                prev = out;
            } else {
                cursorShift += i < m_cursor;
                anchorShift += i < m_anchor;
            }
        }
        EraseUnits(kept, length - kept);
        m_cursor -= cursorShift;
        m_anchor -= anchorShift;
    }
    const uint32_t composed = m_composing ? SelectionMax() - SelectionMin() : 0;
    bool cut = false;
    if (Length() + 1 - composed > m_maxChars) {
        const uint32_t keep = m_maxChars - 1 + composed;
        EraseUnits(keep, Length() - keep);
        ClampSelection();
        cut = true;
    }
    return ran || cut || changed;
}

uint32_t CtlEditText::RoomLeft() const {
    const int64_t room = int64_t(SelectionMax() - SelectionMin()) + int64_t(m_maxChars) - int64_t(Length() + 1);
    return room > 0 ? uint32_t(room) : 0;
}

bool CtlEditText::DeleteSelection() {
    if (!HasSelection())
        return false;
    const uint32_t low = SelectionMin();
    EraseUnits(low, SelectionMax() - low);
    m_cursor = m_anchor = low;
    return true;
}

bool CtlEditText::InsertChar(char16_t ch) {
    if (RoomLeft() == 0)
        return false;
    // The neighbours are those the character will have once it replaces
    // the selection.
    const uint32_t low = SelectionMin(), high = SelectionMax();
    const char16_t out = Filter(ch, low ? m_text[low - 1] : 0, At(high));
    if (!out)
        return false;
    DeleteSelection();
    InsertUnits(m_cursor, &out, 1);
    m_anchor = ++m_cursor;
    Normalize(true, true);
    return true;
}

uint32_t CtlEditText::Paste(const char16_t* text, uint32_t count) {
    uint32_t length = 0;
    while (length < count && text[length])
        ++length;
    length = std::min(length, RoomLeft());
    // Never split a surrogate pair at the cut.
    if (length && text[length - 1] >= 0xD800 && text[length - 1] <= 0xDBFF && length < count &&
        text[length] >= 0xDC00 && text[length] <= 0xDFFF)
        --length;
    if (!length)
        return 0;
    DeleteSelection();
    InsertUnits(m_cursor, text, length);
    m_cursor += length;
    m_anchor = m_cursor;
    Normalize(false, true);
    return length;
}

bool CtlEditText::Backspace() {
    if (!DeleteSelection()) {
        if (m_cursor == 0)
            return false;
        EraseUnits(m_cursor - 1, 1);
        m_anchor = --m_cursor;
    }
    Normalize(true, true);
    return true;
}

bool CtlEditText::DeleteForward() {
    if (!DeleteSelection()) {
        if (m_cursor >= Length())
            return false;
        EraseUnits(m_cursor, 1);
        m_anchor = m_cursor;
    }
    Normalize(true, true);
    return true;
}

uint32_t CtlEditText::PrevWord(uint32_t index) const {
    index = std::min(index, Length());
    while (index > 0 && CtlEditIsWhite(m_text[index - 1]))
        --index;
    while (index > 0 && !CtlEditIsWhite(m_text[index - 1]))
        --index;
    return index;
}

uint32_t CtlEditText::NextWord(uint32_t index) const {
    const uint32_t length = Length();
    while (index < length && !CtlEditIsWhite(m_text[index]))
        ++index;
    while (index < length && CtlEditIsWhite(m_text[index]))
        ++index;
    return index;
}

void CtlEditText::SetSelection(uint32_t cursor, uint32_t anchor) {
    m_cursor = cursor;
    m_anchor = anchor;
    ClampSelection();
}

uint32_t CtlEditText::VisibleLength() const {
    const uint32_t length = Length();
    if ((m_styles & CTL_EDIT_STYLE_MULTIWORD) && length && CtlEditIsWhite(m_text[length - 1]))
        return length - 1;
    return length;
}

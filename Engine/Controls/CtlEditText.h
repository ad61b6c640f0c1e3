// The editable text of an edit box without the frame around it: the UTF-16
// text with its caret (cursor) and selection anchor, the character filter of
// the edit styles, the maximum length and the editing operations the edit
// box's keys, typing and pastes come down to. Kept apart from the control so
// the rules can be checked (and fuzzed) without a frame system.
//
// The text never leaves copies of itself behind in freed or unused memory:
// the buffer is wiped before it is let go of, when it grows, when characters
// are removed and when the object is destroyed, because password edits keep
// their secret here. Game thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Edit styles (bits from 0x2000 up belong to the edit box).
enum : uint32_t {
    CTL_EDIT_STYLE_ALPHA = 0x2000,
    CTL_EDIT_STYLE_LOWERCASE = 0x4000,
    CTL_EDIT_STYLE_UPPERCASE = 0x8000,
    CTL_EDIT_STYLE_NO_PASTE = 0x10000,
    CTL_EDIT_STYLE_ENABLE_IME = 0x20000,
    CTL_EDIT_STYLE_NO_SCROLLBAR = 0x40000,
    CTL_EDIT_STYLE_MULTILINE = 0x80000,
    CTL_EDIT_STYLE_MULTIWORD = 0x100000,
    CTL_EDIT_STYLE_NO_NEWLINE = 0x200000,
    CTL_EDIT_STYLE_NO_WHITESPACE = 0x400000,
    CTL_EDIT_STYLE_NUMERIC = 0x800000,
    CTL_EDIT_STYLE_PASSWORD = 0x1000000,
    CTL_EDIT_STYLE_KEEP_SELECTION = 0x2000000,
};

// The default maximum, counting the terminating zero.
constexpr uint32_t CTL_EDIT_DEFAULT_MAX_CHARS = 0xFFFF;

// White space as the edit box sees it: 9 to 13 and the space.
inline bool CtlEditIsWhite(char16_t ch) {
    return ch == 32 || (ch >= 9 && ch <= 13);
}

// Whether a style word is one an edit box may be created with.
bool CtlEditStylesValid(uint32_t styles);

class CtlEditText {
public:
    CtlEditText() = default;
    ~CtlEditText();
    CtlEditText(const CtlEditText&) = delete;
    CtlEditText& operator=(const CtlEditText&) = delete;

    void SetStyles(uint32_t styles) { m_styles = styles; }
    uint32_t Styles() const { return m_styles; }

    // The character to store for ch between the characters prev and next
    // (0 at either end of the text), or 0 to reject it.
    char16_t Filter(char16_t ch, char16_t prev, char16_t next) const;

    // Replaces the text (no more than count units, fewer when it ends with a
    // zero before); the caret and anchor go to its end; the whole text is
    // filtered and cut to the maximum. The former text is wiped.
    void SetText(const char16_t* text, uint32_t count);
    // Sets the maximum (counting the terminating zero, at least 1) and cuts
    // a text that is now too long. True when the text was cut.
    bool SetMaxChars(uint32_t maxChars);
    uint32_t MaxChars() const { return m_maxChars; }

    // Typing: filters the character between its neighbours at the caret,
    // replaces the selection with it. False when it was refused (no room,
    // filtered out).
    bool InsertChar(char16_t ch);
    // A paste: at most the room left of the units are put over the
    // selection and then filtered with the rest of the text. The number of
    // units inserted before filtering (0: nothing happened).
    uint32_t Paste(const char16_t* text, uint32_t count);
    // Backspace and Delete: the selection, or else the unit before (after)
    // the caret. False when nothing was deleted.
    bool Backspace();
    bool DeleteForward();
    // Removes the selected units; false when there is no selection.
    bool DeleteSelection();

    // Filters the text again and enforces the maximum (see the .cpp). True
    // when the pass ran or cut the text or changed is set: the text must
    // then be told to whoever mirrors it.
    bool Normalize(bool refilter, bool changed);

    // The units that can still be typed over the selection.
    uint32_t RoomLeft() const;
    // Word starts for Ctrl+Left and Ctrl+Right and double clicks.
    uint32_t PrevWord(uint32_t index) const;
    uint32_t NextWord(uint32_t index) const;

    // Caret (the moving end of the selection) and anchor; both are clamped
    // to the text.
    void SetSelection(uint32_t cursor, uint32_t anchor);
    uint32_t Cursor() const { return m_cursor; }
    uint32_t Anchor() const { return m_anchor; }
    bool HasSelection() const { return m_cursor != m_anchor; }
    uint32_t SelectionMin() const { return m_cursor < m_anchor ? m_cursor : m_anchor; }
    uint32_t SelectionMax() const { return m_cursor < m_anchor ? m_anchor : m_cursor; }

    // A composition in progress keeps the filter from running over the
    // whole text and lets the selected (composed) units go uncounted.
    void SetComposing(bool composing) { m_composing = composing; }
    bool Composing() const { return m_composing; }

    const char16_t* Data() const { return m_text.data(); }
    uint32_t Length() const { return uint32_t(m_text.size()); }
    char16_t At(uint32_t index) const { return index < m_text.size() ? m_text[index] : 0; }
    // The length that get text reports: a multi-word edit leaves out a final
    // white-space unit it keeps while the next word is being typed.
    uint32_t VisibleLength() const;

    // Wipes and empties the text.
    void Clear();

private:
    void Reserve(size_t units);
    void InsertUnits(uint32_t at, const char16_t* units, uint32_t count);
    void EraseUnits(uint32_t at, uint32_t count);
    void ClampSelection();

    std::vector<char16_t> m_text;  // no terminating zero; capacity wiped when left
    uint32_t m_styles = 0;
    uint32_t m_maxChars = CTL_EDIT_DEFAULT_MAX_CHARS;
    uint32_t m_cursor = 0;
    uint32_t m_anchor = 0;
    bool m_composing = false;
};

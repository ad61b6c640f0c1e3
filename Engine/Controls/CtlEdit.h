// The edit box: a single line of editable text with a caret and a
// selection, filtered by its styles (CtlEditText.h), with a placeholder
// shown while it is empty, password masking, a Caps Lock warning beside
// password edits, the keyboard, mouse and clipboard, sideways scrolling in
// steps of 80 units that keeps the caret in view, and the input method's
// composition. It tells its parent about changes, focus, Enter, Escape and
// Tab. Procedure CtlEditProc, base CtlDefProc. Game thread only.
//
// The caret and a blinking selection are drawn into the frame system's
// focus layer, which shows only while the edit has the focus and blinks
// 0.5 s on, 0.5 s off by the frame clock.
#pragma once

#include "Base/Rtl/TArray.h"
#include "Engine/Controls/CtlEditText.h"
#include "Engine/Frame/FrameMsg.h"

#include <cstdint>

enum : uint32_t {
    CTL_EDIT_MSG_IS_READ_ONLY = 84,      // out: uint32_t
    CTL_EDIT_MSG_GET_TEXT = 85,          // data: capacity in units as a value; out: char16_t buffer
    CTL_EDIT_MSG_GET_TEXT_LENGTH = 86,   // out: uint32_t
    CTL_EDIT_MSG_SET_CHAR_STYLES = 87,   // data: CtlEditCharStylesRec
    CTL_EDIT_MSG_SET_MAX_CHARS = 88,     // data: count as a value
    CTL_EDIT_MSG_SET_READ_ONLY = 89,     // data: 0 or 1 as a value
    CTL_EDIT_MSG_SET_PLACEHOLDER = 90,   // data: coded text or empty text
    CTL_EDIT_MSG_SET_SELECTION = 91,     // data: CtlEditSelection
    CTL_EDIT_MSG_SET_TEXT = 92,          // data: text
    CTL_EDIT_MSG_DRAW_TEXT = 93,         // data: FrameTextMsgRec; extra: FrameTextLayout* or 0
    CTL_EDIT_MSG_GET_CAPS_WARNING = 94,  // out: CtlEditCapsWarning, asked of itself
    CTL_EDIT_MSG_GET_CHILD_PROCS = 95,   // out: CtlEditChildProcs, asked of itself
    CTL_EDIT_MSG_EX = 96,                // first id free for classes over the edit box
};
// Asked of the edit for what it draws (tests, skins); numbered far above the
// ids of the classes over the edit box so it never meets one of theirs.
constexpr uint32_t CTL_EDIT_MSG_GET_VISUAL_STATE = 0x7EDD0000;  // out: CtlEditVisualState
// Marks the edit's typing private (data: 0 or 1 as a value), numbered the
// same way.
constexpr uint32_t CTL_EDIT_MSG_SET_TYPING_PRIVATE = 0x7EDD0001;

enum : uint32_t {
    CTL_EDIT_NOTIFY_CHANGED = 7,
    CTL_EDIT_NOTIFY_FOCUS_GAINED = 8,
    CTL_EDIT_NOTIFY_FOCUS_LOST = 9,
    CTL_EDIT_NOTIFY_ENTER = 10,
    CTL_EDIT_NOTIFY_ESCAPE = 11,
    CTL_EDIT_NOTIFY_TAB = 12,
    CTL_EDIT_NOTIFY_EX = 13,
};

// Child codes of the edit's own children.
enum : uint32_t {
    CTL_EDIT_CHILD_SCROLL_BAR = 0,
    CTL_EDIT_CHILD_CANDIDATES = 1,
    CTL_EDIT_CHILD_READING = 2,
    CTL_EDIT_CHILD_CAPS_WARNING = 3,
};

// Paint modes the edit asks of itself (a class above may restyle any).
enum : uint32_t {
    CTL_EDIT_PAINT_BACKGROUND = 0,
    CTL_EDIT_PAINT_CARET = 1,
    CTL_EDIT_PAINT_CHAR_STYLE = 2,    // + the character style code
    CTL_EDIT_PAINT_CLAUSE = 5,        // + the clause attribute 0..5
    CTL_EDIT_PAINT_IME_INDICATOR = 12,
    CTL_EDIT_PAINT_SELECTION = 13,
};

// Content layers of the edit.
enum : uint32_t {
    CTL_EDIT_LAYER_MARKS = 4,      // character styles and composition clauses
    CTL_EDIT_LAYER_TEXT = 6,
    CTL_EDIT_LAYER_FOCUS = 7,      // caret, blinking selection
    CTL_EDIT_LAYER_SELECTION = 8,
    CTL_EDIT_LAYER_INDICATOR = 9,
};

struct CtlEditCharStylesRec {
    uint32_t count;
    const uint32_t* styles;
};
struct CtlEditSelection {
    uint32_t cursor;
    uint32_t anchor;
};
struct CtlEditCapsWarning {
    const char16_t* codedText;  // null: no warning
    FrameProc proc;             // subclasses the warning's text when not null
};
struct CtlEditChildProcs {
    FrameProc candidates;
    FrameProc reading;
    FrameProc scrollBar;
};
// What the drawing shows: the text runs from the primary index's view, the
// caret sits at the cursor index and the selection spans cursor index to
// selection index.
struct CtlEditVisualState {
    uint32_t primary;
    uint32_t secondary;
    uint32_t cursor;
    uint32_t selection;
    bool blinkSelection;
    bool showCaret;
    bool placeholderShown;
    bool composing;      // an input-method composition is in progress
    float scrollOffset;  // the x at which the text starts
};

int32_t CtlEditProc(const FrameMsgHdr& hdr, void* data, void* out);

bool CtlEditIsReadOnly(FrameId frameId);
// Copies the text, cut to capacity - 1 units and always terminated; a
// multi-word edit leaves out a final white-space unit.
void CtlEditGetText(FrameId frameId, char16_t* text, uint32_t capacity);
uint32_t CtlEditGetTextLength(FrameId frameId);
void CtlEditSetCharStyles(FrameId frameId, uint32_t count, const uint32_t* styles);
// The maximum counts the terminating zero: the text holds maxChars - 1 units.
void CtlEditSetMaxChars(FrameId frameId, uint32_t maxChars);
void CtlEditSetReadOnly(FrameId frameId, bool readOnly);
// What is typed into the edit stays out of event recordings while it has the
// focus (password edits always): for boxes that take an account name or a
// one-time code.
void CtlEditSetTypingPrivate(FrameId frameId, bool typingPrivate);
void CtlEditSetPlaceholder(FrameId frameId, const char16_t* codedText);
void CtlEditSetSelection(FrameId frameId, uint32_t cursor, uint32_t anchor);
void CtlEditSetText(FrameId frameId, const char16_t* text);
CtlEditVisualState CtlEditGetVisualState(FrameId frameId);

// The clipboard the edits use: the desktop's by default; tests and tools
// may install their own (null restores the desktop's). get copies at most
// maxChars - 1 units into the empty array and terminates it.
struct CtlEditClipboard {
    void (*get)(uint32_t maxChars, TArray<char16_t>* text);
    void (*set)(const char16_t* text);
};
void CtlEditSetClipboard(const CtlEditClipboard* clipboard);

// The edit box that has the keyboard focus, or 0.
FrameId CtlEditGetFocusEdit();

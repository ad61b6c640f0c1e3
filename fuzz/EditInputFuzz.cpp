// Typing, keys, pastes and input-method records into edit boxes of every
// style combination: whatever arrives (clipboard text, composition,
// candidate and reading records of any length and any code units, lone
// surrogates, line feeds, clauses that do not fit, pages over ten
// candidates, more than twenty reading strings), no assertion fires, the text stays below its
// maximum, the caret and the anchor stay inside the text and, outside a
// composition, every unit obeys the edit's filter.
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameRect.h"
#include "Base/Os/OsInput.h"
#include "Base/Services/CharClass.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Reads past the end give 0, so the step that uses up the input still completes, with zeros for
// its missing arguments.
struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    uint8_t Byte() { return at < end ? *at++ : 0; }
    char16_t Unit() {
        // Mostly printable ASCII, sometimes white space, controls, letters
        // of other scripts and surrogates.
        const uint8_t kind = Byte();
        // A unit costs two bytes, or three for kind 3. After the end both are 0, which makes a
        // zero unit.
        const uint8_t b = Byte();
        switch (kind % 8) {
        case 0:
            return char16_t(b % 0x21);  // controls, line feed, space
        case 1:
            // Steps of eight cover both halves of the surrogate range: b = 0 gives 0xD800, b = 128
            // gives 0xDC00 and b = 255 gives 0xDFF8.
            return char16_t(0xD800 + b * 8);  // surrogates, alone or not
        case 2:
            return char16_t(0xAC00 + b);
        case 3:
            return char16_t((b << 8) | Byte());
        default:
            // Covers 0x20 to 0x7F, so b = 0x5F gives the delete character, which the edits must
            // refuse.
            return char16_t(0x20 + b % 0x60);
        }
    }
    std::u16string Units(uint32_t count) {
        std::u16string units;
        for (uint32_t i = 0; i < count; ++i)
            units.push_back(Unit());
        return units;
    }
};

// The clipboard's text, replaced by step 5 and by whatever an edit copies.
std::u16string s_clip;

const CtlEditClipboard kClipboard = {
    [](uint32_t maxChars, TArray<char16_t>* text) {
        // maxChars counts the terminator: with 10, a clip of 25 units gives 9 and a zero. With 0
        // nothing but the terminator is added, and the test keeps the subtraction from wrapping.
        const size_t count = std::min<size_t>(s_clip.size(), maxChars ? maxChars - 1 : 0);
        text->Add(s_clip.data(), unsigned(count));
        text->Add(0);
    },
    [](const char16_t* text) { s_clip = text; },
};

// Bit i of the input's style word selects entry i, so reordering the table changes what saved
// inputs mean. The 13 entries leave the top three bits unused.
const uint32_t kStyleBits[] = {
    CTL_EDIT_STYLE_ALPHA,        CTL_EDIT_STYLE_LOWERCASE,     CTL_EDIT_STYLE_UPPERCASE,
    CTL_EDIT_STYLE_NO_PASTE,     CTL_EDIT_STYLE_ENABLE_IME,    CTL_EDIT_STYLE_MULTIWORD,
    CTL_EDIT_STYLE_NO_WHITESPACE, CTL_EDIT_STYLE_NUMERIC,      CTL_EDIT_STYLE_PASSWORD,
    CTL_EDIT_STYLE_KEEP_SELECTION, CTL_EDIT_STYLE_NO_NEWLINE,    CTL_EDIT_STYLE_MULTILINE,
    CTL_EDIT_STYLE_NO_SCROLLBAR,
};

const uint32_t kKeys[] = {KEY_CAPS_LOCK, KEY_ESCAPE, KEY_BACKSPACE, KEY_DELETE, KEY_ENTER, KEY_PAD_ENTER,
                          KEY_TAB,       KEY_END,    KEY_HOME,      KEY_LEFT,   KEY_RIGHT, KEY_A,
                          KEY_A + 2,     KEY_A + 21, KEY_A + 23,    KEY_UP,     KEY_DOWN,  KEY_PAGE_DOWN,
                          KEY_PAGE_UP};

// Builds the styles and removes combinations that the edits are not tried with. CheckEdit judges
// by the result, so the record must keep these styles and not the raw bits.
uint32_t StylesFrom(uint16_t bits) {
    uint32_t styles = 0;
    for (size_t i = 0; i < sizeof(kStyleBits) / sizeof(kStyleBits[0]); ++i)
        if (bits & (1u << i))
            styles |= kStyleBits[i];
    if (styles & CTL_EDIT_STYLE_PASSWORD)
        styles &= ~CTL_EDIT_STYLE_ENABLE_IME;
    // Runs before the next test on purpose: when MULTIWORD is dropped here for want of ALPHA or
    // NUMERIC, NO_WHITESPACE survives. When MULTIWORD stays, NO_WHITESPACE goes, because one
    // allows single spaces and the other forbids them.
    if ((styles & CTL_EDIT_STYLE_MULTIWORD) && !(styles & (CTL_EDIT_STYLE_ALPHA | CTL_EDIT_STYLE_NUMERIC)))
        styles &= ~CTL_EDIT_STYLE_MULTIWORD;
    if (styles & CTL_EDIT_STYLE_MULTIWORD)
        styles &= ~CTL_EDIT_STYLE_NO_WHITESPACE;
    return styles;
}

// What the checks expect of one edit. maxChars has to follow each CtlEditSetMaxChars call, or the
// length check compares with an outdated limit.
struct EditRec {
    FrameId frame;
    uint32_t styles;
    uint32_t maxChars;
};

// The input being run, saved when a check fails (the process's own crash
// handler takes the abort before the fuzzer could save it).
const uint8_t* s_input = nullptr;
size_t s_inputSize = 0;

// Saves the running input in the working directory, replacing an earlier save, and then aborts. If
// the file cannot be opened the abort still happens.
void CheckAt(bool ok, int line) {
    if (ok)
        return;
    fprintf(stderr, "EditInputFuzz: check at line %d failed\n", line);
    if (FILE* file = fopen("edit-input-failure.bin", "wb")) {
        fwrite(s_input, 1, s_inputSize, file);
        fclose(file);
    }
    abort();
}
// A macro, so that __LINE__ is the line of the failed check and not a line inside CheckAt.
#define Check(ok) CheckAt((ok), __LINE__)

void CheckEdit(const EditRec& edit) {
    static std::vector<char16_t> buffer(0x10000);
    CtlEditGetText(edit.frame, buffer.data(), uint32_t(buffer.size()));
    const std::u16string text(buffer.data());
    const uint32_t visible = CtlEditGetTextLength(edit.frame);
    // The copy ends at its first zero unit, so a zero inside the edit's text would make the two
    // lengths differ.
    Check(visible == text.size());
    const CtlEditVisualState vs = CtlEditGetVisualState(edit.frame);
    // The stored text may hold one trailing space more than get text shows.
    const uint32_t stored = visible + ((edit.styles & CTL_EDIT_STYLE_MULTIWORD) ? 1 : 0);
    // In a multi-word edit holding "ab " the visible length is 2, yet the caret may stand at 3.
    Check(vs.cursor <= stored && vs.selection <= stored);
    // Units still being composed are exempt from the length limit and the filter, so only the
    // checks above apply to them.
    if (vs.composing)
        return;
    // The maximum includes the terminator: a limit of 5 allows 4 visible units, and a limit of 1
    // only an empty text.
    Check(visible + 1 <= edit.maxChars);
    const uint32_t s = edit.styles;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        const char16_t prev = i ? text[i - 1] : 0;
        const bool white = CtlEditIsWhite(ch);
        Check(!(ch < 0x20 || ch == 0x7F) || (ch == 0x0A && (s & CTL_EDIT_STYLE_MULTILINE)));
        if (s & CTL_EDIT_STYLE_NO_WHITESPACE)
            Check(!white);
        // White space must be a single space after a word: "a b" passes, while " a" and "a  b"
        // fail.
        if (s & CTL_EDIT_STYLE_MULTIWORD)
            Check(!white || (ch == u' ' && prev && !CtlEditIsWhite(prev)));
        if ((s & (CTL_EDIT_STYLE_ALPHA | CTL_EDIT_STYLE_NUMERIC)) && !(s & CTL_EDIT_STYLE_MULTIWORD))
            Check(!white);
        if ((s & (CTL_EDIT_STYLE_ALPHA | CTL_EDIT_STYLE_NUMERIC)) && !white) {
            // With both styles set either kind is enough, so "a1" passes.
            const bool letter = (s & CTL_EDIT_STYLE_ALPHA) && CharIsLetter(ch);
            const bool digit = (s & CTL_EDIT_STYLE_NUMERIC) && ch >= u'0' && ch <= u'9';
            Check(letter || digit);
        }
        const uint32_t cases = s & (CTL_EDIT_STYLE_LOWERCASE | CTL_EDIT_STYLE_UPPERCASE);
        if (cases == CTL_EDIT_STYLE_LOWERCASE)
            Check(!(ch >= u'A' && ch <= u'Z'));
        if (cases == CTL_EDIT_STYLE_UPPERCASE)
            Check(!(ch >= u'a' && ch <= u'z'));
        // Both case styles together form a third mode, capitalised words: "Ab Cd" passes and "aB"
        // fails. Only the letters A to Z are judged.
        if (cases == (CTL_EDIT_STYLE_LOWERCASE | CTL_EDIT_STYLE_UPPERCASE)) {
            const bool wordStart = prev == 0 || CtlEditIsWhite(prev);
            Check(!(wordStart ? (ch >= u'a' && ch <= u'z') : (ch >= u'A' && ch <= u'Z')));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();  // content layers: the edits invalidate them
        CtlEditSetClipboard(&kClipboard);
        return true;
    }();
    (void)installed;
    FrameRootCreate();
    FrameApplyScreenSize(1000, 1000, 1);
    // Set before the first step, so that a failing check has the input to save.
    s_input = data;
    s_inputSize = size;
    Reader in = {data, data + size};

    std::vector<EditRec> edits;
    for (unsigned i = 0; i < 3; ++i) {
        const uint32_t styles = StylesFrom(uint16_t(in.Byte() | in.Byte() << 8));
        const FrameId frame = FrameCreate(0, styles, i + 1, CtlEditProc, 0, nullptr);
        // The boxes are 30 high and 40 apart, so they do not overlap.
        FrameSetRect(frame, {10, float(i) * 40}, {150, 30});
        edits.push_back({frame, styles, CTL_EDIT_DEFAULT_MAX_CHARS});
    }
    FrameRectPass();

    // A step is an operation byte, a byte choosing the edit, and then the arguments of that
    // operation.
    while (in.at < in.end) {
        const uint8_t op = in.Byte();
        EditRec& edit = edits[in.Byte() % edits.size()];
        const FrameId frame = edit.frame;
        switch (op % 14) {
        case 0:
        case 1:
        case 2: {
            // This message carries a text unit; key codes travel in FRAME_MSG_CHAR below.
            FrameKeyRec rec = {in.Unit(), 0, 0};
            FrameSendSys(frame, FRAME_MSG_KEY, &rec, nullptr);
            break;
        }
        case 3:
        case 4: {
            FrameKeyCodeRec rec = {kKeys[in.Byte() % (sizeof(kKeys) / sizeof(kKeys[0]))], 0, uint32_t(in.Byte() % 8)};
            FrameSendSys(frame, FRAME_MSG_CHAR, &rec, nullptr);
            break;
        }
        case 5:
            // Up to 510 units, far more than the limits of 1 to 40 that step 6 sets, so pastes
            // have to be cut.
            s_clip = in.Units(in.Byte() * 2u);
            break;
        case 6:
            // Text already over the new limit must be shortened at once, since the checks follow
            // this step directly.
            edit.maxChars = 1 + in.Byte() % 40;
            CtlEditSetMaxChars(frame, edit.maxChars);
            break;
        case 7: {
            const std::u16string text = in.Units(in.Byte());
            // The pointer carries no length, so a zero unit among the drawn ones ends the text
            // early.
            CtlEditSetText(frame, text.c_str());
            break;
        }
        case 8: {
            const uint32_t length = CtlEditGetTextLength(frame);
            // The remainder by length + 1 allows a position behind the last unit and stays defined
            // for an empty text.
            CtlEditSetSelection(frame, in.Byte() % (length + 1), in.Byte() % (length + 1));
            break;
        }
        case 9: {
            // A composition record as the input method's reader makes it.
            uint32_t words[2] = {in.Byte() % 4u, in.Byte() % 2u};
            FrameSendSys(frame, FRAME_MSG_IME_STATE_WORDS, words, nullptr);
            const std::u16string text = in.Units(in.Byte() % 40);
            uint32_t clauses[3 * 24];
            // At most 24 clauses of three words, exactly what the array holds. Their values reach
            // 47 while the text has at most 39 units, so clauses can point outside it.
            const uint32_t clauseCount = in.Byte() % 25;
            for (uint32_t i = 0; i < clauseCount * 3; ++i)
                clauses[i] = in.Byte() % 48;
            FrameImeCompositionRec rec = {};
            for (uint32_t& w : rec.words)
                w = in.Byte() % 48;
            rec.words[3] &= 1;
            rec.words[4] &= 1;
            // The record only points at the text and the clauses, so both must outlive the send
            // below.
            rec.text = text.c_str();
            rec.textLength = uint32_t(text.size());
            rec.clauses = clauseCount ? clauses : nullptr;
            rec.clauseCount = clauseCount;
            FrameSendSys(frame, FRAME_MSG_IME_COMPOSITION, &rec, nullptr);
            break;
        }
        case 10: {
            uint32_t words[3] = {in.Byte() % 48u, in.Byte() % 48u, in.Byte() % 48u};
            FrameSendSys(frame, FRAME_MSG_IME_SELECTION, words, nullptr);
            break;
        }
        case 11:
            FrameSetFocus(in.Byte() & 1 ? frame : 0);
            break;
        case 12:
            if (in.Byte() & 1) {
                CtlEditSetReadOnly(frame, in.Byte() & 1);
                break;
            }
            // Candidate and reading records with counts of any size; the
            // strings' byte count is the record's own, as the reader makes it.
            {
                const std::u16string strings = in.Units(in.Byte() % 64);
                // Kinds 0 and 1 send candidates, 2 and 3 readings, 4 and 5 the two closings. A
                // closing can arrive with nothing open.
                const uint8_t kind = in.Byte() % 6;
                if (kind < 2) {
                    FrameImeBlockRec rec = {{uint32_t(in.Byte() & 1), in.Byte(), in.Byte(),
                                             in.Byte() == 0xFF ? 0xFFFFFFFFu : in.Byte(), in.Byte(),
                                             uint32_t(in.Byte() % 16), uint32_t(in.Byte() % 16),
                                             uint32_t(strings.size() * 2)},
                                            strings.data()};
                    FrameSendSys(frame, kind ? FRAME_MSG_IME_CAND_OPEN : FRAME_MSG_IME_CAND_CHANGE, &rec, nullptr);
                } else if (kind < 4) {
                    FrameImeReadingRec rec = {{uint32_t(in.Byte() & 1), in.Byte(), in.Byte(),
                                               uint32_t(strings.size() * 2)},
                                              strings.data()};
                    FrameSendSys(frame, FRAME_MSG_IME_READING, &rec, nullptr);
                } else {
                    FrameSendSys(frame, kind == 4 ? FRAME_MSG_IME_CAND_CLOSE : FRAME_MSG_IME_READING_CLOSE, nullptr,
                                 nullptr);
                }
                FrameRectPass();
            }
            break;
        // The high bits of the operation choose the mouse message: 13 is a button press, 69 (0x45)
        // a wheel turn and 139 (0x8B) a move. The position runs from -20 to 235 across and 0 to 39
        // down, so it also falls outside the box.
        default: {
            FrameMouseRec rec = {uint32_t(in.Byte() % 3), uint32_t(in.Byte() & 1), float(in.Byte()) - 20,
                                 float(in.Byte() % 40), 1, 1, uint32_t(in.Byte() % 8)};
            if (op & 0x40) {
                // A wheel message: the delta's float in the button word.
                const float delta = float(int8_t(in.Byte())) * 15;
                // Copies the float's bits unchanged; an assignment would convert the number
                // instead.
                std::memcpy(&rec.button, &delta, sizeof(delta));
                FrameSendSys(frame, FRAME_MSG_WHEEL, &rec, nullptr);
            } else {
                FrameSendSys(frame, (op & 0x80) ? FRAME_MSG_MOUSE_MOVE : FRAME_MSG_MOUSE_DOWN, &rec, nullptr);
            }
            break;
        }
        }
        // The edits rebuild what they show (a multi-line edit its view).
        FrameContentUpdate(0);
        // All the edits are checked, not just the one addressed, because a change of focus can
        // affect another.
        for (const EditRec& e : edits)
            CheckEdit(e);
    }
    FrameRootDestroy();
    FrameReleaseDeadIds();
    // The routers outlive the frames, so they are reset last and the next input starts without
    // leftover keyboard or mouse state.
    FrameKbReset();
    FrameMouseReset();
    return 0;
}

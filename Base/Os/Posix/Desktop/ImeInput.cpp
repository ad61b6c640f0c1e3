// Input-method composition over the desktop's text-editing events. Game
// thread only. The composition state keeps the focused control's text with
// the composition spliced in at [compStart, compEnd); positions are UTF-16
// unit indexes.
#include "Base/Os/Posix/Desktop/ImeInput.h"

#include "Base/Os/OsInput.h"

#include <SDL2/SDL_keyboard.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Counted in UTF-16 units. The same limit holds for compositions, committed text and reading
// strings.
constexpr uint32_t MAX_COMPOSITION = 255;
constexpr uint32_t MAX_CLAUSES = 256;
constexpr uint32_t NO_SELECTION = 0xFFFFFFFF;

// While composing is 1, [compStart, compEnd) covers the composition inside text. Otherwise it is
// the range that the next composition will replace. Clause positions count from the start of the
// composition, not of the text.
struct ImeState {
    bool enabled = false;
    ImeLang language = IME_LANG_NONE;
    uint32_t compStart = 0;
    uint32_t compEnd = 0;
    uint32_t cursor = 0;
    uint32_t composing = 0;
    uint32_t interim = 0;
    std::u16string text = std::u16string(1, u'\0');  // always ends with one 0
    std::vector<ImeClause> clauses;
};

ImeState& State() {
    static ImeState state;
    return state;
}

// UTF-8 to UTF-16, at most `limit` units; malformed bytes are skipped.
std::u16string FromUtf8(const char* text, uint32_t limit, std::vector<uint32_t>* charStarts = nullptr) {
    std::u16string out;
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const size_t length = strlen(text);
    for (size_t i = 0; i < length && out.size() < limit;) {
        // The lead byte gives the number of bytes that follow; 4 marks a byte that cannot start a
        // character. Such a byte, or a sequence cut off by the end of the text, is skipped one
        // byte at a time.
        const unsigned lead = p[i];
        const unsigned extra = lead < 0x80             ? 0
                               : (lead & 0xE0) == 0xC0 ? 1
                               : (lead & 0xF0) == 0xE0 ? 2
                               : (lead & 0xF8) == 0xF0 ? 3
                                                       : 4;
        if (extra == 4 || (extra && i + extra >= length)) {
            ++i;
            continue;
        }
        // The mask keeps the payload bits of the lead byte: 0x1F, 0x0F and 0x07 for one, two and
        // three following bytes.
        char32_t c = extra ? lead & (0x3F >> extra) : lead;
        bool valid = true;
        for (unsigned k = 1; k <= extra; ++k) {
            valid = valid && (p[i + k] & 0xC0) == 0x80;
            c = (c << 6) | (p[i + k] & 0x3F);
        }
        // After a broken sequence only the lead byte is passed over, so a good character right
        // behind it is still found.
        i += valid ? extra + 1 : 1;
        if (!valid || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
            continue;
        if (charStarts)
            charStarts->push_back(uint32_t(out.size()));
        if (c >= 0x10000) {
            // A pair that does not fit ends the text, so no half of a character is put out.
            if (out.size() + 2 > limit)
                break;
            // U+1F600 less 0x10000 is 0xF600; its upper bits 0x3D give 0xD83D and its lower ten
            // bits 0x200 give 0xDE00.
            out.push_back(char16_t(0xD800 + ((c - 0x10000) >> 10)));
            out.push_back(char16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            out.push_back(char16_t(c));
        }
    }
    return out;
}

// The block goes with the record, and the record's consumer frees it.
void Queue(uint32_t kind, void* block, uint32_t value = 0, uint32_t flag = 0) {
    OsInputPushRecord(OsInputRecord{kind, 0, 0, value, flag, block});
}

// Replaces text[compStart, compEnd) (clamped to the text before its 0).
void Splice(ImeState& state, const std::u16string& with) {
    // The closing 0 is left out of the range, so no splice can remove it. For "abc" the text holds
    // 4 units and body is 3.
    const uint32_t body = uint32_t(state.text.size() - 1);
    state.compStart = std::min(state.compStart, body);
    state.compEnd = std::clamp(state.compEnd, state.compStart, body);
    // compEnd still marks the old end after this. Callers set it anew from the length of what they
    // put in.
    state.text.replace(state.compStart, state.compEnd - state.compStart, with);
}

// Packs header, whole text and clauses into one block, in that order. The text size counts bytes
// and includes the closing 0.
void QueueComposition(const ImeState& state) {
    const uint32_t clauseCount = uint32_t(std::min<size_t>(state.clauses.size(), MAX_CLAUSES));
    const ImeCompositionHdr hdr{state.compStart,
                                state.compEnd,
                                state.cursor,
                                state.composing,
                                state.interim,
                                clauseCount,
                                uint32_t(state.text.size() * 2),
                                clauseCount * uint32_t(sizeof(ImeClause))};
    auto* block = static_cast<uint8_t*>(malloc(sizeof(hdr) + hdr.textBytes + hdr.clauseBytes));
    if (!block)
        return;
    memcpy(block, &hdr, sizeof(hdr));
    memcpy(block + sizeof(hdr), state.text.data(), hdr.textBytes);
    for (uint32_t i = 0; i < clauseCount; ++i) {
        // Shifted in a copy, so the stored clauses stay relative and a later record does not add
        // compStart twice.
        ImeClause clause = state.clauses[i];
        clause.start += state.compStart;
        clause.end += state.compStart;
        memcpy(block + sizeof(hdr) + hdr.textBytes + i * sizeof(ImeClause), &clause, sizeof(clause));
    }
    Queue(OS_INPUT_IME_COMPOSITION, block);
}

// Collapses the range onto its end, so the next composition starts behind the text that was kept.
// Callers that remove the text must first set compEnd to compStart. The cursor is zeroed too, so a
// caller that needs it sets it afterwards.
void EndComposition(ImeState& state) {
    state.compStart = state.compEnd;
    state.cursor = state.composing = state.interim = 0;
    state.clauses.clear();
}

}  // namespace

void ImeEnable() {
    State().enabled = true;
    SDL_StartTextInput();
}

void ImeDisable() {
    State().enabled = false;
    SDL_StopTextInput();
}

bool ImeIsEnabled() {
    return State().enabled;
}

// Puts in a closing 0 when the caller's text lacks one, since Splice and the records rely on it.
void ImeSetText(const char16_t* text, uint32_t count) {
    ImeState& state = State();
    state.text.assign(text, count);
    if (state.text.empty() || state.text.back() != u'\0')
        state.text.push_back(u'\0');
}

// Stored unchecked; Splice clamps the range when it is used. With "hello" and the range 1 to 3,
// the first composition replaces "el".
void ImeSetSelection(uint32_t cursor, uint32_t start, uint32_t end) {
    ImeState& state = State();
    state.cursor = cursor;
    state.compStart = start;
    state.compEnd = end;
}

void ImeSetCaretRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    SDL_Rect rect{left, top, right - left, bottom - top};
    SDL_SetTextInputRect(&rect);
}

void ImeCancelComposition() {
    ImeState& state = State();
    if (!state.composing)
        return;
    // Drops SDL's own composition as well, so that both sides agree that it is over.
    SDL_ClearComposition();
    Splice(state, std::u16string());
    state.compEnd = state.compStart;
    EndComposition(state);
    QueueComposition(state);
}

void ImeCompleteComposition() {
    // The desktop cannot be asked to commit: what is shown is kept as typed.
    ImeState& state = State();
    if (!state.composing)
        return;
    SDL_ClearComposition();
    EndComposition(state);
    QueueComposition(state);
}

// Each event brings the whole composition, which replaces the previous one because compEnd marks
// where that ended. The first event replaces the selection instead. An empty string removes the
// composition, and does nothing when none is open.
void ImeOnEditing(const char* textUtf8, int32_t cursorChars) {
    ImeState& state = State();
    std::vector<uint32_t> starts;
    const std::u16string composition = FromUtf8(textUtf8, MAX_COMPOSITION, &starts);
    if (composition.empty()) {
        if (!state.composing)
            return;
        Splice(state, composition);
        state.compEnd = state.compStart;
        EndComposition(state);
        QueueComposition(state);
        return;
    }
    Splice(state, composition);
    // The desktop counts characters, the state counts units. With an emoji as the second of three
    // characters the starts are 0, 1 and 3, so cursor 2 becomes 3. A negative cursor, or one past
    // the last character, goes to the end.
    const uint32_t cursor = cursorChars >= 0 && size_t(cursorChars) < starts.size()
                                ? starts[size_t(cursorChars)]
                                : uint32_t(composition.size());
    state.cursor = state.compStart + cursor;
    state.compEnd = state.compStart + uint32_t(composition.size());
    state.interim = state.language == IME_LANG_KOR ? 1 : 0;
    state.composing = 1;
    QueueComposition(state);
}

// The committed text takes the place of the composition. With compStart 3 and two units committed,
// start, end and cursor all end up at 5.
bool ImeOnCommit(const char* textUtf8) {
    ImeState& state = State();
    if (!state.composing)
        return false;
    const std::u16string result = FromUtf8(textUtf8, MAX_COMPOSITION);
    Splice(state, result);
    state.compEnd = state.compStart + uint32_t(result.size());
    EndComposition(state);
    // Set after EndComposition, which zeroes the cursor and moves compStart behind the committed
    // text.
    state.cursor = state.compStart;
    QueueComposition(state);
    return true;
}

void ImeSetLanguage(ImeLang language) {
    State().language = language;
}

void ImeOnStateChanged(bool open) {
    const ImeState& state = State();
    // While the edit control has input disabled, the state is reported as closed and without a
    // language, whatever the source says.
    const bool reported = open && state.enabled;
    Queue(OS_INPUT_IME_STATE, nullptr, reported ? 1u : 0u, reported ? uint32_t(state.language) : 0u);
}

// Puts only the visible page into the record, while count gives the size of the full list. A page
// holds at most 10 entries. For Japanese the page follows the selection: selection 23 with pages
// of 10 starts the page at 20.
void ImeOnCandidates(bool opened, const std::vector<std::u16string>& candidates, uint32_t selection,
                     uint32_t pageStart, uint32_t pageSize) {
    const ImeState& state = State();
    ImeCandidateListHdr hdr{};
    hdr.layout = state.language == IME_LANG_KOR ? 0 : 1;
    hdr.count = uint32_t(candidates.size());
    hdr.firstNumber = 1;
    hdr.selection = state.language == IME_LANG_KOR ? NO_SELECTION : selection;
    hdr.pageSize = pageSize > IME_PAGE_MAX - 1 ? IME_PAGE_MAX : pageSize;
    hdr.pageStart = pageStart;
    // Japanese lists move the page with the selection.
    if (state.language == IME_LANG_JPN && selection != pageStart && hdr.pageSize)
        hdr.pageStart = selection - selection % hdr.pageSize;
    // The fixed size covers the fullest page: a header of 32 bytes and 10 candidates of 255 units
    // plus a 0, which makes 32 + 10 * 512 = 5152.
    auto* block = static_cast<uint8_t*>(calloc(1, IME_CANDIDATE_LIST_BYTES));
    if (!block)
        return;
    uint32_t offset = sizeof(hdr);
    for (uint32_t i = hdr.pageStart; i < candidates.size() && i < hdr.pageStart + hdr.pageSize; ++i) {
        // A candidate ends at its first space or control character.
        const std::u16string& candidate = candidates[i];
        size_t length = 0;
        while (length < candidate.size() && length < IME_MAX_CANDIDATE_CHARS && candidate[length] > u' ')
            ++length;
        memcpy(block + offset, candidate.data(), length * 2);
        // Steps over one unit more than was copied; the zeroed block supplies that terminator.
        offset += uint32_t(length + 1) * 2;
        ++hdr.curPageSize;
    }
    hdr.textBytes = offset - uint32_t(sizeof(hdr));
    // The header is copied last, because the loop and the line above fill in its page count and
    // text size.
    memcpy(block, &hdr, sizeof(hdr));
    Queue(opened ? OS_INPUT_IME_CAND_OPEN : OS_INPUT_IME_CAND_CHANGE, block);
}

void ImeOnCandidatesClosed() {
    Queue(OS_INPUT_IME_CAND_CLOSE, nullptr);
}

// Builds four header words, then one 32-bit word per unit. A reading of 3 units gives a block of 7
// words and the byte count 12.
void ImeOnReading(const std::u16string& reading, uint32_t errorIndex, bool horizontal) {
    const uint32_t count = uint32_t(std::min<size_t>(reading.size(), MAX_COMPOSITION));
    auto* block = static_cast<uint32_t*>(calloc(4 + count, sizeof(uint32_t)));
    if (!block)
        return;
    block[0] = horizontal ? 1 : 0;
    block[1] = count;
    block[2] = errorIndex;
    block[3] = count * 4;
    for (uint32_t i = 0; i < count; ++i)
        block[4 + i] = reading[i];  // {u16 character, u16 0}, little-endian
    Queue(OS_INPUT_IME_READING, block);
}

void ImeOnReadingClosed() {
    Queue(OS_INPUT_IME_READING_CLOSE, nullptr);
}

// Queues nothing itself: the clauses go out with the next composition record and stay until the
// composition ends or they are set again.
void ImeSetClauses(const std::vector<ImeClause>& clauses) {
    ImeState& state = State();
    state.clauses = clauses;
    for (ImeClause& clause : state.clauses)
        if (clause.attribute > 5)
            clause.attribute = 6;
}

// Clears only the state kept here. No record is queued, and SDL's text input is left as it is.
void ImeReset() {
    State() = ImeState{};
}

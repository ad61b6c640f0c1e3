// Input-method composition for the game's edit controls. The desktop's
// text-editing events give the composition string and its cursor; a commit
// arrives as text input while a composition is open. The composition is
// spliced into the focused control's text and reported as composition
// records; candidate lists, reading strings and the input-method state,
// which the desktop does not expose, are built from what a source hands in
// (ImeOnCandidates and friends) into the same record formats.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum ImeLang : uint32_t {
    IME_LANG_NONE = 0,
    IME_LANG_KOR = 1,
    IME_LANG_CHT = 2,
    IME_LANG_CHS = 3,
    IME_LANG_JPN = 4,
};

// Record payloads (blocks freed by the consumer of the record).
struct ImeCandidateListHdr {
    uint32_t layout;
    uint32_t count;
    uint32_t firstNumber;
    uint32_t selection;  // absolute index, or 0xFFFFFFFF when none is shown
    uint32_t pageStart;
    uint32_t pageSize;
    uint32_t curPageSize;
    uint32_t textBytes;
};
constexpr uint32_t IME_CANDIDATE_LIST_BYTES = 5152;
constexpr uint32_t IME_MAX_CANDIDATE_CHARS = 255;
constexpr uint32_t IME_PAGE_MAX = 10;

struct ImeCompositionHdr {
    uint32_t start;
    uint32_t end;
    uint32_t cursor;
    uint32_t composing;
    uint32_t interim;
    uint32_t clauseCount;
    uint32_t textBytes;
    uint32_t clauseBytes;
};

struct ImeClause {
    uint32_t start;
    uint32_t end;
    uint32_t attribute;  // 0..5 the standard attributes, 6 any other
};

// The edit control's side.
void ImeEnable();
void ImeDisable();
bool ImeIsEnabled();
// The control's whole text with its terminating 0 (which count includes).
void ImeSetText(const char16_t* text, uint32_t count);
void ImeSetSelection(uint32_t cursor, uint32_t start, uint32_t end);
void ImeSetCaretRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
void ImeCancelComposition();
void ImeCompleteComposition();

// The desktop's side: the composition string (UTF-8) with its cursor in
// characters; an empty string ends the composition without a result.
void ImeOnEditing(const char* textUtf8, int32_t cursorChars);
// Committed text. True when it closed a composition (the record is queued);
// false when no composition was open and the text is plain typing.
bool ImeOnCommit(const char* textUtf8);

// What the desktop lacks, handed in by a source of its own.
void ImeSetLanguage(ImeLang language);
// Queues the state record: closed (value 0) or open (1).
void ImeOnStateChanged(bool open);
// A candidate list opened (opened = true) or changed: the page holding the
// selection is built into a list record.
void ImeOnCandidates(bool opened, const std::vector<std::u16string>& candidates, uint32_t selection,
                     uint32_t pageStart, uint32_t pageSize);
void ImeOnCandidatesClosed();
void ImeOnReading(const std::u16string& reading, uint32_t errorIndex, bool horizontal);
void ImeOnReadingClosed();
// Clauses of the open composition (Japanese conversion segments).
void ImeSetClauses(const std::vector<ImeClause>& clauses);

// Back to the start state (tests, a new window).
void ImeReset();

// Input-method composition: text-editing events spliced into the control's
// text, commits, cancels, and the records of a fake candidate source.
#include "Base/Os/Posix/Desktop/ImeInput.h"

#include "Base/Os/OsInput.h"
#include "Base/Os/Posix/Desktop/OsInputSdl.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A composition record's block, decoded: the header comes first, then textBytes of UTF-16 with its
// terminating 0, then clauseBytes of clauses.
struct Composition {
    ImeCompositionHdr hdr;
    std::u16string text;  // without its terminating 0
    std::vector<ImeClause> clauses;
};

// The event queue and the input-method state outlive a single test, so both are reset around each
// one; a record left behind would upset the counts that the tests check.
class Ime : public testing::Test {
protected:
    void SetUp() override {
        OsInputClearQueue();
        OsInputResetSdlState();
        ImeReset();
    }
    void TearDown() override {
        OsInputClearQueue();
        ImeReset();
    }

    // The cursor counts characters within the composition, not UTF-8 bytes. strcpy does not check
    // the length, so the text must fit the event's fixed array.
    static void Editing(const char* text, int32_t cursor) {
        SDL_Event event{};
        event.edit.type = SDL_TEXTEDITING;
        strcpy(event.edit.text, text);
        event.edit.start = cursor;
        OsInputHandleSdlEvent(event);
    }
    static void TextInput(const char* text) {
        SDL_Event event{};
        event.text.type = SDL_TEXTINPUT;
        strcpy(event.text.text, text);
        OsInputHandleSdlEvent(event);
    }

    // Empties the queue. The blocks of the records pass to the caller, who has to free them.
    static std::vector<OsInputRecord> Take() {
        std::vector<OsInputRecord> records;
        OsInputRecord record;
        while (OsInputGetRecord(&record))
            records.push_back(record);
        return records;
    }

    // Takes the one queued record, which must be a composition.
    static Composition TakeComposition() {
        const auto records = Take();
        EXPECT_EQ(records.size(), 1u);
        Composition c{};
        // On a mismatch the blocks are still freed and an empty composition goes back, so the
        // calling test carries on to its own checks.
        if (records.size() != 1 || records[0].kind != OS_INPUT_IME_COMPOSITION) {
            for (const OsInputRecord& r : records)
                free(r.block);
            ADD_FAILURE() << "no composition record";
            return c;
        }
        const auto* block = static_cast<const uint8_t*>(records[0].block);
        memcpy(&c.hdr, block, sizeof(c.hdr));
        // textBytes includes the terminator: "ab" takes 6 bytes and gives 3 units here, the last
        // of which is checked and dropped.
        c.text.assign(reinterpret_cast<const char16_t*>(block + sizeof(c.hdr)), c.hdr.textBytes / 2);
        EXPECT_EQ(c.text.back(), u'\0');
        c.text.pop_back();
        c.clauses.resize(c.hdr.clauseCount);
        if (c.hdr.clauseBytes)  // an empty vector's data() may be null
            memcpy(c.clauses.data(), block + sizeof(c.hdr) + c.hdr.textBytes, c.hdr.clauseBytes);
        free(records[0].block);
        return c;
    }
};

TEST_F(Ime, CompositionIsSplicedAtTheSelectionAndCommitted) {
    const std::u16string text = u"ab";
    ImeSetText(text.c_str(), uint32_t(text.size() + 1));
    ImeSetSelection(1, 1, 1);
    Editing("\xe3\x81\x8b\xe3\x81\x84", 1);  // two kana, cursor after the first
    Composition c = TakeComposition();
    EXPECT_EQ(c.text, u"a\u304b\u3044b");
    EXPECT_EQ(c.hdr.start, 1u);
    // The two kana stand at 1 and 2, so the end is 1 + 2 = 3; the cursor is the insertion point 1
    // plus the event's 1.
    EXPECT_EQ(c.hdr.end, 3u);
    EXPECT_EQ(c.hdr.cursor, 2u);
    EXPECT_EQ(c.hdr.composing, 1u);
    EXPECT_EQ(c.hdr.interim, 0u);

    TextInput("\xe9\x96\x8b");  // the result replaces the composition
    c = TakeComposition();
    EXPECT_EQ(c.text, u"a\u958bb");
    // After the commit, start and end meet behind the one committed character: 1 + 1 = 2.
    EXPECT_EQ(c.hdr.start, 2u);
    EXPECT_EQ(c.hdr.end, 2u);
    EXPECT_EQ(c.hdr.composing, 0u);

    TextInput("z");  // no composition open: plain typing
    const auto records = Take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, uint32_t(OS_INPUT_CHAR));
}

TEST_F(Ime, KoreanCompositionIsInterimAndAnEmptyEditingEndsIt) {
    ImeSetLanguage(IME_LANG_KOR);
    Editing("\xed\x95\x9c", 1);
    // The first test sets no language and gets interim 0 for the same kind of event.
    EXPECT_EQ(TakeComposition().hdr.interim, 1u);
    Editing("", 0);
    const Composition c = TakeComposition();
    EXPECT_EQ(c.text, u"");
    EXPECT_EQ(c.hdr.composing, 0u);
    Editing("", 0);  // nothing open: nothing reported
    EXPECT_TRUE(Take().empty());
}

TEST_F(Ime, CancelRemovesTheComposition_ClausesAreShiftedAndClamped) {
    const std::u16string text = u"xy";
    ImeSetText(text.c_str(), uint32_t(text.size() + 1));
    ImeSetSelection(2, 2, 2);
    // Clause positions count from the start of the composition and are set before the event whose
    // record carries them. With the composition spliced in at 2, start 0 becomes 2 and end 2
    // becomes 4; the attribute 9 is cut to 6.
    ImeSetClauses({{0, 1, 1}, {1, 2, 9}});
    Editing("ab", 2);
    Composition c = TakeComposition();
    ASSERT_EQ(c.clauses.size(), 2u);
    EXPECT_EQ(c.clauses[0].start, 2u);
    EXPECT_EQ(c.clauses[1].end, 4u);
    EXPECT_EQ(c.clauses[1].attribute, 6u);
    ImeCancelComposition();
    c = TakeComposition();
    EXPECT_EQ(c.text, u"xy");
    EXPECT_EQ(c.hdr.composing, 0u);
}

TEST_F(Ime, CandidateListPageFollowsTheJapaneseSelection) {
    ImeSetLanguage(IME_LANG_JPN);
    std::vector<std::u16string> candidates;
    for (int i = 0; i < 30; ++i)
        candidates.push_back(std::u16string(1, char16_t(u'A' + i % 26)) + u" note");
    // With 9 candidates to a page, selection 21 lies on the page starting at 21 / 9 * 9 = 18, and
    // that page's first candidate is 'A' + 18 = 'S'.
    ImeOnCandidates(true, candidates, 21, 0, 9);
    const auto records = Take();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, uint32_t(OS_INPUT_IME_CAND_OPEN));
    ImeCandidateListHdr hdr;
    memcpy(&hdr, records[0].block, sizeof(hdr));
    EXPECT_EQ(hdr.pageStart, 18u);
    EXPECT_EQ(hdr.pageSize, 9u);
    EXPECT_EQ(hdr.curPageSize, 9u);
    EXPECT_EQ(hdr.selection, 21u);
    EXPECT_EQ(hdr.count, 30u);
    // One letter and its terminator make 4 bytes, and only the 9 candidates of the page are in the
    // block.
    EXPECT_EQ(hdr.textBytes, 9u * 4);  // each candidate cut at its space
    const auto* first =
        reinterpret_cast<const char16_t*>(static_cast<uint8_t*>(records[0].block) + sizeof(hdr));
    EXPECT_EQ(std::u16string(first), u"S");
    free(records[0].block);
}

TEST_F(Ime, StateAndReadingRecords) {
    ImeSetLanguage(IME_LANG_CHT);
    ImeOnStateChanged(true);  // not enabled: reported closed, no language
    ImeEnable();
    ImeOnStateChanged(true);
    ImeDisable();
    // Readings are reported even after ImeDisable. Enabling and disabling queue no records of
    // their own here, which leaves four.
    ImeOnReading(u"ab", 0xFFFFFFFF, true);
    ImeOnReadingClosed();
    const auto records = Take();
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].value, 0u);
    EXPECT_EQ(records[0].flag, 0u);
    EXPECT_EQ(records[1].value, 1u);
    EXPECT_EQ(records[1].flag, uint32_t(IME_LANG_CHT));
    EXPECT_EQ(records[2].kind, uint32_t(OS_INPUT_IME_READING));
    const auto* reading = static_cast<const uint32_t*>(records[2].block);
    EXPECT_EQ(reading[1], 2u);
    // Two characters of 4 bytes each make 8; they are stored as 32-bit values from index 4 on, so
    // index 5 holds the 'b'.
    EXPECT_EQ(reading[3], 8u);
    EXPECT_EQ(reading[5], uint32_t(u'b'));
    free(records[2].block);
    EXPECT_EQ(records[3].kind, uint32_t(OS_INPUT_IME_READING_CLOSE));
}

TEST_F(Ime, TheEntryCommandsReachTheDesktopThroughTheInputLayer) {
    // The driver is shared by the whole process and is put back at the end. The checks in between
    // are EXPECTs, which let the test run on to that line; a failing ASSERT would return early and
    // leave the desktop driver installed.
    const OsInputDriver* saved = OsInputGetDriver();
    OsInputInstallDesktopDriver();
    OsInputImeCommand(OS_IME_ENABLE, 0, 0);
    EXPECT_TRUE(ImeIsEnabled());
    EXPECT_TRUE(SDL_IsTextInputActive());
    const std::u16string text = u"ab";
    OsInputSetText(text.c_str(), uint32_t(text.size() + 1));
    OsInputSetSelection(2, 2, 2);
    OsInputSetCaretRect(10, 20, 12, 36);
    Editing("c", 1);
    EXPECT_EQ(TakeComposition().text, u"abc");
    OsInputImeCommand(OS_IME_CANCEL_COMPOSITION, 0, 0);
    EXPECT_EQ(TakeComposition().text, u"ab");
    OsInputImeCommand(OS_IME_DISABLE, 0, 0);
    EXPECT_FALSE(ImeIsEnabled());
    EXPECT_FALSE(SDL_IsTextInputActive());
    OsInputSetDriver(saved);
}

}  // namespace

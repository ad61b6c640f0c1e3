// The quest step markup: the steps a text gives, with their completed
// flags, and the cursor's progress over hostile text.
#include "Game/Ui/Game/Quest/QuestStepMarkup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// "text|1" for a completed step, "text|0" for an open one.
std::vector<std::u16string> Steps(const char16_t* text) {
    std::vector<std::u16string> steps;
    const char16_t* cursor = nullptr;
    std::u16string step;
    // Starts as true so that a call which failed to reset the flag would show up as "|1" on an
    // open step.
    bool completed = true;
    while (QuestStepNext(text, &cursor, &step, &completed))
        steps.push_back(step + (completed ? u"|1" : u"|0"));
    return steps;
}

TEST(QuestStepMarkupTest, CaseTable) {
    struct Case {
        const char16_t* text;
        std::vector<std::u16string> steps;
    };
    // In "a{" the first step ends at the brace. The second call finds no keyword there and starts
    // its search one unit on, so the lone brace becomes a step instead of stalling the cursor.
    const Case cases[] = {
        {u"{s}Go there{sc}Talk to him", {u"Go there|0", u"Talk to him|1"}},
        {u"Just a plain line", {u"Just a plain line|0"}},
        {u"Intro{s}A", {u"Intro|0", u"A|0"}},
        {u"{s}A{sc}", {u"A|0"}},
        {u"{s}", {}},
        {u"{sc}", {}},
        {u"{s}{sc}X", {u"{sc}X|0"}},
        {u"{S}Up{SC}Down{Sc}Side", {u"Up|0", u"Down|1", u"Side|1"}},
        {u"", {}},
        {u"{x}odd{s} spaced ", {u"{x}odd|0", u" spaced |0"}},
        {u"a{", {u"a|0", u"{|0"}},
        {u"{s", {u"{s|0"}},
        {u"{sc}Find the wolf{s}Report back", {u"Find the wolf|1", u"Report back|0"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::u16string> got = Steps(c.text);
        EXPECT_EQ(got, c.steps) << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    }
}

TEST(QuestStepMarkupTest, NullTextHasNoSteps) {
    const char16_t* cursor = nullptr;
    std::u16string step = u"kept";
    bool completed = true;
    // A false answer clears the completed flag but leaves the step string as the caller had it.
    EXPECT_FALSE(QuestStepNext(nullptr, &cursor, &step, &completed));
    EXPECT_FALSE(completed);
    EXPECT_EQ(step, u"kept");
}

TEST(QuestStepMarkupTest, CursorAtTheEndGivesNothingMore) {
    const char16_t* text = u"{s}One";
    const char16_t* cursor = nullptr;
    std::u16string step;
    bool completed = false;
    ASSERT_TRUE(QuestStepNext(text, &cursor, &step, &completed));
    EXPECT_EQ(*cursor, u'\0');
    // Asking again at the end is allowed: the cursor stays on the terminator and the answer stays
    // false.
    EXPECT_FALSE(QuestStepNext(text, &cursor, &step, &completed));
    EXPECT_FALSE(QuestStepNext(text, &cursor, &step, &completed));
}

// Any text ends: every step moves the cursor on, keyword runs, lone braces
// and surrogate halves included.
TEST(QuestStepMarkupTest, EveryStepMovesTheCursorOverHostileText) {
    std::u16string text;
    // The pieces repeat in threes. Since 1999 % 3 is 1, the text ends in "{s}", a keyword that
    // opens no step.
    for (int i = 0; i < 2000; ++i)
        text += (i % 3 == 0) ? u"{" : (i % 3 == 1) ? u"{s}" : u"\xD800{sc}";
    const char16_t* cursor = nullptr;
    const char16_t* before = text.c_str();
    std::u16string step;
    bool completed = false;
    size_t steps = 0, units = 0;
    while (QuestStepNext(text.c_str(), &cursor, &step, &completed)) {
        // The cursor is null until the first call, so the comparison starts from the text's
        // beginning. Strict progress is what makes the loop end.
        ASSERT_GT(cursor, before);
        before = cursor;
        units += step.size();
        ++steps;
    }
    // The last call answers false but must still move the cursor past the trailing keyword.
    EXPECT_EQ(cursor, text.c_str() + text.size());
    EXPECT_GT(steps, 0u);
    // Steps do not overlap and keywords are dropped, so their lengths cannot add up to more than
    // the text.
    EXPECT_LE(units, text.size());
}

}  // namespace

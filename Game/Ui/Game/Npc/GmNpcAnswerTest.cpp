// The dialogue window's answer rules: markup icons, icon pictures, one
// answer per window by the speaker's kind, closing, and link answers.
#include "Game/Ui/Game/Npc/GmNpcAnswer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks the answer rules on bare GmNpcAnswer objects. The fixture routes the three outgoing calls
// of GmNpcSend into one shared list of strings, so a test drives Choose, Send and LinkEnded and
// then compares the list, which shows what went out, by which route and in what order. The icon
// lookups depend on no state and run without the fixture.
std::vector<std::string> s_log;

// The entries follow the member order of GmNpcSend: character, gadget, page. The prefix is what
// tells the routes apart in the list.
const GmNpcSend kRecorder = {
    [](uint32_t value) { s_log.push_back("0x3b " + std::to_string(value)); },
    [](uint32_t value) { s_log.push_back("0x53 " + std::to_string(value)); },
    [](uint32_t url) { s_log.push_back("url " + std::to_string(url)); },
};

class GmNpcAnswerTest : public ::testing::Test {
protected:
    void SetUp() override {
        s_log.clear();
        GmNpcSetSend(&kRecorder);
    }
    // The send table is global to the process, so the defaults must come back or later tests would
    // still write into this list.
    void TearDown() override { GmNpcSetSend(nullptr); }
};

TEST(GmNpcIconsTest, MarkupValuesAndIconKindsPickTheirPictures) {
    struct Case {
        uint32_t value, icon;
    };
    // 129 lies between two special values and must still fall through to the default icon 11.
    for (const Case& c : {Case{127, 26}, Case{128, 15}, Case{130, 21}, Case{129, 11}, Case{0, 11}})
        EXPECT_EQ(GmNpcMarkupIcon(c.value), c.icon) << c.value;
    struct Picture {
        uint32_t icon;
        GmNpcIconList list;
        uint32_t image;
    };
    // Kinds 3 and 17 share one picture. 29 is the first index past the table, and 0xFFFFFFFF shows
    // that the bound holds for the largest value too.
    const Picture kPictures[] = {
        {0, GmNpcIconList::LARGE, 20}, {3, GmNpcIconList::LARGE, 2},   {17, GmNpcIconList::LARGE, 2},
        {11, GmNpcIconList::SMALL, 0}, {12, GmNpcIconList::NONE, 0},   {15, GmNpcIconList::SMALL, 2},
        {16, GmNpcIconList::LARGE, 0}, {24, GmNpcIconList::SMALL, 10}, {26, GmNpcIconList::SMALL, 14},
        {27, GmNpcIconList::NONE, 0},  {28, GmNpcIconList::SMALL, 16}, {29, GmNpcIconList::NONE, 0},
        {0xFFFFFFFF, GmNpcIconList::NONE, 0},
    };
    for (const Picture& p : kPictures) {
        const GmNpcIconPicture got = GmNpcIconPictureOf(p.icon);
        EXPECT_EQ(got.list, p.list) << p.icon;
        EXPECT_EQ(got.image, p.image) << p.icon;
        EXPECT_EQ(got.image % 2, 0u) << p.icon;  // the odd one is the highlight
    }
}

TEST_F(GmNpcAnswerTest, OneAnswerPerWindowByTheSpeakersKind) {
    GmNpcAnswer character(NPC_KIND_CHARACTER);
    EXPECT_EQ(character.Choose(11, 3, 0), GmNpcAnswer::Click::SENT);
    EXPECT_EQ(character.Choose(11, 4, 0), GmNpcAnswer::Click::NOTHING);  // a quick second click
    EXPECT_FALSE(character.Send(5));                                     // nor the bottom row
    GmNpcAnswer gadget(NPC_KIND_GADGET);
    EXPECT_TRUE(gadget.Send(6));
    // Kind 7 is neither gadget nor character, so Send refuses it and the list gets no entry.
    GmNpcAnswer other(7);
    EXPECT_FALSE(other.Send(8));
    EXPECT_EQ(s_log, (std::vector<std::string>{"0x3b 3", "0x53 6"}));
}

TEST_F(GmNpcAnswerTest, TheCloseAnswerSendsNothing) {
    GmNpcAnswer answer(NPC_KIND_CHARACTER);
    EXPECT_EQ(answer.Choose(15, NPC_ANSWER_CLOSE, 0), GmNpcAnswer::Click::CLOSE);
    EXPECT_TRUE(s_log.empty());
    // Closing does not use up the window's one answer.
    EXPECT_FALSE(answer.Answered());
}

TEST_F(GmNpcAnswerTest, ALinkAnswerWaitsForThePromptAndAPageOutsideTheTableIsDeclinedAtOnce) {
    GmNpcAnswer answer(NPC_KIND_CHARACTER);
    answer.LinkEnded();  // a prompt of another page: nothing waits
    EXPECT_TRUE(s_log.empty());
    EXPECT_EQ(answer.Choose(NPC_ICON_LINK, 40, 5), GmNpcAnswer::Click::LINK);
    EXPECT_EQ(answer.Choose(NPC_ICON_LINK, 40, 5), GmNpcAnswer::Click::NOTHING) << "a quick second click";
    EXPECT_EQ(s_log, (std::vector<std::string>{"url 5"}));
    answer.LinkEnded();
    // The first call cleared the waiting value, so this one finds nothing to send.
    answer.LinkEnded();
    EXPECT_EQ(s_log, (std::vector<std::string>{"url 5", "0x3b 40"}));
    EXPECT_EQ(answer.Choose(NPC_ICON_LINK, 43, 6), GmNpcAnswer::Click::NOTHING) << "after the answer";
    EXPECT_EQ(s_log, (std::vector<std::string>{"url 5", "0x3b 40"}));

    s_log.clear();
    GmNpcAnswer unknown(NPC_KIND_GADGET);
    // Page 99 is outside the table: Choose ends the link itself, so the value goes out by the
    // gadget route with no "url" entry before it.
    EXPECT_EQ(unknown.Choose(NPC_ICON_LINK, 41, 99), GmNpcAnswer::Click::SENT);
    EXPECT_EQ(s_log, (std::vector<std::string>{"0x53 41"}));
    EXPECT_EQ(unknown.PendingLink(), 0u);
    // Icon 28 without a page is a plain answer.
    GmNpcAnswer plain(NPC_KIND_CHARACTER);
    EXPECT_EQ(plain.Choose(NPC_ICON_LINK, 42, 0), GmNpcAnswer::Click::SENT);
}

}  // namespace

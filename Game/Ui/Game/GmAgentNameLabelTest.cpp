// The agent name label over fake views and names: which name a kind of
// agent shows, the profession line with and without level, the broadcasts
// it follows, freezing, the name-less style and the row's measure.
#include "Game/Ui/Game/GmAgentNameLabel.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Game/Ui/Game/GmAgentDollRules.h"
#include "Game/Ui/Game/GmSkHelpers.h"

#include <map>
#include <string>

namespace {

// Makes real labels under a parent frame while the agent views and name sources are fakes, then
// compares the coded text of a label's two children with text built by the same encoders. SetUp
// installs the fakes before a label exists, and TearDown destroys the frames before it takes them
// away. The fakes are plain function pointers, so they reach the test's data through s_agents and
// s_names. Tests that change an agent edit m_agents first and then broadcast, so view and message
// agree.
constexpr uint32_t HERO = 21, CHEST = 40, SWORD = 41, CLOUD = 42, PLAYER = 5, PLAYER_AGENT = 10;

// What the fake views answer for one agent. The kind decides which name source the tests expect:
// 219 the character or player name, 512 the gadget name, 1024 the item name.
struct FakeAgent {
    uint32_t kind, level, primary, secondary;
};
// Points at the running fixture's m_agents, because a lambda that captures cannot become a
// function pointer. It is null outside SetUp and TearDown, so the fake views must not be called
// there.
std::map<uint32_t, FakeAgent>* s_agents = nullptr;

// Copies into a string so that EXPECT_EQ compares characters and not pointers. Null becomes an
// empty string.
std::u16string Coded(TextCodedString s) {
    return s ? std::u16string(s) : std::u16string();
}

// Coded names: a literal in text 1.
std::u16string Named(const char16_t* literal) {
    return Coded(TextEncode(1, {TextParam::Str(TEXT_PARAM_LITERAL1, literal)}));
}
// Owns the characters that the fake name sources point into, so it has to outlive the calls.
// Order: player, hero, any other agent, gadget, item.
std::u16string s_names[5];

class GmAgentNameLabelTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_agents = &m_agents;
        // CLOUD's kind 7 is neither character, gadget nor item. Agent 999, used below, is left out
        // on purpose: it has no view.
        m_agents = {{HERO, {219, 12, 3, 5}},
                    {PLAYER_AGENT, {219, 20, 1, 0}},
                    {CHEST, {512, 0, 0, 0}},
                    {SWORD, {1024, 0, 0, 0}},
                    {CLOUD, {7, 0, 0, 0}}};
        // Starts from the defaults so that entries not replaced here still have a value.
        m_views = GmSkWorldDefault();
        m_views.avValidate = [](uint32_t agent) { return s_agents->count(agent) != 0; };
        // at() throws for an unknown id, so a caller has to ask avValidate before it reads the
        // kind, level or professions.
        m_views.avGetKind = [](uint32_t agent) { return s_agents->at(agent).kind; };
        m_views.avGetCharLevel = [](uint32_t agent) { return s_agents->at(agent).level; };
        m_views.avGetProfessions = [](uint32_t agent, uint32_t* primary, uint32_t* secondary) {
            *primary = s_agents->at(agent).primary;
            *secondary = s_agents->at(agent).secondary;
        };
        GmSkWorldSet(&m_views);
        // Starts uninitialised, so each of its five entries must be assigned before it is handed
        // over; a new entry in the struct needs a fake here too.
        GmAgentNameLabelWorld names;
        const char16_t* literals[5] = {u"player", u"hero", u"someone", u"chest", u"sword"};
        for (int i = 0; i < 5; ++i)
            s_names[i] = Named(literals[i]);
        names.playerName = [](uint32_t) -> TextCodedString { return s_names[0].c_str(); };
        names.playerAgent = [](uint32_t player) { return player == PLAYER ? PLAYER_AGENT : 0u; };
        // HERO has a name of its own and other agents share "someone", which tells this source
        // apart from playerName: the player's agent would read "someone" here but "player" there.
        names.agentName = [](uint32_t agent) -> const char16_t* { return s_names[agent == HERO ? 1 : 2].c_str(); };
        names.gadgetName = [](uint32_t) -> const char16_t* { return s_names[3].c_str(); };
        names.itemName = [](uint32_t) -> TextCodedString { return s_names[4].c_str(); };
        GmAgentNameLabelSetWorld(&names);
        m_parent = MakeParent({0, 0}, {400, 100});
    }
    // The frames go first, while the fakes they may call are still installed. s_agents is cleared
    // after the default views are back.
    void TearDown() override {
        FrameDestroy(m_parent);
        GmAgentNameLabelSetWorld(nullptr);
        GmSkWorldSet(nullptr);
        s_agents = nullptr;
        CtlTest::TearDown();
    }
    // Takes a new child code for each label, so several labels can stand under the one parent.
    FrameId MakeLabel(uint32_t styles = 0) {
        return Make(m_parent, GmAgentNameLabelProc, styles, m_nextCode++, {0, 0}, {300, 20});
    }
    static std::u16string Name(FrameId label) {
        const FrameId text = FrameGetChild(label, GM_AGENT_NAME_LABEL_CHILD_NAME);
        return text ? std::u16string(CtlTextMlGetCodedText(text).c_str()) : u"<none>";
    }
    static std::u16string Profession(FrameId label) {
        return std::u16string(CtlTextMlGetCodedText(FrameGetChild(label, GM_AGENT_NAME_LABEL_CHILD_PROFESSION)).c_str());
    }
    // Sends three words whatever the message uses; the spare ones are 0. The array is local, so a
    // receiver may read it only during the broadcast.
    static void Send(uint32_t msg, uint32_t agent, uint32_t a = 0, uint32_t b = 0) {
        uint32_t words[3] = {agent, a, b};
        FrameBroadcast(msg, words, nullptr);
    }

    TestDefaultArchive m_archive;
    std::map<uint32_t, FakeAgent> m_agents;
    GmSkWorld m_views = {};
    FrameId m_parent = 0;
};

// One row per kind and style. CLOUD appears twice: with no style both texts are empty, but with
// ANY_AGENT it is read as a character and gets agentName's "someone" and professions 0, 0 at level
// 0.
TEST_F(GmAgentNameLabelTest, NameAndProfessionByKind) {
    // Also the expected name where there is none: the label then holds this coded text, not a
    // string of length zero.
    const std::u16string empty = Coded(TextEncodeId(GM_PROFESSION_TEXT_EMPTY));
    struct Case {
        uint32_t agent, styles;
        std::u16string name, profession;
    };
    const Case cases[] = {
        {HERO, 0, Named(u"hero"), Coded(GmProfessionTextBuild(3, 5, 12))},
        {HERO, AGENT_NAME_LABEL_STYLE_NO_LEVEL, Named(u"hero"), Coded(GmProfessionTextBuild(3, 5, GM_PROFESSION_NO_LEVEL))},
        {CHEST, 0, Named(u"chest"), empty},
        {SWORD, 0, Named(u"sword"), empty},
        {CLOUD, 0, empty, empty},
        {CLOUD, AGENT_NAME_LABEL_STYLE_ANY_AGENT, Named(u"someone"), Coded(GmProfessionTextBuild(0, 0, 0))},
        {999, 0, empty, empty},
    };
    for (const Case& c : cases) {
        const FrameId label = MakeLabel(c.styles);
        GmAgentNameLabelSetAgent(label, c.agent);
        EXPECT_EQ(Name(label), c.name) << c.agent;
        EXPECT_EQ(Profession(label), c.profession) << c.agent;
        FrameDestroy(label);
    }
}

// PLAYER 5 leads to agent 10, whose view gives professions 1, 0 and level 20. The name must be
// "player"; "someone" would mean it was read through the agent.
TEST_F(GmAgentNameLabelTest, ByPlayer) {
    const FrameId label = MakeLabel();
    GmAgentNameLabelSetPlayer(label, PLAYER);
    EXPECT_EQ(Name(label), Named(u"player"));
    EXPECT_EQ(Profession(label), Coded(GmProfessionTextBuild(1, 0, 20)));
}

TEST_F(GmAgentNameLabelTest, FollowsBroadcastsOfItsAgentUnlessFrozen) {
    const FrameId label = MakeLabel();
    GmAgentNameLabelSetAgent(label, HERO);
    m_agents[HERO] = {219, 13, 3, 0};
    Send(0x10000014, HERO, 13);
    EXPECT_EQ(Profession(label), Coded(GmProfessionTextBuild(3, 0, 13)));

    // While frozen, the label must ignore both the level and the profession broadcast and keep 3,
    // 0, 13. Going live again brings 2, 4, 14 without a further broadcast.
    GmAgentNameLabelSetLive(label, false);
    m_agents[HERO] = {219, 14, 2, 4};
    Send(0x10000014, HERO, 14);
    Send(0x1000001D, HERO, 2, 4);
    EXPECT_EQ(Profession(label), Coded(GmProfessionTextBuild(3, 0, 13))) << "frozen";
    GmAgentNameLabelSetLive(label, true);
    EXPECT_EQ(Profession(label), Coded(GmProfessionTextBuild(2, 4, 14)));

    // HERO's view already says 15 when the broadcast names CHEST, so a label that refreshed on
    // another agent's message would show 15 and fail.
    m_agents[HERO] = {219, 15, 2, 4};
    Send(0x10000014, CHEST, 15);
    EXPECT_EQ(Profession(label), Coded(GmProfessionTextBuild(2, 4, 14))) << "another agent";
}

TEST_F(GmAgentNameLabelTest, ProfessionOnlyStyleNeverNames) {
    const FrameId label = MakeLabel(AGENT_NAME_LABEL_STYLE_NO_NAME);
    GmAgentNameLabelSetAgent(label, HERO);
    // Sent after the agent is set, to check that a later broadcast does not create the missing
    // name child either.
    Send(0x1000001E, HERO);
    Send(0x10000007, HERO);
    EXPECT_EQ(Name(label), u"<none>");
    EXPECT_EQ(Profession(label), Coded(GmProfessionTextBuild(3, 5, 12)));
}

// Calls the text function directly, with no label made, so the result rests on the fake views
// alone.
TEST_F(GmAgentNameLabelTest, ProfessionTextOfAnAgent) {
    EXPECT_EQ(Coded(GmAgentDollGetProfessionText(HERO, true)), Coded(GmProfessionTextBuild(3, 5, 12)));
    EXPECT_EQ(Coded(GmAgentDollGetProfessionText(HERO, false)), Coded(GmProfessionTextBuild(3, 5, -1)));
    EXPECT_EQ(Coded(GmAgentDollGetProfessionText(999, false)), Coded(TextEncodeId(GM_PROFESSION_TEXT_EMPTY)))
        << "no view: professions 0, 0 without level";
}

// Measures the children with the same available size as the label, so the sum holds for whatever
// widths the font gives.
TEST_F(GmAgentNameLabelTest, RowMeasuresBothTextsSixApart) {
    const FrameId label = MakeLabel();
    GmAgentNameLabelSetAgent(label, HERO);
    const MathVec2 name = FrameMeasure(FrameGetChild(label, GM_AGENT_NAME_LABEL_CHILD_NAME), {300, 20});
    const MathVec2 profession = FrameMeasure(FrameGetChild(label, GM_AGENT_NAME_LABEL_CHILD_PROFESSION), {300, 20});
    EXPECT_FLOAT_EQ(FrameMeasure(label, {300, 20}).x, profession.x + GM_AGENT_NAME_LABEL_GAP + name.x);
}

}  // namespace

// The skill windows in the game view: the capture offer, the placement and
// the tome messages open their registry rows anew (the tome only for an
// offer the server got right and an item the player holds, under the item's
// name), the deck builder's request toggles its row, and the view drives
// the skill lists' memory of open groups.
#include "Game/Ui/Game/Skills/GmSkWindows.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Char/CharAttr.h"
#include "Game/Char/CharRelay.h"
#include "Game/Item/ItemCli.h"
#include "Game/Party/PartyCli.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Ui/Game/Controls/GmCtlSkListContext.h"
#include "Game/Ui/Game/GmDeckBuilder.h"
#include "Game/Ui/Game/GmSkCapture.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/Game/GmSkPlace.h"
#include "Game/Ui/Game/GmSkTome.h"
#include "Game/Ui/Game/View/GmContext.h"
#include "Game/Ui/Game/View/GmViewRoute.h"
#include "Game/Ui/Game/View/GmViewTestUtil.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The skill bar's request for the deck builder of an agent (its value).
constexpr uint32_t kDeckBuilderOpen = 0x10000190;
// kPlayer and kHero are agents while kLocalPlayerId is a player id, so 100 and 7 both stand for
// the local player, in different number ranges.
constexpr uint32_t kPlayer = 100, kHero = 200, kLocalPlayerId = 7, kTome = 9, kHeroIndex = 3;

// The worlds below are plain function pointers, whose lambdas cannot capture, so whatever they
// read or record has to live at file scope. SetUp refills or empties these for each test.
std::map<uint32_t, ConstSkillData> s_skills;
std::set<std::pair<uint32_t, uint32_t>> s_ranks;  // {agent, attribute}
std::vector<std::string> s_sent;
const std::vector<uint32_t> kUnlocked = {0xFFFFFFFF};

ConstSkillData Skill(uint32_t id) {
    ConstSkillData s{};
    s.id = id;
    s.attribute = ATTRIB_NONE;
    s.title = GM_SK_TITLE_NONE;
    s.nameTextId = 888;
    s.profession = 3;
    return s;
}

// The entries are matched to the struct's fields by position, here and in the other worlds, so a
// field added or moved there has to be followed here.
const GmSkCaptureWorld kCaptureWorld = {
    [](uint32_t) -> uint32_t { return 0; },
    []() -> uint32_t { return 0x3; },
    []() -> uint32_t { return kPlayer; },
    [](uint32_t) { return TextEncodeId(888); },
    [](uint32_t* primary, uint32_t* secondary) {
        *primary = 3;
        *secondary = 0;
    },
    [](uint32_t skill) { s_sent.push_back("91 " + std::to_string(skill)); },
    [] { s_sent.push_back("90"); },
};
const GmSkPlaceWorld kPlaceWorld = {
    []() -> uint32_t { return kPlayer; },
    [](uint32_t, uint32_t) -> uint32_t { return 0; },
    [](uint32_t slot) { s_sent.push_back("60 " + std::to_string(int32_t(slot))); },
};
const GmSkTomeWorld kTomeWorld = {
    []() -> const std::vector<uint32_t>& { return kUnlocked; },
    []() -> uint32_t { return 0x3; },
    [](uint32_t) -> uint32_t { return 0; },
    []() -> uint32_t { return kPlayer; },
    [](uint32_t, uint32_t) { return true; },
};
const std::u16string kTomeName = TextEncodeId(57811);  // any coded text stands for the name
const GmSkWindowsWorld kItemWorld = {
    [](uint32_t item) { return item == kTome; },
    [](uint32_t) -> TextCodedString { return kTomeName.c_str(); },
};
const SkillListContextWorld kContextWorld = {
    []() -> uint32_t { return kPlayer; },
    [](uint32_t agent, uint32_t* index) {
        // The index is written only for the hero. For the player's own agent 100 the answer is
        // false and the caller's index stays as it was.
        if (agent != kHero)
            return false;
        *index = kHeroIndex;
        return true;
    },
    [](uint32_t agent, uint32_t attribute) {
        // A rank exists exactly when the pair is in s_ranks, so a test raises or drops an
        // attribute by inserting or erasing a pair.
        return s_ranks.count({agent, attribute}) != 0;
    },
    []() -> uint32_t { return kLocalPlayerId; },
    [](unsigned*) -> uint32_t { return 0; },  // no hero yet when the view comes
    [](const SkillListGroupExpanded&) {},
};

// Shows a caption's coded words as they are.
const FrameTitleDecoder kCodedWords = {
    [](const char16_t codedText[], uintptr_t cookie, void (*done)(uintptr_t, const char16_t[])) {
        // Answers inside the call, so a title can be compared as soon as it is set, and compared
        // as coded words with no text files loaded.
        done(cookie, codedText);
    },
    nullptr};

const std::vector<uint32_t> kNoUnlocks;
const GmDeckBuilderWorld kDeckWorld = {
    []() -> uint32_t { return kPlayer; },
    [](uint32_t) -> uint32_t { return 0; },
    [](uint32_t, uint32_t*) { return false; },
    [](uint32_t) -> uint32_t { return 3; },
    [](uint32_t) -> uint32_t { return 0; },
    [](uint32_t) -> uint32_t { return 0; },
    [](uint32_t) { return TextEncodeId(888); },
    [] { return false; },
    [] { return false; },
    [] { return false; },
    []() -> uint32_t { return 0; },
    [] {
        // Skill 5 is the one the deck builder test selects; s_skills has data for it.
        return std::vector<std::pair<uint32_t, uint32_t>>{{5, 2}};
    },
    []() -> const std::vector<uint32_t>& { return kNoUnlocks; },
    [](uint32_t, uint32_t) -> uint32_t { return 0; },
    [](uint32_t) { return true; },
    [](uint32_t, bool) {},
    [](uint32_t, uint32_t) {},
    nullptr,  // the install's: the game-UI context
};

// Reads one group of the list sorted by attribute. The tests expect 1 for an open group and 0 for
// a closed one.
uint32_t AttributeGroupOpen(uint32_t agent, uint32_t attribute) {
    return SkillListContextIsExpanded(agent, GM_CTL_SKILL_LIST_PREF_TYPE_ATTRIBUTES,
                                      SKILL_LIST_SORT_BY_ATTRIBUTE, attribute);
}

// Puts every world the skill windows ask in place of the client's, creates a game-UI context and
// runs the real install, so the tests drive the windows through broadcasts as the client does. The
// memory of open groups and the worlds outlive a single test, which is why SetUp clears the first
// and TearDown takes back the second.
class GmSkWindowsTest : public GmViewTest {
protected:
    void SetUp() override {
        GmViewTest::SetUp();
        m_world = GmSkWorldDefault();
        // Only skills 5 and 6 have data; any other id gives null, as an unknown skill.
        m_world.skillData = [](uint32_t skill) -> const ConstSkillData* {
            auto it = s_skills.find(skill);
            return it == s_skills.end() ? nullptr : &it->second;
        };
        m_world.prefValue = [](uint32_t pref) -> uint32_t { return pref == 18 ? 2 : 0; };
        GmSkWorldSet(&m_world);
        GmSkCaptureSetWorld(&kCaptureWorld);
        GmSkPlaceSetWorld(&kPlaceWorld);
        GmSkTomeSetWorld(&kTomeWorld);
        GmSkWindowsSetWorld(&kItemWorld);
        SkillListContextSetWorld(&kContextWorld);
        // The memory is shared by the whole program, so groups opened by an earlier test would
        // otherwise show up in this one.
        SkillListContextClear();
        s_skills = {{5, Skill(5)}, {6, Skill(6)}};
        s_ranks.clear();
        s_sent.clear();
        GmContextCreate();
        // Must come before the install, which reads this world and fills in its last entry. Set
        // afterwards, it would put the null back and the selections would not reach the context.
        GmDeckBuilderSetWorld(&kDeckWorld);
        GmSkWindowsInstall();
        // The view's routing opens the windows once the client installs it.
        const GmRouteEffects effects{};
        GmViewSetRouteEffects(&effects);
        FrameSetTitleDecoder(&kCodedWords);
    }
    void TearDown() override {
        // The base goes first, while the hooks, window procedures and worlds that its frames may
        // still call are in place.
        GmViewTest::TearDown();
        GmViewSetRouteEffects(nullptr);
        FrameSetTitleDecoder(nullptr);
        GmSkWindowsUninstall();
        GmContextDestroy();
        // The uninstall has removed the companion, so the context no longer empties this memory on
        // its way out and it is done by hand.
        SkillListContextClear();
        SkillListContextSetWorld(nullptr);
        GmSkWindowsSetWorld(nullptr);
        // Also drops the pointer into the context that the install had put into the deck builder's
        // world; the uninstall leaves that world alone.
        GmDeckBuilderSetWorld(nullptr);
        GmSkTomeSetWorld(nullptr);
        GmSkPlaceSetWorld(nullptr);
        GmSkCaptureSetWorld(nullptr);
        GmSkWorldSet(nullptr);
    }
    // The window on a registry row, or 0 when that row is closed.
    FrameId Row(uint32_t dialog) const { return DialogGetFrame(m_view, dialog); }
    GmSkWorld m_world{};
};

TEST_F(GmSkWindowsTest, ACaptureOfferOpensTheCaptureWindowAnew) {
    MakeView();
    const uint32_t bosses[] = {kHero}, skills[] = {5, 6};
    // Each count stands before its array: one boss, then two skills. The arrays are locals, so
    // they have to last through both broadcasts.
    const CharMsgDualList offer = {1, bosses, 2, skills};
    FrameBroadcast(CHAR_MSG_DUAL_LIST, const_cast<CharMsgDualList*>(&offer), nullptr);
    // Read without a Pass() in between: the window has to exist by the time the broadcast returns.
    const FrameId first = Row(GM_WINDOW_SKILL_CAPTURE);
    ASSERT_TRUE(first);
    EXPECT_TRUE(FrameHasClass(first, GmSkCaptureProc));
    FrameBroadcast(CHAR_MSG_DUAL_LIST, const_cast<CharMsgDualList*>(&offer), nullptr);
    Pass();
    const FrameId second = Row(GM_WINDOW_SKILL_CAPTURE);
    ASSERT_TRUE(second);
    // A different frame id shows that the window was made again, not merely kept or refilled.
    EXPECT_NE(second, first);
}

TEST_F(GmSkWindowsTest, APlacementClosesTheCharacterWindowsAndOpensThePlacementAnew) {
    MakeView();
    // Opened beforehand so that the offer has a character window to close.
    ASSERT_TRUE(DialogShow(m_view, GM_WINDOW_NPC, true, 0));
    const CharMsgSkillOffer offer = {5, kHero, 1};
    FrameBroadcast(CHAR_MSG_SKILL_OFFER, const_cast<CharMsgSkillOffer*>(&offer), nullptr);
    // Checked before any Pass(), so the closing has to take effect within the broadcast, like the
    // opening below.
    EXPECT_FALSE(Row(GM_WINDOW_NPC));
    const FrameId first = Row(GM_WINDOW_SKILL_PLACE);
    ASSERT_TRUE(first);
    EXPECT_TRUE(FrameHasClass(first, GmSkPlaceProc));
    FrameBroadcast(CHAR_MSG_SKILL_OFFER, const_cast<CharMsgSkillOffer*>(&offer), nullptr);
    Pass();
    ASSERT_TRUE(Row(GM_WINDOW_SKILL_PLACE));
    EXPECT_NE(Row(GM_WINDOW_SKILL_PLACE), first);
}

TEST_F(GmSkWindowsTest, ATomeOpensUnderItsNameOnlyForAHeldItemAndASoundOffer) {
    MakeView();
    struct Case {
        uint32_t words[3];
        bool opens;
    };
    // The rows run in one view without closing anything in between. The first opens the window and
    // the second expects none, so a refused offer must also take away the window already showing.
    // Professions 10 and 11 stand on either side of the limit: 10 opens, 11 does not.
    const Case kCases[] = {
        {{kTome, 3, 1}, true},
        {{kTome, 11, 0}, false},          // no such profession
        {{kTome, 0xFFFFFFFF, 1}, false},  // no such profession
        {{kTome + 1, 3, 0}, false},       // not held
        {{0, 3, 0}, false},               // no item
        {{kTome, 10, 0}, true},
    };
    for (const Case& c : kCases) {
        // Only the first three words are filled and the rest are zero; those three are what the
        // tome hook reads.
        uint32_t record[8] = {c.words[0], c.words[1], c.words[2]};
        FrameBroadcast(ITEM_MSG_SKILL_TOME, record, nullptr);
        Pass();
        const FrameId tome = Row(GM_WINDOW_SKILL_TOME);
        EXPECT_EQ(tome != 0, c.opens) << c.words[0] << " " << c.words[1];
        if (tome) {
            EXPECT_TRUE(FrameHasClass(tome, GmSkTomeProc));
            // The title went through kCodedWords undecoded, so it can be compared word for word
            // with the coded name.
            EXPECT_EQ(TextWords(FrameGetTitle(tome)), TextWords(kTomeName.c_str()));
        }
    }
}

TEST_F(GmSkWindowsTest, TheDeckBuilderRequestTogglesItsWindow) {
    MakeView();
    // The agent travels as the pointer's value, not as an address to read from.
    FrameBroadcast(kDeckBuilderOpen, reinterpret_cast<void*>(uintptr_t(kPlayer)), nullptr);
    const FrameId deck = Row(GM_WINDOW_DECK_BUILDER);
    ASSERT_TRUE(deck);
    EXPECT_TRUE(FrameHasClass(deck, GmDeckBuilderProc));
    EXPECT_EQ(GmDeckBuilderGetAgent(deck), kPlayer);
    // Its remembered selections live in the game-UI context.
    const FrameId list = FrameGetChild(FrameGetChild(deck, GM_DECK_CODE_SKILLS), GM_DECK_PANEL_CODE_LIST);
    FrameSend(list, GM_CTL_SKILL_LIST_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(5)), nullptr);
    // Moving the builder off the player's agent makes it store its selection, so skill 5 is then
    // expected in the first remembered slot.
    GmDeckBuilderSetAgent(deck, 0);
    EXPECT_EQ(GmContextGet()->deckBuilderState[0], 5u);
    FrameBroadcast(kDeckBuilderOpen, reinterpret_cast<void*>(uintptr_t(kPlayer)), nullptr);
    // The second request closes the window, and its row is looked up only after a pass.
    Pass();
    EXPECT_FALSE(Row(GM_WINDOW_DECK_BUILDER));
}

TEST_F(GmSkWindowsTest, TheViewDrivesTheSkillListMemory) {
    // Set before the view exists, so that the refresh on entering finds a rank to open a group
    // for. The check below shows that the rank alone opens nothing.
    s_ranks = {{kPlayer, 4}};
    EXPECT_EQ(AttributeGroupOpen(kPlayer, 4), 0u);
    MakeView();  // entering refreshes
    EXPECT_EQ(AttributeGroupOpen(kPlayer, 4), 1u);

    // The memory asks for the rank while it handles the message, so s_ranks has to change before
    // the broadcast, here and for the removal below.
    s_ranks.insert({kPlayer, 7});
    const CharAttribEntry entry = {7, 1, 1, 0, 1};
    const CharMsgAttribEntry changed = {kPlayer, &entry};
    FrameBroadcast(CHAR_MSG_ATTRIB_ENTRY, const_cast<CharMsgAttribEntry*>(&changed), nullptr);
    EXPECT_EQ(AttributeGroupOpen(kPlayer, 7), 1u);
    s_ranks.erase({kPlayer, 7});
    const CharMsgAttribId removed = {kPlayer, 7};
    FrameBroadcast(CHAR_MSG_ATTRIB_REMOVED, const_cast<CharMsgAttribId*>(&removed), nullptr);
    EXPECT_EQ(AttributeGroupOpen(kPlayer, 7), 0u);

    // A hero of the local player joins with a rank.
    s_ranks.insert({kHero, 2});
    EXPECT_EQ(AttributeGroupOpen(kHero, 2), 0u);
    // The hero's owner is kLocalPlayerId, the same id that kContextWorld gives for the local
    // player, so the hero counts as the player's own.
    const PartyHeroEntry hero = {kHero, kLocalPlayerId, 12, 0, 0, 0};
    const PartyMsgHero joined = {1, &hero};
    FrameBroadcast(PARTY_MSG_HERO_ADDED, const_cast<PartyMsgHero*>(&joined), nullptr);
    EXPECT_EQ(AttributeGroupOpen(kHero, 2), 1u);

    // Leaving the game forgets what the player opened and closed.
    constexpr uint32_t kByCampaign = 1, kCampaign = 2;
    // Compared with the default state instead of a fixed 0 or 1, so the test holds whichever way
    // this group starts.
    const uint32_t fresh =
        SkillListContextDefaultState(GM_CTL_SKILL_LIST_PREF_TYPE_ATTRIBUTES, kByCampaign, kCampaign);
    SkillListContextToggleExpanded(kPlayer, GM_CTL_SKILL_LIST_PREF_TYPE_ATTRIBUTES, kByCampaign, kCampaign);
    EXPECT_NE(
        SkillListContextIsExpanded(kPlayer, GM_CTL_SKILL_LIST_PREF_TYPE_ATTRIBUTES, kByCampaign, kCampaign),
        fresh);
    // The reset reaches the memory through the companion the install added; nothing here clears it
    // directly.
    GmContextReset();
    EXPECT_EQ(
        SkillListContextIsExpanded(kPlayer, GM_CTL_SKILL_LIST_PREF_TYPE_ATTRIBUTES, kByCampaign, kCampaign),
        fresh);
}

}  // namespace

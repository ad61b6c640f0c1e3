// The mercenary roster over a recording fake account: the slots the
// picker shows, what a selected slot offers, the chatter's wrap and the
// hire it sends, dismissal only after the exact name and OK, and the
// preview's figure.
#include "Game/Ui/Game/GmMercenaryRoster.h"

#include <gtest/gtest.h>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Const/ConstChar.h"
#include "Game/Ui/Controls/UiCtlSpinner.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/Game/GmNameConfirm.h"
#include "Game/Ui/Game/GmStylistPicker.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Drives the roster window through its child controls while the account, the hero records and the
// commands are the lambdas of a GmMercenaryWorld, all reading and writing the one Fake behind
// s_fake. A test fills the fake, opens a window under the common parent, raises the notifications
// the controls would raise, and compares the state the window reports or the commands the fake
// recorded. The fake's hire and dismiss change its heroes at once, so a window that reads its
// slots again sees the result. The last test leaves the default record reader in place and fills
// the character client's hero pool instead.
struct Fake {
    std::map<uint32_t, uint32_t> counts;  // account count kind -> total
    std::map<uint32_t, GmMercenary> heroes;
    std::u16string accountName = u"Brannoc Vell";
    uint32_t appearance = 0x3104;
    std::vector<std::pair<uint32_t, uint32_t>> hires;
    std::vector<uint32_t> dismissals;
};
// The world's entries are plain function pointers, so their lambdas cannot capture the fixture and
// reach its fake through this pointer. It is null outside SetUp .. TearDown.
Fake* s_fake = nullptr;

// An occupied record with one dressed piece; the other pieces keep model 0, which means none. The
// name is cut to leave one unit free, and the zeroed record supplies its end, since copy() writes
// none.
GmMercenary Mercenary(const char16_t* name, uint32_t appearance) {
    GmMercenary m{};
    m.occupied = true;
    m.appearance = appearance;
    std::u16string(name).copy(m.name, CHAR_HERO_NAME_UNITS - 1);
    m.pieces[0] = {0x00070002, 2, 5};
    return m;
}

class GmMercenaryRosterTest : public CtlTest {
protected:
    // The world has to stand before a test makes its first window, because a window reads its
    // slots as it opens.
    void SetUp() override {
        CtlTest::SetUp();
        s_fake = &m_fake;
        GmMercenaryWorld w = GmMercenaryDefaultWorld();
        // Indexing the map makes a kind that a test did not set count 0, so a test names only the
        // kinds it needs.
        w.accountCount = [](uint32_t kind) { return s_fake->counts[kind]; };
        // A hero without an entry is reported by false alone; out is left untouched.
        w.mercenary = [](uint32_t hero, GmMercenary* out) {
            const auto found = s_fake->heroes.find(hero);
            if (found == s_fake->heroes.end())
                return false;
            *out = found->second;
            return true;
        };
        w.accountName = []() -> const char16_t* { return s_fake->accountName.c_str(); };
        w.appearance = [] { return s_fake->appearance; };
        w.characterFlags = [] { return 0u; };
        // Besides being recorded, a hire stores a mercenary with the player's name and current
        // appearance. The name therefore serves afterwards, which blocks a second hire into any
        // other empty slot.
        w.hire = [](uint32_t hero, uint32_t chatter) {
            s_fake->hires.push_back({hero, chatter});
            s_fake->heroes[hero] = Mercenary(s_fake->accountName.c_str(), s_fake->appearance);
        };
        w.dismiss = [](uint32_t hero) {
            s_fake->dismissals.push_back(hero);
            s_fake->heroes.erase(hero);
        };
        GmMercenarySetWorld(&w);
        m_parent = MakeParent({0, 0}, {900, 900});
    }
    // The parent goes first, while the fake still answers, because frames that a test left open
    // may read the world as they go. Only then do the defaults return and the pointer become null.
    void TearDown() override {
        FrameDestroy(m_parent);
        Pass();
        GmMercenarySetWorld(nullptr);
        s_fake = nullptr;
        CtlTest::TearDown();
    }
    // Puts the whole total into kind 119 and replaces the map, so kinds 120 and 121 count 0. Each
    // window takes a new child code, since windows of one test may share the parent.
    FrameId Open(uint32_t slots) {
        m_fake.counts = {{119, slots}};
        return Make(m_parent, GmMercenaryRosterProc, 0, m_nextCode++, {0, 0}, {800, 600});
    }
    static uint32_t Hero(uint32_t slot) { return ConstCharGetMercenaryHero(slot); }
    // Raises the click notification from the button's frame directly; the confirmation's buttons
    // are clicked with CTL_BTN_MSG_CLICK instead.
    static void Click(FrameId frame) { FrameNotify(frame, CTL_BTN_NOTIFY_CLICK, 0, nullptr); }
    // Speaks for the picker, so the slot may lie past its last icon, as 8 and 9 do in an
    // eight-slot window.
    static void Choose(FrameId window, uint32_t slot) {
        FrameNotify(FrameGetChild(window, GM_MERC_CHILD_PICKER), GM_MERC_NOTIFY_CHOSEN, slot, nullptr);
    }
    static void Spin(FrameId window, uint32_t notify) {
        FrameNotify(FrameGetChild(window, GM_MERC_CHILD_CHATTER), notify, 0, nullptr);
    }
    // The change notification follows the new text, because the confirmation decides on it whether
    // OK is enabled.
    static void Type(FrameId confirm, const char16_t* text) {
        const FrameId edit = FrameGetChild(confirm, GM_NAME_CONFIRM_CODE_EDIT);
        CtlEditSetText(edit, text);
        FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
    }

    TestDefaultArchive m_archive;
    GmFakeItemWorld m_items;
    Fake m_fake;
    FrameId m_parent = 0;
};

TEST_F(GmMercenaryRosterTest, ThePickerShowsTheAccountsSlotsUpToEight) {
    struct Case {
        const char* what;
        std::map<uint32_t, uint32_t> counts;
        uint32_t icons;
        int32_t selected;
    };
    // The third row would come to 0 in 32 bits: 0xFFFFFFFF + 0xFFFFFFFF wraps to 0xFFFFFFFE, and 2
    // more gives 0, which would look like an account without slots. Summed in 64 bits it is cut to
    // 8.
    const Case cases[] = {
        {"twelve slots of the account", {{119, 4}, {120, 4}, {121, 4}}, 8, 0},
        {"three kinds adding up", {{119, 1}, {120, 2}, {121, 3}}, 6, 0},
        {"counts past any sense", {{119, 0xFFFFFFFF}, {120, 0xFFFFFFFF}, {121, 2}}, 8, 0},
        {"no slots", {}, 0, GM_MERCENARY_NO_SLOT},
    };
    for (const Case& c : cases) {
        m_fake.counts = c.counts;
        const FrameId window = Make(m_parent, GmMercenaryRosterProc, 0, m_nextCode++, {0, 0}, {800, 600});
        const GmMercenaryRosterState state = GmMercenaryRosterGetState(window);
        EXPECT_EQ(state.slots, c.icons) << c.what;
        EXPECT_EQ(state.selected, c.selected) << c.what;
        const FrameId picker = FrameGetChild(window, GM_MERC_CHILD_PICKER);
        // The last icon must exist and the next one must not, which pins the count from both
        // sides. With no icons the code wraps to 0xFFFFFFFF, which no icon bears, so both sides of
        // the comparison are false.
        EXPECT_EQ(FrameGetChild(picker, c.icons - 1) != 0, c.icons > 0) << c.what;
        EXPECT_FALSE(FrameGetChild(picker, c.icons)) << c.what;
        if (!c.icons) {
            EXPECT_FALSE(state.hireEnabled) << c.what << ": nothing to hire into";
            EXPECT_FALSE(state.dismissEnabled) << c.what;
        }
        FrameDestroy(window);
    }
}

TEST_F(GmMercenaryRosterTest, ASelectedSlotOffersWhatItHolds) {
    struct Case {
        const char* what;
        std::vector<std::pair<uint32_t, const char16_t*>> held;  // slot, name
        uint32_t choose;
        int32_t selected;
        uint32_t info;
        bool hireShown, hireEnabled, dismissEnabled;
    };
    // The window has eight slots, so choosing 8 equals the count and gives 0, while 9 is cut to 7.
    // In the third row slot 5 bears the player's name, and that alone takes the hire away from the
    // empty slot 1.
    const Case cases[] = {
        {"an empty slot", {}, 2, 2, GM_MERCENARY_TEXT_EMPTY, true, true, false},
        {"a mercenary", {{3, u"Ysolde Marrow"}}, 3, 3, GM_MERCENARY_TEXT_NAMED, false, false, true},
        {"empty while the player's name serves",
         {{5, u"Brannoc Vell"}},
         1,
         1,
         GM_MERCENARY_TEXT_NAME_TAKEN,
         false,
         false,
         false},
        {"a name differing in case does not serve",
         {{5, u"brannoc vell"}},
         1,
         1,
         GM_MERCENARY_TEXT_EMPTY,
         true,
         true,
         false},
        {"one past the last slot wraps to 0", {}, 8, 0, GM_MERCENARY_TEXT_EMPTY, true, true, false},
        {"further past selects the last",
         {{7, u"Ysolde Marrow"}},
         9,
         7,
         GM_MERCENARY_TEXT_NAMED,
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        m_fake.heroes.clear();
        for (const auto& [slot, name] : c.held)
            m_fake.heroes[Hero(slot)] = Mercenary(name, 0x2205);
        const FrameId window = Open(8);
        Choose(window, c.choose);
        const GmMercenaryRosterState state = GmMercenaryRosterGetState(window);
        EXPECT_EQ(state.selected, c.selected) << c.what;
        EXPECT_EQ(state.infoText, c.info) << c.what;
        EXPECT_EQ(state.hireShown, c.hireShown) << c.what;
        EXPECT_EQ(state.hireEnabled, c.hireEnabled) << c.what;
        EXPECT_EQ(state.dismissEnabled, c.dismissEnabled) << c.what;
        EXPECT_EQ(FrameIsShown(FrameGetChild(window, GM_MERC_CHILD_CHATTER_TEXT)), c.hireShown) << c.what;
        // The cast is sound because eight slots always leave something selected, never
        // GM_MERCENARY_NO_SLOT.
        const FrameId icon = FrameGetChild(FrameGetChild(window, GM_MERC_CHILD_PICKER), uint32_t(c.selected));
        EXPECT_TRUE(GmStylistIconGetState(icon).selected) << c.what;
        // Looks at the slot that ended up selected, not the one chosen: choosing 9 selects 7,
        // whose mercenary the preview must show.
        const bool held = m_fake.heroes.count(Hero(uint32_t(c.selected))) != 0;
        EXPECT_EQ(state.previewAppearance, held ? 0x2205u : m_fake.appearance)
            << c.what << ": the preview shows the mercenary, or the character for an empty slot";
        FrameDestroy(window);
    }
}

TEST_F(GmMercenaryRosterTest, TheChatterWrapsAndHiringSendsIt) {
    const FrameId window = Open(4);
    struct Step {
        uint32_t notify;
        int32_t chatter;
        uint32_t text;
    };
    // A new window starts at chatter 0, so the first step down wraps to 13. The texts do not rise
    // with the chatter throughout: 13 gives 93911 and 12 gives 93895. The last step leaves 12 for
    // the hire below.
    const Step steps[] = {
        {UI_SPINNER_NOTIFY_DOWN, 13, 93911}, {UI_SPINNER_NOTIFY_UP, 0, 93735},
        {UI_SPINNER_NOTIFY_UP, 1, 93751},    {UI_SPINNER_NOTIFY_DOWN, 0, 93735},
        {UI_SPINNER_NOTIFY_DOWN, 13, 93911}, {UI_SPINNER_NOTIFY_DOWN, 12, 93895},
    };
    for (const Step& s : steps) {
        Spin(window, s.notify);
        const GmMercenaryRosterState state = GmMercenaryRosterGetState(window);
        EXPECT_EQ(state.chatter, s.chatter) << (&s - steps);
        EXPECT_EQ(state.chatterText, s.text) << (&s - steps);
    }
    Choose(window, 2);
    Click(FrameGetChild(window, GM_MERC_CHILD_HIRE));
    ASSERT_EQ(m_fake.hires.size(), 1u);
    // The command carries the hero of slot 2 rather than the slot number, and the chatter survives
    // the change of slot.
    EXPECT_EQ(m_fake.hires[0], std::make_pair(Hero(2), 12u));
    const GmMercenaryRosterState after = GmMercenaryRosterGetState(window);
    EXPECT_EQ(after.infoText, uint32_t(GM_MERCENARY_TEXT_NAMED)) << "the slot is refreshed after the hire";
    EXPECT_TRUE(after.dismissEnabled);
    Choose(window, 0);
    EXPECT_EQ(GmMercenaryRosterGetState(window).infoText, uint32_t(GM_MERCENARY_TEXT_NAME_TAKEN))
        << "the player's name now serves: no second copy";
    Click(FrameGetChild(window, GM_MERC_CHILD_HIRE));
    EXPECT_EQ(m_fake.hires.size(), 1u) << "a disabled hire sends nothing";
}

// The hero records change while the window shows an empty slot (the
// realm sends them at any time): the hire reads the slot again and sends
// nothing that would overwrite a mercenary or copy the player twice.
TEST_F(GmMercenaryRosterTest, AHireReadsTheSlotAgainBeforeSending) {
    struct Case {
        const char* what;
        uint32_t hero;  // the hero whose record arrives meanwhile
        uint32_t infoText;
        bool dismissEnabled;
    };
    // Both records bear the player's name. In slot 0 itself the occupied state wins over the taken
    // name, so the slot shows its mercenary and offers dismissal; in slot 1 the record leaves slot
    // 0 empty but without a hire.
    const Case cases[] = {
        {"the selected slot filled meanwhile", Hero(0), GM_MERCENARY_TEXT_NAMED, true},
        {"the player's name serving in another slot meanwhile", Hero(1), GM_MERCENARY_TEXT_NAME_TAKEN, false},
    };
    for (const Case& c : cases) {
        m_fake.heroes.clear();
        m_fake.hires.clear();
        const FrameId window = Open(2);
        ASSERT_TRUE(GmMercenaryRosterGetState(window).hireEnabled) << c.what;
        // Written straight into the fake with no word to the window, which still offers the hire
        // it showed on opening.
        m_fake.heroes[c.hero] = Mercenary(m_fake.accountName.c_str(), 0x2205);
        Click(FrameGetChild(window, GM_MERC_CHILD_HIRE));
        EXPECT_TRUE(m_fake.hires.empty()) << c.what;
        const GmMercenaryRosterState state = GmMercenaryRosterGetState(window);
        EXPECT_FALSE(state.hireEnabled) << c.what;
        EXPECT_EQ(state.infoText, c.infoText) << c.what << ": the slot shows what it holds now";
        EXPECT_EQ(state.dismissEnabled, c.dismissEnabled) << c.what;
        FrameDestroy(window);
    }
}

TEST_F(GmMercenaryRosterTest, DismissalNeedsTheExactNameAndOk) {
    m_fake.heroes[Hero(1)] = Mercenary(u"Ysolde Marrow", 0x2205);
    const FrameId window = Open(8);
    Click(FrameGetChild(window, GM_MERC_CHILD_DISMISS));
    EXPECT_FALSE(GmMercenaryRosterGetState(window).confirmOpen) << "slot 0 is empty: nothing to dismiss";
    Choose(window, 1);
    Click(FrameGetChild(window, GM_MERC_CHILD_DISMISS));
    const FrameId confirm = FrameGetChild(window, GM_MERC_CHILD_CONFIRM);
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(m_fake.dismissals.empty()) << "opening the confirmation sends nothing";
    const FrameId ok = FrameGetChild(confirm, GM_NAME_CONFIRM_CODE_OK);
    struct Case {
        const char16_t* typed;
        bool enabled;
    };
    // One unit short, one unit over, then exact: neither a beginning of the name nor a longer text
    // that contains it may enable OK.
    const Case cases[] = {{u"Ysolde Marro", false}, {u"Ysolde Marrow!", false}, {u"Ysolde Marrow", true}};
    for (const Case& c : cases) {
        Type(confirm, c.typed);
        EXPECT_EQ(FrameIsEnabled(ok), c.enabled) << (&c - cases);
    }
    EXPECT_TRUE(m_fake.dismissals.empty()) << "typing alone sends nothing";
    // OK is still enabled from the last row of the table, which is why the exact name comes last
    // there.
    FrameSend(ok, CTL_BTN_MSG_CLICK, nullptr, nullptr);
    Pass();
    EXPECT_EQ(m_fake.dismissals, std::vector<uint32_t>{Hero(1)});
    const GmMercenaryRosterState after = GmMercenaryRosterGetState(window);
    EXPECT_FALSE(after.confirmOpen);
    // The dismissal empties the slot without moving the selection, so the preview falls back to
    // the player's character.
    EXPECT_EQ(after.selected, 1);
    EXPECT_EQ(after.infoText, uint32_t(GM_MERCENARY_TEXT_EMPTY))
        << "the slot is refreshed after the dismissal";
    EXPECT_EQ(after.previewAppearance, m_fake.appearance);
}

// The confirmation is about the mercenary it opened for: another slot
// selected meanwhile is not dismissed, and a slot whose mercenary changed
// meanwhile dismisses nothing.
TEST_F(GmMercenaryRosterTest, TheConfirmationDismissesTheMercenaryItAskedAbout) {
    struct Case {
        const char* what;
        bool replaced;  // the asked-about slot holds another mercenary by the OK
        std::vector<uint32_t> dismissed;
    };
    const Case cases[] = {
        {"another slot selected meanwhile", false, {Hero(1)}},
        {"the slot's mercenary replaced meanwhile", true, {}},
    };
    for (const Case& c : cases) {
        m_fake.dismissals.clear();
        // Two mercenaries with different names and heroes, so a dismissal that followed the
        // selection would show up as Hero(3) instead of Hero(1).
        m_fake.heroes = {{Hero(1), Mercenary(u"Ysolde Marrow", 0x2205)},
                         {Hero(3), Mercenary(u"Corvin Ashdale", 0x2206)}};
        const FrameId window = Open(8);
        Choose(window, 1);
        Click(FrameGetChild(window, GM_MERC_CHILD_DISMISS));
        const FrameId confirm = FrameGetChild(window, GM_MERC_CHILD_CONFIRM);
        ASSERT_TRUE(confirm) << c.what;
        Choose(window, 3);
        if (c.replaced)
            m_fake.heroes[Hero(1)] = Mercenary(u"Tamsin Hollow", 0x2207);
        // Types the name the confirmation opened with in both rows. In the second, slot 1 holds
        // another name by then, so even this answer must send nothing.
        Type(confirm, u"Ysolde Marrow");
        FrameSend(FrameGetChild(confirm, GM_NAME_CONFIRM_CODE_OK), CTL_BTN_MSG_CLICK, nullptr, nullptr);
        Pass();
        EXPECT_EQ(m_fake.dismissals, c.dismissed) << c.what;
        FrameDestroy(window);
    }
}

TEST_F(GmMercenaryRosterTest, CancellingTheConfirmationDismissesNothing) {
    m_fake.heroes[Hero(0)] = Mercenary(u"Ysolde Marrow", 0x2205);
    const FrameId window = Open(2);
    Click(FrameGetChild(window, GM_MERC_CHILD_DISMISS));
    const FrameId confirm = FrameGetChild(window, GM_MERC_CHILD_CONFIRM);
    ASSERT_TRUE(confirm);
    // With the exact name typed, the press of Cancel is all that keeps the dismissal from being
    // sent.
    Type(confirm, u"Ysolde Marrow");
    FrameSend(FrameGetChild(confirm, GM_NAME_CONFIRM_CODE_CANCEL), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    Pass();
    EXPECT_TRUE(m_fake.dismissals.empty());
    EXPECT_FALSE(GmMercenaryRosterGetState(window).confirmOpen);
    EXPECT_TRUE(GmMercenaryRosterGetState(window).dismissEnabled);
}

// A hero record's name that fills its room without an end is cut to the
// record, and the dismissal asks for exactly that cut name.
TEST_F(GmMercenaryRosterTest, ANameWithoutItsEndIsCutToTheRecord) {
    GmMercenary m = Mercenary(u"", 0x2205);
    // Overwrites the terminator as well, so reading this name as an ordinary string would run past
    // the array.
    std::fill(std::begin(m.name), std::end(m.name), u'q');
    // GmNameConfirmMatches normalises the typed name but not the expected one, so a record in any
    // other form could not be matched by typing it.
    m.name[0] = u'Q';  // as names are kept
    m_fake.heroes[Hero(0)] = m;
    const FrameId window = Open(1);
    EXPECT_EQ(GmMercenaryRosterGetState(window).infoText, uint32_t(GM_MERCENARY_TEXT_NAMED));
    Click(FrameGetChild(window, GM_MERC_CHILD_DISMISS));
    const FrameId confirm = FrameGetChild(window, GM_MERC_CHILD_CONFIRM);
    ASSERT_TRUE(confirm);
    // One Q and CHAR_HERO_NAME_UNITS - 2 q's make CHAR_HERO_NAME_UNITS - 1 characters, the last
    // unit being given up to the end.
    const std::u16string cut = u"Q" + std::u16string(CHAR_HERO_NAME_UNITS - 2, u'q');
    Type(confirm, cut.c_str());
    EXPECT_TRUE(FrameIsEnabled(FrameGetChild(confirm, GM_NAME_CONFIRM_CODE_OK)));
    FrameSend(FrameGetChild(confirm, GM_NAME_CONFIRM_CODE_OK), CTL_BTN_MSG_CLICK, nullptr, nullptr);
    Pass();
    EXPECT_EQ(m_fake.dismissals, std::vector<uint32_t>{Hero(0)});
}

TEST_F(GmMercenaryRosterTest, APressedFigureSelectsItsSlotAndCancelCloses) {
    m_fake.heroes[Hero(3)] = Mercenary(u"Ysolde Marrow", 0x2205);
    const FrameId window = Open(5);
    Pass();
    const FrameId icon = FrameGetChild(FrameGetChild(window, GM_MERC_CHILD_PICKER), 3);
    ASSERT_TRUE(icon);
    // Presses the figure itself instead of using Choose, so the way from the icon through the
    // picker to the window is covered too.
    MouseDown(icon, 5, 5);
    EXPECT_EQ(GmMercenaryRosterGetState(window).selected, 3);
    EXPECT_EQ(GmDollGetState(FrameGetChild(icon, GM_MERC_ICON_CHILD_DOLL)).appearance, 0x2205u);
    Click(FrameGetChild(window, GM_MERC_CHILD_CANCEL));
    // The window is checked only after a pass, as Cancel need not destroy it within its own
    // notification.
    Pass();
    EXPECT_FALSE(FrameIsValid(window));
}

// Over the character client's hero pool: a hero's own look is its
// mercenary, named and dressed by the record; a hero without a look, or
// one the pool lacks, leaves its slot empty.
TEST_F(GmMercenaryRosterTest, TheHeroPoolHoldsTheMercenaries) {
    // This pool belongs to the client context and outlives the fixture, so it is reset before use
    // and again at the end.
    CharHeroState& pool = CharCliCtx().heroes;
    CharHeroReset(pool);
    CharHeroAdd held{};
    held.hero = Hero(1);
    held.values[2] = 0x2205;
    held.withLook = true;
    held.hasLook = 1;
    held.model[0] = 0x00070002;
    held.dye[0] = 5;
    held.name = u"Ysolde Marrow";
    HeroDataAdd(pool, held);
    // Has an appearance word but neither look flag nor name. Its 0x2206 must not reach the
    // preview, which shows the player's 0x3104 for slot 2.
    CharHeroAdd plain{};
    plain.hero = Hero(2);
    plain.values[2] = 0x2206;
    HeroDataAdd(pool, plain);
    // Replaces the fake's world from SetUp. The mercenary reader stays the default one, which is
    // what this test is about; all four slots come from kind 121.
    GmMercenaryWorld w = GmMercenaryDefaultWorld();
    w.accountCount = [](uint32_t kind) { return kind == 121 ? 4u : 0u; };
    w.accountName = []() -> const char16_t* { return u"Brannoc Vell"; };
    w.appearance = [] { return 0x3104u; };
    w.characterFlags = [] { return 0u; };
    GmMercenarySetWorld(&w);
    const FrameId window = Make(m_parent, GmMercenaryRosterProc, 0, m_nextCode++, {0, 0}, {800, 600});
    struct Case {
        uint32_t slot;
        uint32_t info;
        uint32_t preview;
    };
    const Case cases[] = {
        {0, GM_MERCENARY_TEXT_EMPTY, 0x3104},  // not in the pool
        {1, GM_MERCENARY_TEXT_NAMED, 0x2205},
        {2, GM_MERCENARY_TEXT_EMPTY, 0x3104},  // no look of its own
    };
    for (const Case& c : cases) {
        Choose(window, c.slot);
        const GmMercenaryRosterState state = GmMercenaryRosterGetState(window);
        EXPECT_EQ(state.infoText, c.info) << c.slot;
        EXPECT_EQ(state.previewAppearance, c.preview) << c.slot;
    }
    // Only EXPECT checks stand above, and they do not leave the test on failure, so the reset is
    // reached even then.
    CharHeroReset(pool);
}

}  // namespace

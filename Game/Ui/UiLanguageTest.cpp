// Text languages: the allow rules in every situation they name, what a
// change tells the preferences, the text system, the mission client and the
// frames, the choice after login, and the held swap key.
#include "Game/Ui/UiLanguage.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameMsg.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Pref/PrefTestUtil.h"
#include "Game/Ui/UiApi.h"
#include "Game/Ui/UiMsg.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Runs the language choice against one shared record, s_world: the hooks read the situation from
// it and write what the mission client was told, while ReloadProc adds the text reloads heard by a
// real frame. A test sets the fields, calls the language functions and compares the stored value,
// the shown value and the records. The fixture installs the hooks and resets the language state
// before each fixture test, since both outlive a test. The preference broadcasts are collected by
// the base fixture and searched with LastPref.
struct World {
    uint32_t state = 2;
    int32_t installTerritory = 0;
    int32_t accountTerritory = 0;
    uint32_t system = 0;
    bool gameMaster = false;
    uint32_t territoryReads = 0;  // installation and account territory
    std::vector<uint32_t> missionText, missionAudio;
    std::vector<FrameTextReloadRec> reloads;
};
World s_world;

// Notes the reload and still passes the message on, so the frame behaves as it would without the
// recording. The records are copied, so a test can read them after the broadcast has ended.
int32_t ReloadProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_TEXT_RELOAD)
        s_world.reloads.push_back(*static_cast<const FrameTextReloadRec*>(data));
    // The answer 4 differs from UI_STATE_NONE (10), so a test can tell an answering frame from
    // silence.
    if (hdr.msgId == UI_MSG_GET_UI_STATE)
        *static_cast<uint32_t*>(out) = 4;
    return FrameCallBase(hdr, data, out);
}

class UiLanguageTest : public PrefFixture {
protected:
    // The world is reset before the hooks are installed, so a test starts in state 2 with
    // territory 0, system language 0 and empty records. The frame comes last and registers for the
    // reload message only.
    void SetUp() override {
        PrefFixture::SetUp();
        Load();
        s_world = World{};
        // The lambdas capture nothing so that they convert to plain function pointers, which is
        // why the world is a global. The table is static because its address is handed over and
        // must stay valid after SetUp returns. In the two territory hooks the comma counts the
        // read first and then returns the territory.
        static const UiLanguageHooks hooks = {
            [] { return s_world.state; },
            [] { return ++s_world.territoryReads, s_world.installTerritory; },
            [] { return ++s_world.territoryReads, s_world.accountTerritory; },
            [] { return s_world.system; },
            [] { return s_world.gameMaster; },
            [](uint32_t language) { s_world.missionText.push_back(language); },
            [](uint32_t language) { s_world.missionAudio.push_back(language); },
        };
        UiLanguageSetHooks(&hooks);
        UiLanguageReset();
        m_root = FrameRootCreate();
        m_frame = FrameCreate(0, 0, 1, ReloadProc, 0, nullptr);
        FrameRegisterMsg(m_frame, FRAME_MSG_TEXT_RELOAD);
    }
    // Undoes the process-wide state: the frames go first, while the hooks still stand, then the
    // language state and the hooks are cleared. The text language returns to 0 because the tests
    // leave it at other values.
    void TearDown() override {
        FrameRootDestroy();
        FrameReleaseDeadIds();
        UiLanguageReset();
        UiLanguageSetHooks(nullptr);
        TextSetLanguage(0);
        PrefFixture::TearDown();
    }

    // The last value broadcast for a preference, or -1.
    int64_t LastPref(uint32_t pref) {
        int64_t value = -1;
        // The loop runs to the end without an early exit, so a later broadcast overwrites an
        // earlier one and the last one wins.
        for (const PrefBroadcast& b : s_broadcasts)
            if (b.msg == UI_MSG_PREF_VALUE_CHANGED && b.pref == pref)
                value = int64_t(b.value);
        return value;
    }

    FrameId m_root = 0, m_frame = 0;
};

TEST_F(UiLanguageTest, AllowRulesBySituation) {
    struct Case {
        const char* what;
        uint32_t state;
        int32_t install, account;
        bool gameMaster;
        uint32_t language, use;
        bool allowed;
        uint32_t reason;
    };
    const uint32_t T = UI_LANGUAGE_USE_TEXT, A = UI_LANGUAGE_USE_AUDIO;
    // Territories 5 and 6 are the limited ones here; 0 and 3 are not. Neighbouring rows fix the
    // edges: in the store language 10 passes and 11 is refused with reason 3. A refusal at login
    // or without a state gives reason 0, the same as a permission, so only the return value tells
    // the two apart. The row "login elsewhere" has account territory 5 and still passes, since the
    // account does not count at login.
    const Case kCases[] = {
        {"the limited language is no text language", 2, 0, 0, false, 7, T, false, 2},
        {"beyond the languages", 2, 0, 0, false, 18, T, false, 2},
        {"no voices in Traditional Chinese", 2, 0, 0, false, 6, A, false, 2},
        {"no third use", 2, 0, 0, false, 0, 2, false, 2},
        {"login, limited installation: no text", 1, 5, 0, false, 2, T, false, 0},
        {"login, limited installation: not even English", 1, 6, 0, false, 0, T, false, 0},
        {"login, limited installation: English voices", 1, 5, 0, false, 0, A, true, 0},
        {"login, limited installation: limited voices", 1, 5, 0, false, 7, A, true, 0},
        {"login, limited installation: no French voices", 1, 5, 0, false, 2, A, false, 0},
        {"no state, limited installation", 10, 6, 0, false, 3, T, false, 0},
        {"login elsewhere: anything valid", 1, 0, 5, false, 7, A, true, 0},
        {"a game master may", 2, 0, 5, true, 2, T, true, 0},
        {"store: not Traditional Chinese", 6, 0, 0, false, 6, T, false, 3},
        {"store: nothing above Russian", 6, 0, 0, false, 11, T, false, 3},
        {"store: Russian", 6, 0, 0, false, 10, T, true, 0},
        {"limited account: no French", 2, 0, 5, false, 2, T, false, 4},
        {"limited account: no English text", 8, 0, 6, false, 0, T, false, 4},
        {"limited account: English voices", 2, 0, 5, false, 0, A, true, 0},
        {"limited account: limited voices", 2, 0, 5, false, 7, A, true, 0},
        {"elsewhere no limited voices", 8, 0, 0, false, 7, A, false, 1},
        {"elsewhere any text", 8, 0, 3, false, 17, T, true, 0},
    };
    for (const Case& c : kCases) {
        s_world.state = c.state;
        s_world.installTerritory = c.install;
        s_world.accountTerritory = c.account;
        s_world.gameMaster = c.gameMaster;
        // 99 is a reason no row expects, so a call that leaves the reason unwritten fails the
        // comparison, for allowed languages too.
        uint32_t reason = 99;
        EXPECT_EQ(UiLanguageIsAllowed(c.language, c.use, &reason), c.allowed) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
        // The reason is optional: a null pointer must give the same answer.
        EXPECT_EQ(UiLanguageIsAllowed(c.language, c.use, nullptr), c.allowed) << c.what;
    }
}

// Holds the mask to the single-language rule: bit n is set exactly when language n is allowed, so
// languages 0 and 3 alone would give 1 | 8 = 9.
TEST_F(UiLanguageTest, TheAllowedSetIsTheRulesForEveryLanguageFromOneRead) {
    struct Situation {
        uint32_t state;
        int32_t install, account;
        bool gameMaster;
    };
    const Situation kSituations[] = {
        {1, 0, 0, false}, {1, 5, 0, false}, {10, 6, 0, false}, {2, 0, 5, true}, {6, 0, 0, false},
        {2, 0, 5, false}, {8, 0, 6, false}, {8, 0, 3, false},
    };
    for (const Situation& s : kSituations) {
        s_world.state = s.state;
        s_world.installTerritory = s.install;
        s_world.accountTerritory = s.account;
        s_world.gameMaster = s.gameMaster;
        for (uint32_t use : {UI_LANGUAGE_USE_TEXT, UI_LANGUAGE_USE_AUDIO}) {
            uint32_t expected = 0;
            for (uint32_t language = 0; language < UI_LANGUAGES; ++language)
                if (UiLanguageIsAllowed(language, use, nullptr))
                    expected |= 1u << language;
            // The loop above has already read territories once or more per language, so the count
            // starts afresh for the mask call alone.
            s_world.territoryReads = 0;
            EXPECT_EQ(UiLanguageAllowedMask(use), expected) << s.state << "/" << s.install << "/" << s.account;
            // At most one territory, the installation's or the account's, may be read for the
            // whole mask, not one per language.
            EXPECT_LE(s_world.territoryReads, 1u) << s.state;
        }
    }
}

TEST_F(UiLanguageTest, ApplyingTellsEveryoneOnce) {
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_TEXT), UI_LANGUAGE_NONE);
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_AUDIO), UI_LANGUAGE_NONE);

    uint32_t reason = 99;
    // Asserted rather than expected, because the rest of the test reads the effects of this
    // change.
    ASSERT_TRUE(UiLanguageSet(3, UI_LANGUAGE_USE_TEXT, &reason));
    EXPECT_EQ(reason, 0u);
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_TEXT), 3);
    EXPECT_EQ(LastPref(PREF_VALUE_LANGUAGE), 3);
    EXPECT_EQ(TextGetLanguage(), 3u);
    // The braces make a vector of the single element 3, so this checks the number of calls as well
    // as the language.
    EXPECT_EQ(s_world.missionText, std::vector<uint32_t>{3});
    ASSERT_EQ(s_world.reloads.size(), 1u);
    EXPECT_EQ(s_world.reloads[0].language, 3u);
    EXPECT_EQ(s_world.reloads[0].flags, 0u);  // the fonts follow the language

    // The same language again changes nothing.
    s_broadcasts.clear();
    UiLanguageApply(3, UI_LANGUAGE_USE_TEXT);
    EXPECT_TRUE(s_broadcasts.empty());
    EXPECT_EQ(s_world.reloads.size(), 1u);

    // Text and voices are stored apart: after this the text stays 3 while the voices are 2.
    ASSERT_TRUE(UiLanguageSet(2, UI_LANGUAGE_USE_AUDIO, nullptr));
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_AUDIO), 2);
    EXPECT_EQ(LastPref(PREF_VALUE_LANGUAGE_AUDIO), 2);
    EXPECT_EQ(s_world.missionAudio, std::vector<uint32_t>{2});
    EXPECT_EQ(s_world.reloads.size(), 1u);  // voices reload no texts
    EXPECT_EQ(TextGetLanguage(), 3u);

    // Refused: nothing changes.
    s_world.state = UI_STATE_STORE;
    EXPECT_FALSE(UiLanguageSet(6, UI_LANGUAGE_USE_TEXT, &reason));
    EXPECT_EQ(reason, UI_LANGUAGE_REFUSED_STORE);
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_TEXT), 3);
}

TEST_F(UiLanguageTest, LimitedInstallationGetsTheSystemLanguageAfterLogin) {
    s_world.state = UI_STATE_PREGAME_LOGIN;
    s_world.installTerritory = 5;
    // System language 1 differs from the refused 2 and from English, so a later 1 can only have
    // come from the system hook.
    s_world.system = 1;
    uint32_t reason = 99;
    EXPECT_FALSE(UiLanguageSet(2, UI_LANGUAGE_USE_TEXT, &reason));
    EXPECT_EQ(reason, 0u);
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_TEXT), UI_LANGUAGE_NONE);

    // After login: no text language is allowed in the account's territory,
    // so the system's stands; the voices follow it.
    s_world.state = 2;
    s_world.accountTerritory = 5;
    UiLanguageReselect();
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_TEXT), 1);
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_AUDIO), 1);
    EXPECT_EQ(TextGetLanguage(), 1u);

    // A system language without voices: the voices fall back to English.
    UiLanguageReset();
    // Text and voices may part here: language 8 is kept for the texts while the voices become 0.
    s_world.accountTerritory = 0;
    s_world.system = 8;
    UiLanguageReselect();
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_TEXT), 8);
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_AUDIO), 0);
}

TEST_F(UiLanguageTest, HeldSwapKeyShowsTheOtherLanguage) {
    s_world.system = 3;
    UiLanguageApply(2, UI_LANGUAGE_USE_TEXT);
    // Applying French has itself caused a reload; it is dropped so that the count below covers the
    // swap and its return only.
    s_world.reloads.clear();

    // French: holding the key shows English, releasing it French again.
    UiLanguageSwap();
    EXPECT_EQ(UiLanguageGetEffective(UI_LANGUAGE_USE_TEXT), 0);
    // The swap changes only the effective language. The stored choice stays 2, which is what the
    // release goes back to.
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_TEXT), 2);
    EXPECT_EQ(TextGetLanguage(), 0u);
    UiLanguageSwapBack();
    EXPECT_EQ(UiLanguageGetEffective(UI_LANGUAGE_USE_TEXT), 2);
    EXPECT_EQ(TextGetLanguage(), 2u);
    ASSERT_EQ(s_world.reloads.size(), 2u);
    EXPECT_EQ(s_world.reloads[0].language, 0u);
    EXPECT_EQ(s_world.reloads[0].flags, 1u);  // the fonts stay
    EXPECT_EQ(s_world.reloads[1].language, 2u);
    EXPECT_EQ(s_world.reloads[1].flags, 1u);

    // English: the key shows the system's language.
    UiLanguageApply(0, UI_LANGUAGE_USE_TEXT);
    UiLanguageSwap();
    EXPECT_EQ(UiLanguageGetEffective(UI_LANGUAGE_USE_TEXT), 3);
    UiLanguageSwapBack();
    EXPECT_EQ(UiLanguageGetEffective(UI_LANGUAGE_USE_TEXT), 0);

    // ... or nothing when that is English too.
    s_world.system = 0;
    s_world.reloads.clear();
    // Stored and system language are both 0, so there is nothing to swap to and no reload goes
    // out, neither now nor on release.
    UiLanguageSwap();
    EXPECT_EQ(UiLanguageGetEffective(UI_LANGUAGE_USE_TEXT), 0);
    EXPECT_TRUE(s_world.reloads.empty());
    UiLanguageSwapBack();
    EXPECT_TRUE(s_world.reloads.empty());
}

TEST_F(UiLanguageTest, ToggleAlternatesBetweenTwoLanguages) {
    UiLanguageApply(0, UI_LANGUAGE_USE_TEXT);
    // The target depends on what is shown: with 0 showing the call goes to 3, and the same call
    // with 3 showing goes back to 0.
    UiLanguageToggle(3, 0, UI_LANGUAGE_USE_TEXT);
    EXPECT_EQ(UiLanguageGetEffective(UI_LANGUAGE_USE_TEXT), 3);
    UiLanguageToggle(3, 0, UI_LANGUAGE_USE_TEXT);
    EXPECT_EQ(UiLanguageGetEffective(UI_LANGUAGE_USE_TEXT), 0);
    EXPECT_EQ(UiLanguageGet(UI_LANGUAGE_USE_TEXT), 0);
    // A refused target changes nothing.
    s_world.state = UI_STATE_STORE;
    // Language 11 is refused in the store, so the 0 already showing stays.
    UiLanguageToggle(11, 0, UI_LANGUAGE_USE_TEXT);
    EXPECT_EQ(UiLanguageGetEffective(UI_LANGUAGE_USE_TEXT), 0);
}

// The system's language 6 is taken where it is allowed. In the store it is refused, and the search
// from the lowest language up ends at 0.
TEST_F(UiLanguageTest, AlternateIsTheLowestAllowedWhenTheSystemsIsNot) {
    s_world.state = 2;
    s_world.system = 6;
    EXPECT_EQ(UiLanguageGetAlternate(), 6u);
    s_world.state = UI_STATE_STORE;  // 6 refused in the store: English
    EXPECT_EQ(UiLanguageGetAlternate(), 0u);
}

// The stand-in UI state query asks the game frame by broadcast; with no
// frame answering it is "none".
TEST_F(UiLanguageTest, UiStateComesFromTheGameFrame) {
    // The frame exists but has registered only for text reloads, so the query reaches nobody until
    // the next line registers it.
    EXPECT_EQ(UiGetState(), UI_STATE_NONE);
    FrameRegisterMsg(m_frame, UI_MSG_GET_UI_STATE);
    EXPECT_EQ(UiGetState(), 4u);
}

// Uses no fixture, so no hooks are installed by it. Language 18 is one past the last accepted in
// the rule table (17), and use 2 lies past text and voices. The strings are matched against the
// output of the dying child process.
TEST(UiLanguageDeathTest, MisuseIsAProgrammingError) {
    EXPECT_DEATH(UiLanguageApply(18, UI_LANGUAGE_USE_TEXT), "ValidateLanguage");
    EXPECT_DEATH(UiLanguageGet(2), "LANGUAGE_USES");
}

}  // namespace

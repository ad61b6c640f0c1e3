// The guild registrar's pages over the guild client fed hand-built server
// messages and a fake item and character client: the registration form's
// name and tag rules by name mode, its gold and refusal texts and its turn
// from the member line into the form; the tabard editor's purchase rules,
// randomisation, pattern arrows, colour switching, a guild without a cape,
// and capes whose words are out of range; the services page's entries and
// buy button, and the faction page's texts and typed confirmation.
#include "Game/Ui/Game/Vendor/VnGuildPages.h"

#include "Base/Rtl/Rand.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlSlider.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Dialog/DlgMsg.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Char/CharRelay.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Guild/GuildTestUtil.h"
#include "Game/Party/PartyTestUtil.h"
#include "Game/Ui/Game/GmAgentDoll.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnGuildRules.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnTestUtil.h"
#include "Game/Ui/UiNameCreator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// kRankOfficer and kGuild share the value 4 by chance. One travels as a rank, the other as the
// guild id in the record and the join message.
constexpr uint32_t kGuild = 4, kRankLeader = 5, kRankOfficer = 4;
constexpr uint32_t kRegisterFee = 100, kTabardFee = 10000;

// Filled by HostProc, a plain function with no access to the fixture, which is why it is a file
// static. SetUp clears it, so a test sees just its own page's notifications.
std::vector<uint32_t> s_pageNotes;
// Read through the source installed in SetUp each time a name creator asks, so a test can change
// it between two pages.
int32_t s_territory = 0;

// Stands in for the service window around a page. It records the ids from FRAME_NOTIFY_EX up and
// passes every message on to the base, so it observes without changing how the page is handled.
// Tests compare the whole list: {7} means exactly one notification, and an empty list means the
// window was not asked to close.
int32_t HostProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_NOTIFY && data) {
        const uint32_t id = static_cast<const FrameNotifyRec*>(data)->notifyId;
        if (id >= FRAME_NOTIFY_EX)
            s_pageNotes.push_back(id);
    }
    return FrameCallBase(hdr, data, out);
}

// Each test gets one host frame with a page inside it. Server messages go in through Join and
// Leave, player input through Click and Type, and the outcome is read back from frame state,
// s_pageNotes and the requests collected in m_world.
class VnGuildPagesTest : public CtlTest {
protected:
    void SetUp() override {
        CtlTest::SetUp();
        s_pageNotes.clear();
        s_territory = 0;
        // Party and guild state outlives a fixture object. Without this, a guild joined by an
        // earlier test would put the registration page in member mode instead of the form.
        PartyTestFreeContexts();
        GuildCliSetWorld(GuildCliWorld{});
        UiNameCreatorSetTerritorySource([] { return s_territory; });
        m_texts = std::make_unique<CtlTestTexts>();
        m_parent = MakeParent({0, 0}, {640, 560});
        m_host = Make(m_parent, HostProc, 0, 1, {0, 0}, {640, 560});
        m_world.gold = 100000;
    }
    // Undoes SetUp in reverse: the frames go first, while the texts and the territory source they
    // may still use exist. The source is then reset so that nothing later reads this file's
    // static.
    void TearDown() override {
        if (m_parent && FrameIsValid(m_parent))
            FrameDestroy(m_parent);
        m_texts.reset();
        UiNameCreatorSetTerritorySource(nullptr);
        PartyTestFreeContexts();
        CtlTest::TearDown();
    }

    // The own guild's record (0x11f) with its cape words as the wire holds
    // them, then joining it at a rank (0x117).
    static void Join(uint32_t rank, uint32_t progress = 30, const GuildCape& cape = {1, 2, 3, 4, 5, 6, 7},
                     uint32_t faction = GUILD_FACTION_NONE) {
        // The 7 is used again in the GuildTestJoin call below. Change both together, so that the
        // record and the join speak of the same guild.
        const GuildTestKey key = GuildTestKeyOf(7);
        // The cape words go out in the order in which the GuildCape initialisers in these tests
        // list them. The field names differ from the editor's terms: backgroundStyle holds the
        // pattern, trimStyle its variant and pattern the flags.
        PartyTestMsg(0x11f)
            .U(kGuild)
            .B(key.data(), GUILD_KEY_BYTES)
            .S(u"Lanterns of Weir")
            .S(u"LOW")
            .U(progress)
            .U(cape.backgroundColor)
            .U(cape.trimColor)
            .U(cape.emblemColor)
            .U(cape.backgroundStyle)
            .U(cape.trimStyle)
            .U(cape.emblem)
            .U(cape.pattern)
            .U(faction)
            .U(0)
            .U(0)
            .Send();
        GuildTestJoin(kGuild, 7, rank);
    }
    static void Leave() { PartyTestSend(0x118, {}); }

    // Builds the offer the window would hand to a page and creates that page under the host. The
    // offer is a local, so the pointer given to FrameCreate is good only until Open returns.
    // m_page is overwritten, so a test that opens several pages destroys the previous one first.
    FrameId Open(uint32_t service, uint32_t fee, uint32_t fifth = 0, uint32_t sixth = 0) {
        VendorService offer{service, 77, fee, 1, 1.0f, 0, nullptr};
        // The same argument fills two fields because its meaning depends on the service: the
        // services tests pass a bit mask such as 0x26, the faction tests pass faction 0 or 1.
        offer.offeredMask = offer.faction = fifth;
        offer.ownedMask = sixth;
        // The last branch is the fallback: a service that is none of the three named opens the
        // faction page.
        const FrameProc proc = service == CHAR_TRANSACTION_GUILD_REGISTER   ? VnGuildRegisterProc
                               : service == CHAR_TRANSACTION_GUILD_TABARD   ? VnGuildTabardProc
                               : service == CHAR_TRANSACTION_GUILD_ADD_SERVICE ? VnGuildServicesProc
                                                                             : VnGuildFactionProc;
        m_page = FrameCreate(m_host, 0, 0, proc, reinterpret_cast<uintptr_t>(&offer), nullptr);
        return m_page;
    }
    FrameId Child(uint32_t code) const { return FrameGetChild(m_page, code); }
    static void Click(FrameId button) { FrameSend(button, CTL_BTN_MSG_CLICK, nullptr, nullptr); }
    // Reads the coded text out of a message box: the dialog is child 0 of the box, and its text
    // sits in a scroll view. Without a view the result is empty, so a comparison with a real text
    // fails instead of the test running on.
    static std::u16string BoxText(FrameId box) {
        const FrameId dialog = FrameGetChild(box, 0);
        const FrameId view = FrameGetChild(dialog, DLG_MSG_CODE_TEXT);
        return view ? CtlTextMlGetCodedText(CtlViewGetContentFrame(view)).c_str() : u"";
    }

    // Registration: typing into a name creator, one key at a time.
    FrameId Creator(uint32_t code) const { return FrameGetChild(VnGuildRegisterGetNames(m_page), code); }
    // Sends real key messages rather than setting the text, so the creator handles each character
    // as it does for a player. Nothing is cleared first, which is why the tests type into a
    // creator once per page.
    void Type(uint32_t code, const std::u16string& text) {
        const FrameId edit = FrameGetChild(Creator(code), UI_NAME_CREATOR_CODE_EDIT);
        for (char16_t ch : text) {
            FrameKeyRec rec = {ch, 0, 0};
            FrameSendSys(edit, FRAME_MSG_KEY, &rec, nullptr);
        }
    }
    // The index is a position in the territory's own list, not a mode number: with territory 5,
    // index 0 is mode 0 and index 1 is English. The list's selection is set first and its
    // notification is then sent by hand, so that the creator learns of the choice.
    void ChooseMode(uint32_t code, uint32_t index) {
        const FrameId modes = FrameGetChild(Creator(code), UI_NAME_CREATOR_CODE_MODES);
        CtlDropListSelect(modes, index);
        FrameNotify(modes, CTL_DROPLIST_NOTIFY_SELECT, index, nullptr);
    }
    bool RegisterEnabled() const { return FrameIsEnabled(Child(VN_GUILD_REGISTER_CODE_REGISTER)); }

    // Tabard editor.
    GuildCape Edited() const {
        GuildCape cape{};
        EXPECT_TRUE(VnGuildTabardGetCape(m_page, &cape));
        return cape;
    }
    bool AcceptEnabled() const { return FrameIsEnabled(Child(VN_TABARD_CODE_ACCEPT)); }
    FrameId Picker(uint32_t code) const { return Child(code); }
    FrameId ColorChild(uint32_t code) const { return FrameGetChild(Picker(VN_TABARD_CODE_COLORS), code); }

    // The fake item and character client: tests set gold, stats and the own name here and read the
    // requests back from it. gtest makes a new fixture per test, so the request lists start empty.
    VnFakeWorld m_world;
    std::unique_ptr<CtlTestTexts> m_texts;
    FrameId m_parent = 0, m_host = 0, m_page = 0;
};

// Compares all fields at once by their bytes, which holds as long as the struct has no padding
// between its words.
bool SameCape(const GuildCape& a, const GuildCape& b) {
    return memcmp(&a, &b, sizeof(GuildCape)) == 0;
}

// Registration ----------------------------------------------------------------

TEST_F(VnGuildPagesTest, NamesAndTagsFollowTheRulesOfTheChosenNameMode) {
    // The territory offers its own mode first and English second. A name
    // of three characters as the shared rules count them (a Chinese or
    // Japanese character counts two) is valid in modes 1, 2 and 4 only.
    struct Case {
        int32_t territory;
        // Position in the name creator's mode list; 0 leaves the territory's own mode in place.
        uint32_t modeIndex;
        const char16_t* name;
        const char16_t* tag;
        bool valid;
    };
    // Pairs sit on both sides of each minimum. One Chinese character and a Latin letter count 2 +
    // 1 = 3: too short in mode 0, enough in mode 1. Korean characters count one each, so mode 4
    // takes three and refuses two. For tags, one character fails, two and four pass, five fail.
    const Case kCases[] = {
        {5, 0, u"\u738bA", u"AB", false},       // mode 0
        {5, 0, u"\u738b\u5c0f", u"AB", true},
        {3, 0, u"\u738bA", u"AB", true},        // mode 1
        {3, 0, u"\u738b", u"AB", false},
        {3, 0, u"Abc", u"AB", false},            // Latin letters are foreign there
        {0, 0, u"O W", u"AB", true},             // mode 2
        {0, 0, u"Owl", u"AB", false},            // an English guild name has two words
        {4, 0, u"\u3084A", u"AB", false},       // mode 3
        {4, 0, u"\u3084\u307e", u"AB", true},
        {1, 0, u"\uac00\ub098\ub2e4", u"AB", true},  // mode 4
        {1, 0, u"\uac00\ub098", u"AB", false},
        {0, 0, u"O Wls", u"ABCD", true},
        {0, 0, u"O Wls", u"ABCDE", false},       // a tag of 5 characters never
        {5, 1, u"O Wls", u"ABCDE", false},
        {1, 1, u"O Wls", u"A", false},
        {1, 1, u"O Wls", u"AB", true},
    };
    for (const Case& c : kCases) {
        // Set before the page exists, so that its creators are built for this territory.
        s_territory = c.territory;
        Open(CHAR_TRANSACTION_GUILD_REGISTER, kRegisterFee);
        ASSERT_EQ(VnGuildRegisterGetMode(m_page), VN_GUILD_REGISTER_MODE_FORM);
        // Switches the name's creator only, and before typing, so that every key is judged under
        // the chosen mode. The tag's creator keeps its first mode.
        if (c.modeIndex)
            ChooseMode(VN_GUILD_NAMES_CODE_NAME, c.modeIndex);
        Type(VN_GUILD_NAMES_CODE_NAME, c.name);
        Type(VN_GUILD_NAMES_CODE_TAG, c.tag);
        // c refers into kCases, so the pointer difference is the case's index, shown when the
        // check fails.
        EXPECT_EQ(RegisterEnabled(), c.valid) << (&c - kCases);
        FrameDestroy(m_page);
    }
}

TEST_F(VnGuildPagesTest, TheFeeMustBeCarriedAndTheRequestNamesTheTypedGuild) {
    // 99 gold against a fee of 100, so that the names below are valid and gold alone keeps the
    // button off.
    m_world.gold = kRegisterFee - 1;
    Open(CHAR_TRANSACTION_GUILD_REGISTER, kRegisterFee);
    EXPECT_EQ(FrameGetChild(Creator(VN_GUILD_NAMES_CODE_NAME), UI_NAME_CREATOR_CODE_EDIT), FrameGetFocus())
        << "the name gets the keyboard";
    Type(VN_GUILD_NAMES_CODE_NAME, u"Owls Of Weir");
    Type(VN_GUILD_NAMES_CODE_TAG, u"OWL");
    EXPECT_FALSE(RegisterEnabled()) << "one gold short";
    m_world.gold = kRegisterFee;
    // Changing the fake's number tells nobody. The page decides its button again when this
    // broadcast arrives.
    FrameBroadcast(ITEM_BROADCAST_GOLD, nullptr, nullptr);
    ASSERT_TRUE(RegisterEnabled());

    Click(Child(VN_GUILD_REGISTER_CODE_REGISTER));
    // ASSERT, because the lines below index the first element.
    ASSERT_EQ(m_world.guildRegistrations.size(), 1u);
    EXPECT_EQ(m_world.guildRegistrations[0].fee, kRegisterFee);
    EXPECT_EQ(m_world.guildRegistrations[0].name, u"Owls Of Weir");
    EXPECT_EQ(m_world.guildRegistrations[0].tag, u"OWL");
    EXPECT_FALSE(RegisterEnabled()) << "waiting";

    // Refusals: another service's is not the page's; reason 14 names the
    // typed guild, reason 2 has the registrar's own text.
    const CharMsgKindValue other{CHAR_TRANSACTION_GUILD_TABARD, 14};
    // FrameBroadcast takes a mutable pointer while the message is a const object, so a handler
    // must only read it. The reason is 14 here as well: the service alone decides that the page
    // ignores this refusal.
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, const_cast<CharMsgKindValue*>(&other), nullptr);
    EXPECT_FALSE(Child(VN_GUILD_REGISTER_CODE_BOX));
    const CharMsgKindValue named{CHAR_TRANSACTION_GUILD_REGISTER, 14};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, const_cast<CharMsgKindValue*>(&named), nullptr);
    ASSERT_TRUE(Child(VN_GUILD_REGISTER_CODE_BOX));
    // Coded strings are compared, not translated ones, so the check covers both the text id and
    // the typed name inserted into it.
    EXPECT_EQ(BoxText(Child(VN_GUILD_REGISTER_CODE_BOX)),
              std::u16string(TextEncode(1034, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Owls Of Weir")})));
    EXPECT_TRUE(RegisterEnabled()) << "decided again";

    // The request is sent again with the first refusal's box still open, which lets the next
    // refusal show that its text takes the old one's place.
    Click(Child(VN_GUILD_REGISTER_CODE_REGISTER));
    const CharMsgKindValue taken{CHAR_TRANSACTION_GUILD_REGISTER, 2};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, const_cast<CharMsgKindValue*>(&taken), nullptr);
    EXPECT_EQ(BoxText(Child(VN_GUILD_REGISTER_CODE_BOX)), std::u16string(TextEncodeId(1033))) << "a newer box";
    // Two refusals so far and no notification: a refused registration leaves the window open for
    // another try.
    EXPECT_TRUE(s_pageNotes.empty());

    Click(Child(VN_GUILD_REGISTER_CODE_REGISTER));
    const CharMsgByte done{CHAR_TRANSACTION_GUILD_REGISTER};
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, const_cast<CharMsgByte*>(&done), nullptr);
    EXPECT_EQ(s_pageNotes, (std::vector<uint32_t>{7})) << "the window closes";
}

TEST_F(VnGuildPagesTest, AMemberSeesTheGuildAndLeavingItTurnsThePageIntoTheForm) {
    Join(kRankLeader);
    Open(CHAR_TRANSACTION_GUILD_REGISTER, kRegisterFee);
    EXPECT_EQ(VnGuildRegisterGetMode(m_page), VN_GUILD_REGISTER_MODE_MEMBER);
    EXPECT_EQ(std::u16string(CtlTextMlGetCodedText(Child(VN_GUILD_REGISTER_CODE_MEMBER)).c_str()),
              std::u16string(TextEncode(1032, {TextParam::Str(TEXT_PARAM_LITERAL1, u"Lanterns of Weir")})));
    EXPECT_FALSE(Child(VN_GUILD_REGISTER_CODE_REGISTER));
    EXPECT_FALSE(VnGuildRegisterGetNames(m_page));

    // The page rebuilds itself in place. m_page stays the same frame while its children are
    // exchanged, so child ids must be fetched again.
    Leave();
    EXPECT_EQ(VnGuildRegisterGetMode(m_page), VN_GUILD_REGISTER_MODE_FORM);
    EXPECT_FALSE(Child(VN_GUILD_REGISTER_CODE_MEMBER));
    EXPECT_TRUE(VnGuildRegisterGetNames(m_page));
    Type(VN_GUILD_NAMES_CODE_NAME, u"Owls Of Weir");
    Type(VN_GUILD_NAMES_CODE_TAG, u"OWL");
    EXPECT_TRUE(RegisterEnabled());
    // Leaving without a guild must not send the page back through another mode.
    Leave();
    EXPECT_EQ(VnGuildRegisterGetMode(m_page), VN_GUILD_REGISTER_MODE_FORM) << "the form stays";

    // Joining a guild (the registration's own, or any) closes the window.
    Join(kRankLeader);
    // Join sends two messages, the record and the join itself, yet the page may ask to close only
    // once. The list also shows that neither Leave did so.
    EXPECT_EQ(s_pageNotes, (std::vector<uint32_t>{7}));
}

// Tabard editor -----------------------------------------------------------------

TEST_F(VnGuildPagesTest, OnlyTheLeaderBuysAChangedCapeWithTheFeeCarried) {
    const GuildCape current{0x12, 0x34, 0x56, 3, 7, 40, 1};
    Join(kRankLeader, 30, current);
    Open(CHAR_TRANSACTION_GUILD_TABARD, kTabardFee);
    ASSERT_EQ(VnGuildTabardGetMode(m_page), VN_TABARD_MODE_EDITOR);
    EXPECT_TRUE(SameCape(Edited(), current)) << "starts from the guild's cape";
    // The preview doll shows the edited cape through an override, not whatever the player
    // character wears.
    EXPECT_TRUE(GmAgentDollGetState(Child(VN_TABARD_CODE_DOLL)).capeOverride) << "dressed";
    EXPECT_FALSE(AcceptEnabled()) << "unchanged";

    // The small arrow steps the variant: 7 becomes 8, with pattern 3 and the other words
    // untouched.
    Click(FrameGetChild(Picker(VN_TABARD_CODE_PATTERNS), VN_TABARD_PATTERN_CODE_RIGHT));
    const GuildCape changed{0x12, 0x34, 0x56, 3, 8, 40, 1};
    EXPECT_TRUE(SameCape(Edited(), changed));
    EXPECT_TRUE(AcceptEnabled());
    // Stepping back gives the same words as the guild's cape. The button goes off again, so the
    // page compares contents and does not just remember that something was clicked.
    Click(FrameGetChild(Picker(VN_TABARD_CODE_PATTERNS), VN_TABARD_PATTERN_CODE_LEFT));
    EXPECT_FALSE(AcceptEnabled()) << "back to the guild's cape";
    // Leaves a changed design behind, so that rank and gold alone decide the cases below.
    Click(FrameGetChild(Picker(VN_TABARD_CODE_PATTERNS), VN_TABARD_PATTERN_CODE_RIGHT));

    struct Case {
        uint32_t rank, gold;
        bool enabled;
    };
    // The passing case comes last on purpose: the purchase below relies on its rank and gold.
    const Case kCases[] = {
        {kRankOfficer, kTabardFee, false},  // an officer previews but never buys
        {kRankLeader, kTabardFee - 1, false},
        {kRankLeader, kTabardFee, true},
    };
    for (const Case& c : kCases) {
        m_world.gold = c.gold;
        // Changes the rank within the guild. The gold is set before this and the broadcast comes
        // after it, so the final decision sees both new values.
        PartyTestSend(0x11c, {c.rank});
        FrameBroadcast(ITEM_BROADCAST_GOLD, nullptr, nullptr);
        EXPECT_EQ(AcceptEnabled(), c.enabled) << (&c - kCases);
    }

    Click(Child(VN_TABARD_CODE_ACCEPT));
    ASSERT_EQ(m_world.capeRequests.size(), 1u);
    EXPECT_EQ(m_world.capeRequests[0].fee, kTabardFee);
    EXPECT_TRUE(SameCape(m_world.capeRequests[0].cape, changed));
    EXPECT_FALSE(AcceptEnabled()) << "pending";
    const CharMsgKindValue refused{CHAR_TRANSACTION_GUILD_TABARD, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, const_cast<CharMsgKindValue*>(&refused), nullptr);
    // In the editor the HELP code holds the refusal's box; without a guild the same code is a
    // plain text line.
    EXPECT_EQ(BoxText(Child(VN_TABARD_CODE_HELP)), std::u16string(TextEncodeId(VnTransactErrorText(9, 3))));
    EXPECT_TRUE(AcceptEnabled());
    EXPECT_TRUE(SameCape(Edited(), changed)) << "the editor stays as it was";
    Click(Child(VN_TABARD_CODE_ACCEPT));
    const CharMsgByte done{CHAR_TRANSACTION_GUILD_TABARD};
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, const_cast<CharMsgByte*>(&done), nullptr);
    EXPECT_EQ(s_pageNotes, (std::vector<uint32_t>{7}));
}

TEST_F(VnGuildPagesTest, AGuildWithoutACapeStartsRandomWithFlagsZeroAndEveryRandomisationChangesTheEmblem) {
    // A fixed seed makes the random designs, and so a failure's index, repeatable.
    RandSeed(11, 12);
    // Progress 19 is one short of the level that gives a cape. The record still carries flags
    // 0x55, which must not reach the new design.
    Join(kRankLeader, 19, {1, 2, 3, 4, 5, 6, 0x55});
    Open(CHAR_TRANSACTION_GUILD_TABARD, kTabardFee);
    ASSERT_EQ(VnGuildTabardGetMode(m_page), VN_TABARD_MODE_EDITOR);
    GuildCape cape = Edited();
    EXPECT_EQ(cape.pattern, 0u) << "no cape below level 20: flags 0";
    EXPECT_TRUE(AcceptEnabled()) << "any design differs from none";
    for (int i = 0; i < 200; ++i) {
        Click(Child(VN_TABARD_CODE_RANDOM));
        const GuildCape next = Edited();
        // Compared with the design just before, not with the first. ASSERT stops the loop, so a
        // failure names one index instead of repeating up to 200 times.
        ASSERT_NE(next.emblem, cape.emblem) << i;
        EXPECT_LT(next.emblem, ConstGuildGetEmblemOffered());
        // One test for three values: 256 is a power of two, so the OR stays below it exactly when
        // each colour does.
        EXPECT_LT(next.backgroundColor | next.trimColor | next.emblemColor, 256u);
        EXPECT_LT(next.backgroundStyle, uint32_t(CONST_GUILD_SHAPES));
        EXPECT_LT(next.trimStyle, uint32_t(CONST_GUILD_PATTERNS));
        EXPECT_EQ(next.pattern, 0u);
        uint32_t shown = 0;
        // Asks the picker itself, so that its selection and the page's record are shown to agree
        // after each draw.
        FrameSend(Picker(VN_TABARD_CODE_EMBLEMS), VN_TABARD_EMBLEM_MSG_GET, nullptr, &shown);
        EXPECT_EQ(shown, next.emblem);
        cape = next;
    }
}

TEST_F(VnGuildPagesTest, ThePatternArrowsWrapAcrossPatternsAndVariants) {
    struct Case {
        uint32_t pattern, variant, button, wantPattern, wantVariant;
    };
    // Pattern and variant behave like a two-digit number with 9 patterns of 32 variants. The small
    // arrows carry: 2/31 is 2 * 32 + 31 = 95, and one more is 96, which is 3/0. The large arrows
    // change the pattern alone, so 0/5 goes to 8/5 and back.
    const Case kCases[] = {
        {0, 0, VN_TABARD_PATTERN_CODE_LEFT, 8, 31},       {8, 31, VN_TABARD_PATTERN_CODE_RIGHT, 0, 0},
        {2, 31, VN_TABARD_PATTERN_CODE_RIGHT, 3, 0},      {2, 0, VN_TABARD_PATTERN_CODE_LEFT, 1, 31},
        {0, 5, VN_TABARD_PATTERN_CODE_LEFT_LARGE, 8, 5},  {8, 5, VN_TABARD_PATTERN_CODE_RIGHT_LARGE, 0, 5},
    };
    for (const Case& c : kCases) {
        // Drops the previous case's guild, so that each page starts from the cape of its own row.
        PartyTestFreeContexts();
        Join(kRankLeader, 30, {0x10, 0x20, 0x30, c.pattern, c.variant, 9, 0});
        Open(CHAR_TRANSACTION_GUILD_TABARD, kTabardFee);
        Click(FrameGetChild(Picker(VN_TABARD_CODE_PATTERNS), c.button));
        const GuildCape cape = Edited();
        EXPECT_EQ(cape.backgroundStyle, c.wantPattern) << (&c - kCases);
        EXPECT_EQ(cape.trimStyle, c.wantVariant) << (&c - kCases);
        FrameDestroy(m_page);
    }
}

TEST_F(VnGuildPagesTest, SwitchingTheEditedColourKeepsAllThreeAndOnlyMovesTheSlider) {
    // Background {1, 2}, pattern {3, 4}, emblem {5, 6}.
    Join(kRankLeader, 30, {0x12, 0x34, 0x56, 0, 0, 9, 0});
    Open(CHAR_TRANSACTION_GUILD_TABARD, kTabardFee);
    const FrameId slider = ColorChild(VN_TABARD_COLOR_CODE_BRIGHTNESS);
    EXPECT_TRUE(CtlBtnIsChecked(ColorChild(VN_TABARD_COLOR_CODE_EMBLEM))) << "the emblem's colour first";
    // A colour word holds the id in its high four bits and the brightness in its low four: 0x56 is
    // id 5 at brightness 6.
    EXPECT_EQ(CtlSliderGetValue(slider), 6);
    struct Case {
        // Serves as the button's child code and as the expected answer to the GET_EDITED message;
        // the two use the same numbers.
        uint32_t button;
        int32_t brightness;
    };
    const Case kCases[] = {
        {VN_TABARD_COLOR_CODE_BACKGROUND, 2},
        {VN_TABARD_COLOR_CODE_PATTERN, 4},
        {VN_TABARD_COLOR_CODE_EMBLEM, 6},
    };
    for (const Case& c : kCases) {
        Click(ColorChild(c.button));
        EXPECT_EQ(CtlSliderGetValue(slider), c.brightness) << c.button;
        EXPECT_TRUE(CtlBtnIsChecked(ColorChild(c.button)));
        // Starts at a value that is no colour. With 0, an unanswered message would look like the
        // background.
        uint32_t edited = 99;
        FrameSend(Picker(VN_TABARD_CODE_COLORS), VN_TABARD_COLOR_MSG_GET_EDITED, nullptr, &edited);
        EXPECT_EQ(edited, c.button);
        const GuildCape cape = Edited();
        EXPECT_EQ(cape.backgroundColor, 0x12u);
        EXPECT_EQ(cape.trimColor, 0x34u);
        EXPECT_EQ(cape.emblemColor, 0x56u);
        // Moving the slider to another colour's brightness must not count as an edit. If it wrote
        // back, one colour's brightness could land in another.
        EXPECT_FALSE(AcceptEnabled()) << "nothing changed";
    }
    // A grid cell sets the edited colour's id, the slider its brightness.
    Click(ColorChild(VN_TABARD_COLOR_CODE_PATTERN));
    // The notification's parameter is the chosen id. 0x34 becomes 0x94: the id goes from 3 to 9
    // and brightness 4 is kept.
    FrameNotify(ColorChild(VN_TABARD_COLOR_CODE_GRID), FRAME_NOTIFY_EX, 9, nullptr);
    EXPECT_EQ(Edited().trimColor, 0x94u);
    // Setting the value moves the slider, and the notification sent by hand tells the picker. 0x94
    // becomes 0x9F, with id 9 kept.
    CtlSliderSetValue(slider, 15);
    FrameNotify(slider, CTL_SLIDER_NOTIFY_CHANGED, 15, nullptr);
    EXPECT_EQ(Edited().trimColor, 0x9Fu);
    EXPECT_EQ(Edited().backgroundColor, 0x12u);
    EXPECT_TRUE(AcceptEnabled());
}

TEST_F(VnGuildPagesTest, WithoutAGuildTheEditorIsAHelpLineUntilThePlayerJoinsOne) {
    Open(CHAR_TRANSACTION_GUILD_TABARD, kTabardFee);
    EXPECT_EQ(VnGuildTabardGetMode(m_page), VN_TABARD_MODE_NO_GUILD);
    EXPECT_EQ(CtlTextGetCodedText(Child(VN_TABARD_CODE_HELP)), std::u16string(TextEncodeId(1037)));
    EXPECT_FALSE(Child(VN_TABARD_CODE_ACCEPT));
    GuildCape none{};
    EXPECT_FALSE(VnGuildTabardGetCape(m_page, &none));

    // The open page turns into the editor by itself and back on leaving; it is not created again.
    Join(kRankLeader);
    EXPECT_EQ(VnGuildTabardGetMode(m_page), VN_TABARD_MODE_EDITOR);
    EXPECT_TRUE(Child(VN_TABARD_CODE_ACCEPT));
    Leave();
    EXPECT_EQ(VnGuildTabardGetMode(m_page), VN_TABARD_MODE_NO_GUILD);
    EXPECT_FALSE(Child(VN_TABARD_CODE_DOLL));

    // The zoom alternates the preview's view.
    Join(kRankOfficer);
    // Joining builds a new editor, whose preview starts with the full view. The zoom needs no
    // leader's rank.
    EXPECT_EQ(VnGuildTabardGetView(m_page), VN_TABARD_VIEW_FULL);
    Click(Child(VN_TABARD_CODE_ZOOM));
    EXPECT_EQ(VnGuildTabardGetView(m_page), VN_TABARD_VIEW_ZOOMED);
    Click(Child(VN_TABARD_CODE_ZOOM));
    EXPECT_EQ(VnGuildTabardGetView(m_page), VN_TABARD_VIEW_FULL);
}

TEST_F(VnGuildPagesTest, ACapeOfOutOfRangeWordsIsClampedWhileTheUnchangedTestKeepsTheRecord) {
    // The widest words the wire can hold: colours 255, pattern, variant
    // and flags 255, emblem 65535.
    const GuildCape wide{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFFFF, 0xFF};
    Join(kRankLeader, 30, wide);
    Open(CHAR_TRANSACTION_GUILD_TABARD, kTabardFee);
    // Nothing is clamped until the player changes something. Clamping at the start would make the
    // design differ from the guild's cape and switch the accept button on with no edit made.
    EXPECT_TRUE(SameCape(Edited(), wide)) << "the edited cape starts as received";
    EXPECT_FALSE(AcceptEnabled());
    // The picker has limited 255/255 to its last choice, 8/31, so one step right wraps to 0/0.
    Click(FrameGetChild(Picker(VN_TABARD_CODE_PATTERNS), VN_TABARD_PATTERN_CODE_RIGHT));
    const GuildCape stepped = Edited();
    EXPECT_EQ(stepped.backgroundStyle, 0u) << "from 8/31 on";
    EXPECT_EQ(stepped.trimStyle, 0u);
    EXPECT_EQ(stepped.pattern, 0xFFu) << "the flags are the guild's";
    EXPECT_TRUE(AcceptEnabled());
    // The emblem's colour is the edited one at the start, so id 3 goes into emblemColor: 0xFF
    // becomes 0x3F, brightness 15 kept.
    FrameNotify(FrameGetChild(Picker(VN_TABARD_CODE_COLORS), VN_TABARD_COLOR_CODE_GRID), FRAME_NOTIFY_EX, 3, nullptr);
    // The index travels in the data pointer itself; it is not an address and must not be
    // dereferenced.
    FrameSend(Picker(VN_TABARD_CODE_EMBLEMS), VN_TABARD_EMBLEM_MSG_CLICK, reinterpret_cast<void*>(uintptr_t(5)),
              nullptr);
    const GuildCape chosen = Edited();
    EXPECT_EQ(chosen.emblemColor, 0x3Fu);
    EXPECT_EQ(chosen.emblem, 5u);
    EXPECT_LT(chosen.backgroundColor, 256u);

    // Pickers given a record of all 0xFFFFFFFF words (as a fuzzer's cape
    // in memory) write words within their ranges.
    const GuildCape all{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    GuildCape out{};
    // Runs each picker alone, without the editor around it. The record goes in twice, as create
    // parameter and through READ. Each picker writes its own fields into the shared record, so
    // after the loop it holds the parts of all three.
    for (FrameProc proc : {VnGuildTabardColorProc, VnGuildTabardEmblemProc, VnGuildTabardPatternProc}) {
        const FrameId picker =
            FrameCreate(m_host, 0, 40, proc, reinterpret_cast<uintptr_t>(&all), nullptr);
        FrameSend(picker, VN_TABARD_PICKER_MSG_WRITE, nullptr, &out);
        FrameSend(picker, VN_TABARD_PICKER_MSG_READ, const_cast<GuildCape*>(&all), nullptr);
        FrameSend(picker, VN_TABARD_PICKER_MSG_WRITE, nullptr, &out);
        FrameDestroy(picker);
    }
    EXPECT_EQ(out.backgroundColor, 0xFFu);
    EXPECT_EQ(out.trimColor, 0xFFu);
    EXPECT_EQ(out.emblemColor, 0xFFu);
    // Each word ends at the last valid choice instead of wrapping to the first.
    EXPECT_EQ(out.backgroundStyle, uint32_t(CONST_GUILD_SHAPES - 1));
    EXPECT_EQ(out.trimStyle, uint32_t(CONST_GUILD_PATTERNS - 1));
    EXPECT_EQ(out.emblem, ConstGuildGetEmblemOffered() - 1);
}

// Guild services ------------------------------------------------------------------

std::vector<uint32_t> Listed(FrameId list) {
    std::vector<uint32_t> codes;
    uint32_t code = 0;
    for (FrameId item = CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, nullptr, &code); item;
         item = CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_AFTER, code, nullptr, &code))
        codes.push_back(code);
    return codes;
}

TEST_F(VnGuildPagesTest, TheServicesListedAreTheOfferedOnesAndTheBuyButtonSaysWhyNot) {
    Join(kRankLeader);
    // Services 1, 2 and 5 offered, 2 owned; a mask of any bits lists the
    // fifteen services at most.
    Open(CHAR_TRANSACTION_GUILD_ADD_SERVICE, 0, 0x26, 0x4);
    const FrameId list = VnGuildServicesGetList(m_page);
    EXPECT_EQ(Listed(list), (std::vector<uint32_t>{1, 2, 5}));
    uint32_t selected = 0;
    ASSERT_TRUE(CtlFrameListGetSelection(list, &selected));
    EXPECT_EQ(selected, 1u) << "the first entry starts selected";
    EXPECT_EQ(VnGuildServicesGetBuyButton(m_page), (VnGuildBuyButton{true, 0, 0}));
    FrameDestroy(m_page);
    // The owned mask sets bits 16 to 31 only, which belong to no listed service.
    Open(CHAR_TRANSACTION_GUILD_ADD_SERVICE, 0, 0xFFFFFFFF, 0xFFFF0000);
    EXPECT_EQ(Listed(VnGuildServicesGetList(m_page)).size(), size_t(GUILD_SERVICES));
    FrameDestroy(m_page);

    Open(CHAR_TRANSACTION_GUILD_ADD_SERVICE, 0, 0x26, 0x4);
    struct Case {
        uint32_t service, gold;
        VnGuildBuyButton button;
    };
    // The button holds whether it is enabled, the text saying why not, and the gold still missing:
    // service 1 costs 10000, so 9999 leaves 1. Being owned comes before the price, as service 2 is
    // refused even with 1000000 gold.
    const Case kCases[] = {
        {2, 1000000, {false, 984, 0}},  // owned
        {1, 9999, {false, 983, 1}},     // one gold short
        {1, 10000, {true, 0, 0}},
    };
    for (const Case& c : kCases) {
        m_world.gold = c.gold;
        CtlFrameListSelectItem(VnGuildServicesGetList(m_page), c.service);
        FrameBroadcast(ITEM_BROADCAST_GOLD, nullptr, nullptr);
        EXPECT_EQ(VnGuildServicesGetBuyButton(m_page), c.button) << c.service << " " << c.gold;
        EXPECT_EQ(FrameIsEnabled(Child(VN_GUILD_SERVICES_CODE_BUY)), c.button.enabled);
        // The message writes two words, the service and whether it is owned, so the buffer must
        // have room for both.
        uint32_t shown[2] = {};
        FrameSend(Child(VN_GUILD_SERVICES_CODE_DETAIL), VN_GUILD_SERVICE_MSG_GET, nullptr, shown);
        EXPECT_EQ(shown[0], c.service) << "the detail pane";
    }
}

TEST_F(VnGuildPagesTest, ABoughtServiceIsOwnedAtOnceAndARefusalShowsItsBox) {
    Join(kRankLeader);
    m_world.gold = 200000;
    // Unlike the test above, nothing is owned yet, so service 2 can be bought.
    Open(CHAR_TRANSACTION_GUILD_ADD_SERVICE, 0, 0x26, 0);
    CtlFrameListSelectItem(VnGuildServicesGetList(m_page), 2);
    Click(Child(VN_GUILD_SERVICES_CODE_BUY));
    ASSERT_EQ(m_world.serviceRequests.size(), 1u);
    // The request carries the service and its price.
    EXPECT_EQ(m_world.serviceRequests[0], (std::pair<uint32_t, uint32_t>{2, 100000}));
    EXPECT_FALSE(FrameIsEnabled(Child(VN_GUILD_SERVICES_CODE_BUY))) << "pending";
    const CharMsgKindValue refused{CHAR_TRANSACTION_GUILD_ADD_SERVICE, 3};
    FrameBroadcast(UI_MSG_TRANSACTION_FAILED, const_cast<CharMsgKindValue*>(&refused), nullptr);
    EXPECT_TRUE(Child(VN_GUILD_SERVICES_CODE_BOX));
    EXPECT_TRUE(FrameIsEnabled(Child(VN_GUILD_SERVICES_CODE_BUY)));

    Click(Child(VN_GUILD_SERVICES_CODE_BUY));
    const CharMsgByte done{CHAR_TRANSACTION_GUILD_ADD_SERVICE};
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, const_cast<CharMsgByte*>(&done), nullptr);
    uint32_t entry[2] = {};
    // Asks the entry in the list, not the detail pane, so the list too must learn of the purchase.
    FrameSend(CtlFrameListGetItemFrameId(VnGuildServicesGetList(m_page), 2), VN_GUILD_SERVICE_MSG_GET, nullptr, entry);
    EXPECT_EQ(entry[1], 1u) << "owned before any guild broadcast";
    EXPECT_EQ(VnGuildServicesGetBuyButton(m_page), (VnGuildBuyButton{false, 984, 0}));
    // One line in all: the refusal before it wrote nothing to the chat.
    ASSERT_EQ(m_world.chat.size(), 1u);
    EXPECT_EQ(m_world.chat[0].first, 10u);
    EXPECT_EQ(m_world.chat[0].second,
              std::u16string(TextEncode(1834, {TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(988))})));
    EXPECT_TRUE(s_pageNotes.empty()) << "the window stays open";
}

// Faction ---------------------------------------------------------------------------

TEST_F(VnGuildPagesTest, TheFactionPageSaysWhyPointsCannotBeGivenAndShowsThePanelOnlyWhenTheyCan) {
    struct Case {
        uint32_t allianceFaction;
        // The player's points by character stat: stat 1 counts for faction 0 and stat 3 for
        // faction 1.
        uint32_t stat1, stat3;
        bool guild;
        uint32_t text;
        bool header, panel;
    };
    // The registrar is faction 0's throughout. With 10 points there and 5000 for the other side
    // the player counts as the other's, while 5000 each is no allegiance and the panel shows. An
    // alliance of faction 1 stops the gift although 5000 points would be enough.
    const Case kCases[] = {
        {0, 4999, 0, true, 1016, true, false},   // 2500 to 4999
        {0, 2499, 0, true, 1014, true, false},   // below 2500
        {0, 5000, 0, true, 1011, true, true},
        {1, 5000, 0, true, 1015, false, false},  // the alliance is the other faction's
        {0, 10, 5000, true, 1013, false, false}, // the player's allegiance is the other
        {0, 5000, 0, false, 1017, false, false}, // no guild
        {0, 5000, 5000, true, 1011, true, true}, // equal points: no allegiance
    };
    for (const Case& c : kCases) {
        // Needed for the row without a guild, which would otherwise inherit the guild of the row
        // before.
        PartyTestFreeContexts();
        if (c.guild)
            Join(kRankOfficer, 30, {}, c.allianceFaction);
        m_world.stats = {{1, c.stat1}, {3, c.stat3}};
        Open(CHAR_TRANSACTION_GUILD_ADJUST_FACTION, 0, 0);
        const std::u16string description = CtlTextMlGetCodedText(Child(VN_GUILD_FACTION_CODE_DESCRIPTION)).c_str();
        // Compares the first code unit alone, so whatever the page appends to the text does not
        // matter here.
        EXPECT_EQ(description.substr(0, 1), std::u16string(TextEncodeId(c.text)).substr(0, 1)) << (&c - kCases);
        EXPECT_EQ(FrameIsShown(Child(VN_GUILD_FACTION_CODE_HEADER)), c.header) << (&c - kCases);
        // The parts exist in every case and are merely hidden, so the checks ask whether they are
        // shown, not whether they are there.
        EXPECT_EQ(FrameIsShown(Child(VN_GUILD_FACTION_CODE_PANEL)), c.panel) << (&c - kCases);
        EXPECT_EQ(FrameIsShown(Child(VN_GUILD_FACTION_CODE_GIVE)), c.panel) << (&c - kCases);
        FrameDestroy(m_page);
    }
}

TEST_F(VnGuildPagesTest, OnlyTheOwnNameTypedExactlyLetsThePointsGo) {
    Join(kRankOfficer, 30, {}, 1);
    // Registrar and alliance are both faction 1 here, so stat 3 is the one that counts, and 6000
    // is more than a gift needs.
    m_world.stats = {{1, 0}, {3, 6000}};
    // The name as the client holds it carries the guild's tag. The player has to type it without
    // the tag, as the cases below show.
    m_world.ownName = u"Tam Oakhollow [LOW]";
    Open(CHAR_TRANSACTION_GUILD_ADJUST_FACTION, 0, 1);
    const FrameId edit = FrameGetChild(Child(VN_GUILD_FACTION_CODE_PANEL), VN_GUILD_CONFIRM_CODE_EDIT);
    const FrameId give = Child(VN_GUILD_FACTION_CODE_GIVE);
    ASSERT_TRUE(FrameIsShown(give));
    struct Case {
        const char16_t* typed;
        bool enabled;
    };
    // Case matters, and neither a missing letter nor the added tag is accepted. The matching text
    // comes last, because the click below needs the button enabled.
    const Case kCases[] = {
        {u"tam oakhollow", false}, {u"TAM OAKHOLLOW", false}, {u"Tam Oakhollow [LOW]", false},
        {u"Tam Oakhollo", false},  {u"Tam Oakhollow", true},
    };
    for (const Case& c : kCases) {
        // Setting the text sends the panel nothing the test relies on; the notification makes it
        // compare again.
        CtlEditSetText(edit, c.typed);
        FrameNotify(edit, CTL_EDIT_NOTIFY_CHANGED, 0, nullptr);
        EXPECT_EQ(FrameIsEnabled(give), c.enabled) << (&c - kCases);
    }
    Click(give);
    ASSERT_EQ(m_world.factionRequests.size(), 1u);
    // A gift is 5000 points to faction 1, not all of the player's 6000.
    EXPECT_EQ(m_world.factionRequests[0], (std::pair<uint32_t, uint32_t>{1, 5000}));
    EXPECT_FALSE(FrameIsEnabled(give)) << "issued";
    EXPECT_FALSE(FrameIsEnabled(Child(VN_GUILD_FACTION_CODE_PANEL)));
    const CharMsgByte done{CHAR_TRANSACTION_GUILD_ADJUST_FACTION};
    FrameBroadcast(UI_MSG_TRANSACTION_DONE, const_cast<CharMsgByte*>(&done), nullptr);
    // The typed name is still in the edit and still matches, so the button comes back without
    // typing it again.
    EXPECT_TRUE(FrameIsEnabled(give));
    EXPECT_TRUE(s_pageNotes.empty()) << "the window stays open";
}

}  // namespace

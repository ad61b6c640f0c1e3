// The faction page (see VnGuildPages.h): the player gives 5000 of their own
// points with faction 0 or 1 to their guild's alliance, after typing their
// own character name as confirmation. The description says why the gift is
// not possible (the player's allegiance, no guild, the alliance's faction,
// too few points); the confirmation and the give button show only when it
// is.
#include "Game/Ui/Game/Vendor/VnGuildPages.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSheet.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

#include <string>

namespace {

// Lets the player confirm a gift of faction points and sends it. FactionPage holds the state and
// its child ConfirmPanel compares the typed name, reporting each change of the result by a
// notification that the page keeps as FLAG_CONFIRMED. Points, guild and alliance are not stored:
// Refresh reads them anew and sets the texts and the visible and enabled children, so it must run
// after a flag or one of those values changes. Give marks the request as issued before sending it,
// and a reply for this service lifts the mark.
constexpr uint32_t kTextGive = 1010, kTextClose = 967;
constexpr uint32_t kHeaderTextStyle = 3, kTitleTextStyle = 8;
constexpr uint32_t kGift = 5000, kHalf = 2500;
constexpr float kButtonWidth = 120, kMargin = 8;
constexpr uint32_t kMsgGetState = 90;

enum : uint32_t {
    FLAG_CONFIRMED = 1,
    // Set from Give until VnPageOnReply accepts a reply. Meanwhile the panel and the give button
    // are disabled, so a second gift cannot be sent.
    FLAG_TRANSACTION_ISSUED = 2,
};

// The per-faction constants: the statistic of the player's points, the
// header, the six descriptions, the confirmation's title and prompt.
struct FactionTexts {
    uint32_t stat, header;
    uint32_t enough, allegiance, belowHalf, alliance, belowGift, noGuild;
    uint32_t title, prompt;
};
// Indexed by faction without a range check, so the index must be 0 or 1. The values go by position
// in the order of the fields: in the first row 1011 is enough, 1013 allegiance, 1017 noGuild, 1021
// the title and 1020 the prompt.
const FactionTexts kFactions[2] = {
    {1, 1012, 1011, 1013, 1014, 1015, 1016, 1017, 1021, 1020},
    {3, 1018, 31190, 31191, 31192, 31193, 31194, 31195, 1022, 1019},
};

// The player's allegiance: the faction with more points, 4 when equal.
uint32_t Allegiance() {
    // Statistic 1 counts for faction 0 and statistic 3 for faction 1: 7000 against 3000 gives 0,
    // 3000 against 7000 gives 1, and 3000 against 3000 gives neither.
    const uint32_t a = VnWorldGet().stat(1), b = VnWorldGet().stat(3);
    return a > b ? 0 : b > a ? 1 : GUILD_FACTION_NONE;
}

// The character's name as typed: cut at "(" or "[", blanks trimmed, at
// most 19 characters.
std::u16string PlainName(const char16_t* name) {
    std::u16string s = name ? name : u"";
    // The cut comes before the trimming, because it can leave a blank at the end: " Ann Lee [abc]"
    // becomes " Ann Lee ", then "Ann Lee".
    const size_t cut = s.find_first_of(u"([");
    if (cut != std::u16string::npos)
        s.resize(cut);
    while (!s.empty() && s.back() == u' ')
        s.pop_back();
    size_t first = 0;
    while (first < s.size() && s[first] == u' ')
        ++first;
    // The start never lies past the end, so substr cannot throw, and an empty name stays empty.
    // The limit is the edit box's own, since a longer name could not be typed and would never
    // match.
    s = s.substr(first, VN_GUILD_FACTION_NAME_CHARS);
    return s;
}

const char16_t* LeaderGuildName() {
    // Without an alliance leader, or without a known name for it, the text parameter is an empty
    // string and never null.
    const uint32_t leader = GuildCliGetAllianceLeader();
    const char16_t* name = leader ? GuildCliGetName(leader) : nullptr;
    return name ? name : u"";
}

// The confirmation box with its prompt. It starts with an empty name and no match; the page sends
// the name with SET_NAME and can ask for the result with GET_MATCH. The panel knows nothing of
// points or guilds, it just reports.
class ConfirmPanel : public CtlInstance {
public:
    uint32_t m_faction = 0;
    std::u16string m_name;
    bool m_match = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        // The mask keeps the table index at 0 or 1 whatever the parameter holds.
        m_faction = uint32_t(param) & 1;
        const FrameId f = hdr.frameId;
        const FrameId title = FrameCreate(f, 0x100, VN_GUILD_CONFIRM_CODE_TITLE, CtlTextMlProc, 0, u"TxtTitle");
        FrameSetTextStyle(title, kTitleTextStyle);
        CtlTextMlSetCodedText(title, TextEncodeId(kFactions[m_faction].title));
        FrameCreate(f, 0x100, VN_GUILD_CONFIRM_CODE_PROMPT, CtlTextMlProc, 0, u"TxtPrompt");
        // Both case styles are taken out so that the box keeps letters as typed; with either one,
        // a name in mixed case could never match in Compare.
        const FrameId edit = FrameCreate(f, 0x92E300 & ~(CTL_EDIT_STYLE_LOWERCASE | CTL_EDIT_STYLE_UPPERCASE),
                                         VN_GUILD_CONFIRM_CODE_EDIT, UiCtlEditProc, 0, u"EditName");
        CtlEditSetMaxChars(edit, VN_GUILD_FACTION_NAME_CHARS);
        // The name is still empty here. SET_NAME builds the prompt again once the page has sent
        // it.
        Prompt();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        for (uint32_t code : {VN_GUILD_CONFIRM_CODE_TITLE, VN_GUILD_CONFIRM_CODE_PROMPT, VN_GUILD_CONFIRM_CODE_EDIT})
            layout.AddFrame(code, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(kMargin, 4, kMargin, 4);
        layout.EndGroup();
    }
    void Prompt() {
        CtlTextMlSetCodedText(FrameGetChild(m_frameId, VN_GUILD_CONFIRM_CODE_PROMPT),
                              TextEncode(kFactions[m_faction].prompt,
                                         {TextParam::Str(TEXT_PARAM_LITERAL1, m_name.c_str()),
                                          TextParam::Str(TEXT_PARAM_LITERAL1 + 1, LeaderGuildName())}));
    }
    void Compare() {
        // One more than the limit, for the terminator. The zeros make it an empty string if
        // nothing is written.
        char16_t typed[VN_GUILD_FACTION_NAME_CHARS + 1] = {};
        CtlEditGetText(FrameGetChild(m_frameId, VN_GUILD_CONFIRM_CODE_EDIT), typed, uint32_t(std::size(typed)));
        // Exactly the name: another letter case is another name.
        const bool match = !m_name.empty() && m_name == typed;
        // Tells the page just when the result flips, not on each key. Whoever needs the current
        // value without a change has to ask with GET_MATCH.
        if (match != m_match) {
            m_match = match;
            FrameNotify(m_frameId, VN_GUILD_CONFIRM_NOTIFY_MATCH, match ? 1 : 0, nullptr);
        }
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == VN_GUILD_CONFIRM_CODE_EDIT) {
            if (rec->notifyId == CTL_EDIT_NOTIFY_CHANGED)
                Compare();
            else if (rec->notifyId == CTL_EDIT_NOTIFY_ENTER && m_match)
                FrameNotify(m_frameId, VN_GUILD_CONFIRM_NOTIFY_ENTER, 0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case VN_GUILD_CONFIRM_MSG_GET_MATCH:
            if (out)
                *static_cast<uint32_t*>(out) = m_match ? 1 : 0;
            return 1;
        case VN_GUILD_CONFIRM_MSG_SET_NAME:
            // Copied, so the panel does not depend on the sender's string.
            m_name = data ? static_cast<const char16_t*>(data) : u"";
            Prompt();
            // The text already in the box may match the new name, or no longer match it, without a
            // key being pressed.
            Compare();
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

int32_t ConfirmPanelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<ConfirmPanel>(hdr, data, out);
}

// The page itself. Its two flags and the name are all that it remembers besides the faction;
// whether the gift is possible is worked out afresh at each use.
class FactionPage : public CtlInstance {
public:
    uint32_t m_faction = 0;
    uint32_t m_flags = 0;
    std::u16string m_name;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        // The parameter is the offer's address and is valid only during creation, so the faction
        // is copied out and the pointer is not kept.
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_GUILD_ADJUST_FACTION,
                  "tabDesc->service == CHAR_TRANSACTION_GUILD_ADJUST_FACTION");
        // The faction comes from the server: one that is neither is
        // logged and read as faction 0 rather than trusted.
        m_faction = service->faction;
        // This has to come before the first text is built, because m_faction indexes kFactions
        // from here on. The value is unsigned, so one comparison covers all the wrong ones.
        if (m_faction > 1) {
            LogWrite(LOG_ERROR, "Vendor: faction page for faction %u; faction 0 shown", m_faction);
            m_faction = 0;
        }
        const FrameId f = hdr.frameId;
        const FrameId description = FrameCreate(f, 0x100, VN_GUILD_FACTION_CODE_DESCRIPTION, CtlTextMlProc, 0, u"TxtDescription");
        FrameSetMouseFlags(description, 0, FRAME_MOUSE_DEFAULT);
        const FrameId header = FrameCreate(f, 0x100, VN_GUILD_FACTION_CODE_HEADER, CtlTextProc, 0, u"TxtHeader");
        FrameSetTextStyle(header, kHeaderTextStyle);
        CtlTextSetCodedText(header, TextEncode(kFactions[m_faction].header,
                                               {TextParam::Num(TEXT_PARAM_NUM1, kGift),
                                                TextParam::Num(TEXT_PARAM_NUM1 + 1, kGift)}));
        const FrameId give = FrameCreate(f, 0x40000, VN_GUILD_FACTION_CODE_GIVE, UiCtlBtnProc, 0, u"BtnGive");
        CtlBtnSetCodedText(give, TextEncodeId(kTextGive));
        // Disabled until Refresh finds that all conditions hold.
        FrameEnable(give, false);
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_GUILD_FACTION_CODE_CLOSE, UiCtlBtnProc, 0, u"BtnClose"),
                           TextEncodeId(kTextClose));
        // The panel's parameter is the faction number itself, not an address.
        FrameCreate(f, 0, VN_GUILD_FACTION_CODE_PANEL, ConfirmPanelProc, m_faction, u"Confirm");
        // The subscriptions cover what Refresh reads: the player's points, their guild and the
        // alliance's faction. The replies bring the end of a request.
        FrameRegisterMsg(f, CHAR_MSG_STAT);
        VnPageSubscribeReplies(f);
        FrameRegisterMsg(f, GUILD_MSG_JOINED);
        FrameRegisterMsg(f, GUILD_MSG_LEFT);
        FrameRegisterMsg(f, GUILD_MSG_FACTION);
        // Has to stay last: it sends the name to the panel and ends in Refresh, which touches the
        // description, header, panel and button created above.
        SetName(VnWorldGet().ownName());
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_GUILD_FACTION_CODE_HEADER, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(kMargin, 4, kMargin, kMargin);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        for (uint32_t code : {VN_GUILD_FACTION_CODE_CLOSE, VN_GUILD_FACTION_CODE_GIVE}) {
            CLayout::SizeNode* node = layout.AddFrame(code, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
            node->SetDims({kButtonWidth, 0}, CLayout::DIMS_MIN);
            node->SetMargins(4, kMargin, code == VN_GUILD_FACTION_CODE_CLOSE ? kMargin : 4, 4);
        }
        layout.EndGroup();
        layout.AddFrame(VN_GUILD_FACTION_CODE_PANEL, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)
            ->SetMargins(kMargin, 4, kMargin, 4);
        // Added last with PLACE_FILL on both axes: the description takes the room that the header,
        // the button row and the panel leave.
        layout.AddFrame(VN_GUILD_FACTION_CODE_DESCRIPTION, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
            ->SetMargins(kMargin, 4, kMargin, 4);
        layout.EndGroup();
    }

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    void SetName(const char16_t* name) {
        m_name = PlainName(name);
        FrameSend(Child(VN_GUILD_FACTION_CODE_PANEL), VN_GUILD_CONFIRM_MSG_SET_NAME, const_cast<char16_t*>(m_name.c_str()),
                  nullptr);
        uint32_t match = 0;
        // Asked for explicitly, because the panel sends no notification when the new name leaves
        // its result as it was. Match starts at 0, so no answer means not confirmed.
        FrameSend(Child(VN_GUILD_FACTION_CODE_PANEL), VN_GUILD_CONFIRM_MSG_GET_MATCH, nullptr, &match);
        m_flags = match ? (m_flags | FLAG_CONFIRMED) : (m_flags & ~FLAG_CONFIRMED);
        Refresh();
    }
    uint32_t Points() const { return VnWorldGet().stat(kFactions[m_faction].stat); }
    // The conditions apart from the number of points. The header depends on these alone, so a
    // player who is merely short of points still sees it. Equal points in both factions pass here
    // for either faction, while a lead for the other one fails.
    bool Basic() const {
        // Starts as no faction, so a call that leaves it untouched makes the comparison with
        // m_faction fail.
        uint32_t faction = GUILD_FACTION_NONE, points = 0;
        GuildCliGetAllianceFaction(&faction, &points);
        const uint32_t allegiance = Allegiance();
        return GuildCliGetPlayerGuild() && (allegiance == GUILD_FACTION_NONE || allegiance == m_faction) &&
               faction == m_faction;
    }
    bool CanExecute() const { return Basic() && Points() >= kGift; }
    uint32_t DescriptionText() const {
        const FactionTexts& t = kFactions[m_faction];
        const uint32_t allegiance = Allegiance();
        uint32_t faction = GUILD_FACTION_NONE, points = 0;
        GuildCliGetAllianceFaction(&faction, &points);
        // The checks run from allegiance to guild to alliance to points, and the first one that
        // fails picks the text. Someone with the other allegiance and no guild therefore reads
        // about the allegiance.
        if (allegiance != GUILD_FACTION_NONE && allegiance != m_faction)
            return t.allegiance;
        if (!GuildCliGetPlayerGuild())
            return t.noGuild;
        if (faction != m_faction)
            return t.alliance;
        const uint32_t own = Points();
        // With 2499 points the text is belowHalf, from 2500 to 4999 belowGift, and from 5000
        // enough.
        return own < kHalf ? t.belowHalf : own < kGift ? t.belowGift : t.enough;
    }
    // Brings the children in line with the flags and the current world. It changes no state of the
    // page, so it may be called as often as needed.
    void Refresh() {
        uint32_t faction = GUILD_FACTION_NONE, allianceFactionPoints = 0;
        GuildCliGetAllianceFaction(&faction, &allianceFactionPoints);
        CtlTextMlSetCodedText(Child(VN_GUILD_FACTION_CODE_DESCRIPTION),
                              TextEncode(DescriptionText(), {TextParam::Num(TEXT_PARAM_NUM1, allianceFactionPoints),
                                                             TextParam::Num(TEXT_PARAM_NUM1 + 1, Points()),
                                                             TextParam::Num(TEXT_PARAM_NUM1 + 2, kGift),
                                                             TextParam::Str(TEXT_PARAM_LITERAL1, m_name.c_str()),
                                                             TextParam::Str(TEXT_PARAM_LITERAL1 + 1, LeaderGuildName())}));
        // Shown and enabled are separate: with 5200 points the panel and button stay visible but
        // disabled during a request. If the points then drop to 200, the statistic's message hides
        // both.
        const bool full = CanExecute(), issued = (m_flags & FLAG_TRANSACTION_ISSUED) != 0;
        FrameShow(Child(VN_GUILD_FACTION_CODE_HEADER), Basic());
        FrameShow(Child(VN_GUILD_FACTION_CODE_PANEL), full);
        FrameShow(Child(VN_GUILD_FACTION_CODE_GIVE), full);
        FrameEnable(Child(VN_GUILD_FACTION_CODE_PANEL), !issued);
        FrameEnable(Child(VN_GUILD_FACTION_CODE_GIVE), full && (m_flags & FLAG_CONFIRMED) && !issued);
    }
    void Give() {
        // Enter in the panel gets here without going through the button, so the button's state, as
        // Refresh last set it, serves as the one gate for both ways.
        if (!FrameIsEnabled(Child(VN_GUILD_FACTION_CODE_GIVE)) || !FrameIsShown(Child(VN_GUILD_FACTION_CODE_GIVE)))
            return;
        ASSERTMSG(!(m_flags & FLAG_TRANSACTION_ISSUED), "!(m_flags & FLAG_TRANSACTION_ISSUED)");
        // The flag comes before the send: a reply arriving even during that call then finds the
        // page waiting, and the button is already disabled.
        m_flags |= FLAG_TRANSACTION_ISSUED;
        Refresh();
        VnWorldGet().sendGuildFaction(m_faction, kGift);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_GUILD_FACTION_CODE_PANEL:
            if (rec->notifyId == VN_GUILD_CONFIRM_NOTIFY_MATCH) {
                // Keeps the panel's result as a flag; the parameter is 1 for a match and 0 when it
                // is lost.
                m_flags = rec->param ? (m_flags | FLAG_CONFIRMED) : (m_flags & ~FLAG_CONFIRMED);
                Refresh();
            } else if (rec->notifyId == VN_GUILD_CONFIRM_NOTIFY_ENTER) {
                Give();
            }
            return 1;
        case VN_GUILD_FACTION_CODE_GIVE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Give();
            return 1;
        case VN_GUILD_FACTION_CODE_CLOSE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case UI_MSG_TRANSACTION_FAILED:
        case UI_MSG_TRANSACTION_DONE: {
            // VnPageOnReply works on a bool, so the flag is unpacked into a local and cleared
            // below by hand. A reply for another service returns 0 and leaves the request pending.
            // The rule's last 0 means that completion plays no sound.
            bool waiting = (m_flags & FLAG_TRANSACTION_ISSUED) != 0;
            const VnPageReplyRule rule{CHAR_TRANSACTION_GUILD_ADJUST_FACTION, VN_GUILD_FACTION_CODE_BOX, 0};
            if (VnPageOnReply(m_frameId, hdr.msgId, data, rule, &waiting)) {
                m_flags &= ~FLAG_TRANSACTION_ISSUED;
                Refresh();
            }
            break;
        }
        case CHAR_MSG_STAT: {
            // The number of the changed statistic travels in the pointer value itself; data must
            // not be dereferenced here.
            const uint32_t stat = uint32_t(reinterpret_cast<uintptr_t>(data));
            // Both statistics matter whichever faction the page is for, because the allegiance
            // compares the two.
            if (stat == 1 || stat == 3)
                Refresh();
            break;
        }
        case GUILD_MSG_JOINED:
        case GUILD_MSG_LEFT:
        case GUILD_MSG_FACTION:
            Refresh();
            break;
        case kMsgGetState:
            if (out)
                *static_cast<uint32_t*>(out) = m_flags;
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// The way in from outside, since both classes are local to this unit. The creation parameter must
// be the address of a VendorService for service 6; OnCreate asserts on it.
int32_t VnGuildFactionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<FactionPage>(hdr, data, out);
}

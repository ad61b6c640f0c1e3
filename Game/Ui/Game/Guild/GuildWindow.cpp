// The guild window and its navigator (see GuildWindow.h).
#include "Game/Ui/Game/Guild/GuildWindow.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Const/ConstChar.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlPages.h"
#include "Game/Ui/Game/Guild/GuildAlliancePage.h"
#include "Game/Ui/Game/Guild/GuildContext.h"
#include "Game/Ui/Game/Guild/GuildInvitations.h"
#include "Game/Ui/Game/Guild/GuildRosterPage.h"
#include "Game/Ui/Game/Guild/GuildStatusPage.h"
#include "Game/Ui/Game/Guild/GuildTexts.h"
#include "Game/Ui/Game/Guild/GuildTrans.h"
#include "Game/Ui/Game/Guild/GuildWorld.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiMsg.h"

#include <algorithm>
#include <cstring>

namespace {

// Only the window's single content child gets these styles, and BuildLayout places it; the
// navigator's own children are positioned by hand in OnLayout.
constexpr uint32_t kContentStyles = FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;
constexpr uint32_t kTextStyles = 0x90100, kButtonStyles = 0x40100;
constexpr uint32_t kTextHeader = 510, kTextStatus = 31242, kTextTravel = 511, kTextLeaveHall = 512;
constexpr uint32_t kTextNumber = 4, kTextNone = 537, kTextNoText = 100298;
// Indexed by page number, so the order must match the GUILD_PAGE_ values: roster 535, status 536,
// invitations 534, alliance 533.
constexpr uint32_t kPageTexts[GUILD_PAGES] = {535, 536, 534, 533};
constexpr uint32_t kMapTypeHall = 4, kRegionNoTravel = 1;
constexpr float kGap = 4, kMinLine = 20, kLineSpacing = 1.25f, kTravelWidth = 160;

// Used both to register the messages in OnCreate and to recognise them in OnMessage, so an entry
// added here takes effect in both places.
const uint32_t kStatusMsgs[] = {GUILD_MSG_ALLIANCE_ADDED, GUILD_MSG_ALLIANCE_REMOVED, GUILD_MSG_RECORD_COMPLETE,
                                GUILD_MSG_RECORD,         GUILD_MSG_STAT_A,           GUILD_MSG_STAT_B,
                                GUILD_MSG_STAT_C,         GUILD_MSG_FACTION};

FrameProc PageProc(uint32_t page) {
    switch (page) {
        case GUILD_PAGE_ROSTER: return GuildRosterPageProc;
        case GUILD_PAGE_STATUS: return GuildStatusPageProc;
        case GUILD_PAGE_INVITATIONS: return GuildInvitationsPageProc;
        default: return GuildAlliancePageProc;
    }
}

// Lives as the window's content while the player has a guild. It keeps no guild data: each refresh
// asks the guild client again and pushes the text into the child frames. Its one piece of state,
// m_travelled, ends with the instance when the window rebuilds its content.
class Navigator : public CtlInstance {
public:
    bool m_travelled = false;  // the travel button stays disabled until the navigator is rebuilt

    // The children come first because the refreshes at the end find them by their codes.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        FrameCreate(f, kTextStyles, GUILD_NAV_CODE_GUILD, CtlTextProc, 0, u"TxtGuild");
        FrameCreate(f, kTextStyles, GUILD_NAV_CODE_STATUS, CtlTextMlProc, 0, u"TxtStatus");
        FrameCreate(f, kButtonStyles, GUILD_NAV_CODE_TRAVEL, UiCtlBtnProc, 0, u"BtnTravel");
        const FrameId pages = FrameCreate(f, 0, GUILD_NAV_CODE_PAGES, UiCtlPageProc, 0, u"Pages");
        for (uint32_t page = 0; page < GUILD_PAGES; ++page)
            CtlPageAddPage(pages, TextEncodeId(kPageTexts[page]), 0, int32_t(page), PageProc(page), 0);
        // The tab comes from the context, which outlives the navigator; the modulo keeps it a
        // valid page, so a stored 5 would select page 1.
        if (GuildContextExists())
            CtlPageSelect(pages, int32_t(GuildContextGet()->selectedTab % GUILD_PAGES));
        for (uint32_t msg : kStatusMsgs)
            FrameRegisterMsg(f, msg);
        FrameRegisterMsg(f, GUILD_MSG_PROGRESS);
        FrameRegisterMsg(f, GUILD_MSG_DATA);
        RefreshHeader();
        RefreshStatus();
        RefreshTravel();
    }
    void RefreshHeader() {
        CtlTextSetCodedText(FrameGetChild(m_frameId, GUILD_NAV_CODE_GUILD), GuildNavHeaderText());
    }
    void RefreshStatus() {
        CtlTextMlSetCodedText(FrameGetChild(m_frameId, GUILD_NAV_CODE_STATUS), GuildNavStatusText());
    }
    // Text 0 hides the button. Enabling depends on m_travelled alone, so a refresh after a click
    // cannot bring the button back to life.
    void RefreshTravel() {
        const FrameId button = FrameGetChild(m_frameId, GUILD_NAV_CODE_TRAVEL);
        const uint32_t text = GuildNavTravelText();
        FrameShow(button, text != 0);
        if (text)
            CtlBtnSetCodedText(button, TextEncodeId(text));
        FrameEnable(button, !m_travelled);
    }
    // The text is computed again at the click because the map or the guild's progress may have
    // changed since the last refresh; it also decides the destination, 511 for the guild hall and
    // otherwise a way out of it.
    void Travel() {
        const uint32_t text = GuildNavTravelText();
        if (m_travelled || !text)
            return;
        if (text == kTextTravel) {
            // The broadcast hands out a pointer to this local array, which ends with the block, so
            // a receiver that needs the key later must copy it.
            uint32_t key[GUILD_KEY_BYTES / 4] = {};
            if (const uint8_t* k = GuildCliGetGuildKey())
                memcpy(key, k, GUILD_KEY_BYTES);
            FrameBroadcast(UI_MSG_TRAVEL_DISTRICT_KEY, key, nullptr);
        } else {
            FrameBroadcast(UI_MSG_TRAVEL_ANY, nullptr, nullptr);
        }
        m_travelled = true;
        if (FrameIsValid(m_frameId))
            FrameEnable(FrameGetChild(m_frameId, GUILD_NAV_CODE_TRAVEL), false);
    }
    // Top to bottom: the header with the travel button at its right, the
    // status line, then the tabs fill the rest (frame y grows upwards).
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // A button's art needs a little more than a line of text.
        const float line = std::max(kMinLine, FrameGetFontHeight(m_frameId) * kLineSpacing);
        const float buttonHeight = std::max(GUILD_BUTTON_HEIGHT, line);
        const float width = rec->x1 - rec->x0;
        const FrameId travel = FrameGetChild(m_frameId, GUILD_NAV_CODE_TRAVEL);
        // A hidden button takes no width and the header gets the whole row. Otherwise it takes a
        // third, at most 160: a width of 390 gives 130, a width of 600 gives 160.
        const float travelWidth = GuildNavTravelText() ? std::min(kTravelWidth, width / 3) : 0;
        float top = rec->y1 - buttonHeight;
        FrameSetRect(FrameGetChild(m_frameId, GUILD_NAV_CODE_GUILD), {rec->x0, top}, {width - travelWidth, buttonHeight});
        FrameSetRect(travel, {rec->x1 - travelWidth, top}, {travelWidth, buttonHeight});
        top -= 2 * line + kGap;
        FrameSetRect(FrameGetChild(m_frameId, GUILD_NAV_CODE_STATUS), {rec->x0, top}, {width, 2 * line});
        top -= kGap;
        // In a window too short for the rows above, the pages get height 0 instead of a negative
        // one.
        FrameSetRect(FrameGetChild(m_frameId, GUILD_NAV_CODE_PAGES), {rec->x0, rec->y0},
                     {width, std::max(0.0f, top - rec->y0)});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == GUILD_NAV_CODE_TRAVEL && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            Travel();
            return 1;
        }
        // Storing the tab here is what lets the next navigator open on it. A parameter outside the
        // pages is not stored, yet the notification still counts as handled.
        if (rec->childCode == GUILD_NAV_CODE_PAGES && rec->notifyId == CTL_PAGE_NOTIFY_SELECT) {
            if (GuildContextExists() && rec->param < GUILD_PAGES)
                GuildContextGet()->selectedTab = uint32_t(rec->param);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case GUILD_MSG_PROGRESS: {
                const auto* p = static_cast<const GuildMsgProgress*>(data);
                if (!p) {
                    LogWrite(LOG_ERROR, "Guild window: a level broadcast without data; ignored");
                    return 1;
                }
                // The message serves only as a trigger: the travel text reads the progress from
                // the guild client. Other guilds' progress is ignored because the button depends
                // on the player's own.
                if (p->guildId == GuildCliGetPlayerGuild())
                    RefreshTravel();
                return 1;
            }
            case GUILD_MSG_DATA:
                RefreshHeader();
                RefreshStatus();
                RefreshTravel();
                return 1;
            default:
                // A loop in the default branch, since the messages live in an array and not in
                // case labels; what is not listed goes on to the base.
                for (uint32_t msg : kStatusMsgs)
                    if (hdr.msgId == msg) {
                        RefreshStatus();
                        return 1;
                    }
                return FrameCallBase(hdr, data, out);
        }
    }
};

// Owns two things: the transaction manager, which lives exactly from OnCreate to OnDestroy, and
// one content child, which Build replaces as a whole instead of updating it.
class Window : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        // The manager has to exist before Build puts up the pages that begin transactions through
        // it.
        GuildTransactionMgrCreate();
        for (uint32_t msg : {uint32_t(GUILD_MSG_JOINED), uint32_t(GUILD_MSG_LEFT), uint32_t(GUILD_MSG_STATUS),
                             uint32_t(GUILD_MSG_REQUEST_FAILED)})
            FrameRegisterMsg(hdr.frameId, msg);
        Build();
    }
    void OnDestroy(const FrameMsgHdr&) { GuildTransactionMgrDestroy(); }
    // Safe to call repeatedly: the old content goes first, because the new one takes the same
    // child code. A fresh navigator also starts with m_travelled false, so the travel button works
    // again.
    void Build() {
        if (const FrameId old = FrameGetChild(m_frameId, GUILD_WINDOW_CODE_CONTENT))
            FrameDestroy(old);
        // Until the guild client has reported its status, guild 0 could not be told from "not
        // known yet", so the window stays empty; GUILD_MSG_STATUS leads back here.
        if (!GuildCliHasSeenStatus())
            return;
        if (GuildCliGetPlayerGuild())
            FrameCreate(m_frameId, kContentStyles, GUILD_WINDOW_CODE_CONTENT, GuildNavProc, 0, u"GuildNav");
        else
            FrameCreate(m_frameId, kContentStyles, GUILD_WINDOW_CODE_CONTENT, GuildInvitationsPageProc, 0,
                        u"GuildInviteIncoming-Unguilded");
        // The child was just created and has no place yet; a new layout pass runs BuildLayout for
        // it.
        FrameInvalidateLayout(m_frameId);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(GUILD_WINDOW_CODE_CONTENT, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case GUILD_MSG_JOINED:
            case GUILD_MSG_LEFT:
            case GUILD_MSG_STATUS: Build(); return 1;
            case GUILD_MSG_REQUEST_FAILED:
                // The window only passes the result on; the manager finds the transaction by its
                // id and shows the outcome.
                if (const auto* r = static_cast<const GuildMsgFailed*>(data))
                    GuildTransactionOnResult(r->transaction, r->reason);
                else
                    LogWrite(LOG_ERROR, "Guild window: a transaction result without data; ignored");
                return 1;
            default: return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

// The caller casts an unsigned value to int32_t, so 0xFFFFFFFE arrives as -2 and has a text.
// Values without a case, such as -1 or 7, give kTextNoText.
uint32_t GuildStatusKindText(int32_t kind) {
    switch (kind) {
        case 0: return 2576;
        case 1: return 2580;
        case 2: return 2578;
        case 3: return 2581;
        case 4: return 2579;
        case 5:
        case 6: return 2577;
        case -2: return 2575;
        default: return kTextNoText;
    }
}

// A missing name or tag becomes an empty string, so the header always receives both of its
// parameters.
TextCodedString GuildNavHeaderText() {
    const char16_t* name = GuildCliGetName(0);
    const char16_t* tag = GuildCliGetTag(0);
    return TextEncode(kTextHeader, {TextParam::Str(TEXT_PARAM_LITERAL1, name ? name : u""),
                                    TextParam::Str(TEXT_PARAM_LITERAL1 + 1, tag ? tag : u"")});
}

TextCodedString GuildNavStatusText() {
    // These initial values stand for "no faction, no points" if the call below leaves them
    // untouched.
    uint32_t faction = GUILD_FACTION_NONE, points = 0;
    GuildCliGetAllianceFaction(&faction, &points);
    const uint32_t statC = GuildCliGetGuildStatC(0);
    // A value of 0 is shown as the "none" text, not as a number; 12 would be the number text with
    // 12 in it.
    const TextCodedString thirdText =
        statC ? TextEncode(kTextNumber, {TextParam::Num(1, statC)}) : TextEncodeId(kTextNone);
    // Two ways lead to the "none" text: a faction that is not below GUILD_FACTION_NONE, which is
    // never looked up, and one whose lookup yields 0.
    const uint32_t factionText = faction < GUILD_FACTION_NONE ? ConstCharGetFactionTextId(faction) : 0;
    const TextCodedString factionCoded = TextEncodeId(factionText ? factionText : kTextNone);
    // Numbers and nested texts use separate parameter ranges: 1 to 3 are stat A, the alliance's
    // points and stat B; the coded ones are the status kind, stat C and the faction, in that
    // order.
    return TextEncode(kTextStatus,
                      {TextParam::Num(1, GuildCliGetGuildStatA(0)), TextParam::Num(2, points),
                       TextParam::Num(3, GuildCliGetGuildStatB(0)),
                       TextParam::Coded(TEXT_PARAM_CODED1,
                                        TextEncodeId(GuildStatusKindText(int32_t(GuildCliGetGuildStatD(0))))),
                       TextParam::Coded(TEXT_PARAM_CODED1 + 1, thirdText),
                       TextParam::Coded(TEXT_PARAM_CODED1 + 2, factionCoded)});
}

// The one place that decides about travel: visibility, width, label and click all follow from it.
// Too little progress or region 1 gives 0. Map type 4 gives 512 while flag 2 is unset; with the
// flag set, or on another map type, it gives 511.
uint32_t GuildNavTravelText() {
    const GuildWorld& world = GuildWorldGet();
    if (GuildCliGetProgress(0) < GUILD_PROGRESS_HALL || world.mapRegion() == kRegionNoTravel)
        return 0;
    return world.mapType() == kMapTypeHall && !GuildCliHasFlag2(0) ? kTextLeaveHall : kTextTravel;
}

int32_t GuildWindowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Window>(hdr, data, out);
}

int32_t GuildNavProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Navigator>(hdr, data, out);
}

// The navigator also copes without a guild UI context, but then the chosen tab is neither restored
// nor remembered.
void GuildInstall() {
    GuildContextInstall();
    GmViewRegisterWindowProc(GM_WINDOW_GUILD, GuildWindowProc);
}

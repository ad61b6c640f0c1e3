// The service window (see VnFrame.h).
#include "Game/Ui/Game/Vendor/VnFrame.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDlg.h"
#include "Game/Ui/Controls/UiCtlPages.h"
#include "Game/Ui/Game/Vendor/VnGuildPages.h"
#include "Game/Ui/Game/Vendor/VnPages.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmWindows.h"
#include "Game/Ui/UiError.h"

#include <cmath>

namespace {

// Turns a service offer from an agent into a tab page of a window. VendorInstall hooks OnDialogue
// into the view; each offer is decoded by VendorServiceFromDialogue, and VendorOpenService finds
// or opens the window and sends it the record. The Vendor window then adds the page that kTabs
// names for the service. Pages share VnPageSubscribeReplies and VnPageOnReply for the server's
// answers and VnPageClose to shut the window. Offer records borrow the message's memory, so all of
// this has to finish within the call that delivers the message.
constexpr uint32_t kTabStyles = 0x2280;
// Tab text for the service number that has no page procedure.
constexpr uint32_t kNoText = 100298;
constexpr uint32_t kTextNoAgentName = 3;
constexpr uint32_t kVendorPref = 95;
constexpr uint32_t kBigLayoutClassFlag = UI_CTL_DLG_NO_PLACE_NOTIFY;
// Sent by VnPageClose and recognised in Vendor::OnNotify, where it arrives inside a
// CtlPageNotifyRec.
constexpr uint32_t kPageNotifyClose = 7;

// Service number -> page procedure and tab text.
VendorTabDesc kTabs[CHAR_TRANSACTIONS] = {
    {VnAcctNameSetProc, 58765},  {VnBuyProc, 964},          {VnCollectProc, 968},
    {VnCraftProc, 972},          {VnCustomizeProc, 977},      {VnGuildServicesProc, 980},
    {VnGuildFactionProc, 1008},   {nullptr, kNoText},        {VnGuildRegisterProc, 1023},
    {VnGuildTabardProc, 1036},   {VnLearnSkillProc, 1038},   {VnSellProc, 1045},
    {VnTradeBuyProc, 1049},      {VnTradeSellProc, 1056}, {VnUnlockHeroProc, 36206},
    {VnUnlockItemProc, 1071},   {VnUnlockSkillProc, 1077},
};

// Reason -> refusal text; reason 2 depends on the service.
const uint32_t kRefusals[] = {1084, 58771, 1084, 1083, 1084, 1085, 1086, 1088, 1089, 1087,
                              1055, 1064,  1035, 1084, 1034, 1091, 1084, 1090, 1092, 1093};
// Used for reasons past the end of the table, 20 and up, and for reason 2 where the service has no
// text of its own.
constexpr uint32_t kRefusalOther = 1084;

// These two services get the larger window form, and their window does not take the saved
// placement.
bool BigLayout(uint32_t service) {
    return service == CHAR_TRANSACTION_GUILD_REGISTER || service == CHAR_TRANSACTION_GUILD_TABARD;
}

// The window itself: a tab control that fills it, with one page added for each VENDOR_MSG_SERVICE
// that carries a valid record.
class Vendor : public CtlInstance {
public:
    // Also the code of the next page. Codes run from 0 without gaps, which the loop in OnNotify
    // and VendorGetPageCount rely on.
    uint32_t m_pageCount = 0;

    // No service is read here; the first page comes with the first VENDOR_MSG_SERVICE.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameCreate(hdr.frameId, kTabStyles, VENDOR_CODE_PAGES, UiCtlPageProc, 0, nullptr);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(VENDOR_CODE_PAGES, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    // The tab control is the only child, so a notice from anything else is asserted. Notices with
    // no special handling are still answered with 1.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        ASSERTMSG(rec->childCode == VENDOR_CODE_PAGES, "msg.controlId == CTL_PAGE");
        const FrameId tabs = FrameGetChild(m_frameId, VENDOR_CODE_PAGES);
        // Pages get VENDOR_MSG_SERVICE with null data as the sign to reset, the same message that
        // brings this window an offer when data is set.
        if (rec->notifyId == CTL_PAGE_NOTIFY_SELECT) {
            // Pages holding a pending exchange reset on it; the others ignore it.
            for (uint32_t code = 0; code < m_pageCount; ++code)
                if (const FrameId page = CtlPageGetPageFrame(tabs, int32_t(code)))
                    FrameSend(page, VENDOR_MSG_SERVICE, nullptr, nullptr);
            return 1;
        }
        if (rec->notifyId == CTL_PAGE_NOTIFY_PAGE) {
            const auto* page = reinterpret_cast<const CtlPageNotifyRec*>(rec->param);
            if (page && page->notifyId == kPageNotifyClose) {
                // Returns at once, because the window this object serves has just been destroyed,
                // along with its pages.
                FrameDestroy(m_frameId);
                return 1;
            }
        }
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Null data is no offer here and goes to the base.
        if (hdr.msgId != VENDOR_MSG_SERVICE || !data)
            return FrameCallBase(hdr, data, out);
        const auto* service = static_cast<const VendorService*>(data);
        // Must come before kTabs is indexed, since the number comes from the record and could lie
        // outside the table.
        if (!VendorServiceIsValid(service->service)) {
            LogWrite(LOG_ERROR, "Vendor: service %u has no page; offer dropped", service->service);
            return 1;
        }
        const VendorTabDesc& tab = kTabs[service->service];
        const FrameId tabs = FrameGetChild(m_frameId, VENDOR_CODE_PAGES);
        // The page copies what it keeps during this call, while the record lives.
        CtlPageAddPage(tabs, TextEncodeId(tab.tabText), 0, int32_t(m_pageCount++), tab.proc,
                       reinterpret_cast<uintptr_t>(service));
        // The new page changes what the window has to lay out.
        FrameInvalidateLayout(m_frameId);
        LogWrite(LOG_DEBUG, "Vendor: page %u for service %u", m_pageCount, service->service);
        return 1;
    }
};

}  // namespace

// The range test comes first, so kTabs is not read past its end. A number in range without a
// procedure is invalid too.
bool VendorServiceIsValid(uint32_t service) {
    return service < CHAR_TRANSACTIONS && kTabs[service].proc;
}

// The entry may have a null procedure; only the range is asserted.
const VendorTabDesc& VendorGetTab(uint32_t service) {
    ASSERTMSG(service < CHAR_TRANSACTIONS, "service < arrsize(VendorTabDesc)");
    return kTabs[service];
}

// Returns the old procedure so that the caller can put it back. The table is shared by all vendor
// windows, and a change affects pages added afterwards, not those already open.
FrameProc VendorSetPageProc(uint32_t service, FrameProc proc) {
    ASSERTMSG(service < CHAR_TRANSACTIONS && service != CHAR_TRANSACTION_NONE, "a service with a page");
    ASSERTMSG(proc, "proc");
    const FrameProc previous = kTabs[service].proc;
    kTabs[service].proc = proc;
    return previous;
}

// Reason 2 gives 58770 for an account name, 1033 for a guild registration and 1084 otherwise.
// Other reasons index the table: 3 gives 1083, 19 gives 1093 and 20 falls back to 1084.
uint32_t VnTransactErrorText(uint32_t service, uint32_t reason) {
    if (reason == 2) {
        if (service == CHAR_TRANSACTION_ACCOUNT_NAME)
            return 58770;
        if (service == CHAR_TRANSACTION_GUILD_REGISTER)
            return 1033;
        return kRefusalOther;
    }
    return reason < std::size(kRefusals) ? kRefusals[reason] : kRefusalOther;
}

// Fills the record from the payload according to the relay row it came by. The head supplies the
// common fields, and the switch adds what the service's own row carries. Item lists, skill pairs
// and words point into the payload, so the record must not outlive it. On false the record is
// blank again.
bool VendorServiceFromDialogue(uint32_t relayRow, const void* payload, VendorService* service) {
    ASSERTMSG(service, "service");
    *service = VendorService{};
    if (!payload)
        return false;
    // The head is read first to learn the kind, and the casts below look at the same payload, so
    // every record must begin with this head.
    const auto* head = static_cast<const CharMsgDialogueHead*>(payload);
    if (!VendorServiceIsValid(head->kind)) {
        LogWrite(LOG_ERROR, "Vendor: service %u has no page; offer dropped", head->kind);
        return false;
    }
    *service = VendorService{head->kind, head->agent, head->value, head->agentNew, 1.0f, 0, nullptr};
    // A case that returns true accepts the offer. One that breaks falls to the error after the
    // switch, which drops it.
    switch (head->kind) {
    case CHAR_TRANSACTION_BUY: {
        // The price factor and the items come only with row 0xc9, so a purchase by any other row
        // is dropped.
        if (relayRow != 0xc9)
            break;
        const auto* offer = static_cast<const CharMsgDialogueFloat*>(payload);
        service->priceFactor = offer->value;
        service->count = offer->count;
        service->items = offer->values;
        return true;
    }
    case CHAR_TRANSACTION_COLLECT:
        if (relayRow == 0xc4) {
            // The rewards, the collector's words and the trophy item.
            const auto* offer = static_cast<const CharMsgDialogueText*>(payload);
            service->count = offer->count;
            service->items = offer->values;
            service->words = offer->text;
            service->trophy = offer->first;
        }
        // Any other row except 0 is accepted with the head's fields alone, so the page must cope
        // with no rewards and no trophy. The trade, skill and craft cases follow the same pattern.
        if (relayRow)
            return true;
        break;
    case CHAR_TRANSACTION_TRADE_BUY:
    case CHAR_TRANSACTION_TRADE_SELL:
        if (relayRow == 0xcc) {
            const auto* offer = static_cast<const CharMsgDialogueBytes*>(payload);
            // Only row 0xcc sets the trader kind and the unit; with other rows both keep the
            // record's defaults.
            service->traderKind = offer->value;
            // A unit of 0 would divide by zero; one item per trade instead.
            service->tradeUnit = offer->a ? offer->a : 1;
        }
        if (relayRow)
            return true;
        break;
    case CHAR_TRANSACTION_LEARN_SKILL:
        if (relayRow == 0xca) {
            // Each offer is two words {skill, flag}.
            static_assert(sizeof(CharDialogueFlagged) == 2 * sizeof(uint32_t));
            const auto* offer = static_cast<const CharMsgDialogueFlagged*>(payload);
            // Counts offers, not words: offer i has its skill at word 2i and its flag at 2i + 1,
            // so 3 offers span 6 words.
            service->count = offer->count;
            service->skillPairs = reinterpret_cast<const uint32_t*>(offer->pairs);
        }
        if (relayRow)
            return true;
        break;
    case CHAR_TRANSACTION_CRAFT:
        if (relayRow == 0xc6) {
            // The craftable items.
            const auto* offer = static_cast<const CharMsgDialogueList*>(payload);
            service->count = offer->count;
            service->items = offer->values;
        }
        if (relayRow)
            return true;
        break;
    case CHAR_TRANSACTION_GUILD_ADD_SERVICE:
        // The masks are needed to build the page, so a row without them is refused.
        if (relayRow == 0xc7) {
            const auto* offer = static_cast<const CharMsgDialoguePair*>(payload);
            service->offeredMask = offer->first;
            service->ownedMask = offer->second;
            return true;
        }
        break;
    case CHAR_TRANSACTION_GUILD_ADJUST_FACTION:
        // The faction amount comes with this row only.
        if (relayRow == 0xc8) {
            service->faction = static_cast<const CharMsgDialogueValue*>(payload)->value;
            return true;
        }
        break;
    // These three use nothing beyond the head, and 0xc2 is the one row accepted for them.
    case CHAR_TRANSACTION_ACCOUNT_NAME:
    case CHAR_TRANSACTION_CUSTOMIZE:
    case CHAR_TRANSACTION_SELL:
        if (relayRow == 0xc2)
            return true;
        break;
    default:
        // The pages of the other services read only the head so far.
        if (relayRow)
            return true;
        break;
    }
    // Reached by every break above. The record is blanked afterwards, so a caller who ignores the
    // result finds no half-filled offer or borrowed pointer.
    LogWrite(LOG_ERROR, "Vendor: service %u offered by row 0x%x, which does not carry its data; offer dropped",
             head->kind, relayRow);
    *service = VendorService{};
    return false;
}

int32_t VendorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Vendor>(hdr, data, out);
}

// Gives 0 for no window or for one that is not a vendor window. The class test compares with
// VendorProc, so both dialogs registered in VendorInstall qualify.
uint32_t VendorGetPageCount(FrameId window) {
    if (!window || !FrameHasClass(window, VendorProc))
        return 0;
    uint32_t count = 0;
    // The tab control's pages are codes 0..count-1 in arrival order.
    const FrameId tabs = FrameGetChild(window, VENDOR_CODE_PAGES);
    // Stops at the first code without a page, so the answer is right only while codes have no
    // gaps.
    while (tabs && CtlPageGetPageFrame(tabs, int32_t(count)))
        ++count;
    return count;
}

// Opens the window for an agent's first offer and adds later ones to it as further tabs. Returns 0
// when the view is missing, the service has no page or the dialog cannot be shown.
FrameId VendorOpenService(FrameId view, const VendorService& service) {
    if (!view || !VendorServiceIsValid(service.service)) {
        LogWrite(LOG_ERROR, "Vendor: service %u has no page; offer dropped", service.service);
        return 0;
    }
    // Guild faction has a dialog of its own, so its window can stand beside an ordinary vendor
    // window.
    const uint32_t dialog =
        service.service == CHAR_TRANSACTION_GUILD_ADJUST_FACTION ? GM_WINDOW_NPC_SERVICE : GM_WINDOW_VENDOR;
    FrameId window = DialogGetFrame(view, dialog);
    // A record marked first starts a new set of offers. The old window is closed so that its tabs
    // do not mix with the new ones.
    if (window && service.first) {
        DialogShow(view, dialog, false, 0);
        window = 0;
    }
    const bool big = BigLayout(service.service);
    if (!window) {
        window = DialogShow(view, dialog, true, 0);
        if (!window)
            return 0;
        // The large form is applied without the saved placement, which only the ordinary form
        // restores.
        if (big) {
            FrameSubclassFlags(window, UiCtlDlgProc, kBigLayoutClassFlag, 0);
            FrameApplyForm(view, u"GmView-Vendor-Big");
        } else {
            FrameApplyForm(view, u"GmView-Vendor");
            DialogApplySavedPlacement(window, false, false, kVendorPref);
        }
        // Remembers whether the large form is in use, so a later offer enlarges the window at most
        // once. Nothing sets it back to 0 while the window lives.
        FrameSetUserData(window, big ? 1 : 0);
        const TextCodedString name = VnWorldGet().agentName(service.agent);
        // Set only when the window is opened, so pages added later keep the first offer's title.
        // An empty name is replaced by a stock text.
        FrameSetTitle(window, name ? name : TextEncodeId(kTextNoAgentName));
    } else if (big && !FrameGetUserData(window)) {
        // An ordinary window that receives a large service grows in place and keeps the tabs it
        // has.
        FrameSubclassFlags(window, UiCtlDlgProc, kBigLayoutClassFlag, 0);
        FrameApplyForm(view, u"GmView-Vendor-Big");
        FrameSetUserData(window, 1);
    }
    // Sent, not stored: Vendor::OnMessage adds the page before this returns, which matters because
    // the record and its lists are borrowed. It reads the record as const, so the cast changes
    // nothing.
    FrameSend(window, VENDOR_MSG_SERVICE, const_cast<VendorService*>(&service), nullptr);
    return window;
}

namespace {

// The record is a local that points into the payload, and both are done with once
// VendorOpenService returns. The relay supplies the row, which the payload does not carry.
void OnDialogue(FrameId view, const void* payload) {
    VendorService service;
    if (VendorServiceFromDialogue(CharRelayDialogueRow(), payload, &service))
        VendorOpenService(view, service);
}

}  // namespace

// Both dialogs use the same window procedure and differ only in their id. An offer reaches this
// code only after the handler is set.
void VendorInstall() {
    GmViewRegisterWindowProc(GM_WINDOW_VENDOR, VendorProc);
    GmViewRegisterWindowProc(GM_WINDOW_NPC_SERVICE, VendorProc);
    GmViewSetServiceOfferHandler(OnDialogue);
}

// Returns 0 when the reply is not for this page, 1 for a refusal and 2 for a success. Several
// pages can hear the same broadcast, so both the wait flag and the service must match. A page
// waiting on a purchase therefore ignores a customizing reply and goes on waiting.
uint32_t VnPageOnReply(FrameId page, uint32_t msgId, const void* data, const VnPageReplyRule& rule, bool* waiting) {
    ASSERTMSG(waiting, "waiting");
    if (!data || !*waiting)
        return 0;
    if (msgId == UI_MSG_TRANSACTION_FAILED) {
        const auto* reply = static_cast<const CharMsgKindValue*>(data);
        if (reply->kind != rule.service)
            return 0;
        *waiting = false;
        LogWrite(LOG_DEBUG, "Vendor: service %u refused for reason %u", rule.service, reply->value);
        // A box left from an earlier refusal is removed first, so its child code is free for the
        // new one.
        if (const FrameId old = FrameGetChild(page, rule.boxCode))
            FrameDestroy(old);
        UiMessageBoxCreate(page, rule.boxCode, TextEncodeId(VnTransactErrorText(rule.service, reply->value)), false,
                           false);
        return 1;
    }
    if (msgId == UI_MSG_TRANSACTION_DONE) {
        const auto* reply = static_cast<const CharMsgByte*>(data);
        if (reply->byte != rule.service)
            return 0;
        *waiting = false;
        LogWrite(LOG_DEBUG, "Vendor: service %u done", rule.service);
        // A rule with sound 0 finishes silently.
        if (rule.doneSound)
            VnWorldGet().playSound(rule.doneSound);
        return 2;
    }
    return 0;
}

// A page calls this while it is being created, so that VnPageOnReply gets to see both kinds of
// reply.
void VnPageSubscribeReplies(FrameId page) {
    FrameRegisterMsg(page, UI_MSG_TRANSACTION_FAILED);
    FrameRegisterMsg(page, UI_MSG_TRANSACTION_DONE);
}

// The notice goes through the tab control to Vendor::OnNotify, which destroys the window. The page
// may be gone when this returns, so callers should return without touching it.
void VnPageClose(FrameId page) {
    FrameNotify(page, kPageNotifyClose, 0, nullptr);
}

namespace {

// Child codes within the page below, separate from those of other pages.
constexpr uint32_t kStandInHelp = 0, kStandInExit = 1;
constexpr uint32_t kTextClose = 967;

// A minimal page that shows the service's tab text in its middle and an exit button, and sends no
// request.
class StandInPage : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        const FrameId help = FrameCreate(hdr.frameId, 0x40000, kStandInHelp, CtlTextProc, 0, u"TxtHelp");
        // The number is checked against the table before it is used. Without a record the help
        // text simply stays unset.
        if (service && service->service < CHAR_TRANSACTIONS)
            CtlTextSetCodedText(help, TextEncodeId(kTabs[service->service].tabText));
        const FrameId exit = FrameCreate(hdr.frameId, 0x40000, kStandInExit, UiCtlBtnProc, 0, u"BtnExit");
        CtlBtnSetCodedText(exit, TextEncodeId(kTextClose));
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(kStandInHelp, CLayout::PLACE_CENTER, CLayout::PLACE_CENTER, true)->SetMargins(10, 10, 10, 10);
        layout.AddFrame(kStandInExit, CLayout::PLACE_FAR, CLayout::PLACE_FAR, true)->SetMargins(10, 10, 10, 10);
        layout.EndGroup();
    }
    // Only a click on the exit button is handled; other notices and a missing record go to the
    // base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == kStandInExit && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            VnPageClose(m_frameId);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

}  // namespace

// Takes the same creation parameter as the other pages, a VendorService pointer, but also accepts
// none.
int32_t VnStandInPageProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<StandInPage>(hdr, data, out);
}

// The guild services page (see VnGuildPages.h): the additions a registrar
// sells to the player's guild, one entry per offered service with its
// price or its owned mark, the selected one in detail, and the buy button
// deciding by the rules of VnGuildRules.h. A bought service is owned at
// once; the window stays open.
#include "Game/Ui/Game/Vendor/VnGuildPages.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Game/Vendor/VnControls.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnGuildRules.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"
#include "Game/Ui/UiError.h"
#include "Game/Ui/Controls/UiTip.h"

#include <algorithm>

namespace {

constexpr uint32_t kTextHeader = 985, kTextBuy = 982, kTextClose = 967, kTextOwned = 981, kTextBought = 1834;
constexpr uint32_t kTextGold = 765;
constexpr uint32_t kColorNormal = 0xFFF0F0F0, kColorSelected = 0xFFFFEAB8;
constexpr uint32_t kOwnedTextStyle = 4, kDetailNameStyle = 7, kChatChannel = 10;
constexpr float kButtonWidth = 120, kMargin = 8, kDetailHeight = 150, kEntryMin = 24;
// A message private to this page: VnGuildServicesGetBuyButton sends it and ServicesPage::OnMessage
// answers it. The number must stay distinct from the other messages the page handles.
constexpr uint32_t kMsgGetBuyButton = 90;

// Creation parameter of a list row, passed by address from a local in the page's loop.
// ServiceEntry::OnCreate copies both values out and keeps no pointer to it.
struct EntryParam {
    uint32_t service;
    bool owned;
};

// A number past the table is allowed and gives the text for no service.
TextCodedString ServiceName(uint32_t service) {
    return TextEncodeId(VnGuildServiceNameText(service));
}

// One service, in the list or (style VN_GUILD_SERVICE_STYLE_DETAIL) in the
// detail pane.
class ServiceEntry : public CtlInstance {
public:
    uint32_t m_service = VN_GUILD_SERVICE_NONE;
    bool m_owned = false;

    // The frame's style, fixed by whoever creates it, decides between the two forms. It selects
    // the children, the layout, the height and the answer to the mouse.
    bool Detail() const { return FrameTestStyles(m_frameId, VN_GUILD_SERVICE_STYLE_DETAIL); }
    // The children must exist before the call to Show at the end, which finds them by code and
    // fills them in.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        const FrameId owned = FrameCreate(f, 0x100, VN_GUILD_SERVICE_CODE_OWNED, CtlTextProc, 0, u"TxtOwned");
        FrameSetTextStyle(owned, kOwnedTextStyle);
        CtlTextSetCodedText(owned, TextEncodeId(kTextOwned));
        const FrameId name = FrameCreate(f, 0x100, VN_GUILD_SERVICE_CODE_NAME, CtlTextProc, 0, u"TxtName");
        if (Detail()) {
            FrameSetTextStyle(name, kDetailNameStyle);
            FrameCreate(f, 0x100, VN_GUILD_SERVICE_CODE_DESCRIPTION, CtlTextMlProc, 0, u"TxtDescription");
        } else {
            // Only a row gets the selection mark and the mouse flags. The detail pane has neither,
            // so code that looks for the mark must accept that it is absent.
            const FrameId selection = FrameCreate(f, 0, VN_GUILD_SERVICE_CODE_SELECTION, VnSelectionProc, 0, nullptr);
            FrameSetLayer(selection, 0);
            FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
        }
        CtlTextSetColor(name, kColorNormal);
        FrameCreate(f, 0, VN_GUILD_SERVICE_CODE_GOLD, GmGoldProc, 0, u"Gold");
        // The page creates the detail pane with parameter 0, so it starts with no service until
        // Decide sends it one.
        if (const auto* p = reinterpret_cast<const EntryParam*>(param))
            Show(p->service, p->owned);
        else
            Show(VN_GUILD_SERVICE_NONE, false);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        layout.AddFrame(VN_GUILD_SERVICE_CODE_NAME, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(kMargin, 2, kMargin, 2);
        // The price and the owned mark both sit at the far end of the row. Show makes at most one
        // of them visible, so they do not compete for the place.
        layout.AddFrame(VN_GUILD_SERVICE_CODE_GOLD, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(kMargin, 2, kMargin, 2);
        layout.AddFrame(VN_GUILD_SERVICE_CODE_OWNED, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(kMargin, 2, kMargin, 2);
        layout.EndGroup();
        if (Detail())
            layout.AddFrame(VN_GUILD_SERVICE_CODE_DESCRIPTION, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
                ->SetMargins(kMargin, kMargin, kMargin, 2);
        layout.EndGroup();
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = CtlInstance::OnMeasure(hdr, rec);
        // Replaces the height the base call measured, so it has to follow that call. The extra 4
        // belongs to list rows only: a font height of 16 gives max(24, 32) + 4 = 36, while the
        // detail pane stays at 150.
        rec->desired[1] = Detail() ? kDetailHeight : std::max(kEntryMin, 2 * FrameGetFontHeight(m_frameId)) + 4;
        return result;
    }
    // Creation and both update messages end here, so the stored service and owned flag always
    // match what the children show. With no service, the price and the owned mark are both hidden.
    void Show(uint32_t service, bool owned) {
        m_service = service;
        m_owned = owned;
        const FrameId f = m_frameId;
        const bool any = service < GUILD_SERVICES;
        // Any number past the table is folded into GUILD_SERVICES, which reads as no service.
        CtlTextSetCodedText(FrameGetChild(f, VN_GUILD_SERVICE_CODE_NAME), ServiceName(any ? service : GUILD_SERVICES));
        FrameSend(FrameGetChild(f, VN_GUILD_SERVICE_CODE_GOLD), GOLD_MSG_SET_AMOUNT,
                  reinterpret_cast<void*>(uintptr_t(VnGuildServicePrice(service))), nullptr);
        FrameShow(FrameGetChild(f, VN_GUILD_SERVICE_CODE_GOLD), any && !owned);
        FrameShow(FrameGetChild(f, VN_GUILD_SERVICE_CODE_OWNED), any && owned);
        // Rows have no description child, so the lookup gives 0 and this step is passed over.
        if (const FrameId description = FrameGetChild(f, VN_GUILD_SERVICE_CODE_DESCRIPTION))
            CtlTextMlSetCodedText(description, TextEncodeId(VnGuildServiceDescriptionText(service)));
    }
    // A press of button 0 over a row is only reported to the parent, as a click or a double click;
    // the row does not mark itself selected. The mark comes back later as a SELECT or DESELECT
    // message. Other presses, and those on the detail pane, go to the base.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (!Detail() && rec && rec->button == 0 && rec->over) {
            FrameNotify(m_frameId,
                        (rec->clickFlags & FRAME_CLICK_DOUBLE) ? VN_ITEM_NOTIFY_DOUBLE_CLICK : VN_ITEM_NOTIFY_CLICK, 0,
                        nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case VN_GUILD_SERVICE_MSG_DESELECT:
        case VN_GUILD_SERVICE_MSG_SELECT: {
            const bool selected = hdr.msgId == VN_GUILD_SERVICE_MSG_SELECT;
            CtlTextSetColor(FrameGetChild(m_frameId, VN_GUILD_SERVICE_CODE_NAME), selected ? kColorSelected : kColorNormal);
            if (const FrameId selection = FrameGetChild(m_frameId, VN_GUILD_SERVICE_CODE_SELECTION))
                FrameSend(selection, VN_SELECTION_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(selected)), nullptr);
            return 1;
        }
        // This message changes the owned flag and keeps the service, while SHOW below does the
        // reverse. A sender that moves to another service must therefore send both, or the old
        // flag stays with the new service.
        case VN_GUILD_SERVICE_MSG_OWNED:
            Show(m_service, reinterpret_cast<uintptr_t>(data) != 0);
            return 1;
        case VN_GUILD_SERVICE_MSG_SHOW:
            Show(uint32_t(reinterpret_cast<uintptr_t>(data)), m_owned);
            return 1;
        // The out buffer must have room for two uint32_t: the service first, then 1 or 0 for
        // owned.
        case VN_GUILD_SERVICE_MSG_GET:
            if (out)
                static_cast<uint32_t*>(out)[0] = m_service, static_cast<uint32_t*>(out)[1] = m_owned ? 1 : 0;
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

int32_t ServiceEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<ServiceEntry>(hdr, data, out);
}

class ServicesPage : public CtlInstance {
public:
    // The page's own copy of the owned mask, one bit per service. It is taken from the vendor's
    // record at creation and gains a bit with each successful purchase.
    uint32_t m_owned = 0;
    // The service asked for and not yet answered, or VN_GUILD_SERVICE_NONE. Buy sets it and
    // OnReply clears it, and while it is set no second purchase can start.
    uint32_t m_pendingService = VN_GUILD_SERVICE_NONE;
    // The result of the latest Decide. Buy acts on it, so whatever changes the selection, the
    // gold, the owned mask or the pending service must be followed by a new Decide.
    VnGuildBuyButton m_button{};

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        // The parameter must be the record of this kind of transaction, since both masks are read
        // from it.
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_GUILD_ADD_SERVICE,
                  "tabDesc->service == CHAR_TRANSACTION_GUILD_ADD_SERVICE");
        // Must be set before the list is filled, because the loop below takes each row's owned
        // mark from it.
        m_owned = service->ownedMask;
        const FrameId f = hdr.frameId;
        CtlTextSetCodedText(FrameCreate(f, 0x100, VN_GUILD_SERVICES_CODE_HEADER, CtlTextProc, 0, u"TxtHeader"),
                            TextEncodeId(kTextHeader));
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_GUILD_SERVICES_CODE_BUY, UiCtlBtnProc, 0, u"BtnBuy"),
                           TextEncodeId(kTextBuy));
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_GUILD_SERVICES_CODE_CLOSE, UiCtlBtnProc, 0, u"BtnClose"),
                           TextEncodeId(kTextClose));
        // The view is the page's child and the list is the view's content, so List() reaches the
        // list in two steps.
        const FrameId view = FrameCreate(f, 0x20000, VN_GUILD_SERVICES_CODE_LIST, UiCtlViewProc, 0, u"ListServices");
        const FrameId list = CtlViewCreateContent(view, 0x18000, CtlFrameListProc, 0);
        FrameSubclass(list, CtlFrameListSelProc, 0);
        FrameCreate(f, VN_GUILD_SERVICE_STYLE_DETAIL, VN_GUILD_SERVICES_CODE_DETAIL, ServiceEntryProc, 0, u"Detail");
        VnPageSubscribeReplies(f);
        // A change of gold can turn the button on or off without any click, so the page listens
        // for it and decides again.
        FrameRegisterMsg(f, ITEM_BROADCAST_GOLD);
        // Only the service bits of the offered mask name services; a
        // server's higher bits are left out.
        for (const VnGuildServiceEntry& e : VnGuildServiceEntries(service->offeredMask, m_owned)) {
            ASSERTMSG(!CtlFrameListGetItemFrameId(list, e.service), "a service listed once");
            // The service number is also the item's code in the list. That is why Selection can
            // return the list's code as a service, and why the same number must not be added
            // twice.
            const EntryParam p{e.service, e.owned};
            CtlFrameListAddItem(list, 0, e.service, ServiceEntryProc, reinterpret_cast<uintptr_t>(&p));
        }
        // Comes last because it looks up the list, the button and the detail pane made above. With
        // nothing selected it leaves the button disabled without a tooltip and hides the detail
        // pane.
        Decide();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_GUILD_SERVICES_CODE_HEADER, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(kMargin, 4, kMargin, kMargin);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        // Both buttons are placed from the far side, Close first. Close has a third margin of 8
        // where Buy has 4.
        for (uint32_t code : {VN_GUILD_SERVICES_CODE_CLOSE, VN_GUILD_SERVICES_CODE_BUY}) {
            CLayout::SizeNode* node = layout.AddFrame(code, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
            node->SetDims({kButtonWidth, 0}, CLayout::DIMS_MIN);
            node->SetMargins(4, kMargin, code == VN_GUILD_SERVICES_CODE_CLOSE ? kMargin : 4, 4);
        }
        layout.EndGroup();
        // The detail pane takes a fixed 150 at the far end of the column, the same height the
        // entry measures for itself. The list is added after it with fill placement.
        CLayout::SizeNode* detail =
            layout.AddFrame(VN_GUILD_SERVICES_CODE_DETAIL, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        detail->SetDims({0, kDetailHeight}, CLayout::DIMS_FIXED);
        detail->SetMargins(kMargin, 4, kMargin, 4);
        layout.AddFrame(VN_GUILD_SERVICES_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)
            ->SetMargins(kMargin, 4, kMargin, 4);
        layout.EndGroup();
    }

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    FrameId List() const { return CtlViewGetContentFrame(Child(VN_GUILD_SERVICES_CODE_LIST)); }
    // The code starts at 0, which is also a service number, so the list's return value has to
    // decide whether there is a selection at all.
    uint32_t Selection() const {
        uint32_t code = 0;
        return CtlFrameListGetSelection(List(), &code) ? code : VN_GUILD_SERVICE_NONE;
    }
    // Brings the button, its tooltip and the detail pane into line with the current state. It
    // starts from the state alone and not from the earlier result, so it can be called again at
    // any time after creation.
    void Decide() {
        const uint32_t selection = Selection();
        m_button = VnGuildServiceBuyButton(m_pendingService != VN_GUILD_SERVICE_NONE, selection, m_owned,
                                           VnWorldGet().gold());
        const FrameId buy = Child(VN_GUILD_SERVICES_CODE_BUY);
        FrameEnable(buy, m_button.enabled);
        // Tooltip 0 means there is no reason to show. Clearing it removes the reason left from an
        // earlier selection.
        if (!m_button.tooltip) {
            FrameClearTooltip(buy);
        } else {
            TextCodedString tip = nullptr;
            // Only the shortage of gold sets a missing amount. Its text takes two parameters, the
            // service name and the amount, and the amount is itself an encoded text placed inside
            // the first. The owned text takes the name alone.
            if (m_button.missing)
                tip = TextEncode(m_button.tooltip,
                                 {TextParam::Coded(TEXT_PARAM_CODED1, ServiceName(selection)),
                                  TextParam::Coded(TEXT_PARAM_CODED1 + 1,
                                                   TextEncode(kTextGold, {TextParam::Num(TEXT_PARAM_NUM1, m_button.missing)}))});
            else
                tip = TextEncode(m_button.tooltip, {TextParam::Coded(TEXT_PARAM_CODED1, ServiceName(selection))});
            // The size is in bytes and counts the closing word: a coded text of 5 words is passed
            // as 6 * sizeof(TextWord).
            FrameSetTooltip(buy, 0, UiTipProc, uintptr_t(tip), (TextCodedLength(tip) + 1) * sizeof(TextWord));
        }
        // The detail pane shows the selection with its owned state.
        const FrameId detail = Child(VN_GUILD_SERVICES_CODE_DETAIL);
        // SHOW alone would keep the flag of the service shown before, so the owned state is sent
        // along with it each time.
        FrameSend(detail, VN_GUILD_SERVICE_MSG_SHOW, reinterpret_cast<void*>(uintptr_t(selection)), nullptr);
        FrameSend(detail, VN_GUILD_SERVICE_MSG_OWNED,
                  reinterpret_cast<void*>(uintptr_t(VnGuildServiceIsOwned(m_owned, selection))), nullptr);
        FrameShow(detail, selection < GUILD_SERVICES);
    }
    // Reached from the button and from a double click on a row. The double click does not pass
    // through the button, so the stored decision is tested here; during a pending purchase it is
    // disabled and the call does nothing.
    void Buy() {
        if (!m_button.enabled)
            return;
        const uint32_t selection = Selection();
        // These checks repeat the conditions under which Decide enables the button. One of them
        // failing means the state changed without a Decide after it.
        ASSERTMSG(m_pendingService == VN_GUILD_SERVICE_NONE, "m_pendingService == GUILD_SERVICES");
        ASSERTMSG(selection < GUILD_SERVICES, "selection < GUILD_SERVICES");
        ASSERTMSG(!VnGuildServiceIsOwned(m_owned, selection), "!ServiceIsOwned(selection)");
        const uint32_t price = VnGuildServicePrice(selection);
        ASSERTMSG(price <= VnWorldGet().gold(), "gold <= ItemCliGetGold()");
        // Set before the request goes out, because OnReply drops a reply that finds nothing
        // pending.
        m_pendingService = selection;
        FrameEnable(Child(VN_GUILD_SERVICES_CODE_BUY), false);
        VnWorldGet().sendGuildService(selection, price);
        // With the purchase pending, this turns the stored decision to disabled too, so a further
        // double click is refused and not only the button.
        Decide();
    }
    // Replies reach the page through the shared transaction messages, so one that comes while
    // nothing is pending is ignored.
    void OnReply(uint32_t msgId, const void* data) {
        if (!data || m_pendingService == VN_GUILD_SERVICE_NONE)
            return;
        bool waiting = true;
        const VnPageReplyRule rule{CHAR_TRANSACTION_GUILD_ADD_SERVICE, VN_GUILD_SERVICES_CODE_BOX, 0};
        const uint32_t handled = VnPageOnReply(m_frameId, msgId, data, rule, &waiting);
        // 0 means the reply was not taken as the answer to this request. The purchase stays
        // pending and the button stays disabled.
        if (!handled)
            return;
        // Copied first, since the pending service is cleared before the list row and the chat
        // message are updated with it.
        const uint32_t bought = m_pendingService;
        m_pendingService = VN_GUILD_SERVICE_NONE;
        // Only 2 counts as a purchase. Any other value that is not 0 ends the wait and leaves the
        // owned mask as it was.
        if (handled == 2) {
            // Owned at once, before any guild broadcast says so.
            m_owned |= 1u << bought;
            // The list row holds its own owned flag and Decide updates only the detail pane, so
            // the row is told separately.
            FrameSend(CtlFrameListGetItemFrameId(List(), bought), VN_GUILD_SERVICE_MSG_OWNED,
                      reinterpret_cast<void*>(uintptr_t(1)), nullptr);
            VnWorldGet().showMessage(kChatChannel,
                                     TextEncode(kTextBought, {TextParam::Coded(TEXT_PARAM_CODED1, ServiceName(bought))}));
        }
        // Runs for both outcomes. After a purchase, the selected service turns to the owned
        // tooltip; after a failure, the button is enabled again if the gold still suffices.
        Decide();
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_GUILD_SERVICES_CODE_LIST:
            // Losing a selection matters as much as gaining one: the button must be disabled and
            // the detail pane hidden when nothing is selected.
            if (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED || rec->notifyId == CTL_FRAMELIST_NOTIFY_DESELECTED) {
                Decide();
            } else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
                // A row notifies the list, and the list passes that on with the row's own record
                // in param. The inner record is therefore the one that tells a double click from a
                // single one. Buy then takes the service from the list's selection, not from this
                // record.
                const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
                if (inner && inner->notifyId == VN_ITEM_NOTIFY_DOUBLE_CLICK)
                    Buy();
            }
            return 1;
        case VN_GUILD_SERVICES_CODE_BUY:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Buy();
            return 1;
        case VN_GUILD_SERVICES_CODE_CLOSE:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        // Both outcomes go to OnReply with their message id, which VnPageOnReply uses to tell them
        // apart. The message then continues to the base, as the gold broadcast does.
        case UI_MSG_TRANSACTION_FAILED:
        case UI_MSG_TRANSACTION_DONE:
            OnReply(hdr.msgId, data);
            break;
        // When gold rises from 9999 to 10000 with a service of price 10000 selected, this is what
        // enables the button.
        case ITEM_BROADCAST_GOLD:
            Decide();
            break;
        case kMsgGetBuyButton:
            if (out)
                *static_cast<VnGuildBuyButton*>(out) = m_button;
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t VnGuildServicesProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<ServicesPage>(hdr, data, out);
}

// Gives 0 for page 0 and for a frame without the list child, so a caller can test the result
// alone.
FrameId VnGuildServicesGetList(FrameId page) {
    const FrameId view = page ? FrameGetChild(page, VN_GUILD_SERVICES_CODE_LIST) : 0;
    return view ? CtlViewGetContentFrame(view) : 0;
}

VnGuildBuyButton VnGuildServicesGetBuyButton(FrameId page) {
    VnGuildBuyButton button{};
    // The class is checked because the message number has a meaning only to this page, and another
    // frame could read it differently. If the check fails, the caller gets a disabled button with
    // no tooltip.
    if (page && FrameHasClass(page, VnGuildServicesProc))
        FrameSend(page, kMsgGetBuyButton, nullptr, &button);
    return button;
}

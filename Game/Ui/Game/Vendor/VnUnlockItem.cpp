// The item unlock page (see VnPages.h): a row of item-type buttons; the
// unlockable item components of the chosen type from the server, ordered
// by profession group (items for other items first, then by profession),
// those already unlocked tagged; the selected one in detail with its cost
// in reward points or the account unlock that pays it; and the unlock
// button. The server's list is data from outside: an id that is no item
// component is skipped with a log line.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSheet.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnImageLists.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

#include <algorithm>
#include <vector>

namespace {

// The page shows what the server offers for one item type at a time and buys the selected entry.
// Pressing a type button empties the list and sends a request; the answer arrives later as a
// broadcast, and OnList rebuilds the entries from it. Selecting an entry fills the detail frame
// and the cost line, and Refresh then decides whether the unlock button works. Unlock sends the
// transaction and holds the button disabled until VnPageOnReply has dealt with the reply. The list
// frame itself holds the selection, with item ids as its child codes.
constexpr uint32_t kTextUnlock = 1072, kTextClose = 967, kTextHelp = 1073;
constexpr uint32_t kListStyles = 0x18000;
constexpr uint32_t kBalanceStyles = 0x2100;
// Must differ from the codes of the children VnItem creates in the same frame. The test looks the
// tag up by the plain number 5.
constexpr uint32_t kCodeTag = 5;
constexpr VnPageReplyRule kReplies = {CHAR_TRANSACTION_UNLOCK_ITEM, VN_UNLOCK_ITEM_CODE_BOX, VN_SOUND_DONE};

// Packs a number into the pointer argument of a frame message; the receiver must cast it back and
// not follow it.
void* Value(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// An unlockable item: tagged unlocked when it costs nothing.
class UnlockItem : public VnItem {
public:
    // The tag starts hidden, and Refresh decides whether it shows.
    void CreateExtra() override {
        const FrameId tag = FrameCreate(m_frameId, 0, kCodeTag, CtlTextProc, 0, u"TxtTag");
        CtlTextSetCodedText(tag, TextEncodeId(VN_TEXT_UNLOCKED));
        FrameShow(tag, false);
    }
    // KnownItem giving 0 counts as not unlocked, so a frame without a known item is not tagged,
    // and no cost is asked for id 0.
    bool Unlocked() const {
        const uint32_t item = KnownItem();
        return item && VnWorldGet().unlockCost(item) == 0;
    }
    const char16_t* FormName() const override {
        if (Unlocked())
            return IsDetail() ? u"VnUnlockItem-Item-Unlocked-Detail" : u"VnUnlockItem-Item-Unlocked";
        return IsDetail() ? u"VnUnlockItem-Item-Detail" : u"VnUnlockItem-Item";
    }
    // The tag is set both ways, shown or hidden, so a frame that is handed another item does not
    // keep the tag of the one before.
    void Refresh(bool newItem) override {
        VnItem::Refresh(newItem);
        FrameShow(FrameGetChild(m_frameId, kCodeTag), Unlocked());
    }
};

// Serves both the list entries and the detail frame; the latter is created with
// VN_ITEM_STYLE_DETAIL, the entries with no style.
int32_t UnlockItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<UnlockItem>(hdr, data, out);
}

class UnlockItemPage : public CtlInstance {
public:
    // Set by Unlock and left alone by a change of type, so a second transaction cannot start while
    // the first is unanswered.
    bool m_transactionPending = false;
    // Mirrors the list in display order, with each item id at most once. Code that adds, replaces
    // or clears list entries has to change this too.
    std::vector<std::pair<uint32_t, uint32_t>> m_order;  // {group, item}

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    FrameId List() const { return VnUnlockItemGetList(m_frameId); }

    // Creates the children first, then registers for broadcasts, and ends with Refresh, which
    // finds nothing selected and disables the unlock button. It sends no request, so the list
    // stays empty until a type is pressed.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_UNLOCK_ITEM,
                  "CHAR_TRANSACTION_UNLOCK_ITEM == createParam.service");
        const FrameId f = hdr.frameId;
        FrameCreate(f, VN_SUMMARY_STYLE_INCLUDE_ALL, VN_UNLOCK_ITEM_CODE_SUMMARY, VnAccountFeaturesSummaryProc, 0,
                    u"Summary");
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_UNLOCK_ITEM_CODE_UNLOCK, UiCtlBtnProc, 0, u"BtnUnlock"),
                           TextEncodeId(kTextUnlock));
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_UNLOCK_ITEM_CODE_EXIT, UiCtlBtnProc, 0, u"BtnExit"),
                           TextEncodeId(kTextClose));
        FrameShow(FrameCreate(f, VN_ITEM_STYLE_DETAIL, VN_UNLOCK_ITEM_CODE_DETAIL, UnlockItemProc, 0, u"Detail"), false);
        const FrameId view = FrameCreate(f, 0x20000, VN_UNLOCK_ITEM_CODE_LIST, UiCtlViewProc, 0, u"ListItems");
        // The list is the content frame of the scrolling view, not a direct child of the page,
        // which is why VnUnlockItemGetList goes through the view.
        FrameSubclass(CtlViewCreateContent(view, kListStyles, CtlFrameListProc, 0), CtlFrameListSelProc, 0);
        FrameCreate(f, kBalanceStyles, VN_UNLOCK_ITEM_CODE_BALANCE, VnRewardPointsProc, 0, u"TxtBalance");
        FrameShow(FrameCreate(f, VN_REWARD_STYLE_COLORED, VN_UNLOCK_ITEM_CODE_COST, VnRewardPointsProc, 0, u"TxtCost"),
                  false);
        CtlTextMlSetCodedText(FrameCreate(f, 0, VN_UNLOCK_ITEM_CODE_HELP, CtlTextMlProc, 0, u"TxtHelp"),
                              TextEncodeId(kTextHelp));
        // Paired with the release in OnDestroy.
        VnImageListAcquire(VN_ART_ITEM_TYPE_BUTTONS);
        // Counts down, so the last button is created first and is the one with the different style
        // value. Testing before the decrement lets the unsigned counter reach 0 in the body
        // without wrapping.
        for (uint32_t b = VN_ITEM_TYPE_BUTTONS; b-- > 0;)
            FrameCreate(f, b == VN_ITEM_TYPE_BUTTONS - 1 ? 0x180000 : 0x80000, VN_UNLOCK_ITEM_CODE_TYPE_FIRST + b,
                        UiCtlBtnProc, 0, nullptr);
        // Has to come before ShowPressed, which draws the buttons from their checked state.
        CtlBtnSetChecked(Child(VN_UNLOCK_ITEM_CODE_TYPE_FIRST), true);
        ShowPressed();
        // Each of these has a case in OnMessage; a new broadcast needs an entry in both places.
        const uint32_t broadcasts[] = {CHAR_MSG_STAT, UI_MSG_TRANSACTION_FAILED, CHAR_MSG_LIST0,
                                       UI_MSG_TRANSACTION_DONE, CHAR_MSG_PAIR15};
        for (uint32_t msg : broadcasts)
            FrameRegisterMsg(f, msg);
        Refresh();
    }
    void OnDestroy(const FrameMsgHdr&) { VnImageListRelease(VN_ART_ITEM_TYPE_BUTTONS); }
    // Each type button shows its type's picture, pressed while checked.
    void ShowPressed() {
        VnImageListShowGroup(m_frameId, VN_UNLOCK_ITEM_CODE_TYPE_FIRST, VN_ITEM_TYPE_BUTTONS, VN_ART_ITEM_TYPE_BUTTONS,
                             [](uint32_t b) { return VnItemTypeImageIndex(VnItemTypeButtonType(b)); });
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_UNLOCK_ITEM_CODE_HELP, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(8, 8, 8, 4);
        layout.AddFrame(VN_UNLOCK_ITEM_CODE_BALANCE, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(8, 4, 8, 4);
        layout.BeginRow(CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        for (uint32_t b = 0; b < VN_ITEM_TYPE_BUTTONS; ++b)
            layout.AddFrame(VN_UNLOCK_ITEM_CODE_TYPE_FIRST + b, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
                ->SetDims({32, 32}, CLayout::DIMS_FIXED);
        layout.EndGroup();
        // This row sits at the far edge although it is added before the summary, the detail frame
        // and the list. The list comes last and fills both ways, so it takes the space the others
        // leave.
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        // The buttons from the right edge, the cost line in what is left.
        CLayout::SizeNode* exit = layout.AddFrame(VN_UNLOCK_ITEM_CODE_EXIT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
        exit->SetMargins(4, 4, 8, 4);
        exit->SetDims({80, 26}, CLayout::DIMS_MIN);
        CLayout::SizeNode* unlock = layout.AddFrame(VN_UNLOCK_ITEM_CODE_UNLOCK, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
        unlock->SetMargins(4, 4, 4, 4);
        unlock->SetDims({80, 26}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_UNLOCK_ITEM_CODE_COST, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)->SetMargins(8, 4, 4, 4);
        layout.EndGroup();
        layout.AddFrame(VN_UNLOCK_ITEM_CODE_SUMMARY, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(8, 4, 8, 2);
        layout.AddFrame(VN_UNLOCK_ITEM_CODE_DETAIL, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetDims({0, 90}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_UNLOCK_ITEM_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(8, 8, 8, 4);
        layout.EndGroup();
    }

    // Gives 0 for no selection, which is unambiguous because OnList and OnReplaced refuse item id
    // 0.
    uint32_t Selected() const {
        uint32_t code = 0;
        return CtlFrameListGetSelection(List(), &code) ? code : 0;
    }
    // The summary hears every kind, also VN_COST_KIND_NONE, while the cost line is sent an amount
    // only for a real kind and is hidden otherwise.
    void ShowCost(uint32_t kind, uint32_t cost) {
        FrameSend(Child(VN_UNLOCK_ITEM_CODE_SUMMARY), VN_SUMMARY_MSG_COST_KIND, Value(kind), nullptr);
        const FrameId line = Child(VN_UNLOCK_ITEM_CODE_COST);
        FrameSend(line, VN_REWARD_MSG_SET_KIND, Value(kind), nullptr);
        if (kind != VN_COST_KIND_NONE)
            FrameSend(line, VN_REWARD_MSG_SET_COST, Value(cost), nullptr);
        FrameShow(line, kind != VN_COST_KIND_NONE);
    }
    // Does not touch the list's own selection. Refresh reads that at the end, so a caller that
    // wants the button disabled must have cleared or deselected the entry first, as OnType does.
    void ResetSelection() {
        ShowCost(VN_COST_KIND_NONE, 0);
        const FrameId detail = Child(VN_UNLOCK_ITEM_CODE_DETAIL);
        CtlSendMsg86NoData(detail);
        FrameShow(detail, false);
        Refresh();
    }
    void OnSelection(uint32_t item) {
        const VnWorld& w = VnWorldGet();
        if (!item || !w.validate(item)) {
            ResetSelection();
            return;
        }
        // A cost of 0 means the item is already unlocked: it is still shown in detail, but without
        // a cost line.
        const uint32_t cost = w.unlockCost(item);
        if (cost) {
            // Anything but a component counts as nothing to pay for.
            const bool component = w.data(item)->type == VN_ITEM_TYPE_COMPONENT;
            ShowCost(VnItemUnlockCostKind(component, w.traderFacts(item).targetType), cost);
        } else {
            ShowCost(VN_COST_KIND_NONE, 0);
        }
        const FrameId detail = Child(VN_UNLOCK_ITEM_CODE_DETAIL);
        FrameSend(detail, VN_ITEM_MSG_SET_ITEM, &item, nullptr);
        FrameShow(detail, true);
        // Comes after ShowCost because Refresh asks the cost line whether the amount it was given
        // can be paid.
        Refresh();
    }
    // The button works only with a selected, valid item of nonzero cost that is affordable while
    // no transaction is pending. With a cost of 500 and a balance of 500 reward points it is
    // enabled. For an item costing 0 the question is not sent, so affordable stays 0 and the
    // button is disabled.
    void Refresh() {
        const uint32_t item = Selected();
        uint32_t affordable = 0;
        if (item && VnWorldGet().validate(item) && VnWorldGet().unlockCost(item))
            FrameSend(Child(VN_UNLOCK_ITEM_CODE_COST), VN_REWARD_MSG_AFFORDABLE, nullptr, &affordable);
        FrameEnable(Child(VN_UNLOCK_ITEM_CODE_UNLOCK), !m_transactionPending && affordable);
    }
    // Empties the list at once, so entries of the old type cannot be selected while the answer is
    // on its way.
    void OnType(uint32_t button) {
        CtlFrameListClear(List());
        m_order.clear();
        ResetSelection();
        // The mask keeps the type out of the top eight bits. Button numbers are not type numbers:
        // button 1 asks for type 27 and button 11 for type 40.
        VnWorldGet().sendUnlockRequest(VN_UNLOCK_ITEM_SERVICE | (VnItemTypeButtonType(button) & 0xFFFFFF));
    }
    uint32_t GroupOf(uint32_t item) const {
        const VnWorld& w = VnWorldGet();
        if (w.traderFacts(item).targetType)
            return 0;  // items for other items: one group without a header
        const uint32_t profession = w.itemProfession(item);
        // Items without a profession land in group 1, right after the items for other items in
        // group 0. A profession numbered 3 gives group 4.
        return 1 + (profession == ITEM_RESTRICTION_NONE ? 0 : profession);
    }
    void OnList(const CharMsgList& list) {
        // The same broadcast carries lists for other services, which must not empty this one.
        if (list.byte != CHAR_TRANSACTION_UNLOCK_ITEM)
            return;
        CtlFrameListClear(List());
        m_order.clear();
        const VnWorld& w = VnWorldGet();
        // A null array is treated as an empty list, whatever the count says.
        for (uint32_t i = 0; i < list.count && list.values; ++i) {
            const uint32_t item = list.values[i];
            // The order matters: validate has to accept the id before data is dereferenced.
            if (!item || !w.validate(item) || w.data(item)->type != VN_ITEM_TYPE_COMPONENT) {
                LogWrite(LOG_ERROR, "Vendor: item %u offered for unlocking is no item component; skipped", item);
                continue;
            }
            // Ids serve as codes in the list, so a repeated one is dropped and the first keeps its
            // place.
            if (std::any_of(m_order.begin(), m_order.end(), [item](const auto& e) { return e.second == item; }))
                continue;
            m_order.push_back({GroupOf(item), item});
        }
        // Stable, so items of one group keep the server's order: groups 4, 0, 4 for items A, B, C
        // are listed as B, A, C.
        std::stable_sort(m_order.begin(), m_order.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        // The address handed to the entry points into m_order and goes stale when that vector is
        // next cleared.
        for (const auto& [group, item] : m_order)
            CtlFrameListAddItem(List(), 0, item, UnlockItemProc, reinterpret_cast<uintptr_t>(&item));
        Refresh();
    }
    // Swaps item r.b for r.c in place. Nothing happens if the old item is not listed, or if the
    // new one is 0, invalid or listed already.
    void OnReplaced(const CharMsgTriple& r) {
        if (r.a != CHAR_TRANSACTION_UNLOCK_ITEM || !CtlFrameListGetItemFrameId(List(), r.b))
            return;
        const VnWorld& w = VnWorldGet();
        if (!r.c || !w.validate(r.c) || CtlFrameListGetItemFrameId(List(), r.c))
            return;
        // Read before the old entry is destroyed, since afterwards the list can no longer report
        // it as selected.
        const bool selected = Selected() == r.b;
        CtlFrameListAddItem(List(), 0, r.c, UnlockItemProc, reinterpret_cast<uintptr_t>(&r.c));
        // The old entry marks the position, so the new one is moved in front of it before it is
        // destroyed. The pair in m_order keeps its group for the same reason: the place does not
        // change.
        CtlFrameListMoveItem(List(), r.c, CTL_FRAMELIST_BEFORE, r.b);
        CtlFrameListDestroyItem(List(), r.b);
        for (auto& e : m_order)
            if (e.second == r.b)
                e.second = r.c;
        if (selected) {
            CtlFrameListSelectItem(List(), r.c);
            OnSelection(r.c);
        }
    }
    // Checks only for a pending transaction and a selection, not the price. The callers depend on
    // the button's enabled state for that.
    void Unlock() {
        const uint32_t item = Selected();
        if (m_transactionPending || !item)
            return;
        const uint8_t one[1] = {1};
        // Nothing is given in exchange here; the request names only the one item to receive, with
        // a count of 1.
        const CharItemList given{0, 0, nullptr, nullptr};
        const CharItemList received{0, 1, &item, one};
        VnWorldGet().sendItemRequest(CHAR_TRANSACTION_UNLOCK_ITEM, given, received);
        m_transactionPending = true;
        FrameEnable(Child(VN_UNLOCK_ITEM_CODE_UNLOCK), false);
    }
    // Returns 1 for this page's own controls even when the particular notification is ignored;
    // other children go to the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        const uint32_t code = rec->childCode;
        if (code >= VN_UNLOCK_ITEM_CODE_TYPE_FIRST && code < VN_UNLOCK_ITEM_CODE_TYPE_FIRST + VN_ITEM_TYPE_BUTTONS) {
            // Other notifications from a type button are swallowed without a request.
            if (rec->notifyId == CTL_BTN_NOTIFY_CHECKED) {
                ShowPressed();
                OnType(code - VN_UNLOCK_ITEM_CODE_TYPE_FIRST);
            }
            return 1;
        }
        switch (code) {
        case VN_UNLOCK_ITEM_CODE_LIST:
            if (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED)
                OnSelection(uint32_t(rec->param));
            else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_DESELECTED)
                ResetSelection();
            else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
                // A notification from an entry arrives wrapped: the list's record carries a
                // pointer to the entry's own record. A double click counts as pressing the button,
                // so it must respect the button being disabled.
                const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
                if (inner && inner->notifyId == VN_ITEM_NOTIFY_DOUBLE_CLICK &&
                    FrameIsEnabled(Child(VN_UNLOCK_ITEM_CODE_UNLOCK)))
                    Unlock();
            }
            return 1;
        case VN_UNLOCK_ITEM_CODE_UNLOCK:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Unlock();
            return 1;
        case VN_UNLOCK_ITEM_CODE_EXIT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case CHAR_MSG_STAT:
            // The stat id is the pointer value itself. Other stats cannot change what is
            // affordable.
            if (uint32_t(reinterpret_cast<uintptr_t>(data)) == VN_STAT_REWARD_POINTS)
                Refresh();
            break;
        case CHAR_MSG_LIST0:
            if (data)
                OnList(*static_cast<const CharMsgList*>(data));
            break;
        case CHAR_MSG_PAIR15:
            if (data)
                OnReplaced(*static_cast<const CharMsgTriple*>(data));
            break;
        case UI_MSG_TRANSACTION_FAILED:
        case UI_MSG_TRANSACTION_DONE:
            // The handler gets the pending flag's address, and Refresh afterwards works out the
            // button from the flag's new value.
            if (VnPageOnReply(m_frameId, hdr.msgId, data, kReplies, &m_transactionPending))
                Refresh();
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t VnUnlockItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<UnlockItemPage>(hdr, data, out);
}

// Gives 0 when the page has no list view.
FrameId VnUnlockItemGetList(FrameId page) {
    const FrameId view = FrameGetChild(page, VN_UNLOCK_ITEM_CODE_LIST);
    return view ? CtlViewGetContentFrame(view) : 0;
}

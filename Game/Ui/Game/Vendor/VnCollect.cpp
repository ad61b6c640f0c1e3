// The collector's page (see VnPages.h): the collector's words, the trophy
// it wants with how many and how many are still missing, and its rewards
// in a list with the chosen one in a detail pane. The page keeps an index
// of the player's stacks of the trophy as items come and go, and a
// collection hands over the wanted number from the smallest stacks first.
// The trophy and the rewards come from the server: a trophy the client
// knows no definition for matches no stacks (the collect button stays
// disabled), and a stack announced twice is indexed once.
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
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/Vendor/VnCollectRules.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnInventory.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

namespace {

// Shows what a collector wants and gives, and trades the player's matching stacks for one chosen
// reward. OnCreate reads the VendorService, builds the frames and indexes the stacks that match
// the trophy; item broadcasts then keep m_index current. A change that can affect the total leads
// to UpdateCounts, which sets m_enough and ends in UpdateButton. The reward itself is held by the
// detail pane, which the list fills. Collect picks the stacks, sends the request and sets
// m_waiting, which keeps the button disabled until a reply clears it.
constexpr uint32_t kTextNumber = 4, kTextMissing = 969, kTextCollect = 970, kTextCollectNothing = 971,
                   kTextClose = 967;
constexpr uint32_t kListStyles = 0x18100;
constexpr uint32_t kWantedTextStyle = 9, kMissingTextStyle = 2;
constexpr uint32_t kBagsCarried = 4;  // bag numbers 0..4 are carried
constexpr uint32_t kUiMsgItemIconChanged = 0x100000f5;
constexpr VnPageReplyRule kReplies = {CHAR_TRANSACTION_COLLECT, VN_COLLECT_CODE_BOX, VN_SOUND_DONE};

// With m_trophy 0 the trophy picture, the wanted number and the missing text are never created, so
// code touching those frames has to allow for their absence.
class CollectPage : public CtlInstance {
public:
    // True while a request is unanswered. UpdateButton reads it, so a change to it must be
    // followed by that call.
    bool m_waiting = false;
    // Result of the latest UpdateCounts, the only place that sets it. It is a cached answer and
    // goes stale if the stacks change without a recount.
    bool m_enough = false;
    uint32_t m_trophy = 0;
    uint32_t m_needed = 0;
    bool m_trophyMatches = false;  // the trophy has a definition to match
    // The loot flag and the definition number identify a kind of item only together; Matches
    // compares both.
    bool m_trophyLoot = false;
    uint32_t m_trophyDef = 0;
    // Holds item ids only. Quantities are read from the world at each count, so a stack that grows
    // or shrinks needs a recount but no change here.
    VnTrophyIndex m_index;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_COLLECT, "service.service == CHAR_TRANSACTION_COLLECT");
        const FrameId f = hdr.frameId;
        const VnWorld& w = VnWorldGet();
        if (service->trophy && w.validate(service->trophy)) {
            m_trophy = service->trophy;
            // The wanted number is the quantity of the trophy item itself: one with quantity 5
            // asks for five.
            m_needed = w.quantity(m_trophy);
            m_trophyMatches = w.definition(m_trophy, &m_trophyLoot, &m_trophyDef);
            if (!m_trophyMatches)
                LogWrite(LOG_ERROR, "Vendor: the collector's trophy item %u has no definition; no stack matches it",
                         m_trophy);
        } else if (service->trophy) {
            LogWrite(LOG_ERROR, "Vendor: the collector's trophy item %u is unknown; nothing is collected",
                     service->trophy);
        }
        if (m_trophy) {
            // This local is passed by address, so the picture frame can read it only while it is
            // being created.
            const GmCtlItemImageCreateParam picture{0, 2, m_trophy, GM_CTL_ITEM_CLIENT};
            FrameCreate(f, 0x100, VN_COLLECT_CODE_TROPHY, GmCtlItemImageProc, reinterpret_cast<uintptr_t>(&picture),
                        u"ImgTrophy");
            const FrameId wanted = FrameCreate(f, 0x28100, VN_COLLECT_CODE_WANTED, CtlTextProc, 0, u"TxtWanted");
            FrameSetTextStyle(wanted, kWantedTextStyle);
            CtlTextSetCodedText(wanted, TextEncode(kTextNumber, {TextParam::Num(TEXT_PARAM_NUM1, m_needed)}));
            const FrameId missing = FrameCreate(f, 0x18100, VN_COLLECT_CODE_MISSING, CtlTextProc, 0, u"TxtMissing");
            FrameSetTextStyle(missing, kMissingTextStyle);
        }
        const FrameId words = FrameCreate(f, 0x100, VN_COLLECT_CODE_WORDS, CtlTextMlProc, 0, u"TxtWords");
        // The words come with the service, so they are checked as coded text first; if they are
        // null or fail the check, the frame keeps no words.
        if (service->words && TextValidateCoded(service->words))
            CtlTextMlSetCodedText(words, service->words);
        const FrameId collect = FrameCreate(f, 0x40100, VN_COLLECT_CODE_COLLECT, UiCtlBtnProc, 0, u"BtnCollect");
        CtlBtnSetCodedText(collect, TextEncodeId(m_trophy ? kTextCollect : kTextCollectNothing));
        FrameEnable(collect, false);
        CtlBtnSetCodedText(FrameCreate(f, 0x40100, VN_COLLECT_CODE_EXIT, UiCtlBtnProc, 0, u"BtnExit"),
                           TextEncodeId(kTextClose));
        const FrameId detail = FrameCreate(f, VN_ITEM_STYLE_DETAIL | VN_ITEM_STYLE_FORM | 0x100, VN_COLLECT_CODE_DETAIL,
                                           VnItemProc, 0, u"Detail");
        const FrameId view = FrameCreate(f, 0x20100, VN_COLLECT_CODE_LIST, UiCtlViewProc, 0, u"ListItems");
        const FrameId list = CtlViewCreateContent(view, kListStyles, CtlFrameListProc, 0);
        FrameSubclass(list, CtlFrameListSelProc, 0);
        (void)detail;
        // The id is also the entry's code, so a reward offered twice is found by the lookup and
        // listed once. Zero and unknown ids are skipped.
        for (uint32_t i = 0; i < service->count && service->items; ++i) {
            const uint32_t item = service->items[i];
            if (!item || !w.validate(item) || CtlFrameListGetItemFrameId(list, item))
                continue;
            CtlFrameListAddItem(list, VN_ITEM_STYLE_FORM, item, VnItemProc, reinterpret_cast<uintptr_t>(&item));
        }
        // Without a trophy no stack can matter, so the page neither listens for item changes nor
        // builds an index.
        if (m_trophy) {
            const uint32_t broadcasts[] = {UI_MSG_ITEM_ADDED, UI_MSG_ITEM_REMOVED, UI_MSG_ITEM_CHANGED,
                                           kUiMsgItemIconChanged};
            for (uint32_t msg : broadcasts)
                FrameRegisterMsg(f, msg);
            BuildIndex();
        }
        VnPageSubscribeReplies(f);
        // Called with or without a trophy, since m_enough starts false and would otherwise never
        // be set. It has to follow the creation of the frames, because it looks up the missing
        // text, the detail pane and the button.
        UpdateCounts();
        // Applied once all the named children exist.
        FrameApplyForm(f, u"VnCollect");
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true);
        // The same condition as in OnCreate: these frames exist only when there is a trophy. The
        // missing text below is guarded in the same way.
        if (m_trophy) {
            layout.AddFrame(VN_COLLECT_CODE_WANTED, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
                ->SetMargins(8, 8, 4, 4);
            layout.AddFrame(VN_COLLECT_CODE_TROPHY, CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true)
                ->SetDims({39, 48}, CLayout::DIMS_FIXED);
        }
        layout.AddFrame(VN_COLLECT_CODE_WORDS, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(4, 8, 8, 4);
        layout.EndGroup();
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        if (m_trophy)
            layout.AddFrame(VN_COLLECT_CODE_MISSING, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
                ->SetMargins(8, 4, 4, 4);
        Ui::CLayout::SizeNode* exit = layout.AddFrame(VN_COLLECT_CODE_EXIT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
        exit->SetMargins(4, 4, 8, 4);
        exit->SetDims({100, 0}, CLayout::DIMS_MIN);
        Ui::CLayout::SizeNode* collect = layout.AddFrame(VN_COLLECT_CODE_COLLECT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
        collect->SetMargins(4, 4, 4, 4);
        collect->SetDims({100, 0}, CLayout::DIMS_MIN);
        layout.EndGroup();
        layout.AddFrame(VN_COLLECT_CODE_DETAIL, CLayout::PLACE_FILL, CLayout::PLACE_FAR, true)
            ->SetDims({0, 104}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_COLLECT_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(8, 4, 8, 8);
        layout.EndGroup();
    }

    // The trophy item is a sample that states the wish, and its own quantity must not count as
    // something the player holds. For other items both values must agree: if the trophy is loot
    // with definition 300, an item with definition 300 that is not loot is refused.
    bool Matches(uint32_t item) const {
        if (!m_trophyMatches || item == m_trophy)
            return false;
        const VnWorld& w = VnWorldGet();
        bool loot = false;
        uint32_t def = 0;
        return w.validate(item) && w.definition(item, &loot, &def) && loot == m_trophyLoot && def == m_trophyDef;
    }
    // Starts from an empty index, so it can be called again without leaving old ids behind. The
    // world writes at most VN_INVENTORY_ITEMS_MAX ids into the array and reports how many through
    // count.
    void BuildIndex() {
        m_index.Clear();
        uint32_t ids[VN_INVENTORY_ITEMS_MAX];
        unsigned count = 0;
        VnWorldGet().inventoryItems(VN_INVENTORY_ITEMS_MAX, ids, &count);
        for (unsigned i = 0; i < count; ++i)
            if (Matches(ids[i]))
                m_index.Insert(ids[i]);
    }
    std::vector<VnStack> Stacks() const {
        const VnWorld& w = VnWorldGet();
        std::vector<VnStack> stacks;
        // An id the world no longer knows is passed over but stays in the index, so it adds
        // nothing to the count until its removal is announced.
        for (uint32_t item : m_index.Items())
            if (w.validate(item))
                stacks.push_back({item, w.quantity(item)});
        return stacks;
    }
    // Recounts from the current stacks. With 2 missing, m_enough becomes false and the text shows
    // 2; with 0 missing, m_enough becomes true and the text is hidden with its old wording left in
    // place.
    void UpdateCounts() {
        const uint32_t missing = VnCollectMissing(m_needed, Stacks());
        m_enough = missing == 0;
        // The frame exists only with a trophy. Without one this block is skipped, but m_enough and
        // the button are still updated.
        if (const FrameId text = Child(VN_COLLECT_CODE_MISSING)) {
            if (missing) {
                CtlTextSetCodedText(text, TextEncode(kTextMissing, {TextParam::Num(TEXT_PARAM_NUM1, missing),
                                                                    TextParam::Coded(TEXT_PARAM_CODED1,
                                                                                     VnWorldGet().shortName(m_trophy, 1))}));
            }
            // A new layout is queued only when the text appears or disappears; a change from 3 to
            // 2 missing just replaces the words.
            if (FrameIsShown(text) != (missing != 0)) {
                FrameShow(text, missing != 0);
                FrameQueueLayout(m_frameId);
            }
        }
        // Comes last because it reads the m_enough set above.
        UpdateButton();
    }
    // The one place that decides the button's state: a reward is chosen, the trophies suffice and
    // no request is out. Code that changes any of the three has to call it.
    void UpdateButton() {
        const bool reward = CtlSendMsg88Get(Child(VN_COLLECT_CODE_DETAIL)) != 0;
        FrameEnable(Child(VN_COLLECT_CODE_COLLECT), reward && m_enough && !m_waiting);
    }
    void Collect() {
        // The pane is the only holder of the chosen reward, and 0 means none. The button is
        // disabled in that case, so a click is expected only with a reward set.
        const uint32_t reward = CtlSendMsg88Get(Child(VN_COLLECT_CODE_DETAIL));
        ASSERTMSG(reward, "recvItem");
        std::vector<uint32_t> items, quantities;
        if (m_trophy) {
            // The stacks are read again at the click instead of relying on m_enough, which is only
            // as fresh as the last recount.
            const std::vector<VnStack> taken = VnCollectTake(m_needed, Stacks());
            // An empty result is a failure only if something was wanted. The recount then brings
            // the missing number and the button back in line with the stacks, and m_waiting stays
            // false because nothing was sent.
            if (taken.empty() && m_needed) {
                LogWrite(LOG_ERROR, "Vendor: the trophies no longer add up to %u; nothing sent", m_needed);
                UpdateCounts();
                return;
            }
            for (const VnStack& s : taken) {
                items.push_back(s.item);
                quantities.push_back(s.quantity);
            }
        }
        std::vector<uint8_t> expected(quantities.begin(), quantities.end());
        // With m_trophy 0 both vectors are still empty, so the given list has a count of 0. The
        // lists point at locals and are valid only until this method returns.
        const CharItemList given{0, uint32_t(items.size()), items.data(), expected.data()};
        const CharItemList received{0, 1, &reward, nullptr};
        VnWorldGet().sendItemRequest(CHAR_TRANSACTION_COLLECT, given, received);
        // Set before UpdateButton, which then disables the button, so a second click does not send
        // the same stacks again.
        m_waiting = true;
        UpdateButton();
    }

    // Handles the list and the two buttons; notices from the detail pane and other children go to
    // the base, as does a null record.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_COLLECT_CODE_LIST:
            OnListNotify(rec);
            return 1;
        case VN_COLLECT_CODE_COLLECT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Collect();
            return 1;
        case VN_COLLECT_CODE_EXIT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    // Selecting and deselecting leave the switch by break and reach UpdateButton, since both
    // change the reward. The other cases return early because they leave the button's conditions
    // alone.
    void OnListNotify(FrameNotifyRec* rec) {
        const FrameId detail = Child(VN_COLLECT_CODE_DETAIL);
        switch (rec->notifyId) {
        case CTL_FRAMELIST_NOTIFY_SELECTED: {
            const FrameId entry = CtlFrameListGetItemFrameId(VnCollectGetList(m_frameId), uint32_t(rec->param));
            // Remains 0 when the list has no entry for the reported code, and the pane is then set
            // to 0.
            uint32_t item = 0;
            if (entry)
                FrameSend(entry, VN_ITEM_MSG_GET_INFO, nullptr, &item);
            FrameSend(detail, VN_ITEM_MSG_SET_ITEM, &item, nullptr);
            break;
        }
        case CTL_FRAMELIST_NOTIFY_DESELECTED:
            CtlSendMsg86NoData(detail);
            break;
        case CTL_FRAMELIST_NOTIFY_ITEM: {
            // The entry's own notification is wrapped, with param pointing to the inner record. A
            // double click becomes a click on the collect button and so goes through Collect like
            // any other.
            const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
            if (inner && inner->notifyId == VN_ITEM_NOTIFY_DOUBLE_CLICK)
                FrameSend(Child(VN_COLLECT_CODE_COLLECT), CTL_BTN_MSG_CLICK, nullptr, nullptr);
            return;
        }
        default:
            return;
        }
        UpdateButton();
    }
    // The meaning of the words depends on the message. For a changed item or icon, words[0] is the
    // item; for an added or removed one, words[0] is the inventory, words[1] the item and words[2]
    // the bag. The first two cases must return before words[2] is read.
    void OnItemBroadcast(uint32_t msgId, const uint32_t* words) {
        const VnWorld& w = VnWorldGet();
        if (msgId == UI_MSG_ITEM_CHANGED) {
            // A change can alter a stack's quantity, which concerns the page only if the stack is
            // indexed. The index itself is left as it is.
            if (m_index.Contains(words[0]))
                UpdateCounts();
            return;
        }
        // Only the trophy's picture depends on this, so it is redrawn without a recount.
        if (msgId == kUiMsgItemIconChanged) {
            if (words[0] == m_trophy)
                FrameInvalidate(Child(VN_COLLECT_CODE_TROPHY));
            return;
        }
        // The bag limit is inclusive: an item in bag 4 counts, one in bag 5 does not, nor does
        // anything in another inventory.
        const bool carried = words[0] == w.inventoryId() && words[2] <= kBagsCarried;
        if (!carried)
            return;
        // The insertion comes before the m_enough test, so a new stack is indexed even when no
        // recount follows. One more stack cannot turn enough into too few, so the recount is
        // skipped then.
        if (msgId == UI_MSG_ITEM_ADDED) {
            // A stack announced twice stays one entry.
            if (Matches(words[1]) && m_index.Insert(words[1]) && !m_enough)
                UpdateCounts();
        } else if (msgId == UI_MSG_ITEM_REMOVED) {
            // The index alone tells whether the item mattered; Matches would have to ask the world
            // about an item that may already be gone. Losing a stack can end m_enough, so here a
            // recount always follows.
            if (m_index.Remove(words[1]))
                UpdateCounts();
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case UI_MSG_TRANSACTION_FAILED:
        case UI_MSG_TRANSACTION_DONE:
            // When the handler reports that it took the reply, m_waiting may have changed, so the
            // button is worked out again.
            if (VnPageOnReply(m_frameId, hdr.msgId, data, kReplies, &m_waiting))
                UpdateButton();
            break;
        case UI_MSG_ITEM_ADDED:
        case UI_MSG_ITEM_REMOVED:
        case UI_MSG_ITEM_CHANGED:
        case kUiMsgItemIconChanged:
            // A broadcast without data names no item and is not looked at.
            if (data)
                OnItemBroadcast(hdr.msgId, static_cast<const uint32_t*>(data));
            break;
        default:
            break;
        }
        // Messages handled above also go on to the base, so handling them here does not keep them
        // from it.
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t VnCollectProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CollectPage>(hdr, data, out);
}

// The list sits inside a scrolling view, so it is reached through that view; the result is 0 if
// the page has none.
FrameId VnCollectGetList(FrameId page) {
    const FrameId view = FrameGetChild(page, VN_COLLECT_CODE_LIST);
    return view ? CtlViewGetContentFrame(view) : 0;
}

// The all-bags window (see InvAggregate.h).
#include "Game/Ui/Game/Inventory/InvAggregate.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Item/ItemCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Inventory/InvBag.h"
#include "Game/Ui/Game/Inventory/InvWorld.h"

#include <algorithm>

namespace {

// Shows the carried bags as one column in a scrolling view. OnCreate makes the view, its content
// list and the measure and layout hooks before Build fills the list with bag controls. Measuring
// and layout both take their heights from Heights and leave the arithmetic to InvAggregateHeight
// and InvAggregateStack. The collapse option is read from the world each time instead of being
// stored, so a change needs only a new Build. Bag broadcasts build at once, while a resized bag
// just sets m_rebuild for the next tick.
constexpr uint32_t kViewStyles = CTL_VIEW_STYLE_SCROLL_ON_RIGHT;  // 0x20000
constexpr FrameSizeI kDefaultSize = {240, 200};
constexpr FrameSizeI kLargestSize = {665, 765};
// A collapsed bag with nothing to show measures 1 unit high.
constexpr float kNoRoom = 1.0001f;

bool Collapsed() {
    return InvWorldGet().collapseBags();
}

// The heights stay in the order of the items, which LayoutBags relies on when it pairs them by
// index.
std::vector<float> Heights(const std::vector<FrameId>& items, float width) {
    std::vector<float> heights;
    heights.reserve(items.size());
    for (FrameId item : items)
        heights.push_back(FrameMeasure(item, {width, 0}).y);
    return heights;
}

int32_t MeasureBags(const std::vector<FrameId>& items, FrameMeasureRec* rec) {
    float width = 0;
    for (FrameId item : items)
        width = std::max(width, FrameMeasure(item, {rec->availableWidth, 0}).x);
    // The column is as wide as its widest bag, and 0 by 0 without bags.
    rec->desired[0] = width;
    rec->desired[1] = InvAggregateHeight(Heights(items, rec->availableWidth), Collapsed());
    return 1;
}

int32_t LayoutBags(const std::vector<FrameId>& items, const FrameLayoutRec& rec) {
    const std::vector<float> heights = Heights(items, rec.clientWidth);
    const std::vector<float> bottoms = InvAggregateStack(heights, rec.clientHeight, Collapsed());
    for (size_t i = 0; i < items.size(); ++i) {
        // Measured at the same width as in Heights, so the bag's width and its stacked height
        // belong to the same arrangement of slots.
        const MathVec2 size = FrameMeasure(items[i], {rec.clientWidth, 0});
        FrameSetRect(items[i], {0, bottoms[i]}, {size.x, heights[i]});
    }
    return 1;
}

class Aggregate : public CtlInstance {
public:
    bool m_rebuild = false;

    FrameId List() const { return CtlViewGetContentFrame(FrameGetChild(m_frameId, INV_AGGREGATE_CODE_VIEW)); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameSetDefaultSize(hdr.frameId, &kDefaultSize);
        FrameSetMaxSize(hdr.frameId, &kLargestSize);
        const FrameId view = FrameCreate(hdr.frameId, kViewStyles, INV_AGGREGATE_CODE_VIEW, UiCtlViewProc, 0, nullptr);
        const FrameId list = CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
        CtlFrameListSetMeasureFunc(list, MeasureBags);
        CtlFrameListSetLayoutFunc(list, LayoutBags);
        static const uint32_t kFollowed[] = {ITEM_MSG_BAG_ATTACHED, ITEM_MSG_BAGS_SWAPPED, ITEM_MSG_BAG_DETACHED,
                                             UI_MSG_PREF_FLAG_CHANGED, FRAME_MSG_TICK};
        for (uint32_t msg : kFollowed)
            FrameRegisterMsg(hdr.frameId, msg);
        Build();
    }
    void Build() {
        // Cleared before the work, so a build started by a broadcast also settles a pending
        // resize, and a resize reported during the build still gets its own tick.
        m_rebuild = false;
        const FrameId list = List();
        if (!list)
            return;
        // This destroys the old bag controls, so frame ids taken from the list before a build are
        // no longer valid.
        CtlFrameListClear(list);
        const uint32_t styles = InvAggregateBagStyles(Collapsed());
        // The bag number is also the child code. Slots without a bag are skipped, not closed up:
        // bags 0, 1 and 3 keep the codes 0, 1 and 3.
        for (uint32_t bag = 0; bag < INV_AGGREGATE_BAGS; ++bag)
            if (InvWorldGet().bagId(int32_t(bag)))
                CtlFrameListAddItem(list, styles, bag, InvBagProc, bag);
        FrameInvalidateLayout(list);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->childCode != INV_AGGREGATE_CODE_VIEW || rec->notifyId != CTL_FRAMELIST_NOTIFY_ITEM)
            return FrameCallBase(hdr, rec, out);
        // A bag that changed its size is still inside its own broadcast
        // handling: the column is built again on the next tick, not under it.
        const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
        // The list wraps the bag's own notification in its item notification, so the bag's record
        // is reached through param.
        if (inner && inner->notifyId == INV_BAG_NOTIFY_RESIZED)
            m_rebuild = true;
        return 1;
    }
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        if (m_rebuild)
            Build();
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case ITEM_MSG_BAG_ATTACHED:
        case ITEM_MSG_BAGS_SWAPPED:
        case ITEM_MSG_BAG_DETACHED:
            Build();
            break;
        case UI_MSG_PREF_FLAG_CHANGED:
            if (const auto* change = static_cast<const PrefChangeMsg*>(data);
                change && change->pref == INV_PREF_COLLAPSE_BAGS)
                Build();
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

// Works down from the top edge, with y growing upward. Heights 98 and 48 in an area of 400 give
// 302, then 400 - 98 - 4 - 48 = 250. Collapsed, 98, 1 and 48 give 302, 301 and 254: the 1-unit bag
// gets a position but does not lower the top, so the third bag still starts at 302. A column
// taller than the area ends in negative bottoms.
std::vector<float> InvAggregateStack(const std::vector<float>& heights, float height, bool collapsed) {
    std::vector<float> bottoms;
    bottoms.reserve(heights.size());
    float top = height;
    for (float h : heights) {
        bottoms.push_back(top - h);
        if (!collapsed)
            top -= h + INV_AGGREGATE_GAP;
        else if (h > kNoRoom)
            top -= h;
    }
    return bottoms;
}

float InvAggregateHeight(const std::vector<float>& heights, bool collapsed) {
    float total = 0;
    for (float h : heights)
        total += h + (collapsed ? 0.0f : INV_AGGREGATE_GAP);
    // The loop adds a gap after each bag, so the last one is taken off again: 98 + 4 + 48 + 4 - 4
    // = 150. The floor of 0 is for an empty column, which would otherwise come out at -4.
    if (!collapsed)
        total = std::max(0.0f, total - INV_AGGREGATE_GAP);
    return total;
}

uint32_t InvAggregateBagStyles(bool collapsed) {
    return collapsed ? INV_BAG_STYLE_NO_CAPTION | INV_BAG_STYLE_FIT_COLUMNS | INV_BAG_STYLE_COLLAPSED  // 0x7000
                     : INV_BAG_STYLE_FIT_COLUMNS;                                                       // 0x2000
}

int32_t InvAggregateProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Aggregate>(hdr, data, out);
}

FrameId InvAggregateGetList(FrameId window) {
    // The class is checked first because child code 0 in some other window could be any frame.
    if (!window || !FrameHasClass(window, InvAggregateProc))
        return 0;
    return CtlViewGetContentFrame(FrameGetChild(window, INV_AGGREGATE_CODE_VIEW));
}

// The item tooltips (see GmTipItem.h). One instance class serves every tip;
// its kind says which texts it builds and how it lays them out.
#include "Game/Ui/Game/GmTipItem.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstItem.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Game/GmItemHelpers.h"

#include <algorithm>

namespace {

// Builds, measures and places the texts of seven kinds of item tooltip with one shared message
// procedure. Each exported procedure passes its kind to TipProc; Create reads the parameter words
// in that kind's order, makes the markup text children and calls Build, which fills them from the
// item world or, for elements, from the constant table. Measure and Layout then work on the
// children by their codes and need nothing from the item itself. When a shown item changes, Build
// runs again on the same tip and a new layout is asked for, except for PvP and unlock tips.
enum Kind : uint32_t { KIND_ITEM, KIND_PVP, KIND_UNLOCK, KIND_COUNT, KIND_STACK, KIND_PAIR, KIND_ELEMENT };
enum Mode : uint32_t { MODE_ITEM = 0, MODE_PVP = 1, MODE_UNLOCK = 2 };

constexpr uint32_t kTextStyles = 768;
constexpr uint32_t kPlaceFlags = 276;  // top left, consuming height
constexpr uint32_t kTextStackFull = 1060, kTextStackPart = 1061;
constexpr uint32_t kTextMaterial = 2457, kTextRareMaterial = 2458;
// Child codes. kBodyB and kStackLine share 2, which works because a pair tip has no stack line and
// a stack tip no second item.
constexpr uint32_t kTitleA = 1, kBodyA = 0, kTitleB = 3, kBodyB = 2, kStackLine = 2;

// Fields a kind does not use stay 0. The change message has to allow for that: itemB is 0 outside
// pair tips and must not match an item.
struct Tip {
    FrameId frameId = 0;
    Kind kind = KIND_ITEM;
    uint32_t item = 0, itemB = 0;
    uint32_t count = 0;  // stack count or stack size
    uint32_t nameFlags = 0;
    uint32_t element = 0;
};

Tip* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Tip*>(*hdr.param) : nullptr;
}

FrameId MakeText(FrameId tip, uint32_t code) {
    const FrameId text = FrameCreate(tip, kTextStyles, code, CtlTextMlProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
    return text;
}

// A text child shows the coded text; no text leaves it empty (made anew:
// the markup text takes no empty coded text), so it measures nothing.
void SetText(FrameId tip, uint32_t code, TextCodedString coded) {
    const FrameId text = FrameGetChild(tip, code);
    if (!text)
        return;
    if (coded && *coded) {
        CtlTextMlSetCodedText(text, coded);
    } else if (!CtlTextMlGetCodedText(text).empty()) {
        // The new child gets the same code, so later lookups find it, but a FrameId kept from
        // before is dead. A text that is already empty is left alone.
        FrameDestroy(text);
        MakeText(tip, code);
    }
}

// Builds one item's title and body into two children.
void SetTexts(FrameId tip, uint32_t item, uint32_t titleCode, uint32_t bodyCode, uint32_t count, uint32_t flags,
              bool forOwner, Mode mode) {
    ASSERTMSG(item || mode != MODE_ITEM, "itemId");
    const GmItemWorld& w = GmItemWorldGet();
    TextCodedString title = nullptr, body = nullptr;
    bool built = false;
    // The owner's form needs an inventory, an agent for it and a non-zero value for that agent. If
    // one is missing, built stays false and the name is built with 0 for that value.
    if (mode == MODE_ITEM && forOwner) {
        const uint32_t inventory = w.inventoryOf(item);
        const uint32_t agent = inventory ? GmItemGetInventoryAgent(inventory) : 0;
        if (const uint32_t value = agent ? w.charValue(agent) : 0) {
            w.buildName(item, flags, count, value, &title, &body);
            built = true;
        }
    }
    if (!built) {
        if (mode == MODE_PVP)
            w.buildPvpText(item, flags, &title, &body);
        else if (mode == MODE_UNLOCK)
            w.buildUnlockText(item, flags, &title, &body);
        else
            w.buildName(item, flags, count, 0, &title, &body);
    }
    SetText(tip, titleCode, title);
    // Looked up again because SetText may have replaced the child, and styled each time because a
    // new child does not have the title style.
    if (const FrameId text = FrameGetChild(tip, titleCode))
        FrameSetTextStyle(text, GM_TIP_ITEM_TITLE_STYLE);
    // No body shows nothing: the body stays empty and takes no height.
    SetText(tip, bodyCode, body);
}

// Keeps ids that the world does not validate away from the name builders; the texts then stay as
// they were, which is empty for a new tip.
bool Known(uint32_t item) {
    if (GmItemWorldGet().validate(item))
        return true;
    LOG_ONCE(2, "Item tip: an item the client does not know");
    return false;
}

void Build(const FrameMsgHdr& hdr, Tip* tip) {
    const FrameId frameId = tip->frameId;
    const bool owner = (hdr.styles & GM_TIP_ITEM_OWNER_STYLE) != 0;
    switch (tip->kind) {
    case KIND_ITEM:
        if (Known(tip->item))
            SetTexts(frameId, tip->item, kTitleA, kBodyA, 0, tip->nameFlags, owner, MODE_ITEM);
        break;
    case KIND_PVP:
        SetTexts(frameId, tip->item, kTitleA, kBodyA, 0, tip->nameFlags, owner, MODE_PVP);
        break;
    case KIND_UNLOCK:
        SetTexts(frameId, tip->item, kTitleA, kBodyA, 0, tip->nameFlags, owner, MODE_UNLOCK);
        break;
    case KIND_COUNT:
        if (Known(tip->item))
            SetTexts(frameId, tip->item, kTitleA, kBodyA, tip->count, tip->nameFlags, false, MODE_ITEM);
        break;
    case KIND_STACK:
        // Here the count is the stack size, so the name is built with 0 and the size goes into the
        // extra line alone.
        if (Known(tip->item)) {
            SetTexts(frameId, tip->item, kTitleA, kBodyA, 0, tip->nameFlags, owner, MODE_ITEM);
            const GmItemWorld& w = GmItemWorldGet();
            const TextCodedString shortName = w.buildShortName(tip->item, tip->nameFlags, 0);
            // Without a short name the line is emptied, so GmTipItemStackLine is not given an
            // empty coded text.
            SetText(frameId, kStackLine,
                    shortName && *shortName ? GmTipItemStackLine(shortName, w.quantity(tip->item), tip->count)
                                            : nullptr);
        }
        break;
    case KIND_PAIR:
        if (Known(tip->item))
            SetTexts(frameId, tip->item, kTitleA, kBodyA, 0, tip->nameFlags, false, MODE_ITEM);
        if (Known(tip->itemB))
            SetTexts(frameId, tip->itemB, kTitleB, kBodyB, 0, tip->nameFlags, false, MODE_ITEM);
        break;
    case KIND_ELEMENT: {
        const ConstItemElement* element = ConstItemGetElement(tip->element);
        if (!element)
            break;
        SetText(frameId, kTitleA, TextEncodeId(element->textId));
        if (const FrameId title = FrameGetChild(frameId, kTitleA))
            FrameSetTextStyle(title, GM_TIP_ITEM_TITLE_STYLE);
        SetText(frameId, kBodyA, TextEncodeId(element->value1 & 1 ? kTextRareMaterial : kTextMaterial));
        break;
    }
    }
}

MathVec2 MeasureChild(FrameId tip, uint32_t code, float w, float h) {
    const FrameId child = FrameGetChild(tip, code);
    // A missing child takes no room, and a negative height left over by the caller counts as 0.
    return child ? FrameMeasure(child, {w, std::max(h, 0.0f)}) : MathVec2{0, 0};
}

MathVec2 MeasurePairOf(FrameId tip, uint32_t titleCode, uint32_t bodyCode, float limit, float h) {
    const MathVec2 title = MeasureChild(tip, titleCode, limit, h);
    const float titleHeight = std::min(title.y, h);
    // The body is offered what the title leaves: with a height of 100 and a title of 20 it gets
    // 80. The gap is added later, in GmTipItemMeasurePair, which also cuts the sum to h.
    const MathVec2 body = MeasureChild(tip, bodyCode, limit, h - titleHeight);
    return GmTipItemMeasurePair(title, body, limit, h);
}

void Measure(const Tip& tip, FrameMeasureRec* rec) {
    const float limit = std::min(rec->availableWidth, float(GM_TIP_ITEM_WIDTH_MAX));
    const float h = rec->availableHeight;
    MathVec2 size;
    if (tip.kind == KIND_PAIR) {
        const MathVec2 a = MeasurePairOf(tip.frameId, kTitleA, kBodyA, limit, h);
        const MathVec2 b = MeasurePairOf(tip.frameId, kTitleB, kBodyB, limit, std::max(h - a.y, 0.0f));
        // Half a font height separates the two items, the same distance Layout insets, so change
        // both together.
        size = {std::max(a.x, b.x), a.y + FrameGetFontHeight(tip.frameId) / 2 + b.y};
    } else if (tip.kind == KIND_STACK) {
        const MathVec2 pair = MeasurePairOf(tip.frameId, kTitleA, kBodyA, limit, h);
        const float font = FrameGetFontHeight(tip.frameId);
        // The height left may be below 0 when the first texts use it up; MeasureChild then offers
        // 0. The font height above the line is counted even when the line is empty.
        const MathVec2 line = MeasureChild(tip.frameId, kStackLine, limit, h - pair.y - font);
        size = {std::min(std::max(pair.x, line.x), limit), std::min(pair.y + font + line.y, h)};
    } else {
        size = MeasurePairOf(tip.frameId, kTitleA, kBodyA, limit, h);
    }
    rec->desired[0] = size.x;
    rec->desired[1] = size.y;
}

void Place(FrameId tip, uint32_t code, MathRect* margins) {
    if (const FrameId child = FrameGetChild(tip, code))
        FramePlaceInMargins(child, kPlaceFlags, margins, nullptr);
}

void Layout(const Tip& tip, const FrameLayoutRec& rec) {
    // Each placement takes its height off these margins, so the calls have to run from top to
    // bottom in the order shown.
    MathRect margins = {0, 0, rec.clientWidth, rec.clientHeight};
    if (!MathRectIsValid(margins))
        return;
    const FrameId frameId = tip.frameId;
    Place(frameId, kTitleA, &margins);
    FrameMarginsInset(GM_TIP_ITEM_GAP, FRAME_MARGIN_EDGE_Y1, &margins);
    Place(frameId, kBodyA, &margins);
    if (tip.kind == KIND_PAIR) {
        FrameMarginsInset(FrameGetFontHeight(frameId) / 2, FRAME_MARGIN_EDGE_Y1, &margins);
        Place(frameId, kTitleB, &margins);
        FrameMarginsInset(GM_TIP_ITEM_GAP, FRAME_MARGIN_EDGE_Y1, &margins);
        Place(frameId, kBodyB, &margins);
    } else if (tip.kind == KIND_STACK) {
        FrameMarginsInset(FrameGetFontHeight(frameId), FRAME_MARGIN_EDGE_Y1, &margins);
        Place(frameId, kStackLine, &margins);
    }
}

void Create(const FrameMsgHdr& hdr, void* data, Kind kind) {
    ASSERTMSG(hdr.param && !*hdr.param, "!obj");
    // data points to the parameter, and the parameter is itself the address of the words. The
    // three-word kinds hold the item, then the count or second item, then the name flags; the
    // default kinds hold the item and the flags.
    const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
    ASSERTMSG(param, "msg.createParam");
    Tip* tip = new Tip();
    tip->frameId = hdr.frameId;
    tip->kind = kind;
    const uint32_t* words = reinterpret_cast<const uint32_t*>(param);
    switch (kind) {
    case KIND_COUNT:
    case KIND_STACK:
        tip->item = words[0];
        tip->count = words[1];
        tip->nameFlags = words[2];
        ASSERTMSG(tip->item, "itemId");
        ASSERTMSG(kind != KIND_STACK || tip->count, "m_stackSize");
        break;
    case KIND_PAIR:
        tip->item = words[0];
        tip->itemB = words[1];
        tip->nameFlags = words[2];
        ASSERTMSG(tip->item && tip->itemB, "itemId");
        break;
    case KIND_ELEMENT:
        tip->element = words[0];
        ASSERTMSG(tip->element < ITEM_ELEMENTS, "element < ITEM_ELEMENTS");
        break;
    default:
        tip->item = words[0];
        tip->nameFlags = words[1];
        ASSERTMSG(tip->item || kind != KIND_ITEM, "itemId");
        break;
    }
    *hdr.param = reinterpret_cast<uintptr_t>(tip);
    // The children must exist before Build, since SetText does nothing for a code without a child.
    MakeText(hdr.frameId, kBodyA);
    MakeText(hdr.frameId, kTitleA);
    if (kind == KIND_PAIR) {
        MakeText(hdr.frameId, kBodyB);
        MakeText(hdr.frameId, kTitleB);
    } else if (kind == KIND_STACK) {
        MakeText(hdr.frameId, kStackLine);
    }
    // An element's texts come from a constant table, so no item change can concern it.
    if (kind != KIND_ELEMENT)
        FrameRegisterMsg(hdr.frameId, ITEM_MSG_CHANGED);
    Build(hdr, tip);
}

int32_t TipProc(const FrameMsgHdr& hdr, void* data, void* out, Kind kind) {
    switch (hdr.msgId) {
    // Makes UiCtlTipProc the base, so FrameCallBase below hands it the messages that are not
    // answered here.
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiCtlTipProc;
        return 0;
    case FRAME_MSG_CREATE:
        Create(hdr, data, kind);
        return 0;
    case FRAME_MSG_DESTROY:
        delete Object(hdr);
        if (hdr.param)
            *hdr.param = 0;
        break;
    case FRAME_MSG_MEASURE:
        if (Tip* tip = Object(hdr); tip && data) {
            Measure(*tip, static_cast<FrameMeasureRec*>(data));
            return 1;
        }
        break;
    case FRAME_MSG_LAYOUT:
        if (Tip* tip = Object(hdr); tip && data)
            Layout(*tip, *static_cast<const FrameLayoutRec*>(data));
        break;
    case ITEM_MSG_CHANGED:
        if (Tip* tip = Object(hdr); tip && data) {
            const uint32_t item = *static_cast<const uint32_t*>(data);
            // A changed id of 0 is turned away first, as it would match an unset itemB. PvP and
            // unlock tips are registered for the message too but do not build again.
            if (item && (item == tip->item || item == tip->itemB) && tip->kind != KIND_PVP &&
                tip->kind != KIND_UNLOCK) {
                Build(hdr, tip);
                FrameInvalidateLayout(hdr.frameId);
            }
        }
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

}  // namespace

int32_t GmTipItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return TipProc(hdr, data, out, KIND_ITEM);
}
int32_t GmTipItemPvpProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return TipProc(hdr, data, out, KIND_PVP);
}
int32_t GmTipItemUnlockProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return TipProc(hdr, data, out, KIND_UNLOCK);
}
int32_t GmTipItemCountProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return TipProc(hdr, data, out, KIND_COUNT);
}
int32_t GmTipItemStackProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return TipProc(hdr, data, out, KIND_STACK);
}
int32_t GmTipItemPairProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return TipProc(hdr, data, out, KIND_PAIR);
}
int32_t GmTipItemElementProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return TipProc(hdr, data, out, KIND_ELEMENT);
}

// Stacks title over body and cuts the result to limit and height. A title of 120 x 16 with a body
// of 200 x 40, in 180 x 50, gives 180 wide and 50 high, since 16 + 40 is already over 50 before
// the gap. A body of height 0 adds no gap.
MathVec2 GmTipItemMeasurePair(MathVec2 title, MathVec2 body, float limit, float height) {
    float width = std::min(std::max(0.0f, title.x), limit);
    float h = std::min(title.y, height);
    if (body.y != 0) {
        h = std::min(h + GM_TIP_ITEM_GAP, height);
        h = std::min(h + body.y, height);
    }
    width = std::min(std::max(width, body.x), limit);
    return {width, h};
}

// Whole stacks are counted by integer division: 620 in stacks of 250 gives the full text with 2
// and 250, and the 120 left over are not passed on. With 249 there is no whole stack, so the other
// text gets just the name and the size.
const char16_t* GmTipItemStackLine(const char16_t* shortName, uint32_t quantity, uint32_t stackSize) {
    ASSERTMSG(stackSize, "m_stackSize");
    const uint32_t stacks = quantity / stackSize;
    if (stacks >= 1)
        return TextEncode(kTextStackFull, {TextParam::Coded(TEXT_PARAM_CODED1, shortName),
                                          TextParam::Num(TEXT_PARAM_NUM1, stacks),
                                          TextParam::Num(TEXT_PARAM_NUM1 + 1, stackSize)});
    return TextEncode(kTextStackPart, {TextParam::Coded(TEXT_PARAM_CODED1, shortName),
                                       TextParam::Num(TEXT_PARAM_NUM1, stackSize)});
}

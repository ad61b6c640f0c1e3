// The character action button and its menu items (see GmCharAction.h).
#include "Game/Ui/Game/GmCharAction.h"

#include <string>

#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/UiArt.h"

namespace {

// Runs a button that opens a menu of actions and tells its parent which one was picked. A pick
// arrives by one of two paths: a drag that starts on the button, which Button follows through its
// own mouse messages, or a click on an Item, which travels up through the frame list as a
// notification. Both paths destroy the menu first and then call Choose. No flag records whether
// the menu is open; the child frame under CHAR_ACTION_CODE_MENU is that state, and Menu() looks it
// up afresh. The action index serves as mask bit, text index and list item code alike.
constexpr uint32_t kButtonStyles = 0x70000, kMenuStyles = 0x4028, kItemTextStyles = 0x20280;
constexpr uint32_t kColorHighlighted = 0xFFFFEAB8, kColorNormal = 0xFFF0F0F0;
// Indexed by action, so the order here must match the bits of actionMask.
constexpr uint32_t kActionTexts[CHAR_ACTIONS] = {443, 439, 440, 441, 442, 445};
constexpr float kTrackStartSquared = 16;  // a press must move 4 units before it tracks
constexpr uint32_t kGetHovered = FRAME_MSG_EX + 1;

// Lives on Toggle's stack during CtlFrameListAddItem. Item::OnCreate turns it into coded text at
// once and keeps no pointer to it.
struct ItemCreate {
    uint32_t action;
    const char16_t* name;
};

// The menu: a frame list looking like a tooltip.
int32_t MenuProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->baseProc = CtlFrameListProc;
        return 0;
    }
    return FrameCallBase(hdr, data, out);
}

class Item : public CtlInstance {
public:
    bool m_highlighted = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        const auto* param = reinterpret_cast<const ItemCreate*>(createParam);
        ASSERTMSG(param, "msg.createParam");
        ASSERTMSG(param->action < CHAR_ACTIONS, "createParam.action < CHAR_ACTIONS");
        const FrameId text = FrameCreate(hdr.frameId, kItemTextStyles, 0, CtlTextProc, 0, nullptr);
        CtlTextSetCodedText(text, TextEncode(kActionTexts[param->action],
                                             {TextParam::Str(TEXT_PARAM_LITERAL1, param->name)}));
        CtlTextSetColor(text, kColorNormal);
    }
    // Reached both from the item's own mouse-over and from the highlight message that Button sends
    // during a drag. The early return spares a recolour and a repaint when nothing changes.
    void Highlight(bool on) {
        if (on == m_highlighted)
            return;
        m_highlighted = on;
        CtlTextSetColor(FrameGetChild(m_frameId, 0), on ? kColorHighlighted : kColorNormal);
        FrameInvalidate(m_frameId);
    }
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        // The highlight is added before the base call, and only while m_highlighted is set, which
        // is why Highlight has to invalidate the frame.
        if (rec && m_highlighted) {
            const float* c = rec->clientRect;
            UiArtAddHighlightModel(m_frameId, {c[0], c[1], c[2], c[3]}, 0, false, true, nullptr);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        Highlight(over != 0);
        return FrameCallBase(hdr, reinterpret_cast<void*>(over), nullptr);
    }
    // Acts on the release alone, without having seen a press. The notification carries no action;
    // Button::OnNotify reads it from the item's child code.
    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && rec->button == 0) {
            FrameNotify(m_frameId, 7, 0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        FrameSetRect(FrameGetChild(m_frameId, 0), {0, 0}, {rec->clientWidth, rec->clientHeight});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base runs first so that the text's size, written afterwards, is the one that stands.
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        const FrameId text = FrameGetChild(m_frameId, 0);
        ASSERTMSG(text, "descText");
        const MathVec2 size = FrameMeasure(text, {rec->availableWidth, rec->availableHeight});
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return result;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == CHAR_ACTION_ITEM_MSG_HIGHLIGHT) {
            Highlight(reinterpret_cast<uintptr_t>(data) != 0);
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

class Button : public CtlInstance {
public:
    uint32_t m_mask = 0;
    // The action highlighted by a drag. An item lit by its own mouse-over does not change it.
    uint32_t m_hovered = CHAR_ACTION_NONE;
    MathVec2 m_press = {0, 0};
    // Set once a drag has gone far enough, and then kept even if the pointer returns to the press
    // point.
    bool m_tracking = false;
    // A copy, because the texts are built anew each time the menu opens, long after creation. The
    // extra zeroed element keeps a name of full length terminated.
    char16_t m_name[CHAR_ACTION_NAME_CHARS + 1] = {};

    FrameId Menu() const { return FrameGetChild(m_frameId, CHAR_ACTION_CODE_MENU); }

    void OnCreate(const FrameMsgHdr&, uintptr_t createParam) {
        const auto* param = reinterpret_cast<const GmCharActionCreate*>(createParam);
        ASSERTMSG(param, "msg.createParam");
        // Keeps the low six bits: the mask is 0x3F, so 0xC0 becomes 0 and Toggle then opens
        // nothing.
        m_mask = param->actionMask & ((1u << CHAR_ACTIONS) - 1);
        if (param->name) {
            for (unsigned i = 0; i < CHAR_ACTION_NAME_CHARS && param->name[i]; ++i)
                m_name[i] = param->name[i];
        }
    }

    void Toggle() {
        if (const FrameId menu = Menu()) {
            FrameDestroy(menu);
            return;
        }
        if (!m_mask)
            return;
        const FrameId menu = FrameCreate(m_frameId, kMenuStyles, CHAR_ACTION_CODE_MENU, MenuProc, 0, nullptr);
        for (uint32_t action = 0; action < CHAR_ACTIONS; ++action) {
            // Left-out actions leave no gap in the list, yet the others keep their index as code:
            // mask 0x05 gives two items, with codes 0 and 2.
            if (m_mask & (1u << action)) {
                const ItemCreate item = {action, m_name};
                CtlFrameListAddItem(menu, 0, action, GmCharActionItemProc, uintptr_t(&item));
            }
        }
        // The items are new and unlit. An index left from an earlier menu would make Hover send a
        // message to an item that may not exist in this one.
        m_hovered = CHAR_ACTION_NONE;
        // Leads to OnLayout, which gives the new menu its place and size.
        FrameInvalidateLayout(m_frameId);
    }

    // The action under a point of the button's client space: items in
    // list order, left and lower edges inside, right and upper ones not.
    uint32_t HitTest(MathVec2 point) const {
        const FrameId menu = Menu();
        for (uint32_t action = 0; menu && action < CHAR_ACTIONS; ++action) {
            const FrameId item = CtlFrameListGetItemFrameId(menu, action);
            if (!item)
                continue;
            // The point is mapped into the item's own space, so it is compared with the item's
            // width and height and not with its position. For an item 100 wide, x = 0 hits and x =
            // 100 misses.
            const MathVec2 p = FrameMapPoint(m_frameId, point, item);
            const MathRect r = FrameGetClientRect(item);
            if (p.x >= 0 && p.y >= 0 && p.x < r.x1 - r.x0 && p.y < r.y1 - r.y0)
                return action;
        }
        return CHAR_ACTION_NONE;
    }

    // Needs an open menu, which OnMouseMove checks beforehand. The old item is cleared before the
    // new one is lit, so staying on one item ends with it lit.
    void Hover(uint32_t action) {
        const FrameId menu = Menu();
        if (m_hovered != CHAR_ACTION_NONE)
            FrameSend(CtlFrameListGetItemFrameId(menu, m_hovered), CHAR_ACTION_ITEM_MSG_HIGHLIGHT, nullptr, nullptr);
        if (action != CHAR_ACTION_NONE)
            FrameSend(CtlFrameListGetItemFrameId(menu, action), CHAR_ACTION_ITEM_MSG_HIGHLIGHT,
                      reinterpret_cast<void*>(uintptr_t(1)), nullptr);
        m_hovered = action;
    }

    void Choose(uint32_t action) {
        FrameNotify(m_frameId, CHAR_ACTION_NOTIFY_CHOSEN, action, nullptr);
    }

    // The menu opens on the press, not the release, so that a single press, drag and release can
    // choose an action.
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && rec->button == 0) {
            Toggle();
            m_press = {rec->x, rec->y};
            m_tracking = false;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && (rec->buttonState & 1) && Menu()) {
            const float dx = rec->x - m_press.x, dy = rec->y - m_press.y;
            // Compares squares and so needs no root: a move of (2, 2) gives 8 and is ignored, one
            // of (4, 0) gives 16 and starts tracking.
            if (m_tracking || dx * dx + dy * dy >= kTrackStartSquared) {
                Hover(HitTest({rec->x, rec->y}));
                m_tracking = true;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // Without tracking, the release of a plain click leaves the menu open, ready for a click
        // on an item.
        if (rec && rec->button == 0 && m_tracking && Menu()) {
            // The hit test must come before FrameDestroy, since it measures the menu's items.
            const uint32_t action = HitTest({rec->x, rec->y});
            if (action != CHAR_ACTION_NONE) {
                FrameDestroy(Menu());
                Choose(action);
            }
        }
        m_tracking = false;
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // Two records are nested here: the outer one comes from the menu, and its param points to
        // the one the item sent, with the item's code and notification 7.
        if (rec && rec->childCode == CHAR_ACTION_CODE_MENU && rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
            const auto* item = reinterpret_cast<const FrameNotifyRec*>(rec->param);
            if (item && item->notifyId == 7 && item->childCode < CHAR_ACTIONS) {
                // Copied out first, so that nothing reads the item's record once the menu is
                // destroyed.
                const uint32_t action = item->childCode;
                FrameDestroy(Menu());
                Choose(action);
            }
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (const FrameId menu = Menu()) {
            const MathVec2 size = FrameMeasureUnconstrained(menu);
            // The menu ends where the button's client space begins: one 90 high spans y from -90
            // to 0. It is measured unconstrained, so it may be wider than the button.
            FrameSetRect(menu, {0, -size.y}, size);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == kGetHovered && out) {
            *static_cast<uint32_t*>(out) = m_hovered;
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t GmCharActionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        // The styles are added with an OR, which keeps those already set.
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->styles |= kButtonStyles;
        *rec->baseProc = UiCtlBtnProc;
        *rec->baseParam = 0;  // the record is the button's, not a label
        return 0;
    }
    return CtlInstanceProc<Button>(hdr, data, out);
}

int32_t GmCharActionItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Item>(hdr, data, out);
}

uint32_t GmCharActionText(uint32_t action) {
    ASSERT(action < CHAR_ACTIONS);
    return kActionTexts[action];
}

FrameId GmCharActionGetMenu(FrameId button) {
    return FrameGetChild(button, CHAR_ACTION_CODE_MENU);
}

uint32_t GmCharActionGetHovered(FrameId button) {
    // Stays at none if the frame does not answer the message.
    uint32_t hovered = CHAR_ACTION_NONE;
    FrameSend(button, kGetHovered, nullptr, &hovered);
    return hovered;
}

// The start button's menu and its entries (see GmStartMenuList.h).
#include "Game/Ui/Game/Hud/GmStartMenuList.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Const/ConstKey.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlDivider.h"
#include "Game/Ui/Game/Hud/GmStartMenuBtn.h"
#include "Game/Ui/Game/View/GmStartMenu.h"
#include "Game/Ui/UiArt.h"
#include "Game/Ui/UiConstText.h"

#include <algorithm>
#include <cmath>
#include <vector>

// Builds a column of entries and dividers from this order table and turns mouse, drag and gamepad
// input into notifications that go from entry to menu and on to the menu's receiver. An entry's
// item number is also its child code, so the menu finds entries by item and reads the item back
// from a notification's childCode. The entry and menu procedures each keep an object in the slot
// behind hdr.param, made on create and deleted on destroy. Usability only picks an entry's text
// colour here; a click on an unusable entry is still reported.
const uint32_t kGmStartMenuOrder[GM_START_MENU_SLOTS] = {
    3, 12, 6, GM_START_MENU_SEPARATOR, 16, 13, 14, 5, 4, GM_START_MENU_SEPARATOR,
    10, 11, 9, 8, GM_START_MENU_SEPARATOR, 15, 2, 0, 7, 1,
};

namespace {

constexpr uint32_t kChildStyles = 0x300;
constexpr uint32_t kLabelStyles = 0x22300, kKeyStyles = 0x24300;
constexpr uint32_t kTextStyle = 7;
constexpr uint32_t kTexOp = 7;
constexpr float kIconSize = 21, kLabelX = 28, kEntryHeight = 24;
// The hot spot is the middle of the 24-unit drag image. The drop handler subtracts it again to get
// from the pointer to the image's corner.
constexpr float kDragImage = 24, kDragHotSpot = 12;
// kHighlightMsgSet has the same number as GM_START_MENU_MSG_RELEASE_AT. They don't clash because
// the first goes to entries and their highlight child and the second to the menu; neither may be
// sent to the other kind of frame.
constexpr uint32_t kIconMsgHighlight = 96, kHighlightMsgSet = 84;
constexpr uint32_t kDragTypeStartMenu = 9;
constexpr uint32_t kMaxKeyCode = 116;

// True for a message that comes without an instance slot, such as the class-create message. It
// must be tested before Inst, which reads through hdr.param.
bool Bad(const FrameMsgHdr& hdr) {
    return !hdr.param;
}

// Gives null while the slot holds 0, as it does after destroy, so the procedures test the result
// before they use it.
template <typename T>
T* Inst(const FrameMsgHdr& hdr) {
    return reinterpret_cast<T*>(*hdr.param);
}

MathVec2 PointOf(const void* data) {
    const auto* rec = static_cast<const FrameMouseRec*>(data);
    return {rec->x, rec->y};
}

// The highlight behind an entry: a rim while on.
int32_t HighlightProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            // The highlight covers the whole entry, so it gives up its mouse flags to leave the
            // pointer to the entry.
            FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFF);
            break;
        case kHighlightMsgSet: {
            // The pointer's value is the flag and is not read through. The frame's user data is
            // the highlight's whole state, and GmStartMenuEntryIsHighlighted reads it from there,
            // so a repaint is asked for only when it changes.
            const uintptr_t on = reinterpret_cast<uintptr_t>(data) != 0;
            if (FrameGetUserData(hdr.frameId) != on) {
                FrameSetUserData(hdr.frameId, on);
                FrameInvalidate(hdr.frameId);
            }
            return 1;
        }
        case FRAME_MSG_REPAINT: {
            const auto* rec = static_cast<const FrameRepaintRec*>(data);
            if (rec && (rec->layers & 1) && FrameGetUserData(hdr.frameId))
                UiArtAddHighlightModel(hdr.frameId, {2, 2, rec->width - 2, rec->height - 2}, 0, false, true,
                                       nullptr);
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// The icon until the start-menu icon's own class is registered.
int32_t IconStandInProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CREATE)
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_HOVER, 0xFFFFFFFF);
    if (hdr.msgId == kIconMsgHighlight)
        return 1;
    return FrameCallBase(hdr, data, out);
}

// ---------------------------------------------------------------- entry

struct Entry {
    FrameId frame = 0;
    uint32_t item = 0;
    // Where button 0 went down, in the entry's own units; the drag distance is measured from here.
    MathVec2 press = {0, 0};
    // Set from the start of a drag until its end message or the next press. While it is set, a
    // release doesn't count as a click.
    bool dragging = false;
};

// Used for the entry's own mouse-over and for the menu's hover message, so both light the same two
// children. Either child may be missing.
void EntryHighlight(FrameId frame, uintptr_t on) {
    if (const FrameId h = FrameGetChild(frame, GM_START_MENU_ENTRY_HIGHLIGHT))
        FrameSend(h, kHighlightMsgSet, reinterpret_cast<void*>(on), nullptr);
    if (const FrameId icon = FrameGetChild(frame, GM_START_MENU_ENTRY_ICON))
        FrameSend(icon, kIconMsgHighlight, reinterpret_cast<void*>(on), nullptr);
}

FrameId MakeText(FrameId parent, uint32_t styles, uint32_t code, const char16_t* coded, uint32_t color) {
    const FrameId text = FrameCreate(parent, styles, code, CtlTextProc, 0, nullptr);
    // The text gives up the mouse, so that a click on the label or key is a click on the entry.
    FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
    FrameSetTextStyle(text, kTextStyle);
    CtlSendMsg89(text, 16);
    CtlTextSetColor(text, color);
    CtlTextSetCodedText(text, coded);
    return text;
}

// Colour, label and key are read once, here. They show the state at the time the menu was opened
// and don't follow a change while it stays open.
void EntryCreate(FrameId frame, Entry* e) {
    FrameSetGamepadFlags(frame, 0, 1 | 8);
    FrameCreate(frame, 0x3000300, GM_START_MENU_ENTRY_ICON, IconStandInProc, e->item, nullptr);
    const FrameId highlight = FrameCreate(frame, 128, GM_START_MENU_ENTRY_HIGHLIGHT, HighlightProc, 0, nullptr);
    // Puts the rim behind the icon and the texts.
    FrameSetLayer(highlight, -1);
    const uint32_t color =
        GmStartMenuIsItemUsable(e->item) ? GM_START_MENU_COLOR_USABLE : GM_START_MENU_COLOR_UNUSABLE;
    MakeText(frame, kLabelStyles, GM_START_MENU_ENTRY_LABEL, GmStartMenuGetItemText(e->item), color);
    uint32_t action = 0, key = 0;
    GmStartMenuGetItemHotkey(e->item, &action, &key);
    ConstCodedText name;
    // With a gamepad active, a key code above 116 or a key that has no name, no key text is made.
    // WidthOf then gives 0 for it, and the entry still reserves the 30-unit column.
    if (!FrameIsGamepadActive() && key <= kMaxKeyCode && ConstKeyGetText(key, &name))
        MakeText(frame, kKeyStyles, GM_START_MENU_ENTRY_KEY, UiConstTextEncode(name), color);
}

float WidthOf(FrameId frame) {
    return frame ? FrameMeasureUnconstrained(frame).x : 0;
}

void EntryLayout(FrameId frame, const FrameLayoutRec& rec) {
    // The icon is centred and rounded down to a whole unit: in a 24-unit entry (24 - 21) / 2 = 1.5
    // becomes 1.
    if (const FrameId icon = FrameGetChild(frame, GM_START_MENU_ENTRY_ICON))
        FrameSetRect(icon, {0, std::floor((rec.clientHeight - kIconSize) / 2)}, {kIconSize, kIconSize});
    if (const FrameId h = FrameGetChild(frame, GM_START_MENU_ENTRY_HIGHLIGHT))
        FrameSetRect(h, {0, 0}, {rec.clientWidth, rec.clientHeight});
    if (const FrameId label = FrameGetChild(frame, GM_START_MENU_ENTRY_LABEL))
        FrameSetRect(label, {kLabelX, 0}, {WidthOf(label), kEntryHeight});
    if (const FrameId key = FrameGetChild(frame, GM_START_MENU_ENTRY_KEY)) {
        const float w = WidthOf(key);
        // A key up to 26 wide is centred 13 units from the right edge, so narrow keys line up in a
        // column; a wider one ends 4 units from the edge. In an entry 158 wide, a key of 20 starts
        // at 158 - 13 - 10 = 135 and one of 40 at 158 - 40 - 4 = 114. The limit of 26 must match
        // the one in GmStartMenuEntrySize.
        const float x = w <= 26 ? rec.clientWidth - 13 - w / 2 : rec.clientWidth - w - 4;
        FrameSetRect(key, {x, 0}, {w, rec.clientHeight});
    }
}

// Dragging an entry out of the menu, once the pointer is far enough from
// where the button went down.
void EntryMaybeDrag(Entry* e, const FrameMouseRec& rec) {
    if (e->dragging || !(rec.buttonState & 1) || (rec.clickFlags & FRAME_CLICK_GAMEPAD))
        return;
    if (!PrefIsInitialized() || !PrefGetFlag(GM_START_MENU_PREF_DRAG))
        return;
    // A distance equal to the threshold already starts the drag.
    if (std::hypot(rec.x - e->press.x, rec.y - e->press.y) < GM_START_MENU_DRAG_START)
        return;
    FrameDragFrameBegin(0, IconStandInProc, e->item, {kDragImage, kDragImage}, {kDragHotSpot, kDragHotSpot});
    // Set before FrameDragBegin, so a message that reaches the entry during that call already
    // finds it dragging.
    e->dragging = true;
    FrameDragBegin(e->frame, 0, 0, kDragTypeStartMenu, &e->item, sizeof(e->item));
}

}  // namespace

// The first 24 is the icon's column, as wide as the entry is high. With the 4 added to the label
// it makes the 28 of kLabelX, where EntryLayout puts the label; change one and the other has to
// follow, or the label and key may overlap.
MathVec2 GmStartMenuEntrySize(float labelWidth, float keyWidth) {
    MathVec2 size = {kEntryHeight, kEntryHeight};
    size.x += labelWidth + 4;
    size.x += keyWidth <= 26 ? 30 : keyWidth + 8;
    return size;
}

bool GmStartMenuEntryIsHighlighted(FrameId entry) {
    const FrameId h = FrameGetChild(entry, GM_START_MENU_ENTRY_HIGHLIGHT);
    return h && FrameGetUserData(h) != 0;
}

int32_t GmStartMenuEntryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (Bad(hdr))
        return FrameCallBase(hdr, data, out);
    Entry* e = Inst<Entry>(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            // A create without data falls back to START_MENU_ITEMS, which the range test below
            // refuses.
            const uint32_t item = data ? uint32_t(*static_cast<const uintptr_t*>(data)) : START_MENU_ITEMS;
            // A refused entry gets no Entry object, and its later messages go to the base class
            // through the null test further down.
            if (item >= START_MENU_ITEMS) {
                LogWrite(LOG_ERROR, "Start menu: an entry for item %u, past the items", item);
                return FrameCallBase(hdr, data, out);
            }
            // The object is put into the slot before EntryCreate makes the children, so a message
            // that arrives meanwhile finds it.
            e = new Entry;
            e->frame = hdr.frameId;
            e->item = item;
            *hdr.param = reinterpret_cast<uintptr_t>(e);
            EntryCreate(hdr.frameId, e);
            return FrameCallBase(hdr, data, out);
        }
        case FRAME_MSG_DESTROY:
            // The menu can close while one of its entries is being dragged. The image and the drag
            // are ended before the Entry goes, as the drag was given the address of its item.
            if (e && e->dragging) {
                FrameDragFrameEnd();
                FrameDragCancel();
            }
            delete e;
            *hdr.param = 0;
            return FrameCallBase(hdr, data, out);
        default:
            break;
    }
    if (!e)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        // The pointer over the entry and the menu's hover message take the same path. The second
        // is needed when the button, not the entry, receives the mouse moves of a press that began
        // on it.
        case FRAME_MSG_MOUSE_OVER:
        case kHighlightMsgSet:
            EntryHighlight(hdr.frameId, reinterpret_cast<uintptr_t>(data) != 0);
            return 1;
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            if (rec && rec->desired) {
                const MathVec2 size = GmStartMenuEntrySize(WidthOf(FrameGetChild(hdr.frameId, GM_START_MENU_ENTRY_LABEL)),
                                                           WidthOf(FrameGetChild(hdr.frameId, GM_START_MENU_ENTRY_KEY)));
                rec->desired[0] = size.x;
                rec->desired[1] = size.y;
            }
            return 1;
        }
        case FRAME_MSG_LAYOUT: {
            // The base class handles the layout first and the children are placed after it, so
            // these rectangles are the ones that stay.
            const int32_t r = FrameCallBase(hdr, data, out);
            if (data)
                EntryLayout(hdr.frameId, *static_cast<const FrameLayoutRec*>(data));
            return r;
        }
        case FRAME_MSG_MOUSE_DOWN: {
            const auto* rec = static_cast<const FrameMouseRec*>(data);
            if (rec && rec->button == 0) {
                e->press = PointOf(rec);
                e->dragging = false;
            }
            return 1;
        }
        case FRAME_MSG_MOUSE_MOVE:
            if (data)
                EntryMaybeDrag(e, *static_cast<const FrameMouseRec*>(data));
            return 1;
        case FRAME_MSG_MOUSE_UP: {
            const auto* rec = static_cast<const FrameMouseRec*>(data);
            // Chooses only if the pointer is still over the entry and no drag took place. The
            // parameter is 0 because the menu takes the item from the child code.
            if (rec && rec->button == 0 && !e->dragging && rec->over)
                FrameNotify(hdr.frameId, GM_START_MENU_NOTIFY_ENTRY_CHOSEN, 0, nullptr);
            return 1;  // the entry may be gone
        }
        case FRAME_MSG_DRAG_END: {
            const auto* rec = static_cast<const FrameDragRec*>(data);
            // The drag image is ended whatever the result; a drop is reported only for a result
            // above 0.
            FrameDragFrameEnd();
            e->dragging = false;
            if (rec && rec->result > 0) {
                const FrameId menu = FrameGetParent(hdr.frameId);
                // Moves from the pointer to the image's lower left corner, then to the menu's
                // units: a drop at (100, 50) gives (88, 38) before the mapping. The point is a
                // local, so a receiver must read it during the notification.
                MathVec2 point = FrameMapPoint(hdr.frameId, {rec->x - kDragHotSpot, rec->y - kDragHotSpot}, menu);
                FrameNotify(hdr.frameId, GM_START_MENU_NOTIFY_ENTRY_DROPPED, reinterpret_cast<uintptr_t>(&point),
                            nullptr);
            }
            return 1;
        }
        case FRAME_MSG_GAMEPAD_ACTION: {
            const auto* rec = static_cast<const FrameGamepadActionRec*>(data);
            // Action 1 chooses like a click and action 2 cancels; both set the output to 1. Other
            // actions go on to the base class.
            if (rec && (rec->action == 1 || rec->action == 2)) {
                if (out)
                    *static_cast<uint32_t*>(out) = 1;
                FrameNotify(hdr.frameId, rec->action == 1 ? GM_START_MENU_NOTIFY_ENTRY_CHOSEN
                                                          : GM_START_MENU_NOTIFY_CANCEL,
                            0, nullptr);
                return 1;
            }
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

// ---------------------------------------------------------------- menu

namespace {

struct Menu {
    FrameId frame = 0;
    FrameId button = 0;
    // The item last lit by MenuHover. An entry lit by its own mouse-over message doesn't change
    // it.
    uint32_t hovered = GM_START_MENU_NO_HOVER;
    // The number of dividers made so far, which also gives the next one its child code.
    uint32_t separators = 0;
    // Holds entries and dividers alike. Measuring and layout both walk this list, so they agree on
    // the order and the total height.
    std::vector<FrameId> children;  // in the menu's order
};

// The button lies right of (below) the centre of its parent.
void Mirror(FrameId button, bool* x, bool* y) {
    // Compares centres: a button at (20, 20) of size 84 x 21 in a 1000 x 800 parent has its centre
    // at (62, 30.5), which gives x false and y true. A centre exactly in the middle mirrors
    // neither way.
    MathVec2 offset{}, size{}, parentSize{};
    FrameGetMetrics(button, &offset, &size, &parentSize, nullptr);
    *x = offset.x + size.x / 2 > parentSize.x / 2;
    *y = offset.y + size.y / 2 < parentSize.y / 2;  // units run upwards
}

void MenuCreate(FrameId frame, Menu* m) {
    FrameSetMouseFlags(frame, 0, 0xFFFFFFFF);
    for (uint32_t slot : kGmStartMenuOrder) {
        if (slot == GM_START_MENU_SEPARATOR) {
            // Each divider needs a child code of its own, so the codes count up from
            // GM_START_MENU_CODE_SEPARATOR. A divider is made whether or not the items around it
            // are shown.
            m->children.push_back(FrameCreate(frame, kChildStyles, GM_START_MENU_CODE_SEPARATOR + m->separators++,
                                              UiCtlDividerProc, 0, nullptr));
        } else if (GmStartMenuIsItemShown(slot)) {
            // The slot is passed twice: as the child code, by which the menu finds the entry, and
            // as the create data, from which the entry learns its item.
            m->children.push_back(FrameCreate(frame, kChildStyles, slot, GmStartMenuEntryProc, slot, nullptr));
        }
    }
}

// Called for each hover message, so it returns early while the item stays the same. Otherwise the
// old entry is switched off before the new one is lit; a value past the items, such as
// GM_START_MENU_NO_HOVER, lights nothing.
void MenuHover(Menu* m, uint32_t item) {
    if (item == m->hovered)
        return;
    if (const FrameId old = m->hovered < START_MENU_ITEMS ? FrameGetChild(m->frame, m->hovered) : 0)
        FrameSend(old, kHighlightMsgSet, reinterpret_cast<void*>(uintptr_t(0)), nullptr);
    m->hovered = item;
    if (const FrameId now = item < START_MENU_ITEMS ? FrameGetChild(m->frame, item) : 0)
        FrameSend(now, kHighlightMsgSet, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
}

}  // namespace

int32_t GmStartMenuListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (Bad(hdr)) {
        // The class-create message has no instance slot, so the class styles are added here,
        // before any Menu exists.
        if (hdr.msgId == FRAME_MSG_CLASS_CREATE && data)
            *static_cast<FrameClassCreateRec*>(data)->styles |= 0x28;
        return FrameCallBase(hdr, data, out);
    }
    Menu* m = Inst<Menu>(hdr);
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE:
            // The Menu is stored in the slot before MenuCreate runs, so that notifications from
            // children being made find it.
            m = new Menu;
            m->frame = hdr.frameId;
            m->button = data ? FrameId(*static_cast<const uintptr_t*>(data)) : 0;
            *hdr.param = reinterpret_cast<uintptr_t>(m);
            MenuCreate(hdr.frameId, m);
            return FrameCallBase(hdr, data, out);
        case FRAME_MSG_DESTROY:
            delete m;
            *hdr.param = 0;
            return FrameCallBase(hdr, data, out);
        default:
            break;
    }
    if (!m)
        return FrameCallBase(hdr, data, out);
    switch (hdr.msgId) {
        case FRAME_MSG_REPAINT: {
            const auto* rec = static_cast<const FrameRepaintRec*>(data);
            if (rec && (rec->layers & 1)) {
                bool mx = false, my = false;
                Mirror(m->button, &mx, &my);
                // Swapping two edges flips the art along that axis: a 200 x 300 menu mirrored only
                // in x is drawn into {200, 0, 0, 300}.
                MathRect r = {0, 0, rec->width, rec->height};
                if (mx)
                    std::swap(r.x0, r.x1);
                if (my)
                    std::swap(r.y0, r.y1);
                char16_t path[3];
                FileIdToPath(GM_START_MENU_ART_MENU, path);
                FrameAddArtModelThirds(hdr.frameId, r, path, {128, 128}, kTexOp, 0, 0, nullptr);
            }
            break;
        }
        case FRAME_MSG_GET_INSETS: {
            // The insets swap sides together with the art. Their sums stay 14 across and 34 up and
            // down, so the menu's size doesn't depend on where it opens.
            bool mx = false, my = false;
            Mirror(m->button, &mx, &my);
            auto* insets = static_cast<float*>(out);
            insets[0] = mx ? 10 : 4;
            insets[2] = mx ? 4 : 10;
            insets[1] = my ? 24 : 10;  // the side that overlaps the button
            insets[3] = my ? 10 : 24;
            return 0;
        }
        case FRAME_MSG_MEASURE: {
            auto* rec = static_cast<FrameMeasureRec*>(data);
            if (rec && rec->desired) {
                // As wide as the widest child but not under the minimum, and as high as all
                // children together. The layout stacks them by the same measured heights with no
                // gaps, so a gap added there has to be added here too.
                float width = GM_START_MENU_MIN_WIDTH, height = 0;
                for (FrameId child : m->children) {
                    const MathVec2 size = FrameMeasureUnconstrained(child);
                    width = std::max(width, size.x);
                    height += size.y;
                }
                rec->desired[0] = width;
                rec->desired[1] = height;
            }
            return 1;
        }
        case FRAME_MSG_LAYOUT: {
            const int32_t r = FrameCallBase(hdr, data, out);
            const auto* rec = static_cast<const FrameLayoutRec*>(data);
            // From the top down (units run upwards).
            float y = rec ? rec->clientHeight : 0;
            // With a client height of 100 and children 24 and 10 high, the first is placed at 76
            // and the second at 66.
            for (FrameId child : m->children) {
                const float h = FrameMeasureUnconstrained(child).y;
                y -= h;
                FrameSetRect(child, {0, y}, {rec ? rec->clientWidth : 0, h});
            }
            return r;
        }
        case GM_START_MENU_MSG_HOVER_AT:
            // A point on no entry gives GM_START_MENU_NO_HOVER, which puts out the entry lit
            // before.
            if (data)
                MenuHover(m, GmStartMenuListItemAt(hdr.frameId, *static_cast<const MathVec2*>(data)));
            return 1;
        case GM_START_MENU_MSG_RELEASE_AT: {
            // A release over a divider or the border is not reported, which lets the menu stay
            // open after a plain click on the button.
            const uint32_t item = data ? GmStartMenuListItemAt(hdr.frameId, *static_cast<const MathVec2*>(data))
                                       : GM_START_MENU_NO_HOVER;
            if (item < START_MENU_ITEMS)
                FrameNotify(hdr.frameId, GM_START_MENU_NOTIFY_ENTRY_CHOSEN, item, nullptr);
            return 1;
        }
        case FRAME_MSG_NOTIFY: {
            const auto* n = static_cast<const FrameNotifyRec*>(data);
            // Entries' codes are their item numbers, so this passes notifications from other
            // children to the base class.
            if (!n || n->childCode >= START_MENU_ITEMS)
                break;
            if (n->notifyId == GM_START_MENU_NOTIFY_ENTRY_DROPPED && n->param) {
                const MathVec2 point = *reinterpret_cast<const MathVec2*>(n->param);
                // The entry sent the point in the menu's units; it is mapped on to the units of
                // the button's parent, where the shortcut is to lie. The drop is a local, valid
                // only during the notification.
                GmStartMenuDrop drop = {n->childCode,
                                        FrameMapPoint(hdr.frameId, point, FrameGetParent(m->button))};
                FrameNotify(hdr.frameId, GM_START_MENU_NOTIFY_ENTRY_DROPPED, reinterpret_cast<uintptr_t>(&drop),
                            nullptr);
                return 1;
            }
            if (n->notifyId == GM_START_MENU_NOTIFY_ENTRY_CHOSEN) {
                // Replaces the entry's parameter of 0 with its item. The receiver may close the
                // menu during this call, so m must not be used after it.
                FrameNotify(hdr.frameId, GM_START_MENU_NOTIFY_ENTRY_CHOSEN, n->childCode, nullptr);
                return 1;
            }
            if (n->notifyId == GM_START_MENU_NOTIFY_CANCEL) {
                FrameNotify(hdr.frameId, GM_START_MENU_NOTIFY_CANCEL, 0, nullptr);
                return 1;
            }
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

uint32_t GmStartMenuListItemAt(FrameId menu, MathVec2 point) {
    if (!menu || !FrameHasClass(menu, GmStartMenuListProc))
        return GM_START_MENU_NO_HOVER;
    // Hidden items have no child and the separator value is past the items, so both are skipped.
    for (uint32_t code : kGmStartMenuOrder) {
        const FrameId child = code < START_MENU_ITEMS ? FrameGetChild(menu, code) : 0;
        if (!child)
            continue;
        MathVec2 offset{}, size{};
        FrameGetMetrics(child, &offset, &size, nullptr, nullptr);
        // The lower and left edges belong to an entry, the upper and right ones don't. With
        // entries at 52 to 76 and 76 to 100, a point at y = 76 hits the upper one only.
        if (point.x >= offset.x && point.x < offset.x + size.x && point.y >= offset.y && point.y < offset.y + size.y)
            return code;
    }
    return GM_START_MENU_NO_HOVER;
}

// Asks the entries' highlights instead of the menu's hovered field, so it also finds an entry lit
// by its own mouse-over. If several are lit, the lowest item number is returned.
uint32_t GmStartMenuListHovered(FrameId menu) {
    if (!menu || !FrameHasClass(menu, GmStartMenuListProc))
        return GM_START_MENU_NO_HOVER;
    for (uint32_t item = 0; item < START_MENU_ITEMS; ++item)
        if (const FrameId entry = FrameGetChild(menu, item); entry && GmStartMenuEntryIsHighlighted(entry))
            return item;
    return GM_START_MENU_NO_HOVER;
}

uint32_t GmStartMenuListSeparators(FrameId menu) {
    uint32_t count = 0;
    // The bound is the number of separators in kGmStartMenuOrder; a fourth one there would not be
    // counted without raising it.
    for (uint32_t i = 0; i < 3; ++i)
        count += FrameGetChild(menu, GM_START_MENU_CODE_SEPARATOR + i) != 0;
    return count;
}

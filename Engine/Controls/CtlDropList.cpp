/*
 * Implements a drop list: a box showing the selected item's text and, while open, a child list
 * with one row per item. Item texts are decoded asynchronously, so drawing, measuring, sorting and
 * type-ahead work with those that have arrived. The list frame's existence is the only open state:
 * closing destroys it, and its destroy notification is what tells the parent. Row numbers of the
 * open list serve directly as item indices. Sends and notifications can end with the control
 * destroyed, which is why many steps test FrameIsValid before going on.
 */
#include "Engine/Controls/CtlDropList.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Str.h"
#include "Engine/Controls/Ctl.h"
#include "Engine/Controls/CtlCodedText.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlList.h"
#include "Engine/Frame/FrameText.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// One counter for every item text the drop lists hand to the decoder.
uint32_t s_cookie;

// Runs out when typing pauses; OnTimer then forgets the typed prefix.
constexpr uint32_t kTypeAheadTimer = 0;
// The longest prefix kept. Further keys are not stored, but still repeat the search and restart
// the timer.
constexpr uint32_t kTypeAheadUnits = 32;
// The height offered when the list is measured, until CTL_DROPLIST_MSG_SET_LIST_HEIGHT replaces
// it. The list becomes as high as its measurement answers, not as high as this value.
constexpr float kDefaultListHeight = 2000.0f;
constexpr float kButtonInset = 16.0f;
// The open list floats above the other frames and is placed by the drop
// list's layout.
constexpr uint32_t kListStyles = uint32_t(FRAME_STYLE_POPUP) | uint32_t(FRAME_STYLE_PARENT_LAYOUT);

// Held through a unique_ptr, so sorting swaps pointers and an item keeps its address while the
// vector grows or is reordered, even when a decode arrives in the middle of its own SetCoded.
struct Item {
    CtlCodedText text;
    uint32_t value = 0;
    bool enabled = true;
};

// The built-in open list: a list on a black ground.
int32_t OpenListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlListProc;
        return 0;
    }
    if (hdr.msgId == FRAME_MSG_PAINT) {
        const FramePaintRec* rec = static_cast<const FramePaintRec*>(data);
        if (rec->kind == 0) {
            CtlAddSolid(hdr.frameId, {rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3]}, 0xFF000000,
                        rec->layer);
            return 0;
        }
    }
    return FrameCallBase(hdr, data, out);
}

// On the open list: the row under the pointer becomes its selection, and
// Escape closes the list (its hotkey, so that it beats a dialog's cancel
// button while the list is open).
int32_t HoverProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CHAR && static_cast<const FrameKeyCodeRec*>(data)->key == KEY_ESCAPE) {
        // Closing destroys the very frame this message is for, so it ends here and is not passed
        // to the base.
        CtlDropListClose(FrameGetParent(hdr.frameId));
        return 1;
    }
    if (hdr.msgId == FRAME_MSG_MOUSE_MOVE) {
        const FrameMouseRec* rec = static_cast<const FrameMouseRec*>(data);
        // Moves with a button held are left to the base.
        if (!rec->buttonState) {
            const CtlListHitTest hit = CtlListHitTestPoint(hdr.frameId, {rec->x, rec->y});
            if (hit.row != CTL_LIST_INDEX_NULL)
                CtlListSelect(hdr.frameId, hit.row);
        }
    }
    return FrameCallBase(hdr, data, out);
}

// Holds the state of one drop list. m_selection is an index into m_items or
// CTL_DROPLIST_INDEX_NULL, so whatever moves or removes items must also bring it up to date, as
// Sort and the clear message do.
class CtlDropListObj : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        const FrameId frameId = hdr.frameId;
        // The create parameter is null for an empty drop list, or a run of zero-terminated texts
        // closed by an empty one. The texts "A" and "B" followed by an empty text give two items,
        // both with value 0 and enabled.
        if (const char16_t* text = reinterpret_cast<const char16_t*>(createParam)) {
            std::vector<const char16_t*> texts;
            for (; *text; text += std::char_traits<char16_t>::length(text) + 1)
                texts.push_back(text);
            for (size_t i = 0; i < texts.size(); ++i)
                m_items.push_back(std::make_unique<Item>());
            // Decodes start once every item is in place: one may arrive at once.
            for (size_t i = 0; i < texts.size() && i < m_items.size(); ++i)
                m_items[i]->text.SetCoded(frameId, texts[i], s_cookie++);
        }
        // The first item given at creation starts selected. Items added later by message do not
        // select themselves, so a drop list created empty has no selection until one is set or
        // chosen.
        m_selection = m_items.empty() ? CTL_DROPLIST_INDEX_NULL : 0;
        FrameRegisterMsg(frameId, FRAME_MSG_TEXT_RELOAD);
        FrameSetGamepadFlags(frameId, 0x30, 0);
    }

    int32_t OnPaint(const FrameMsgHdr& hdr, FramePaintRec* rec) {
        if (rec->kind != 0)
            return FrameCallBase(hdr, rec, nullptr);
        const float x0 = rec->rect[0], y0 = rec->rect[1], x1 = rec->rect[2], y1 = rec->rect[3];
        // The button is a square at the right end, as wide as the box is high: a rectangle of 100
        // by 20 puts its left edge at 80. The outer clamp keeps that edge from going below 0 when
        // the box is narrower than it is high.
        const float button = std::max(0.0f, x1 - std::max(0.0f, y1 - y0));
        CtlAddSolid(hdr.frameId, {x0, y0, button, y1}, 0xFF202020, rec->layer);
        CtlAddSolid(hdr.frameId, {button, y0, x1, y1}, IsOpen(hdr.frameId) ? 0xFF8080FF : 0xFF404040, rec->layer);
        return 0;
    }

    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        const FrameId frameId = hdr.frameId;
        // The index test covers both an empty drop list and no selection. A text still awaiting
        // its decode leaves the box blank until OnTextDecoded asks for a repaint.
        if ((rec->layers & CtlLayerBit(CTL_LAYER_TEXT)) && m_selection < m_items.size()) {
            const CtlCodedText& text = m_items[m_selection]->text;
            if (const char16_t* shown = text.Shown()) {
                const float rect[4] = {0, 0, rec->clientRect[2] - rec->clientRect[0],
                                       rec->clientRect[3] - rec->clientRect[1]};
                // The text is drawn through a message so that a subclass can answer it in its own
                // way; unanswered, it comes back to OnMessage. The rectangle is the client size
                // moved to the origin.
                FrameSendTextMsg(frameId, CTL_DROPLIST_MSG_DRAW_TEXT, shown, text.ShownLength(), rect,
                                 FRAME_TEXT_VCENTER | FRAME_TEXT_SINGLE_LINE, 0, 0, 0, nullptr);
                if (!FrameIsValid(frameId))
                    return 1;
            }
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnKeyDown(const FrameMsgHdr& hdr, FrameKeyCodeRec* rec, void* out) {
        if (HandleKey(hdr, rec->key))
            return 1;
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnFocus(const FrameMsgHdr& hdr, uintptr_t focused) {
        // Losing the focus closes the list. This is one reason why Open gives the focus to the box
        // and not to the list.
        if (!focused) {
            Close(hdr.frameId);
            FrameInvalidate(hdr.frameId);
        }
        return FrameCallBase(hdr, reinterpret_cast<void*>(focused), nullptr);
    }

    int32_t OnShow(const FrameMsgHdr& hdr, uintptr_t shown) {
        // Hiding the box closes its list, and showing it again does not reopen it.
        if (!shown)
            Close(hdr.frameId);
        return FrameCallBase(hdr, reinterpret_cast<void*>(shown), nullptr);
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        // A left press toggles the list. The opened notice is sent here and in HandleKey rather
        // than in Open, so opening by message stays silent.
        if (rec->button == BUTTON_LEFT) {
            if (IsOpen(frameId)) {
                Close(frameId);
            } else {
                Open(frameId);
                FrameNotify(frameId, CTL_DROPLIST_NOTIFY_OPENED, 0, nullptr);
            }
            if (!FrameIsValid(frameId))
                return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        const FrameId list = FrameGetChild(hdr.frameId, CTL_LIST);
        // A press on the box can be dragged into the list in one movement. The moves arrive at the
        // box, so the point is mapped to the list's coordinates. Only the list's row follows;
        // m_selection waits for the release.
        if (list && (rec->buttonState & (1u << BUTTON_LEFT))) {
            const CtlListHitTest hit = CtlListHitTestPoint(list, FrameMapPoint(hdr.frameId, {rec->x, rec->y}, list));
            if (hit.row != CTL_LIST_INDEX_NULL)
                CtlListSelect(list, hit.row);
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        const FrameId list = FrameGetChild(frameId, CTL_LIST);
        if (list && rec->button == BUTTON_LEFT) {
            const CtlListHitTest hit = CtlListHitTestPoint(list, FrameMapPoint(frameId, {rec->x, rec->y}, list));
            // A release over no row leaves the list open. A plain click on the box thus opens it
            // and keeps it open, while press, drag and release over a row chooses in one go.
            if (hit.row != CTL_LIST_INDEX_NULL) {
                Choose(frameId, hit.row);
                if (!FrameIsValid(frameId))
                    return 1;
                Close(frameId);
            }
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        const FrameId frameId = hdr.frameId;
        // The parent test limits this to the direct child, in case a frame deeper down uses the
        // same code.
        if (rec->childCode == CTL_LIST && FrameGetParent(rec->childFrameId) == frameId) {
            switch (rec->notifyId) {
            case FRAME_NOTIFY_CREATE:
                FrameInvalidate(frameId);
                FrameQueueLayout(frameId);
                break;
            case FRAME_NOTIFY_DESTROY:
                // While the drop list itself is being destroyed, the end of its list is not
                // reported as a closing, and no repaint or layout is asked for.
                if (FrameIsDestroying(frameId))
                    break;
                FrameNotify(frameId, CTL_DROPLIST_NOTIFY_CLOSED, 0, nullptr);
                if (!FrameIsValid(frameId))
                    return 1;
                FrameInvalidate(frameId);
                FrameQueueLayout(frameId);
                break;
            case CTL_LIST_NOTIFY_ACTIVATE:
            case CTL_LIST_NOTIFY_CONTEXT: {
                const auto* activate = reinterpret_cast<const CtlListActivate*>(rec->param);
                // A missing record or a row without an item chooses nothing but still closes the
                // list. Choose comes first, so the parent hears of the new selection before it
                // hears of the closing.
                if (activate && activate->row < m_items.size())
                    Choose(frameId, activate->row);
                if (FrameIsValid(frameId))
                    Close(frameId);
                return 1;
            }
            default:
                break;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const FrameId frameId = hdr.frameId;
        // Opening, closing and a new list height queue a layout that ends up here, so the list is
        // placed in one spot only, against the current client size.
        if (const FrameId list = FrameGetChild(frameId, CTL_LIST))
            PlaceList(frameId, list, {0, 0, rec->clientWidth, rec->clientHeight});
        if (!FrameIsValid(frameId))
            return 1;
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const float fh = CtlFontHeight(hdr.frameId);
        // The width is that of the widest decoded text and at least one font height; the height
        // stays one font height. With a font height of 16 and texts 40 and 72 wide, the answer is
        // 72 by 16. Items without a text yet are skipped, and their decode asks for a new layout.
        MathVec2 size = {fh, fh};
        for (const auto& item : m_items) {
            if (const char16_t* shown = item->text.Shown(); shown && *shown) {
                const CtlTextOptions opts = CtlTextOpts(FRAME_TEXT_SINGLE_LINE);
                const MathVec2 text = FrameMeasureText(hdr.frameId, shown, item->text.ShownLength(),
                                                       {0, 0, rec->availableWidth, rec->availableHeight}, opts.words,
                                                       nullptr);
                size.x = std::max(size.x, text.x);
            }
        }
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextDecoded(const FrameMsgHdr& hdr, FrameTextDecodedRec* rec) {
        const FrameId frameId = hdr.frameId;
        for (auto& item : m_items) {
            // All cookies come from one counter, so an answer belongs to a single request and the
            // search can end with the item that takes it. Leaving at once also matters because
            // Sort may just have reordered the vector being walked.
            if (item->text.OnDecoded(rec->cookie, rec->text)) {
                if (m_sort)
                    Sort();
                FrameInvalidate(frameId);
                FrameInvalidateLayout(frameId);
                break;
            }
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTimer(const FrameMsgHdr& hdr, FrameTimerRec* rec) {
        if (rec->id == kTypeAheadTimer)
            m_typedLength = 0;
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnTextReload(const FrameMsgHdr& hdr, FrameTextReloadRec* rec) {
        // Each item gets a fresh cookie, so answers to requests made before the reload are
        // refused.
        for (size_t i = 0; i < m_items.size() && FrameIsValid(hdr.frameId); ++i)
            m_items[i]->text.Reload(hdr.frameId, s_cookie++);
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const FrameId frameId = hdr.frameId;
        switch (hdr.msgId) {
        case FRAME_MSG_GET_INSETS: {
            float* insets = static_cast<float*>(out);
            insets[0] = insets[1] = insets[3] = 0;
            insets[2] = kButtonInset;
            return 1;
        }
        case FRAME_MSG_TEXT_STYLE:
            FrameInvalidate(frameId);
            FrameInvalidateLayout(frameId);
            break;
        case CTL_DROPLIST_MSG_ADD_ITEM:
        case CTL_DROPLIST_MSG_ADD_DISABLED_ITEM: {
            const auto* msg = static_cast<const CtlDropListItemRec*>(data);
            ASSERTMSG(msg && msg->text, "text");
            m_items.push_back(std::make_unique<Item>());
            Item& item = *m_items.back();
            // Value and state are set before the decode starts: a decode arriving at once can run
            // Sort, which hands the value to the sort function.
            item.value = msg->value;
            item.enabled = hdr.msgId == CTL_DROPLIST_MSG_ADD_ITEM;
            item.text.SetCoded(frameId, msg->text, s_cookie++);
            if (FrameIsValid(frameId))
                FrameInvalidateLayout(frameId);
            return 1;
        }
        case CTL_DROPLIST_MSG_CLEAR:
            // The list goes first, since its rows stand for items about to vanish. Its destroy
            // notice reaches the parent, which may destroy the control, hence the test before the
            // items are touched.
            Close(frameId);
            if (!FrameIsValid(frameId))
                return 1;
            while (!m_items.empty())
                m_items.pop_back();
            m_selection = CTL_DROPLIST_INDEX_NULL;
            FrameInvalidate(frameId);
            FrameInvalidateLayout(frameId);
            return 1;
        case CTL_DROPLIST_MSG_CLOSE:
            Close(frameId);
            return 1;
        // This and the other queries below write their answer through data, not through out.
        case CTL_DROPLIST_MSG_GET_COUNT:
            ASSERTMSG(data, "count");
            *static_cast<uint32_t*>(data) = uint32_t(m_items.size());
            return 1;
        case CTL_DROPLIST_MSG_GET_SELECTION:
            ASSERTMSG(data, "selection");
            *static_cast<uint32_t*>(data) = m_selection;
            return 1;
        case CTL_DROPLIST_MSG_GET_TEXT: {
            const auto* msg = static_cast<const CtlDropListTextRec*>(data);
            ASSERTMSG(msg && msg->buffer, "buffer");
            ASSERTMSG(msg->index < m_items.size(), "msg->index < prop->items.Count()");
            // An item whose decode is still awaited reads as an empty text.
            const char16_t* shown = m_items[msg->index]->text.Shown();
            StrCopy(msg->buffer, shown ? shown : u"", msg->capacity);
            return 1;
        }
        case CTL_DROPLIST_MSG_GET_ITEM_DATA: {
            auto* msg = static_cast<CtlDropListItemData*>(data);
            ASSERTMSG(msg, "msg");
            ASSERTMSG(msg->index < m_items.size(), "msg->index < prop->items.Count()");
            msg->value = m_items[msg->index]->value;
            return 1;
        }
        case CTL_DROPLIST_MSG_OPEN:
            if (!IsOpen(frameId))
                Open(frameId);
            return 1;
        case CTL_DROPLIST_MSG_SET_LIST_HEIGHT:
            ASSERTMSG(data, "height");
            // The value is copied, so the sender may pass the address of a local. An open list is
            // placed again at once; a closed one uses the height when next opened.
            m_listHeight = *static_cast<const float*>(data);
            if (IsOpen(frameId))
                FrameQueueLayout(frameId);
            return 1;
        case CTL_DROPLIST_MSG_SELECT: {
            // The index travels in the pointer value itself. CTL_DROPLIST_INDEX_NULL asks for the
            // last item: with three items it becomes 2, with none it stays null. Unlike Choose,
            // this sends no notification.
            uint32_t index = uint32_t(reinterpret_cast<uintptr_t>(data));
            if (index == CTL_DROPLIST_INDEX_NULL)
                index = m_items.empty() ? CTL_DROPLIST_INDEX_NULL : uint32_t(m_items.size() - 1);
            ASSERTMSG(index == CTL_DROPLIST_INDEX_NULL || index < m_items.size(),
                      "selection == (unsigned)-1 || selection < prop->items.Count()");
            if (index != m_selection) {
                m_selection = index;
                FrameInvalidate(frameId);
            }
            return 1;
        }
        case CTL_DROPLIST_MSG_SET_SORT:
            // A null function ends sorting but keeps the present order. While one is set, each
            // decode that is taken sorts again, which is how items added later find their place.
            m_sort = reinterpret_cast<CtlDropListSortFunc>(data);
            if (m_sort) {
                Sort();
                FrameInvalidate(frameId);
            }
            return 1;
        case CTL_DROPLIST_MSG_SET_ITEM_DATA: {
            const auto* msg = static_cast<const CtlDropListItemData*>(data);
            ASSERTMSG(msg, "msg");
            // A null index means the last item in the present order, which after a sort need not
            // be the one added last. In an empty drop list it stays null and fails the assertion.
            // The matching query takes real indices only.
            const uint32_t index = msg->index == CTL_DROPLIST_INDEX_NULL && !m_items.empty()
                                       ? uint32_t(m_items.size() - 1)
                                       : msg->index;
            ASSERTMSG(index < m_items.size(), "msg.index == (unsigned)-1 || msg.index < prop->items.Count()");
            m_items[index]->value = msg->value;
            return 1;
        }
        case CTL_DROPLIST_MSG_DRAW_TEXT: {
            // The plain answer to the text request of OnRepaint, reached when no subclass has
            // handled it.
            const FrameTextMsgRec* rec = static_cast<const FrameTextMsgRec*>(data);
            const CtlTextOptions opts = CtlTextOpts(rec->style, rec->flags, rec->color);
            FrameAddTextModels(frameId, rec->text, rec->length, {rec->rect[0], rec->rect[1], rec->rect[2], rec->rect[3]},
                               opts.words, nullptr, rec->models, CTL_LAYER_TEXT);
            return 1;
        }
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    static bool IsOpen(FrameId frameId) { return FrameGetChild(frameId, CTL_LIST) != 0; }

    void Open(FrameId frameId) {
        ASSERTMSG(!FrameGetChild(frameId, CTL_LIST), "!FrameGetChild(frameId, CTL_LIST)");
        // Zeroed first: when nobody fills it in, the list is an OpenListProc and all offsets are
        // 0.
        CtlDropListMetrics metrics = {};
        FrameSend(frameId, CTL_DROPLIST_MSG_GET_METRICS, nullptr, &metrics);
        if (!FrameIsValid(frameId))
            return;
        const FrameId list = FrameCreate(frameId, kListStyles, CTL_LIST, metrics.listProc ? metrics.listProc : OpenListProc,
                                         0, nullptr);
        // Laid over either list procedure, so hovering and Escape work the same for a list
        // supplied through the metrics.
        FrameSubclass(list, HoverProc, 0);
        FrameRegisterHotkey(list, KEY_ESCAPE, FRAME_HOTKEY_OVERRIDE);
        const bool oneLine = FrameTestStyles(frameId, CTL_DROPLIST_STYLE_ITEM_FLAG);
        for (const auto& item : m_items) {
            uint32_t state = oneLine ? uint32_t(CtlListItem::STATE_SINGLE_LINE) : 0u;
            if (!item->enabled)
                state |= CtlListItem::STATE_DISABLED;
            const char16_t* coded = item->text.Coded();
            // Rows go in by the order of m_items, without gaps, so that row n is item n; Choose
            // relies on that. The coded text is passed rather than the decoded one, so an item
            // still awaiting its decode gets its row too.
            CtlListInsertText(list, coded ? coded : u"", state, item->value);
            if (!FrameIsValid(list))
                return;
        }
        if (m_selection != CTL_DROPLIST_INDEX_NULL)
            CtlListSelect(list, m_selection);
        // The box takes the focus, not the list, so keys arrive at HandleKey, which moves the
        // selection and the list's row together.
        if (FrameTestStyles(frameId, CTL_STYLE_TAB_STOP))
            FrameSetFocus(frameId);
        FrameQueueLayout(frameId);
    }

    void Close(FrameId frameId) {
        // Does nothing when the list is already closed, so callers need not ask first. The closed
        // notice is not sent here; it follows from the list's destroy notification in OnNotify.
        if (const FrameId list = FrameGetChild(frameId, CTL_LIST))
            FrameDestroy(list);
    }

    // Places the open list below the box, or above it when it would reach
    // below the screen.
    void PlaceList(FrameId frameId, FrameId list, const MathRect& box) {
        ASSERTMSG(box.x0 <= box.x1 && box.y0 <= box.y1, "MathRectIsValid(rect)");
        CtlDropListMetrics metrics = {};
        FrameSend(frameId, CTL_DROPLIST_MSG_GET_METRICS, nullptr, &metrics);
        // The insets shift the left edge and stretch the right one: a box 100 wide with leftInset
        // 2 and rightExtension 5 gives a list 103 wide. Width and height never fall below 1.
        const float width = std::max(1.0f, box.x1 - box.x0 - metrics.leftInset + metrics.rightExtension);
        const float h = std::max(1.0f, FrameMeasure(list, {box.x1 - box.x0, m_listHeight}).y);
        // The first try puts the list at the low-y side of the box: y0 = 0 and a height of 60 give
        // -60 before the offset. If that point, mapped to frame 0, has a negative y, the list goes
        // to the other side and starts at y1 instead.
        MathVec2 pos = {box.x0 + metrics.leftInset, box.y0 - h + metrics.belowOffset};
        if (FrameMapPoint(frameId, pos, 0).y < 0)
            pos = {box.x0 + metrics.leftInset, box.y1 + metrics.aboveOffset};
        FrameSetRect(list, pos, {width, h});
    }

    void Choose(FrameId frameId, uint32_t index) {
        // Choosing the current item again is silent. On a change m_selection is set before the
        // notice, so a parent that asks from its handler already gets the new index.
        if (index == m_selection)
            return;
        m_selection = index;
        FrameInvalidate(frameId);
        FrameNotify(frameId, CTL_DROPLIST_NOTIFY_SELECT, m_selection, nullptr);
    }

    // A key that moved the selection: told to the parent and shown in the
    // open list.
    void KeySelect(FrameId frameId, uint32_t index) {
        if (index == m_selection)
            return;
        Choose(frameId, index);
        // The parent's handler may have destroyed the control, closed the list or set another
        // selection. So the list is looked up only now, and m_selection is shown rather than the
        // index passed in.
        if (!FrameIsValid(frameId))
            return;
        if (const FrameId list = FrameGetChild(frameId, CTL_LIST))
            CtlListSelect(list, m_selection);
    }

    // True means the key was used and does not reach the base. A closed drop list uses only Down
    // and Right, which open it without moving the selection; other keys pass on.
    bool HandleKey(const FrameMsgHdr& hdr, uint32_t key) {
        const FrameId frameId = hdr.frameId;
        const bool open = IsOpen(frameId);
        const uint32_t count = uint32_t(m_items.size());
        switch (key) {
        case KEY_ESCAPE:
        case KEY_ENTER:
        case KEY_PAD_ENTER:
            if (!open)
                return false;
            // Enter has nothing left to confirm, because the arrow keys have already changed the
            // selection; it closes just as Escape does, and neither restores the former item.
            Close(frameId);
            return true;
        case KEY_DOWN:
        case KEY_RIGHT:
            if (!open) {
                Open(frameId);
                if (FrameIsValid(frameId))
                    FrameNotify(frameId, CTL_DROPLIST_NOTIFY_OPENED, 0, nullptr);
            } else if (count) {
                // The step stops at the last item: with three items and 2 selected, the result is
                // 2 again and KeySelect does nothing. With no selection it starts at the first
                // item, and going up starts at the last.
                KeySelect(frameId, m_selection == CTL_DROPLIST_INDEX_NULL ? 0 : std::min(m_selection + 1, count - 1));
            }
            return true;
        case KEY_UP:
        case KEY_LEFT:
            if (!open)
                return false;
            if (count)
                KeySelect(frameId, m_selection == CTL_DROPLIST_INDEX_NULL ? count - 1
                                   : m_selection ? m_selection - 1
                                                 : 0);
            return true;
        default:
            break;
        }
        // While the list of a tab stop is open, every other key is taken as typing and used up,
        // whether or not it finds an item.
        if (!(hdr.styles & CTL_STYLE_TAB_STOP) || !open)
            return false;
        TypeAhead(frameId, key);
        return true;
    }

    // Collects keys into a prefix and selects the first item in order whose shown text begins with
    // it, ignoring case. Typing S and then L finds "Slot 3", passing over an earlier "Save" that S
    // alone had found. A key that matches nothing stays in the prefix until the timer clears it.
    void TypeAhead(FrameId frameId, uint32_t key) {
        if (m_typedLength < kTypeAheadUnits)
            m_typed[m_typedLength++] = key == KEY_SPACE ? u' ' : char16_t(key);
        for (uint32_t i = 0; i < m_items.size(); ++i) {
            char16_t text[kTypeAheadUnits + 1] = {};
            const char16_t* shown = m_items[i]->text.Shown();
            StrCopy(text, shown ? shown : u"", kTypeAheadUnits + 1);
            // A text shorter than the prefix cannot match; this also drops items whose decode is
            // awaited, as they count as empty.
            if (std::char_traits<char16_t>::length(text) < m_typedLength)
                continue;
            char16_t typed[kTypeAheadUnits + 1] = {};
            // m_typed carries no closing zero, so the prefix is copied into a zeroed buffer one
            // unit longer.
            std::copy(m_typed, m_typed + m_typedLength, typed);
            if (StrCmpI(text, typed, m_typedLength) == 0) {
                KeySelect(frameId, i);
                break;
            }
        }
        if (!FrameIsValid(frameId))
            return;
        // Restarted with each key, so the prefix lives until CTL_DROPLIST_TYPE_AHEAD_SECONDS have
        // passed since the last one.
        FrameKillTimer(frameId, kTypeAheadTimer);
        FrameSetTimer(frameId, kTypeAheadTimer, CTL_DROPLIST_TYPE_AHEAD_SECONDS);
    }

    bool After(const Item& a, const Item& b) const {
        const char16_t* ta = a.text.Shown();
        const char16_t* tb = b.text.Shown();
        // An item whose text has not arrived belongs neither before nor after any.
        if (!ta || !tb)
            return false;
        // A non-zero answer of the sort function means that the first item belongs after the
        // second.
        return m_sort(ta, a.value, tb, b.value) != 0;
    }

    // A quicksort on an explicit stack; safe with any answer of the sort
    // function. The selected item stays selected wherever it moves.
    void Sort() {
        if (m_items.size() < 2)
            return;
        // Remembered by address, since the index loses its meaning once items move.
        const Item* selected = m_selection < m_items.size() ? m_items[m_selection].get() : nullptr;
        struct Range {
            int64_t lo, hi;
        };
        // Holds the ranges still to be sorted. The larger part is stored and the smaller one taken
        // next, so each stored level at least halves the range in work: a million items need about
        // 20 entries at most.
        Range stack[64];
        uint32_t depth = 0;
        int64_t lo = 0, hi = int64_t(m_items.size()) - 1;
        for (;;) {
            // A range of one item or none is done; the next stored one is taken, and the sort ends
            // when there is none.
            if (hi - lo < 1) {
                if (!depth)
                    break;
                --depth;
                lo = stack[depth].lo;
                hi = stack[depth].hi;
                continue;
            }
            // The middle item becomes the pivot and is parked at the front. For an order already
            // sorted this splits the range evenly, where the first item as pivot would split off
            // one item at a time.
            std::swap(m_items[size_t(lo)], m_items[size_t((lo + hi) / 2)]);
            // The reference names the item, not its slot, and the swaps inside the loop below
            // leave the slot at lo alone.
            const Item& pivot = *m_items[size_t(lo)];
            int64_t i = lo + 1, j = hi;
            for (;;) {
                while (i <= hi && !After(*m_items[size_t(i)], pivot))
                    ++i;
                while (j > lo && !After(pivot, *m_items[size_t(j)]))
                    --j;
                if (i >= j)
                    break;
                std::swap(m_items[size_t(i)], m_items[size_t(j)]);
            }
            // j has stopped at the last item that belongs before the pivot, or at lo when there is
            // none. Swapping puts the pivot in its final place between the two parts, which is why
            // neither part includes j.
            std::swap(m_items[size_t(lo)], m_items[size_t(j)]);
            // The smaller part next, the larger kept.
            Range left = {lo, j - 1}, right = {j + 1, hi};
            if (left.hi - left.lo > right.hi - right.lo)
                std::swap(left, right);
            stack[depth++] = right;
            lo = left.lo;
            hi = left.hi;
        }
        // Finds the new index of the remembered item. No notification is sent, as the same item is
        // still selected.
        if (selected)
            for (uint32_t k = 0; k < m_items.size(); ++k)
                if (m_items[k].get() == selected)
                    m_selection = k;
    }

    std::vector<std::unique_ptr<Item>> m_items;
    // Not zero-terminated; only the first m_typedLength units count.
    char16_t m_typed[kTypeAheadUnits] = {};
    uint32_t m_typedLength = 0;
    float m_listHeight = kDefaultListHeight;
    uint32_t m_selection = CTL_DROPLIST_INDEX_NULL;
    // Null while the items keep the order in which they were added or last sorted.
    CtlDropListSortFunc m_sort = nullptr;
};

}  // namespace

int32_t CtlDropListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlClassProc<CtlDropListObj, CtlDefProc>(hdr, data, out);
}

void CtlDropListAddItem(FrameId frameId, const char16_t* codedText, uint32_t value) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(codedText, "text");
    // The record can live on the stack because the handler reads it, and the text in it, before
    // FrameSend returns; the item keeps its own copy of the text.
    CtlDropListItemRec rec = {codedText, value};
    FrameSend(frameId, CTL_DROPLIST_MSG_ADD_ITEM, &rec, nullptr);
}

void CtlDropListAddDisabledItem(FrameId frameId, const char16_t* codedText, uint32_t value) {
    ASSERTMSG(frameId, "frameId");
    ASSERTMSG(codedText, "text");
    CtlDropListItemRec rec = {codedText, value};
    FrameSend(frameId, CTL_DROPLIST_MSG_ADD_DISABLED_ITEM, &rec, nullptr);
}

void CtlDropListClear(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_DROPLIST_MSG_CLEAR, nullptr, nullptr);
}

void CtlDropListClose(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_DROPLIST_MSG_CLOSE, nullptr, nullptr);
}

void CtlDropListOpen(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_DROPLIST_MSG_OPEN, nullptr, nullptr);
}

bool CtlDropListIsOpen(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    // Looks for the child directly instead of sending a message, as its existence is the open
    // state.
    return FrameGetChild(frameId, CTL_LIST) != 0;
}

uint32_t CtlDropListGetCount(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    uint32_t count = 0;
    FrameSend(frameId, CTL_DROPLIST_MSG_GET_COUNT, &count, nullptr);
    return count;
}

uint32_t CtlDropListGetSelection(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    // Preset, so the answer is no selection when nothing handles the message; the count above is
    // preset to 0 for the same reason.
    uint32_t selection = CTL_DROPLIST_INDEX_NULL;
    FrameSend(frameId, CTL_DROPLIST_MSG_GET_SELECTION, &selection, nullptr);
    return selection;
}

std::u16string CtlDropListGetText(FrameId frameId, uint32_t index) {
    ASSERTMSG(frameId, "frameId");
    // Zeroed, so an unanswered request returns an empty string. The buffer, closing zero included,
    // limits a text to 256 units.
    char16_t buffer[256] = {};
    CtlDropListTextRec rec = {index, 256, buffer};
    FrameSend(frameId, CTL_DROPLIST_MSG_GET_TEXT, &rec, nullptr);
    return buffer;
}

uint32_t CtlDropListGetItemData(FrameId frameId, uint32_t index) {
    ASSERTMSG(frameId, "frameId");
    CtlDropListItemData rec = {index, 0};
    FrameSend(frameId, CTL_DROPLIST_MSG_GET_ITEM_DATA, &rec, nullptr);
    return rec.value;
}

void CtlDropListSetItemData(FrameId frameId, uint32_t index, uint32_t value) {
    ASSERTMSG(frameId, "frameId");
    CtlDropListItemData rec = {index, value};
    FrameSend(frameId, CTL_DROPLIST_MSG_SET_ITEM_DATA, &rec, nullptr);
}

void CtlDropListSetListHeight(FrameId frameId, float height) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_DROPLIST_MSG_SET_LIST_HEIGHT, &height, nullptr);
}

void CtlDropListSelect(FrameId frameId, uint32_t index) {
    ASSERTMSG(frameId, "frameId");
    // The index itself is sent in place of a pointer, to match how the handler reads it; the list
    // height above is sent by address.
    FrameSend(frameId, CTL_DROPLIST_MSG_SELECT, reinterpret_cast<void*>(uintptr_t(index)), nullptr);
}

void CtlDropListSetSort(FrameId frameId, CtlDropListSortFunc sort) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, CTL_DROPLIST_MSG_SET_SORT, reinterpret_cast<void*>(sort), nullptr);
}

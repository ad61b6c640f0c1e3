// The start menu icon (see GmStartMenuIcon.h).
#include "Game/Ui/Game/View/GmStartMenuIcon.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameImageList.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/View/GmStartMenu.h"
#include "Game/Ui/Game/View/GmStartMenuPress.h"

#include <cstring>

namespace {

// Shows one start menu item as a button and turns mouse input into notifications to its parent.
// GmStartMenuIconProc puts UiCtlBtnProc underneath as the base and sends the other messages to an
// Icon, whose handlers update its state and let Refresh choose the image. The icons share s_icons,
// which is loaded with the first instance and closed with the last, as counted by s_instanceCount.
HFrameImageList s_icons = nullptr;
unsigned s_instanceCount = 0;

class Icon : public CtlInstance {
public:
    uint32_t m_item = 0;
    MathVec2 m_press = {0, 0};
    bool m_dragStarted = false;
    bool m_hover = false;
    uint32_t m_highlight = 0;
    uint32_t m_image = 0;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t item) {
        ASSERTMSG(item < START_MENU_ITEMS, "m_item < START_MENU_ITEMS");
        m_item = uint32_t(item);
        // The sheet has to be loaded before the Refresh at the end of this method, which hands it
        // to the button.
        if (!s_instanceCount++) {
            ASSERTMSG(!s_icons, "!s_icons");
            char16_t path[FILE_ID_MAX_PATH];
            FileIdToPath(GM_START_MENU_ICON_ART, path);
            s_icons = FrameImageListCreate(0, 7, 18, {24, 24}, {256, 256}, path, GM_START_MENU_ICON_IMAGES);
        }
        const FrameId f = hdr.frameId;
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
        if (!FrameTestStyles(f, GM_START_MENU_ICON_STYLE_NO_TIP)) {
            const TextCodedString tip = GmStartMenuGetItemText(m_item);
            if (tip)
                FrameSetTooltip(f, 0, UiTipProc, uintptr_t(tip),
                                (TextCodedLength(tip) + 1) * sizeof(TextWord));
        }
        FrameRegisterMsg(f, UI_MSG_PREF_FLAG_CHANGED);
        Refresh();
    }
    void OnDestroy(const FrameMsgHdr&) {
        ASSERTMSG(s_icons, "s_icons");
        if (!--s_instanceCount) {
            FrameImageListClose(s_icons);
            s_icons = nullptr;
        }
    }

    void Refresh() {
        // Hover, a highlight set by message and focus give the same hot look, so losing one
        // changes nothing while another holds.
        const bool hot = m_hover || m_highlight || FrameGetFocus() == m_frameId;
        m_image = GmStartMenuIconImage(m_item, CtlBtnIsPushed(m_frameId), hot);
        CtlBtnSetImage(m_frameId, s_icons, m_image);
    }

    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && rec->button == 0) {
            // OnMouseMove measures the drag distance from this point, and clearing m_dragStarted
            // lets the new press start a drag of its own.
            m_press = {rec->x, rec->y};
            m_dragStarted = false;
        }
        // The base button handles the press first, so that Refresh reads the new pushed state.
        const int32_t result = FrameCallBase(hdr, rec, out);
        Refresh();
        return result;
    }
    int32_t OnMouseUp(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        const int32_t result = FrameCallBase(hdr, rec, out);
        Refresh();
        return result;
    }
    int32_t OnMouseMove(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        if (rec && (rec->buttonState & 1) && !m_dragStarted &&
            GmStartMenuIconDragStarts(m_press, {rec->x, rec->y})) {
            // Set before the drag begins, so further moves of the same press cannot start a second
            // one. The move that starts it is not passed to the base.
            m_dragStarted = true;
            FrameDragBegin(m_frameId, 0, 0, GM_START_MENU_ICON_DRAG_CODE, &m_item, sizeof(m_item));
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        m_hover = over != 0;
        Refresh();
        FrameNotify(m_frameId, GM_START_MENU_ICON_NOTIFY_HOVER, over ? 1 : 0, nullptr);
        return FrameCallBase(hdr, reinterpret_cast<void*>(over), nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        // Written after the base has measured, so the icon keeps its fixed size whatever the
        // button would ask for.
        rec->desired[0] = rec->desired[1] = GM_START_MENU_ICON_SIZE;
        return result;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case FRAME_MSG_DRAG_END: {
                const auto* rec = static_cast<const FrameDragRec*>(data);
                // Result 10 is a drop and 9 a removal; for others the parent hears nothing. The 12
                // is half the icon's size of 24, so the icon lands centred on the pointer: a
                // release at (112, 62) gives a top-left of (100, 50) on the screen, which is then
                // converted to the parent's coordinates.
                if (rec && rec->result == 10) {
                    // The icon's top-left: the drop point less the grab offset.
                    const MathVec2 point =
                        FrameScreenToClient(FrameGetParent(m_frameId), {rec->x - 12, rec->y - 12});
                    // The point is a local of this block, so the parent must copy it to keep it
                    // beyond the call.
                    FrameNotify(m_frameId, GM_START_MENU_ICON_NOTIFY_DROPPED,
                                reinterpret_cast<uintptr_t>(&point), nullptr);
                } else if (rec && rec->result == 9) {
                    FrameNotify(m_frameId, GM_START_MENU_ICON_NOTIFY_REMOVE, 0, nullptr);
                }
                return 1;
            }
            case FRAME_MSG_DRAG_OVER: {
                const auto* rec = static_cast<const FrameDragRec*>(data);
                // Answers with the same 10 that the drag end treats as a drop, and only for drags
                // that carry a start menu icon.
                if (rec && rec->type == GM_START_MENU_ICON_DRAG_CODE && rec->resultOut)
                    *rec->resultOut = 10;
                return 1;
            }
            case GM_START_MENU_ICON_MSG_GET_IMAGE:
                if (out)
                    *static_cast<uint32_t*>(out) = m_image;
                return 1;
            case GM_START_MENU_ICON_MSG_HIGHLIGHT:
                m_highlight = uint32_t(reinterpret_cast<uintptr_t>(data));
                Refresh();
                return 1;
            case UI_MSG_PREF_FLAG_CHANGED: {
                uintptr_t change[2] = {};
                if (data)
                    memcpy(change, data, sizeof(change));
                // Turning the dragging preference off asks the parent to remove the icon. The base
                // gets the message whether or not this matched.
                if (change[0] == PREF_FLAG_START_MENU_DRAGGING && !change[1])
                    FrameNotify(m_frameId, GM_START_MENU_ICON_NOTIFY_REMOVE, 0, nullptr);
                return FrameCallBase(hdr, data, out);
            }
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t GmStartMenuIconProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // The base procedure is named here, and the FrameCallBase calls in Icon rely on that button
    // being behind them.
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->baseProc = UiCtlBtnProc;
        *rec->styles |= 0x40000;
        // The create parameter is the item, not the button's text.
        *rec->baseParam = 0;
        return 0;
    }
    return CtlInstanceProc<Icon>(hdr, data, out);
}

uint32_t GmStartMenuIconGetImage(FrameId icon) {
    uint32_t image = 0;
    FrameSend(icon, GM_START_MENU_ICON_MSG_GET_IMAGE, nullptr, &image);
    return image;
}

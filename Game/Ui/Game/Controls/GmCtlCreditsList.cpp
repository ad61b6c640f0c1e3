// The credits list (see GmCtlCreditsList.h).
#include "Game/Ui/Game/Controls/GmCtlCreditsList.h"

#include "Base/Rtl/Time.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Text/Text.h"
#include "Game/Const/ConstMission.h"
#include "Game/Const/ConstVisual.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Controls/GmCtlCreditsRoll.h"

namespace {

// Shows the rows of one credits category, either under a drop list for browsing or as a list that
// rises by itself. Show refills the list and is reached by message or through the drop list's
// select notice. In the rolling form OnCreate starts the roll, OnLayout gives it its end, and
// OnTick moves the scroll offset until the roll reports that it is over. The clock is shared by
// the rolling lists.
uint32_t (*s_clock)() = TimeGetMs;

constexpr uint32_t kViewStyles = 0x20000, kRollingListStyles = 0x100, kDropStyles = 0x100;
constexpr uint32_t kTop = 304, kFill = 96;
constexpr uint32_t kNoText = 100298;

// Stand-in of the credits category control: the row's title as a text.
int32_t RowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlTextProc;
        *static_cast<FrameClassCreateRec*>(data)->baseParam = 0;
        return 0;
    }
    // The base handles creation first, so the text control is set up before its text is assigned.
    if (hdr.msgId == FRAME_MSG_CREATE) {
        const int32_t result = FrameCallBase(hdr, data, out);
        const auto* row =
            data ? reinterpret_cast<const ConstGroupText*>(*static_cast<uintptr_t*>(data)) : nullptr;
        // A row whose first text id is kNoText still becomes an item, but no text is set on it.
        if (row && row->textId[0] != kNoText)
            CtlTextSetCodedText(hdr.frameId, TextEncodeId(row->textId[0]));
        return result;
    }
    return FrameCallBase(hdr, data, out);
}

class CreditsList : public CtlInstance {
public:
    GmCreditsRoll m_roll;

    bool Browsing() const { return FrameTestStyles(m_frameId, GM_CREDITS_STYLE_BROWSE); }
    FrameId List() const { return GmCtlCreditsListGetList(m_frameId); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        if (Browsing()) {
            const FrameId view = FrameCreate(f, kViewStyles, GM_CREDITS_CODE_LIST, UiCtlViewProc, 0, nullptr);
            CtlViewCreateContent(view, 0, CtlFrameListProc, 0);
            const FrameId drop =
                FrameCreate(f, kDropStyles, GM_CREDITS_CODE_CATEGORY, UiCtlDropListProc, 0, nullptr);
            // The item data is the category, counted from 1, while positions count from 0:
            // category 3 sits at index 2.
            for (uint32_t category = 1; category <= GM_CREDITS_CATEGORIES; ++category)
                CtlDropListAddItem(drop, TextEncodeId(ConstChapterGetTextId(category)), category);
        } else {
            const FrameId list =
                FrameCreate(f, kRollingListStyles, GM_CREDITS_CODE_LIST, CtlFrameListProc, 0, nullptr);
            FrameSetMouseFlags(list, 0, FRAME_MOUSE_DEFAULT);
            FrameSetMouseFlags(f, 0, FRAME_MOUSE_DEFAULT);
            // The roll's end stays 0 until OnLayout runs, so a layout has to come before the first
            // tick that sees time pass.
            GmCreditsRollStart(&m_roll, s_clock());
            FrameRegisterMsg(f, FRAME_MSG_TICK);
        }
    }

    void Show(uint32_t category) {
        // The range check also keeps category 0 from wrapping in category - 1. Outside 1 to 5 the
        // selection stays as it is, but the list is still cleared and refilled.
        if (Browsing() && category >= 1 && category <= GM_CREDITS_CATEGORIES)
            CtlDropListSelect(FrameGetChild(m_frameId, GM_CREDITS_CODE_CATEGORY), category - 1);
        const FrameId list = List();
        CtlFrameListClear(list);
        unsigned cursor = 0;
        // The cursor already stands past the returned row, so cursor - 1 is that row's index and
        // becomes the item's code.
        while (const ConstGroupText* row = ConstGroupTextEnum(category, &cursor))
            CtlFrameListAddItem(list, 0, cursor - 1, RowProc, reinterpret_cast<uintptr_t>(row));
        FrameQueueLayout(m_frameId);
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float width = rec->x1 - rec->x0, height = rec->y1 - rec->y0;
        if (Browsing()) {
            MathRect margins = {0, 0, width, height};
            FramePlaceInMargins(FrameGetChild(m_frameId, GM_CREDITS_CODE_CATEGORY), kTop, &margins, nullptr);
            FramePlaceInMargins(FrameGetChild(m_frameId, GM_CREDITS_CODE_LIST), kFill, &margins, nullptr);
        } else {
            // The list starts just below the frame and rises through it.
            const float listHeight = FrameMeasure(List(), {width, 0}).y;
            // The list's top edge begins at the frame's bottom, y = 0. With a list of 1000 in a
            // frame of 600 the end is 1600: by then the list's bottom has reached the frame's top.
            FrameSetRect(List(), {0, -listHeight}, {width, listHeight});
            // Only the end is replaced here; the position is kept, so a new layout does not
            // restart the roll.
            GmCreditsRollLayout(&m_roll, listHeight, height);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->childCode == GM_CREDITS_CODE_CATEGORY &&
            rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
            const FrameId drop = FrameGetChild(m_frameId, GM_CREDITS_CODE_CATEGORY);
            // The notice carries an index, which is turned back into a category through the item
            // data.
            if (rec->param < CtlDropListGetCount(drop))
                Show(CtlDropListGetItemData(drop, uint32_t(rec->param)));
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == GM_CREDITS_MSG_SHOW_CATEGORY) {
            Show(uint32_t(reinterpret_cast<uintptr_t>(data)));
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        if (!Browsing()) {
            // Once the frame is destroyed, neither m_roll nor the base is used again.
            if (GmCreditsRollTick(&m_roll, s_clock())) {
                FrameDestroy(m_frameId);
                return 1;
            }
            FrameSetScrollOffset(m_frameId, {0, m_roll.position});
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
};

}  // namespace

int32_t GmCtlCreditsListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CreditsList>(hdr, data, out);
}

FrameId GmCtlCreditsListGetList(FrameId frame) {
    // The style decides whether this child is a view or the list itself, so the browse bit must
    // stay as it was at creation.
    const FrameId child = FrameGetChild(frame, GM_CREDITS_CODE_LIST);
    return FrameTestStyles(frame, GM_CREDITS_STYLE_BROWSE) ? CtlViewGetContentFrame(child) : child;
}

// Set the clock before creating a rolling list: the start time and the later ticks have to come
// from the same clock.
void GmCtlCreditsListSetClock(uint32_t (*clock)()) {
    s_clock = clock ? clock : TimeGetMs;
}

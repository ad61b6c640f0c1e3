// The tournament window's list panel: the tournaments by start with the
// selected one's details under them, a marker on those the player takes
// part in, and the buttons to view one's parties or close the window.
#include <algorithm>
#include <vector>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlView.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/AutoTourn/AtnMain.h"
#include "Game/Ui/Game/AutoTourn/AtnRules.h"
#include "Game/Ui/Game/AutoTourn/AtnWorld.h"
#include "Game/Ui/Game/Controls/GmCtlSelection.h"

namespace {

// Shows the tournaments as a sorted, selectable list of rows keyed by tournament id, and turns
// clicks into notifications for the parent. A row reports its clicks to the frame list, List
// checks the chosen id and passes it on, and Panel keeps it in m_selected for its View button.
// Data goes the other way: Panel forwards a refill message to List, which reads the records
// through AtnGetWorld and sends them to the rows. Markers have a message of their own, which must
// follow a refill for new rows to get theirs. Id 0 stands for no selection.
constexpr uint32_t kTextView = 59774, kTextClose = 40, kTextHeading = 59773, kTextMarker = 65453;
constexpr uint32_t kButtonStyles = 0x40100, kRowTextStyles = 0x20300;
constexpr uint32_t kRowColor = 0xFFF0F0F0, kRowColorSelected = 0xFFFFEAB8;
// Placement flags for FramePlaceInMargins, except kCardMeasure, which goes only to
// FrameMarginsMeasure.
constexpr uint32_t kFill = 96, kTop = 304, kBottomRight = 137, kBottomRightLast = 265, kCardMeasure = 33,
                   kBottom = 289, kRight = 200;
constexpr float kRowHeight = 32, kButtonWidth = 120;

// Packs a number or flag into a message's pointer argument; the receiver casts it back and must
// not dereference it.
void* V(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// A row's child code is its tournament id, so the two frames are enough to compare by;
// AtnGoesAfter is handed the world's lookup for the records. The result is 1 when a belongs after
// b, otherwise 0.
uint32_t RowGoesAfter(FrameId a, FrameId b) {
    return AtnGoesAfter(FrameGetChildCode(a), FrameGetChildCode(b), AtnGetWorld().getTournament) ? 1 : 0;
}

// Stores neither the record nor any flags: what a row shows is held by its child frames alone.
class Row : public CtlInstance {
public:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId text = FrameCreate(f, kRowTextStyles, ATN_ROW_CODE_TEXT, CtlTextProc, 0, nullptr);
        FrameSend(text, CTLTEXT_MSG_SET_TEXT_FLAGS, V(64), nullptr);
        CtlTextSetColor(text, kRowColor);
        FrameSetLayer(FrameCreate(f, 0, ATN_ROW_CODE_HIGHLIGHT, GmCtlSelectionProc, 0, nullptr), -1);
        // The children give up the default mouse handling and the row takes it, so that clicks and
        // hovering over the title reach the row's own handlers.
        for (uint32_t code : {ATN_ROW_CODE_TEXT, ATN_ROW_CODE_HIGHLIGHT})
            FrameSetMouseFlags(Child(code), 0, FRAME_MOUSE_DEFAULT);
        FrameSetMouseFlags(f, FRAME_MOUSE_DEFAULT, 0);
    }
    // The marker child's existence is the marked state, so a repeated request returns early
    // instead of creating a second marker or destroying a missing one. A change queues a layout
    // because the marker takes width from the title.
    void Mark(bool on) {
        if (on == (Child(ATN_ROW_CODE_MARKER) != 0))
            return;
        if (on) {
            const FrameId marker =
                FrameCreate(m_frameId, kRowTextStyles, ATN_ROW_CODE_MARKER, CtlTextProc, 0, nullptr);
            CtlTextSetCodedText(marker, TextEncodeId(kTextMarker));
            FrameSetTextStyle(marker, 2);
            FrameSetMouseFlags(marker, 0, FRAME_MOUSE_DEFAULT);
        } else {
            FrameDestroy(Child(ATN_ROW_CODE_MARKER));
        }
        FrameQueueLayout(m_frameId);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FrameMarginsInset(2, FRAME_MARGIN_EDGE_Y0 | FRAME_MARGIN_EDGE_Y1, &margins);
        // Placing a frame changes the rectangle passed in, so the highlight gets a copy. In a row
        // 32 high it spans y 2 to 30, and the next inset leaves the title y 4 to 28.
        MathRect highlight = margins;
        FramePlaceInMargins(Child(ATN_ROW_CODE_HIGHLIGHT), kFill, &highlight, nullptr);
        FrameMarginsInset(2, FRAME_MARGIN_EDGE_Y0 | FRAME_MARGIN_EDGE_Y1, &margins);
        FrameMarginsInset(4, FRAME_MARGIN_EDGE_X0 | FRAME_MARGIN_EDGE_X1, &margins);
        // The marker goes before the title and takes its width off the right end; the title then
        // fills what is left and cannot run under it.
        if (const FrameId marker = Child(ATN_ROW_CODE_MARKER)) {
            FramePlaceInMargins(marker, kRight, &margins, nullptr);
            FrameMarginsInset(2, FRAME_MARGIN_EDGE_X1, &margins);
        }
        FramePlaceInMargins(Child(ATN_ROW_CODE_TEXT), kFill, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        // Set after the base call so that these values stand: all the width on offer and a fixed
        // height, however long the title is.
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = kRowHeight;
        return result;
    }
    int32_t OnMouseDown(const FrameMsgHdr& hdr, FrameMouseRec* rec, void* out) {
        // Only button 0 is handled here. A press with the double-click flag sends the double-click
        // notification in place of the plain one, not in addition to it.
        if (!rec || rec->button != 0)
            return FrameCallBase(hdr, rec, out);
        FrameNotify(
            m_frameId,
            (rec->clickFlags & FRAME_CLICK_DOUBLE) ? ATN_ROW_NOTIFY_DOUBLE_CLICK : ATN_ROW_NOTIFY_CLICK, 0,
            nullptr);
        return 1;
    }
    int32_t OnMouseOver(const FrameMsgHdr& hdr, uintptr_t over) {
        FrameSend(Child(ATN_ROW_CODE_HIGHLIGHT), GM_CTL_SELECTION_MSG_SET_HOVERED, V(over ? 1 : 0), nullptr);
        return FrameCallBase(hdr, V(uint32_t(over)), nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case CTL_FRAMELIST_ITEM_MSG_SELECT:
            case CTL_FRAMELIST_ITEM_MSG_DESELECT: {
                const bool selected = hdr.msgId == CTL_FRAMELIST_ITEM_MSG_SELECT;
                CtlTextSetColor(Child(ATN_ROW_CODE_TEXT), selected ? kRowColorSelected : kRowColor);
                FrameSend(Child(ATN_ROW_CODE_HIGHLIGHT), GM_CTL_SELECTION_MSG_SET_SELECTED,
                          V(selected ? 1 : 0), nullptr);
                return 1;
            }
            case ATN_ROW_MSG_SET: {
                const auto* t = static_cast<const MissionTournRecord*>(data);
                // The record is read during the call and not kept, so the sender may pass a
                // temporary one. Null leaves the title as it was.
                if (t)
                    CtlTextSetCodedText(Child(ATN_ROW_CODE_TEXT), AtnTitleText(*t));
                return 1;
            }
            case ATN_ROW_MSG_MARK:
                // Here data is a flag made by V, not an address.
                Mark(data != nullptr);
                return 1;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

// Holds a scrolling view of rows above the selected tournament's details. The frame list inside
// the view owns the rows and the selection, so List itself keeps no copy of either.
class List : public CtlInstance {
public:
    FrameId Rows() const { return CtlViewGetContentFrame(FrameGetChild(m_frameId, ATN_LIST_CODE_VIEW)); }
    FrameId Detail() const { return FrameGetChild(m_frameId, ATN_LIST_CODE_DETAIL); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId view = FrameCreate(hdr.frameId, 0x20000, ATN_LIST_CODE_VIEW, UiCtlViewProc, 0, nullptr);
        const FrameId rows = CtlViewCreateContent(view, 0x18000, CtlFrameListProc, 0);
        // The selection procedure is layered over the plain frame list; OnNotify relies on its
        // selected and deselected notifications.
        FrameSubclass(rows, CtlFrameListSelProc, 0);
        CtlFrameListSetSortFunc(rows, RowGoesAfter);
        FrameCreate(hdr.frameId, 0x300, ATN_LIST_CODE_DETAIL, AtnTournamentDetailProc, 0, nullptr);
    }

    // Collects the ids before the caller acts on them. The walk finds each next row from the code
    // of the previous one, so destroying rows during it would lose the place.
    std::vector<uint32_t> RowIds() const {
        std::vector<uint32_t> ids;
        uint32_t code = 0;
        for (FrameId item = CtlFrameListGetRelativeItem(Rows(), CTL_FRAMELIST_FIRST, 0, nullptr, &code); item;
             item = CtlFrameListGetRelativeItem(Rows(), CTL_FRAMELIST_AFTER, code, nullptr, &code))
            ids.push_back(code);
        return ids;
    }

    // Brings the rows in line with the world by difference instead of rebuilding them, so a
    // surviving row keeps its frame and with it its marker. With rows 3, 5, 9 and tournaments 3,
    // 7, 9, row 5 is destroyed, row 7 is added, and all three titles are set anew.
    void Refill() {
        const AtnWorld& world = AtnGetWorld();
        if (!world.count()) {
            CtlFrameListClear(Rows());
            return;
        }
        std::vector<MissionTournRecord> tourns;
        uint32_t cursor = 0;
        MissionTournRecord t = {};
        // The limit counts accepted records only. A skipped record does not stall the loop, since
        // next has already moved the cursor past it.
        while (tourns.size() < MISSION_TOURNS_MAX && world.next(&cursor, &t)) {
            // Id 0 means "nothing selected" in the notifications and in Panel, so a row with that
            // id could not be told from no choice.
            if (t.tournamentId == 0) {
                LogWrite(LOG_ERROR, "AutoTourn: a tournament with id 0 is left out");
                continue;
            }
            tourns.push_back(t);
        }
        // This order by id serves the binary search below; the order on screen comes from
        // CtlFrameListSort further down.
        std::sort(tourns.begin(), tourns.end(), [](const MissionTournRecord& a, const MissionTournRecord& b) {
            return a.tournamentId < b.tournamentId;
        });
        std::vector<uint32_t> ids;
        for (const MissionTournRecord& tourn : tourns)
            ids.push_back(tourn.tournamentId);
        // Must be read before rows are added, since afterwards the list no longer shows whether
        // this is a first fill.
        const bool wasEmpty = CtlFrameListIsEmpty(Rows());
        for (uint32_t id : RowIds()) {
            if (!std::binary_search(ids.begin(), ids.end(), id))
                CtlFrameListDestroyItem(Rows(), id);
        }
        for (const MissionTournRecord& tourn : tourns) {
            if (!CtlFrameListGetItemFrameId(Rows(), tourn.tournamentId))
                CtlFrameListAddItem(Rows(), 0, tourn.tournamentId, AtnTournamentRowProc, 0);
            FrameSend(CtlFrameListGetItemFrameId(Rows(), tourn.tournamentId), ATN_ROW_MSG_SET,
                      const_cast<MissionTournRecord*>(&tourn), nullptr);
        }
        CtlFrameListSort(Rows());
        if (wasEmpty) {
            uint32_t first = 0;
            // The list can still be empty here if every record was left out, so the first row is
            // selected only when there is one.
            if (CtlFrameListGetRelativeItem(Rows(), CTL_FRAMELIST_FIRST, 0, nullptr, &first))
                CtlFrameListSelectItem(Rows(), first);
        }
        FrameSend(Detail(), ATN_DETAIL_MSG_REFRESH, nullptr, nullptr);
    }

    // A nonzero player instance means the player takes part. Rows already in the right state
    // ignore the message, so this can be sent as often as needed.
    void Mark() {
        for (uint32_t id : RowIds())
            FrameSend(CtlFrameListGetItemFrameId(Rows(), id), ATN_ROW_MSG_MARK,
                      V(AtnGetWorld().playerInstance(id) ? 1 : 0), nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->childCode != ATN_LIST_CODE_VIEW)
            return FrameCallBase(hdr, rec, out);
        if (rec->notifyId == CTL_FRAMELIST_NOTIFY_ITEM) {
            // For an item notification, param points to the row's own notification, whose
            // childCode is the tournament id. A single click needs no action here, as selection is
            // reported separately.
            const auto* inner = reinterpret_cast<const FrameNotifyRec*>(rec->param);
            if (inner && inner->notifyId == ATN_ROW_NOTIFY_DOUBLE_CLICK)
                FrameNotify(m_frameId, ATN_LIST_NOTIFY_DOUBLE_CLICK, inner->childCode, nullptr);
        } else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_SELECTED) {
            uint32_t id = uint32_t(rec->param);
            MissionTournRecord t = {};
            // The tournament may have left the world since its row was made. The id then becomes
            // 0: the details are left alone and the parent is told that nothing is selected.
            if (!AtnGetWorld().getTournament(id, &t))
                id = 0;
            if (id) {
                // The details frame must learn the id before it is asked to refresh.
                FrameSend(Detail(), ATN_DETAIL_MSG_SET, V(id), nullptr);
                FrameSend(Detail(), ATN_DETAIL_MSG_REFRESH, nullptr, nullptr);
            }
            FrameNotify(m_frameId, ATN_LIST_NOTIFY_SELECTED, id, nullptr);
        } else if (rec->notifyId == CTL_FRAMELIST_NOTIFY_DESELECTED) {
            FrameNotify(m_frameId, ATN_LIST_NOTIFY_SELECTED, 0, nullptr);
        }
        return 1;
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == ATN_LIST_MSG_REFILL) {
            Refill();
            return 1;
        }
        if (hdr.msgId == ATN_LIST_MSG_MARK) {
            Mark();
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        MathRect probe = margins;
        MathVec2 occupied = {0, 0};
        FrameMarginsParams params = {};
        // Measured on a copy, so that margins stays whole for the real placement.
        FrameMarginsMeasure(Detail(), kCardMeasure, &probe, &occupied, &params);
        const float height = params.resultHeight;
        // The details may take at most half the height. In a list 400 high, details of 200 are
        // shown, while details of 201 are hidden and the rows get all 400.
        if (height > (margins.y1 - margins.y0) / 2) {
            FrameShow(Detail(), false);
        } else {
            FrameShow(Detail(), true);
            // Placing with the measured height keeps the result in step with the test above. What
            // remains, less one line of font height as a gap, goes to the rows.
            FrameMarginsParams exact = {FrameMarginsParams::INPUT_HEIGHT_EXACT, 0, height, 0, 0, 0, 0};
            FramePlaceInMargins(Detail(), kBottom, &margins, &exact);
            FrameMarginsInset(FrameGetFontHeight(m_frameId), FRAME_MARGIN_EDGE_Y0, &margins);
        }
        FramePlaceInMargins(FrameGetChild(m_frameId, ATN_LIST_CODE_VIEW), kFill, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
};

class Panel : public CtlInstance {
public:
    // The tournament the View button acts on, or 0 for none; the button is enabled exactly when
    // this is nonzero.
    uint32_t m_selected = 0;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId view = FrameCreate(f, kButtonStyles, ATN_PANEL_CODE_VIEW, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(view, TextEncodeId(kTextView));
        // Nothing is selected yet; the list's first selection notification enables the button.
        FrameEnable(view, false);
        CtlBtnSetCodedText(FrameCreate(f, kButtonStyles, ATN_PANEL_CODE_CLOSE, UiCtlBtnProc, 0, nullptr),
                           TextEncodeId(kTextClose));
        CtlTextSetCodedText(FrameCreate(f, 0x100, ATN_PANEL_CODE_HEADING, CtlTextProc, 0, nullptr),
                            TextEncodeId(kTextHeading));
        FrameCreate(f, 0, ATN_PANEL_CODE_LIST, AtnTournamentListProc, 0, nullptr);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
            case ATN_PANEL_CODE_VIEW:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK && m_selected)
                    FrameNotify(m_frameId, ATN_PANEL_NOTIFY_VIEW, m_selected, nullptr);
                return 1;
            case ATN_PANEL_CODE_CLOSE:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                    FrameNotify(m_frameId, ATN_PANEL_NOTIFY_CLOSE, 0, nullptr);
                return 1;
            case ATN_PANEL_CODE_LIST:
                if (rec->notifyId == ATN_LIST_NOTIFY_DOUBLE_CLICK) {
                    // A double click presses the View button instead of notifying the parent
                    // directly, so both ways share the m_selected check above.
                    CtlBtnClick(Child(ATN_PANEL_CODE_VIEW));
                } else if (rec->notifyId == ATN_LIST_NOTIFY_SELECTED) {
                    m_selected = uint32_t(rec->param);
                    FrameEnable(Child(ATN_PANEL_CODE_VIEW), m_selected != 0);
                }
                return 1;
            default:
                return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Both messages go on unchanged, so the parent can address the panel without knowing the
        // list inside it.
        if (hdr.msgId == ATN_LIST_MSG_REFILL || hdr.msgId == ATN_LIST_MSG_MARK)
            return FrameSend(Child(ATN_PANEL_CODE_LIST), hdr.msgId, data, out);
        return FrameCallBase(hdr, data, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float font = FrameGetFontHeight(m_frameId);
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FramePlaceInMargins(Child(ATN_PANEL_CODE_HEADING), kTop, &margins, nullptr);
        FrameMarginsInset(font, FRAME_MARGIN_EDGE_Y1, &margins);
        // The buttons are placed in a copy: Close takes the right corner first and View goes
        // beside it, while margins keeps its full width for the list.
        MathRect buttons = margins;
        FrameMarginsParams params = {FrameMarginsParams::INPUT_WIDTH_MIN, kButtonWidth, 0, 0, 0, 0, 0};
        FramePlaceInMargins(Child(ATN_PANEL_CODE_CLOSE), kBottomRight, &buttons, &params);
        // Set anew because placing writes its results into the same structure.
        params = {FrameMarginsParams::INPUT_WIDTH_MIN, kButtonWidth, 0, 0, 0, 0, 0};
        FramePlaceInMargins(Child(ATN_PANEL_CODE_VIEW), kBottomRightLast, &buttons, &params);
        FrameMarginsInset(font, FRAME_MARGIN_EDGE_Y0, &buttons);
        // Only the bottom edge is taken over, now above the button row and one font height of gap,
        // so the list ends there.
        margins.y0 = buttons.y0;
        FramePlaceInMargins(Child(ATN_PANEL_CODE_LIST), kFill, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
};

}  // namespace

int32_t AtnListPanelProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Panel>(hdr, data, out);
}

int32_t AtnTournamentListProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<List>(hdr, data, out);
}

int32_t AtnTournamentRowProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Row>(hdr, data, out);
}

// The same lookup as List::Rows, for callers that hold only the list's frame.
FrameId AtnTournamentListGetRows(FrameId list) {
    return CtlViewGetContentFrame(FrameGetChild(list, ATN_LIST_CODE_VIEW));
}

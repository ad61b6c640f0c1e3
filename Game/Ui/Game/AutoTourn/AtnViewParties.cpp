// The tournament window's parties view: the tournament's details, a status
// line, the instance to show and the pairing filter above the party list,
// and the back and close buttons.
#include <algorithm>

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlDropMenu.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/AutoTourn/AtnMain.h"
#include "Game/Ui/Game/AutoTourn/AtnRules.h"
#include "Game/Ui/Game/AutoTourn/AtnWorld.h"

namespace {

// Shows one tournament's parties for one instance, and leaves every choice to the parent. A click
// or pick is sent up as a notification, and the view changes its instance or filter only when the
// parent answers with a message. The tournament message fills the instance list, and the instance
// message then points the party list at both numbers. Refresh redraws what is shown, while Reload
// also takes in a changed stage or instance count. Either one asks to leave the view when the
// tournament no longer exists.
constexpr uint32_t kTextBack = 27, kTextClose = 40;
constexpr uint32_t kTextInstance = 63454, kTextOwnInstance = 63060, kTextOtherInstance = 63059;
constexpr uint32_t kTextFilterAll = 64053, kTextFilterMatches = 64051;
constexpr uint32_t kButtonStyles = 0x40100;
constexpr uint32_t kFill = 96, kTop = 304, kBottomRight = 137, kBottomRightStay = 9, kRowRight = 138;
constexpr float kButtonWidth = 120;

void* V(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

class View : public CtlInstance {
public:
    // The number of entries in the instance list, already limited by Count.
    uint32_t m_count = 0;
    // Counted from 1, with 0 until one is set; the drop list's indices count from 0, so its index
    // is one less.
    uint32_t m_instanceId = 0;
    uint32_t m_stage = 0;
    uint32_t m_tournId = 0;
    // True while the code itself changes the instance list, so that OnNotify does not report those
    // selections as the player's.
    bool m_filling = false;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        FrameSetTextStyle(FrameCreate(f, 0x80100, ATN_VIEW_CODE_STATUS, CtlTextProc, 0, nullptr), 8);
        FrameCreate(f, 0x100, ATN_VIEW_CODE_INSTANCES, UiCtlDropListProc, 0, nullptr);
        // This lives on the stack, so its address is good only during the FrameCreate call. The
        // entries are added later, when the menu asks for them.
        const UiCtlDropMenuCreate menu = {nullptr, 0};
        FrameCreate(f, 0x100, ATN_VIEW_CODE_FILTER, UiCtlDropMenuProc, reinterpret_cast<uintptr_t>(&menu),
                    nullptr);
        CtlBtnSetCodedText(FrameCreate(f, kButtonStyles, ATN_VIEW_CODE_BACK, UiCtlBtnProc, 0, nullptr),
                           TextEncodeId(kTextBack));
        CtlBtnSetCodedText(FrameCreate(f, kButtonStyles, ATN_VIEW_CODE_CLOSE, UiCtlBtnProc, 0, nullptr),
                           TextEncodeId(kTextClose));
        FrameCreate(f, 0, ATN_VIEW_CODE_PARTIES, AtnPartyListProc, 0, nullptr);
        FrameCreate(f, 0x100, ATN_VIEW_CODE_DETAIL, AtnTournamentDetailProc, 0, nullptr);
    }

    // Leaves by the way the player has: back if the Back button is shown, otherwise by closing.
    void Gone() {
        FrameNotify(m_frameId,
                    FrameIsShown(Child(ATN_VIEW_CODE_BACK)) ? ATN_VIEW_NOTIFY_BACK : ATN_VIEW_NOTIFY_CLOSE, 0,
                    nullptr);
    }

    // Rebuilds the list from m_count, m_stage, m_instanceId and m_tournId, so callers must set
    // these first. With three instances and the player in 2, entries 1 and 3 get the "other" text
    // and entry 2 the "own" text; at stage 0 all three get the neutral one.
    void FillInstances() {
        const FrameId list = Child(ATN_VIEW_CODE_INSTANCES);
        m_filling = true;
        CtlDropListClear(list);
        FrameShow(list, m_count != 0);
        const uint32_t player = AtnGetWorld().playerInstance(m_tournId);
        for (uint32_t i = 1; i <= m_count; ++i) {
            const uint32_t text = m_stage == 0  ? kTextInstance
                                  : i == player ? kTextOwnInstance
                                                : kTextOtherInstance;
            CtlDropListAddItem(list, TextEncode(text, {TextParam::Num(TEXT_PARAM_NUM1, i)}), i);
        }
        // An instance of 0 or beyond the count has no entry, so nothing is selected for it.
        // Instance 2 is index 1.
        if (m_instanceId >= 1 && m_instanceId <= m_count)
            CtlDropListSelect(list, m_instanceId - 1);
        m_filling = false;
        FrameQueueLayout(m_frameId);
    }

    // The instances a tournament may list: no more than the stages the
    // mission client keeps.
    uint32_t Count(const MissionTournRecord& t) {
        // FillInstances adds one entry per instance, so an oversized count from a record is cut
        // here and logged instead of filling the list without end.
        if (t.instanceCount > MISSION_TOURN_STAGES_MAX) {
            LogWrite(LOG_ERROR, "AutoTourn: tournament %u names %u instances; %u are listed", t.tournamentId,
                     t.instanceCount, MISSION_TOURN_STAGES_MAX);
            return MISSION_TOURN_STAGES_MAX;
        }
        return t.instanceCount;
    }

    // Filtering is offered only once the stage is past 0 and there are instances. No layout is
    // queued here; both callers also run FillInstances, which does that.
    void ShowFilter() { FrameShow(Child(ATN_VIEW_CODE_FILTER), m_stage != 0 && m_count != 0); }

    // Updates the parties, details and status line, but leaves the instance list and filter alone;
    // changes to those come through Reload.
    void Refresh() {
        MissionTournRecord t = {};
        if (!m_tournId || !AtnGetWorld().getTournament(m_tournId, &t)) {
            Gone();
            return;
        }
        FrameSend(Child(ATN_VIEW_CODE_PARTIES), ATN_PARTIES_MSG_REFRESH, nullptr, nullptr);
        FrameSend(Child(ATN_VIEW_CODE_DETAIL), ATN_DETAIL_MSG_REFRESH, nullptr, nullptr);
        CtlTextSetCodedText(Child(ATN_VIEW_CODE_STATUS), AtnStatusLine(t));
    }

    void Reload() {
        MissionTournRecord t = {};
        if (!m_tournId || !AtnGetWorld().getTournament(m_tournId, &t)) {
            Gone();
            return;
        }
        FrameSend(Child(ATN_VIEW_CODE_DETAIL), ATN_DETAIL_MSG_REFRESH, nullptr, nullptr);
        const uint32_t count = Count(t), stage = AtnStage(t);
        const bool countChanged = count != m_count;
        // Stored before the calls below, since both ShowFilter and FillInstances read it.
        m_count = count;
        // A new stage refills the list even when the count is the same, because the wording of the
        // entries depends on the stage.
        if (stage != m_stage) {
            m_stage = stage;
            ShowFilter();
            FillInstances();
        } else if (countChanged) {
            FillInstances();
        }
    }

    // The party list is not told here. It learns the tournament only from SetInstance, so an
    // instance message has to follow this one.
    void SetTournament(uint32_t id) {
        m_tournId = id;
        FrameSend(Child(ATN_VIEW_CODE_DETAIL), ATN_DETAIL_MSG_SET, V(id), nullptr);
        MissionTournRecord t = {};
        // An unknown tournament counts as having no instances, which hides both the instance list
        // and the filter; the view is not left from here.
        m_count = AtnGetWorld().getTournament(id, &t) ? Count(t) : 0;
        m_stage = AtnStage(t);
        FillInstances();
        ShowFilter();
    }

    void SetInstance(uint32_t instance) {
        if (!instance) {
            LogWrite(LOG_ERROR, "AutoTourn: instance 0 asked for; ignored");
            return;
        }
        m_instanceId = instance;
        const FrameId list = Child(ATN_VIEW_CODE_INSTANCES);
        // An instance without an entry cannot be selected in the drop list, but it is still
        // remembered and sent to the party list.
        if (instance <= CtlDropListGetCount(list)) {
            m_filling = true;
            CtlDropListSelect(list, instance - 1);
            m_filling = false;
        }
        // The array ends with this call, so the party list has to take the two numbers while
        // handling the message.
        const uint32_t set[2] = {m_tournId, instance};
        FrameSend(Child(ATN_VIEW_CODE_PARTIES), ATN_PARTIES_MSG_SET, const_cast<uint32_t*>(set), nullptr);
    }

    // Any nonzero value becomes 1, so 5 is stored as 1, and the preference and the party list get
    // the same value.
    void SetFilter(uint32_t filter) {
        // The preference keeps 0 (matches) or 1 (every party).
        filter = filter ? 1 : 0;
        PrefSetValue(PREF_VALUE_AUTO_TOURN_PARTY_SORT, filter);
        FrameSend(Child(ATN_VIEW_CODE_PARTIES), ATN_PARTIES_MSG_FILTER, V(filter), nullptr);
    }

    // Runs when the menu asks to be filled. The entries' numbers, 1 for all and 0 for matches, are
    // the values SetFilter stores.
    void FillFilter() {
        const FrameId menu = Child(ATN_VIEW_CODE_FILTER);
        UiCtlDropMenuItem all = {1, {nullptr, nullptr, 0, TextEncodeId(kTextFilterAll)}};
        UiCtlDropMenuAddEntry(menu, all);
        UiCtlDropMenuItem matches = {0, {nullptr, nullptr, 0, TextEncodeId(kTextFilterMatches)}};
        UiCtlDropMenuAddEntry(menu, matches);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
            case ATN_VIEW_CODE_BACK:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                    FrameNotify(m_frameId, ATN_VIEW_NOTIFY_BACK, 0, nullptr);
                return 1;
            case ATN_VIEW_CODE_CLOSE:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                    FrameNotify(m_frameId, ATN_VIEW_NOTIFY_CLOSE, 0, nullptr);
                return 1;
            case ATN_VIEW_CODE_INSTANCES:
                // Skips selections made by the code and the cleared state. A pick at index 0 is
                // reported as instance 1, and m_instanceId stays as it is until the parent sends
                // the instance message.
                if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT && !m_filling &&
                    uint32_t(rec->param) != CTL_DROPLIST_INDEX_NULL)
                    FrameNotify(m_frameId, ATN_VIEW_NOTIFY_INSTANCE, rec->param + 1, nullptr);
                return 1;
            case ATN_VIEW_CODE_FILTER:
                if (rec->notifyId == UI_CTL_DROP_MENU_NOTIFY_FILL)
                    FillFilter();
                else if (rec->notifyId == UI_CTL_DROP_MENU_NOTIFY_CHOSEN)
                    FrameNotify(m_frameId, ATN_VIEW_NOTIFY_FILTER, rec->param, nullptr);
                return 1;
            default:
                return FrameCallBase(hdr, rec, out);
        }
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Most messages carry a plain number in the pointer, so it is unpacked once here and never
        // dereferenced.
        const uint32_t value = uint32_t(reinterpret_cast<uintptr_t>(data));
        switch (hdr.msgId) {
            case ATN_VIEW_MSG_SHOW_BACK:
                // Besides the button, this decides which notification Gone sends.
                FrameShow(Child(ATN_VIEW_CODE_BACK), value != 0);
                FrameQueueLayout(m_frameId);
                return 1;
            case ATN_VIEW_MSG_REFRESH:
                Refresh();
                return 1;
            case ATN_VIEW_MSG_INSTANCE:
                SetInstance(value);
                return 1;
            case ATN_VIEW_MSG_FILTER:
                SetFilter(value);
                return 1;
            case ATN_VIEW_MSG_RELOAD:
                Reload();
                return 1;
            case ATN_VIEW_MSG_TOURNAMENT:
                SetTournament(value);
                return 1;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float font = FrameGetFontHeight(m_frameId);
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        FramePlaceInMargins(Child(ATN_VIEW_CODE_DETAIL), kTop, &margins, nullptr);
        FrameMarginsInset(font, FRAME_MARGIN_EDGE_Y1, &margins);
        // One row: the filter and the instance list at the right, the status
        // line in the rest, as tall as the tallest of them.
        float rowHeight = 0;
        const FrameId filter = Child(ATN_VIEW_CODE_FILTER), instances = Child(ATN_VIEW_CODE_INSTANCES),
                      status = Child(ATN_VIEW_CODE_STATUS);
        // Hidden children do not count. With heights 20, 24 and 16 the row is 24 high.
        for (FrameId child : {filter, instances, status}) {
            if (FrameIsShown(child))
                rowHeight = std::max(rowHeight, FrameMeasureUnconstrained(child).y);
        }
        MathRect row = margins;
        // Here y1 is the top edge, so the row hangs from it: with y1 at 300 and a height of 24 it
        // starts at 276. It never reaches below the space that is left.
        row.y0 = std::max(row.y0, row.y1 - rowHeight);
        // The filter is placed first and takes the right end, and the instance list goes to its
        // left; a hidden one leaves no gap. Each is at least 120 wide.
        for (FrameId child : {filter, instances}) {
            if (!FrameIsShown(child))
                continue;
            const MathVec2 size = FrameMeasureUnconstrained(child);
            FrameMarginsParams params = {
                FrameMarginsParams::INPUT_WIDTH_EXACT | FrameMarginsParams::INPUT_HEIGHT_EXACT,
                std::max(size.x, 120.0f),
                rowHeight,
                0,
                0,
                0,
                0};
            FramePlaceInMargins(child, kRowRight, &row, &params);
        }
        FramePlaceInMargins(status, kFill, &row, nullptr);
        margins.y1 = row.y0;
        FrameMarginsInset(font / 2, FRAME_MARGIN_EDGE_Y1, &margins);
        // The buttons are placed in a copy, so the party list keeps the full width.
        MathRect buttons = margins;
        FrameMarginsParams params = {FrameMarginsParams::INPUT_WIDTH_MIN, kButtonWidth, 0, 0, 0, 0, 0};
        FramePlaceInMargins(Child(ATN_VIEW_CODE_CLOSE), kBottomRight, &buttons, &params);
        float height = params.resultHeight;
        if (FrameIsShown(Child(ATN_VIEW_CODE_BACK))) {
            params = {FrameMarginsParams::INPUT_WIDTH_MIN, kButtonWidth, 0, 0, 0, 0, 0};
            FramePlaceInMargins(Child(ATN_VIEW_CODE_BACK), kBottomRightStay, &buttons, &params);
            height = std::max(height, params.resultHeight);
        }
        // Clears the taller of the shown buttons plus a gap of one font height: with font 16 and
        // buttons of 24 and 28, the list ends 44 above the bottom.
        FrameMarginsInset(font + height, FRAME_MARGIN_EDGE_Y0, &margins);
        FramePlaceInMargins(Child(ATN_VIEW_CODE_PARTIES), kFill, &margins, nullptr);
        return FrameCallBase(hdr, rec, nullptr);
    }
};

}  // namespace

int32_t AtnViewPartiesProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<View>(hdr, data, out);
}

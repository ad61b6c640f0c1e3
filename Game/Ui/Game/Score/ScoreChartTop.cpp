// The score chart window (see ScoreChartTop.h).
#include "Game/Ui/Game/Score/ScoreChartTop.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlDropList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlScroll.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharScoreCli.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Score/ScoreChartRules.h"
#include "Game/Ui/Game/Score/ScoreHistory.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <algorithm>

namespace {

// Hosts a drop list, a history chart and a scroll bar, and carries messages between them, as the
// three don't know each other. A list choice becomes a set-type message to the chart; a bar
// notification becomes a new bar position and then a scroll message; an extent reported by the
// chart resizes the bar and may scroll the chart in return. The bar holds the scroll position, and
// the chart is told what the bar reports after each change. The chosen type lives outside the
// window, so it survives closing it.
constexpr float kDropHeight = 22, kScrollHeight = 16, kGap = 4;

uint32_t s_lastScoreType = SCORE_CHART_FIRST_TYPE;

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

class CScoreChart : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        const FrameId types = FrameCreate(f, 0, SCORE_CHART_CODE_TYPES, UiCtlDropListProc, 0, u"ScoreDroplist");
        for (const ScoreChartTypeRow& row : SCORE_CHART_TYPES) {
            const CtlDropListItemRec item = {TextEncodeId(row.textId), row.type};
            FrameSend(types, CTL_DROPLIST_MSG_ADD_ITEM, const_cast<CtlDropListItemRec*>(&item), nullptr);
        }
        // Selection goes by row, not by type: type 2 is row 0 and type 1 is row 2. The chart below
        // gets the same type as its creation parameter, so list and chart open in agreement.
        FrameSend(types, CTL_DROPLIST_MSG_SELECT, Value(ScoreChartRowOfType(s_lastScoreType)), nullptr);
        FrameCreate(f, 0, SCORE_CHART_CODE_HISTORY, ScoreHistoryProc, s_lastScoreType, u"History");
        const FrameId bar = FrameCreate(f, CTL_SCROLL_STYLE_HORIZONTAL, SCORE_CHART_CODE_SCROLL, UiCtlScrollBarProc,
                                        0, u"Scrollbar");
        // An empty range counts as standing at the end, so a window opened on a long match starts
        // at its newest samples. With 300 samples in a 512 wide chart the extent is 88, the range
        // becomes 120 and the view moves to 120.
        CtlScrollSetRange(bar, 0, 0);
        CtlScrollSetPos(bar, 0);
    }

    // The list on top, the bar at the bottom, the chart between (the kit has
    // no form of the window yet).
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->clientWidth, h = rec->clientHeight;
        if (w > 0 && h > 0) {
            FrameSetRect(Child(SCORE_CHART_CODE_TYPES), {0, h - kDropHeight}, {std::min(w, 200.0f), kDropHeight});
            FrameSetRect(Child(SCORE_CHART_CODE_SCROLL), {0, 0}, {w, kScrollHeight});
            // y runs upward from the bottom. For a height of 302 the bar takes 0 to 16, the chart
            // 20 to 276 and the list 280 to 302. The chart keeps at least 1 pixel of height in a
            // window too low for all three.
            FrameSetRect(Child(SCORE_CHART_CODE_HISTORY), {0, kScrollHeight + kGap},
                         {w, std::max(1.0f, h - kDropHeight - kScrollHeight - 2 * kGap)});
        }
        return FrameCallBase(hdr, rec, nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        switch (rec->childCode) {
        case SCORE_CHART_CODE_TYPES:
            if (rec->notifyId == CTL_DROPLIST_NOTIFY_SELECT) {
                CtlDropListItemData item = {uint32_t(rec->param), 0};
                FrameSend(Child(SCORE_CHART_CODE_TYPES), CTL_DROPLIST_MSG_GET_ITEM_DATA, &item, nullptr);
                if (item.value < CHAR_SCORES_TEAM) {
                    // Stored before the chart is told; the next window reads its first type from
                    // here.
                    s_lastScoreType = item.value;
                    FrameSend(Child(SCORE_CHART_CODE_HISTORY), SCORE_HISTORY_MSG_SET_TYPE, Value(item.value), nullptr);
                }
                return 1;
            }
            break;
        case SCORE_CHART_CODE_SCROLL: {
            const FrameId bar = Child(SCORE_CHART_CODE_SCROLL);
            int32_t to = 0;
            if (ScoreChartScrollStep(rec->notifyId, CtlScrollGetPos(bar), int32_t(rec->param), &to))
                CtlScrollSetPos(bar, to);
            // Reads the position back because the bar keeps it within its range: a step of 128
            // from 100 in a range of 120 ends at 120, not 228. This also runs for notifications
            // that ask for no move.
            TellChart(CtlScrollGetPos(bar));
            return 1;
        }
        case SCORE_CHART_CODE_HISTORY:
            if (rec->notifyId == FRAME_NOTIFY_EX) {
                const FrameId bar = Child(SCORE_CHART_CODE_SCROLL);
                const CtlScrollRange range = CtlScrollGetRange(bar);
                const ScoreChartFollow f = ScoreChartFollowExtent(uint32_t(std::max(0, CtlScrollGetPos(bar))),
                                                                  uint32_t(std::max(0, range.max)),
                                                                  uint32_t(rec->param));
                // The range has to grow before the position is set. With the old range of 32 still
                // in place, a move to 120 would stop at 32.
                if (f.changed)
                    CtlScrollSetRange(bar, 0, int32_t(f.range));
                if (f.moved) {
                    CtlScrollSetPos(bar, int32_t(f.position));
                    TellChart(CtlScrollGetPos(bar));
                }
                return 1;
            }
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == SCORE_CHART_MSG_SHOW_SERIES) {
            FrameSend(Child(SCORE_CHART_CODE_HISTORY), SCORE_HISTORY_MSG_SHOW_SERIES, data, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }

private:
    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    // The position travels as a pointer-sized value, so a negative one is raised to 0 first.
    void TellChart(int32_t position) {
        FrameSend(Child(SCORE_CHART_CODE_HISTORY), SCORE_HISTORY_MSG_SCROLL, Value(uintptr_t(std::max(0, position))),
                  nullptr);
    }
};

}  // namespace

int32_t ScoreChart(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<CScoreChart>(hdr, data, out);
}

void ScoreInstall() {
    GmViewRegisterWindowProc(GM_WINDOW_SCORE_CHART, ScoreChart);
}

uint32_t ScoreChartLastType() {
    return s_lastScoreType;
}

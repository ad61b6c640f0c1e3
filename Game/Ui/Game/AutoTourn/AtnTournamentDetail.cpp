// The details of a tournament under the tournament list and above its
// parties: title and start, the long name, the schedule, the summary, the
// optional value and the entry fee.
#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Const/ConstAccount.h"
#include "Game/Const/ConstText.h"
#include "Game/Ui/Game/AutoTourn/AtnMain.h"
#include "Game/Ui/Game/AutoTourn/AtnRules.h"
#include "Game/Ui/Game/AutoTourn/AtnWorld.h"

namespace {

// Shows one tournament as a column of text frames whose height follows from which lines are
// present. ATN_DETAIL_MSG_SET only stores the id, and ATN_DETAIL_MSG_REFRESH then reads the record
// and fills the texts, so the set has to come first. Lines without text are hidden, and both
// measuring and layout skip hidden children. Those two walk the same order and add the same gap,
// so they must be changed together.
constexpr uint32_t kTextOptional = 63452, kTextTicket = 69946;
constexpr uint32_t kTop = 304;
// The order from top to bottom, shared by OnLayout and OnMeasure. It is independent of the order
// in which OnCreate makes the frames.
constexpr uint32_t kOrder[] = {ATN_DETAIL_CODE_TITLE,   ATN_DETAIL_CODE_LONG_NAME, ATN_DETAIL_CODE_SCHEDULE,
                               ATN_DETAIL_CODE_SUMMARY, ATN_DETAIL_CODE_OPTIONAL,  ATN_DETAIL_CODE_TICKET};

class Detail : public CtlInstance {
public:
    // 0 means no tournament, and Refresh then does nothing.
    uint32_t m_id = 0;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        for (uint32_t code : {ATN_DETAIL_CODE_LONG_NAME, ATN_DETAIL_CODE_OPTIONAL, ATN_DETAIL_CODE_TICKET,
                              ATN_DETAIL_CODE_SUMMARY, ATN_DETAIL_CODE_SCHEDULE})
            FrameCreate(f, 0, code, CtlTextMlProc, 0, nullptr);
        FrameSetTextStyle(FrameCreate(f, 0x300, ATN_DETAIL_CODE_TITLE, CtlTextProc, 0, nullptr), 8);
    }

    void SetMl(uint32_t code, TextCodedString text) {
        // Null text hides the line, which also removes its height; a later text shows it again.
        FrameShow(Child(code), text != nullptr);
        if (text)
            CtlTextMlSetCodedText(Child(code), text);
    }

    void Refresh() {
        MissionTournRecord t = {};
        // On an unknown tournament the previous texts stay as they are and no layout is queued.
        if (!m_id || !AtnGetWorld().getTournament(m_id, &t))
            return;
        SetMl(ATN_DETAIL_CODE_OPTIONAL,
              t.optionalValue ? TextEncode(kTextOptional, {TextParam::Num(TEXT_PARAM_NUM1, t.optionalValue)})
                              : nullptr);
        // The range is checked before the lookup; a type outside the table is shown with
        // TEXT_ID_NONE while the count still appears.
        const uint32_t ticket = t.ticketType < CONST_TOURNAMENT_TICKETS
                                    ? ConstTournamentGetTicketTextId(t.ticketType)
                                    : TEXT_ID_NONE;
        SetMl(ATN_DETAIL_CODE_TICKET,
              TextEncode(kTextTicket, {TextParam::Num(TEXT_PARAM_NUM1, t.ticketCount),
                                       TextParam::Coded(TEXT_PARAM_CODED1, TextEncodeId(ticket))}));
        SetMl(ATN_DETAIL_CODE_LONG_NAME, AtnLongName(t));
        CtlTextSetCodedText(Child(ATN_DETAIL_CODE_TITLE), AtnTitleText(t));
        SetMl(ATN_DETAIL_CODE_SUMMARY, AtnSummaryText(t));
        SetMl(ATN_DETAIL_CODE_SCHEDULE, AtnScheduleText(t));
        // Needed because SetMl may have shown or hidden lines and the texts may have new heights.
        FrameQueueLayout(m_frameId);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == ATN_DETAIL_MSG_SET) {
            // The id travels in the pointer value itself, so data must not be dereferenced.
            m_id = uint32_t(reinterpret_cast<uintptr_t>(data));
            return 1;
        }
        if (hdr.msgId == ATN_DETAIL_MSG_REFRESH) {
            Refresh();
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Starts from the frame's own size with its corner at 0, 0; the same margins are passed on
        // from child to child.
        MathRect margins = {0, 0, rec->x1 - rec->x0, rec->y1 - rec->y0};
        for (uint32_t code : kOrder) {
            const FrameId child = Child(code);
            if (!FrameIsShown(child))
                continue;
            FramePlaceInMargins(child, kTop, &margins, nullptr);
            // Leaves a gap of one line of this frame's font below the long name. A hidden long
            // name was skipped above, so it leaves no gap.
            if (code == ATN_DETAIL_CODE_LONG_NAME)
                FrameMarginsInset(FrameGetFontHeight(m_frameId), FRAME_MARGIN_EDGE_Y1, &margins);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        // The base runs first so that the size written at the end is the one that stands.
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        float height = 0;
        for (uint32_t code : kOrder) {
            const FrameId child = Child(code);
            if (!FrameIsShown(child))
                continue;
            height += FrameMeasure(child, {rec->availableWidth, 0}).y;
            // Matches the gap in OnLayout; without it the last lines would lack room.
            if (code == ATN_DETAIL_CODE_LONG_NAME)
                height += FrameGetFontHeight(m_frameId);
        }
        rec->desired[0] = rec->availableWidth;
        rec->desired[1] = height;
        return result;
    }
};

}  // namespace

int32_t AtnTournamentDetailProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Detail>(hdr, data, out);
}

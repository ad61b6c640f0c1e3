// The party's question box (see GmPartyContext.h).
#include "Game/Ui/Game/Dialogs/GmPartyContext.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlBtn.h"

#include <algorithm>

namespace {

// Puts a question with two buttons in a box and reports only the accepting answer. Creation copies
// the caller's three values and sets the texts; a click on a button comes back through OnNotify,
// which either passes the values to the parent or closes the box. OnMeasure and OnLayout count the
// same parts, header, one font height and button row, and must be changed together.
constexpr uint32_t kHeaderStyles = 0x4300, kAcceptStyles = 0xC40000, kCancelStyles = 0x442000;
constexpr uint32_t kHeaderColor = 0xFFF0F0F0;
constexpr uint32_t kCancelPlace = 138, kAcceptPlace = 10;

class PartyContext : public CtlInstance {
public:
    // Copied at creation, so the caller's record need not outlive it. Accepting hands out a
    // pointer to this array, so the receiver has to copy the values if it keeps them longer than
    // the box lives.
    uint32_t m_values[3] = {};

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* options = reinterpret_cast<const GmPartyContextOptions*>(param);
        ASSERTMSG(options, "msg.createParam");
        // Only the header is required; a null accept or cancel text just skips the call that sets
        // it.
        ASSERTMSG(options->headerText, "contextOptions.headerText");
        std::copy(options->values, options->values + 3, m_values);
        const FrameId f = hdr.frameId;
        const FrameId header =
            FrameCreate(f, kHeaderStyles, GM_PARTY_CONTEXT_CODE_HEADER, CtlTextMlProc, 0, nullptr);
        CtlTextMlSetCodedText(header, options->headerText);
        CtlTextMlSetThirdColor(header, kHeaderColor);
        const FrameId accept =
            FrameCreate(f, kAcceptStyles, GM_PARTY_CONTEXT_CODE_ACCEPT, UiCtlBtnProc, 0, u"Accept");
        if (options->acceptText)
            CtlBtnSetCodedText(accept, options->acceptText);
        const FrameId cancel =
            FrameCreate(f, kCancelStyles, GM_PARTY_CONTEXT_CODE_CANCEL, UiCtlBtnProc, 0, u"Cancel");
        if (options->cancelText)
            CtlBtnSetCodedText(cancel, options->cancelText);
    }

    // The header over the whole width at the top; one font height under it
    // the two buttons, Cancel at the right and Accept beside it.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float width = rec->x1 - rec->x0, height = rec->y1 - rec->y0;
        const FrameId header = FrameGetChild(m_frameId, GM_PARTY_CONTEXT_CODE_HEADER);
        // Measured at the real width, because the header's height depends on how its text wraps.
        const float headerHeight = FrameMeasure(header, {width, 0}).y;
        // Heights count from the bottom. In a box 120 high with a header of 40, the header starts
        // at 80; with a font height of 16 the buttons get the space from 0 to 64.
        FrameSetRect(header, {0, height - headerHeight}, {width, headerHeight});
        MathRect margins = {0, 0, width, height - headerHeight - FrameGetFontHeight(m_frameId)};
        FrameMarginsParams params = {FrameMarginsParams::INPUT_WIDTH_MIN, 100, 0, 0, 0, 0, 0};
        FramePlaceInMargins(FrameGetChild(m_frameId, GM_PARTY_CONTEXT_CODE_CANCEL), kCancelPlace, &margins,
                            &params);
        // Set afresh because placing a frame also writes its results into this record. The margins
        // are not reset: what Cancel left of them puts Accept beside it.
        params = {FrameMarginsParams::INPUT_WIDTH_MIN, 100, 0, 0, 0, 0, 0};
        FramePlaceInMargins(FrameGetChild(m_frameId, GM_PARTY_CONTEXT_CODE_ACCEPT), kAcceptPlace, &margins,
                            &params);
        return FrameCallBase(hdr, rec, nullptr);
    }

    // Runs the base first and then overwrites its size. A header of 40, a font height of 16 and a
    // button of 24 ask for 300 by 80.
    int32_t OnMeasure(const FrameMsgHdr& hdr, FrameMeasureRec* rec) {
        const int32_t result = FrameCallBase(hdr, rec, nullptr);
        const float header =
            FrameMeasure(FrameGetChild(m_frameId, GM_PARTY_CONTEXT_CODE_HEADER), {rec->availableWidth, 0}).y;
        // The buttons share one row, so the height of one of them is enough.
        const float button =
            FrameMeasureUnconstrained(FrameGetChild(m_frameId, GM_PARTY_CONTEXT_CODE_ACCEPT)).y;
        rec->desired[0] = GM_PARTY_CONTEXT_WIDTH;
        rec->desired[1] = header + FrameGetFontHeight(m_frameId) + button;
        return result;
    }

    // Returns 1 for the two clicks it handles and leaves the rest to the base. Accepting does not
    // close the box; that is up to whoever gets the notification.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            if (rec->childCode == GM_PARTY_CONTEXT_CODE_ACCEPT) {
                FrameNotify(m_frameId, GM_PARTY_CONTEXT_NOTIFY_ACCEPT, reinterpret_cast<uintptr_t>(m_values),
                            nullptr);
                return 1;
            }
            if (rec->childCode == GM_PARTY_CONTEXT_CODE_CANCEL) {
                FrameClose(m_frameId);
                return 1;
            }
        }
        return FrameCallBase(hdr, rec, out);
    }
};

}  // namespace

int32_t GmPartyContextProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<PartyContext>(hdr, data, out);
}

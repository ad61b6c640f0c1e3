// The template tooltip and the wait frame (see TemplatesTip.h).
#include "Game/Ui/Game/Templates/TemplatesTip.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Account/AcctTemplate.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Game/Templates/TemplatesSummary.h"

namespace {

// Builds the two tip frames that the template list shows. A template tip holds one summary child:
// creation hands it the character and then the template, and both layout and measuring defer to
// it. The wait frame has no content of its own and merely checks its parameter. Both procedures
// share TipClassProc, which bases them on the common tip control.
constexpr uint32_t kTipSummaryStyles = 0x2280;

class Tip : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* tip = reinterpret_cast<const TemplatesTipParam*>(param);
        FrameSetMouseFlags(hdr.frameId, 0, 0xFFFFFFFFu);
        // Created before the parameter is checked, so that a tip without a template still has the
        // child which BuildLayout and OnMeasure address by code.
        const FrameId summary =
            FrameCreate(hdr.frameId, kTipSummaryStyles, TEMPLATES_TIP_CODE_SUMMARY, TemplatesSummaryProc, 0, u"Summary");
        if (!tip || !tip->templateId) {
            LogWrite(LOG_ERROR, __FILE__, __LINE__, "Templates: a template tooltip without a template");
            return;
        }
        // The character goes first, so it is already set when the template arrives.
        FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TARGET, reinterpret_cast<void*>(uintptr_t(tip->target)), nullptr);
        FrameSend(summary, TEMPLATES_SUMMARY_MSG_SET_TEMPLATE, reinterpret_cast<void*>(uintptr_t(tip->templateId)),
                  nullptr);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(TEMPLATES_TIP_CODE_SUMMARY, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
    // Asks for exactly the size the summary wants within the room offered; no margin is added.
    int32_t OnMeasure(const FrameMsgHdr&, FrameMeasureRec* rec) {
        const MathVec2 size = FrameMeasure(FrameGetChild(m_frameId, TEMPLATES_TIP_CODE_SUMMARY),
                                           {rec->availableWidth, rec->availableHeight});
        rec->desired[0] = size.x;
        rec->desired[1] = size.y;
        return 1;
    }
};

class Wait : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr&, uintptr_t param) {
        const auto* wait = reinterpret_cast<const TemplatesWaitParam*>(param);
        // A bad parameter is only logged; the frame stays.
        if (!wait || wait->type >= ACCOUNT_TEMPLATE_TYPES || wait->waitType != 0)
            LogWrite(LOG_ERROR, __FILE__, __LINE__, "Templates: a wait frame of no known kind");
    }
};

template <typename T>
int32_t TipClassProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Names the base procedure and stops here, so this message does not reach the instance code.
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiCtlTipProc;
        return 0;
    }
    return CtlInstanceProc<T>(hdr, data, out);
}

}  // namespace

int32_t TemplatesTipProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return TipClassProc<Tip>(hdr, data, out);
}

int32_t TemplatesWaitProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return TipClassProc<Wait>(hdr, data, out);
}

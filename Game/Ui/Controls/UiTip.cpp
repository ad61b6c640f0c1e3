// The tooltip frames (see UiTip.h).
#include "Game/Ui/Controls/UiTip.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlTip.h"

#include <algorithm>

namespace {

// Implements two tooltip classes that share their creation, text child and measuring, and differ
// in where the text comes from. Each frame owns one Tip, kept in the frame's parameter word from
// the create message to the destroy message, and the Tip in turn owns the factory's content
// object. The plain class takes its text from the create parameter, while the factory class asks
// its content at creation and again whenever the content reports a change. Messages not fully
// handled here go on to UiCtlTipProc, the base of both.
struct Tip {
    FrameId frameId = 0;
    UiTipContent* content = nullptr;
    ~Tip() { delete content; }
};

// Null when the frame has no parameter word or the word is still zero, as before creation and
// after destruction.
Tip* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Tip*>(*hdr.param) : nullptr;
}

// The text is child 0 of the tip, the code by which Measure and the factory class find it again. A
// null coded text leaves the child without text.
FrameId MakeText(FrameId frameId, const char16_t* coded) {
    const FrameId text = FrameCreate(frameId, 0x280, 0, CtlTextMlProc, 0, nullptr);
    FrameSetMouseFlags(text, 0, 0xFFFFFFFF);
    if (coded)
        CtlTextMlSetCodedText(text, coded);
    return text;
}

// The create data points to a word that holds the create parameter; that word goes to *param for
// the caller to interpret. A zero parameter is fatal, so callers may use *param unchecked.
Tip* Create(const FrameMsgHdr& hdr, void* data, uintptr_t* param) {
    ASSERTMSG(hdr.param && !*hdr.param, "!obj");
    *param = data ? *static_cast<uintptr_t*>(data) : 0;
    ASSERTMSG(*param, "msg.createParam");
    Tip* tip = new Tip();
    tip->frameId = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(tip);
    return tip;
}

// False means nothing was written to the result, and the caller leaves the measuring to the base
// class.
bool Measure(const FrameMsgHdr& hdr, void* data) {
    auto* rec = static_cast<FrameMeasureRec*>(data);
    const FrameId text = FrameGetChild(hdr.frameId, 0);
    if (!rec || !rec->desired || !text)
        return false;
    const float limit = UiTipWidthLimit(hdr.styles);
    // The smaller width wins: a narrow tip offered 900 units wraps at 200, but offered 150 it
    // wraps at 150.
    const MathVec2 size = FrameMeasure(text, {std::min(rec->availableWidth, limit), rec->availableHeight});
    rec->desired[0] = size.x;
    rec->desired[1] = size.y;
    return true;
}

}  // namespace

float UiTipWidthLimit(uint32_t styles) {
    // Tested first, so a tip with both styles is narrow.
    if (styles & UI_TIP_STYLE_NARROW)
        return 200;
    if (styles & UI_TIP_STYLE_WIDE)
        return 600;
    return 400;
}

int32_t UiTipProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiCtlTipProc;
        return 0;
    case FRAME_MSG_CREATE: {
        uintptr_t param = 0;
        Create(hdr, data, &param);
        MakeText(hdr.frameId, reinterpret_cast<const char16_t*>(param));
        return 0;
    }
    case FRAME_MSG_DESTROY:
        delete Object(hdr);
        // The word is cleared after the delete so that Object returns null for any message that
        // still follows.
        if (hdr.param)
            *hdr.param = 0;
        break;
    case FRAME_MSG_MEASURE:
        if (Measure(hdr, data))
            return 1;
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t UiTipFactoryProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId frameId = hdr.frameId;
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = UiCtlTipProc;
        return 0;
    case FRAME_MSG_CREATE: {
        uintptr_t param = 0;
        Tip* tip = Create(hdr, data, &param);
        const auto* factoryParam = reinterpret_cast<const UiTipFactoryParam*>(param);
        ASSERTMSG(factoryParam->factory, "createParam.factory");
        // The result belongs to the Tip, whose destructor deletes it. The factory itself must
        // exist but may return null, which gives a tip without text or subscriptions.
        tip->content = factoryParam->factory(factoryParam);
        MakeText(frameId, tip->content ? tip->content->GetCodedText() : nullptr);
        if (tip->content) {
            std::vector<uint32_t> ids;
            tip->content->GetMsgIds(&ids);
            for (uint32_t id : ids)
                FrameRegisterMsg(frameId, id);
        }
        return 0;
    }
    case FRAME_MSG_DESTROY:
        delete Object(hdr);
        if (hdr.param)
            *hdr.param = 0;
        break;
    case FRAME_MSG_MEASURE:
        if (Measure(hdr, data))
            return 1;
        break;
    default:
        // Create, destroy and measure messages have their own cases and don't reach the content.
        // When it reports a change the text is read again, and a null text keeps the old one. The
        // base class gets the message in either case.
        if (Tip* tip = Object(hdr); tip && tip->content && tip->content->OnFrameMsg(hdr, data, out)) {
            if (const FrameId text = FrameGetChild(frameId, 0))
                if (const char16_t* coded = tip->content->GetCodedText())
                    CtlTextMlSetCodedText(text, coded);
        }
        break;
    }
    return FrameCallBase(hdr, data, out);
}

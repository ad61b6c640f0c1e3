// The spinner's two buttons and their notifications (see UiCtlSpinner.h).
#include "Game/Ui/Controls/UiCtlSpinner.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"

namespace {

// Turns clicks on two child buttons into step notifications for the parent, and stores no number
// itself. OnCreate gives the buttons the child codes that BuildLayout places them by and OnNotify
// tells them apart by, so the three must agree on the codes.
class Spinner : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId down = FrameCreate(hdr.frameId, 0, UI_SPINNER_CODE_DOWN, UiCtlBtnProc, 0, u"Down");
        CtlBtnSetCodedText(down, TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"-")}));
        const FrameId up = FrameCreate(hdr.frameId, 0, UI_SPINNER_CODE_UP, UiCtlBtnProc, 0, u"Up");
        CtlBtnSetCodedText(up, TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, u"+")}));
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(UI_SPINNER_CODE_DOWN, CLayout::PLACE_NEAR, CLayout::PLACE_FILL, true)
            ->SetDims({24, 24}, CLayout::DIMS_MIN);
        layout.AddFrame(UI_SPINNER_CODE_UP, CLayout::PLACE_NEAR, CLayout::PLACE_FILL, true)
            ->SetDims({24, 24}, CLayout::DIMS_MIN);
        layout.EndGroup();
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        // The notification is sent from the spinner's own frame with no data, so the parent learns
        // the direction and nothing else. Any child code other than UP counts as down. A click is
        // consumed with 1, and other notifications go on to the base.
        if (rec && rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
            FrameNotify(m_frameId, rec->childCode == UI_SPINNER_CODE_UP ? UI_SPINNER_NOTIFY_UP : UI_SPINNER_NOTIFY_DOWN,
                        0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
};

}  // namespace

int32_t UiCtlSpinnerProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Spinner>(hdr, data, out);
}

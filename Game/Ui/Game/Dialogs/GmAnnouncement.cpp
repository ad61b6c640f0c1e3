// The announcement window (see GmAnnouncement.h).
#include "Game/Ui/Game/Dialogs/GmAnnouncement.h"

#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Controls/CtlView.h"
#include "Game/Ui/Controls/UiCtlSkins.h"

namespace {

// Makes a window whose one child is a scrolling view that holds a markup text. Creation builds the
// view, then its content, then sets the text on that content; layout later finds the view by its
// child code and gives it the whole window.
constexpr uint32_t kViewStyles = 0x20080;

class Announcement : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* text = reinterpret_cast<const char16_t*>(param);
        // A zero create parameter stops here, before any child frame exists.
        ASSERTMSG(text, "msg.createParam");
        const FrameId view =
            FrameCreate(hdr.frameId, kViewStyles, GM_ANNOUNCEMENT_CODE_VIEW, UiCtlViewProc, 0, nullptr);
        const FrameId content = CtlViewCreateContent(view, 0, CtlTextMlProc, 0);
        CtlTextMlSetCodedText(content, text);
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(GM_ANNOUNCEMENT_CODE_VIEW, Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.EndGroup();
    }
};

}  // namespace

int32_t GmAnnouncementProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Class creation is answered here and not passed to CtlInstanceProc: it only names
    // CtlDefDlgProc as the base procedure.
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
        return 0;
    }
    return CtlInstanceProc<Announcement>(hdr, data, out);
}

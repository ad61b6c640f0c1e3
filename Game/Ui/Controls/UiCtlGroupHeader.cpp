// The group header (see UiCtlGroupHeader.h).
#include "Game/Ui/Controls/UiCtlGroupHeader.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlTextBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameText.h"
#include "Game/Ui/Controls/UiCtlInstance.h"
#include "Game/Ui/Controls/UiCtlSmall.h"

#include <vector>

namespace {

// Builds a header from two child frames and keeps no open flag of its own: whether the group is
// open is the check state of the expand button. Messages read or set the children directly, while
// OnNotify turns their notifications into the header's own for the parent. A click on the name is
// replayed as a click on the button, so both routes end in the same toggled notification.
constexpr uint32_t kNameStyles = 0xA0000;
constexpr uint32_t kNameTextFlags = 16;
constexpr uint32_t kNameTextStyle = 8;
constexpr uint32_t kGamepadFlags = 48;

class GroupHeader : public UiCtlInstance {
public:
    FrameId CheckFrame() const { return FrameGetChild(m_frameId, UI_CTL_GROUP_HEADER_CODE_CHECK); }
    FrameId NameFrame() const { return FrameGetChild(m_frameId, UI_CTL_GROUP_HEADER_CODE_NAME); }

    void OnCreate(void* data) override {
        // data points to the create parameter, which itself holds the address of the coded text; 0
        // leaves the name unset.
        const uintptr_t param = data ? *static_cast<uintptr_t*>(data) : 0;
        FrameCreate(m_frameId, 0, UI_CTL_GROUP_HEADER_CODE_CHECK, UiCtlBtnExpandProc, 0, u"CheckOpen");
        const FrameId name = FrameCreate(m_frameId, kNameStyles, UI_CTL_GROUP_HEADER_CODE_NAME, CtlTextBtnProc, 0,
                                         u"TxtName");
        if (param)
            CtlTextBtnSetCodedText(name, reinterpret_cast<const char16_t*>(param));
        // The colour itself is packed into the data pointer; it is not an address.
        FrameSend(name, CTL_TEXTBTN_MSG_SET_COLOR, reinterpret_cast<void*>(uintptr_t(UI_CTL_GROUP_HEADER_NAME_COLOR)),
                  nullptr);
        FrameSend(name, CTL_TEXTBTN_MSG_SET_HOVER_COLOR,
                  reinterpret_cast<void*>(uintptr_t(UI_CTL_GROUP_HEADER_NAME_HOVER_COLOR)), nullptr);
        CtlTextBtnSetTextFlags(name, kNameTextFlags);
        FrameSetTextStyle(name, kNameTextStyle);
        if (FrameTestStyles(m_frameId, UI_CTL_GROUP_HEADER_STYLE_NAME_INERT))
            FrameSetMouseFlags(name, 0, 0xFFFFFFFF);
        // The form places the children, so both are created before it is applied.
        FrameApplyForm(m_frameId, u"UiCtlGroupHeader");
        // A fixed header hides the button and disables the name, and it does not get the gamepad
        // flags. UI_CTL_GROUP_HEADER_MSG_SET_OPEN still changes the hidden button's state.
        if (FrameTestStyles(m_frameId, UI_CTL_GROUP_HEADER_STYLE_FIXED)) {
            FrameShow(CheckFrame(), false);
            FrameEnable(name, false);
        } else {
            FrameSetGamepadFlags(m_frameId, kGamepadFlags, 0);
        }
    }
    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void* out, int32_t* result) override {
        *result = 1;
        // *result is preset to 1 for the messages handled here; the default case puts it back to 0
        // and returns false.
        switch (hdr.msgId) {
        case UI_CTL_GROUP_HEADER_MSG_IS_OPEN:
            ASSERTMSG(out, "isOpen");
            *static_cast<uint32_t*>(out) = CtlBtnIsChecked(CheckFrame()) ? 1 : 0;
            return true;
        case UI_CTL_GROUP_HEADER_MSG_GET_NAME: {
            ASSERTMSG(out, "decodedName");
            // One extra element holds the terminating null: a 7-character name such as Weapons
            // needs 8. The assignment below copies up to that null.
            std::vector<char16_t> text(CtlTextBtnGetTextLength(NameFrame()) + 1);
            CtlTextBtnGetText(NameFrame(), text.data(), uint32_t(text.size()));
            *static_cast<std::u16string*>(out) = text.data();
            return true;
        }
        case UI_CTL_GROUP_HEADER_MSG_SET_OPEN:
            CtlBtnSetChecked(CheckFrame(), data != nullptr);
            return true;
        case UI_CTL_GROUP_HEADER_MSG_SET_CODED_NAME:
            ASSERTMSG(data, "codedName");
            CtlTextBtnSetCodedText(NameFrame(), static_cast<const char16_t*>(data));
            return true;
        default:
            *result = 0;
            return false;
        }
    }
    void OnNotify(void* data) override {
        const auto* rec = static_cast<const FrameNotifyRec*>(data);
        if (!rec)
            return;
        if (rec->childCode == UI_CTL_GROUP_HEADER_CODE_CHECK) {
            if (rec->notifyId == CTL_BTN_NOTIFY_CHECKED)
                FrameNotify(m_frameId, UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED, 1, nullptr);
            else if (rec->notifyId == CTL_BTN_NOTIFY_UNCHECKED)
                FrameNotify(m_frameId, UI_CTL_GROUP_HEADER_NOTIFY_TOGGLED, 0, nullptr);
        } else if (rec->childCode == UI_CTL_GROUP_HEADER_CODE_NAME) {
            // The name does not tell the parent itself: the click changes the button's check
            // state, which comes back through this method as checked or unchecked, so the parent
            // gets one notification per click.
            if (rec->notifyId == CTL_TEXTBTN_NOTIFY_CLICK)
                CtlBtnClick(CheckFrame());
            else if (rec->notifyId == CTL_TEXTBTN_NOTIFY_TEXT_READY)
                FrameNotify(m_frameId, UI_CTL_GROUP_HEADER_NOTIFY_TEXT_READY, rec->param, nullptr);
        }
    }
};

}  // namespace

int32_t UiCtlGroupHeaderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<GroupHeader>(hdr, data, out);
}

bool UiCtlGroupHeaderIsOpen(FrameId frameId) {
    ASSERTMSG(frameId, "frameId");
    // Starts at 0, so a frame that leaves the answer unwritten reads as closed.
    uint32_t open = 0;
    FrameSend(frameId, UI_CTL_GROUP_HEADER_MSG_IS_OPEN, nullptr, &open);
    return open != 0;
}

void UiCtlGroupHeaderSetOpen(FrameId frameId, bool open) {
    ASSERTMSG(frameId, "frameId");
    FrameSend(frameId, UI_CTL_GROUP_HEADER_MSG_SET_OPEN, reinterpret_cast<void*>(uintptr_t(open ? 1 : 0)), nullptr);
}

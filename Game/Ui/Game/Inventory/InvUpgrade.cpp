// The upgrade window (see InvUpgrade.h).
#include "Game/Ui/Game/Inventory/InvUpgrade.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/GmItemHelpers.h"
#include "Game/Ui/Game/Inventory/InvWorld.h"

#include <algorithm>

namespace {

// Shows a prepared upgrade and sends at most one answer for it. Creation copies the caller's
// record and builds the texts, picture and buttons from it; layout then stacks them from the top
// edge down, with the buttons along the bottom. Apply answers yes and destroys the window, while
// closing or destroying it in another way goes through Cancel. Both paths share m_answered, which
// stops a second answer.
constexpr uint32_t kTextStyles = FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;  // 768
constexpr uint32_t kButtonStyles = CTL_BTN_STYLE_NO_BOX | kTextStyles;                    // 0x40300
constexpr uint32_t kComponentNameFlags = 1, kItemNameFlags = 65;
constexpr float kPictureWidth = 52, kPictureHeight = 64;
constexpr float kButtonWidth = 100, kButtonHeight = 26, kGap = 8;

class Upgrade : public CtlInstance {
public:
    // A copy, so the window does not depend on the caller's record after creation. Without a
    // record it stays all zero and the window still opens.
    InvUpgradeCreate m_record = {};
    bool m_answered = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        if (const auto* record = reinterpret_cast<const InvUpgradeCreate*>(param))
            m_record = *record;
        else
            LogWrite(LOG_ERROR, "Inventory: the upgrade window opened without its record");
        const GmItemWorld& g = GmItemWorldGet();
        // The question takes two numbered parameters: the component's name first, then the
        // target's.
        CtlTextMlSetCodedText(
            FrameCreate(f, kTextStyles, INV_UPGRADE_CODE_TEXT, CtlTextMlProc, 0, nullptr),
            TextEncode(INV_UPGRADE_TEXT_QUESTION,
                       {TextParam::Coded(TEXT_PARAM_CODED1, InvItemShortName(m_record.component, kComponentNameFlags)),
                        TextParam::Coded(TEXT_PARAM_CODED1 + 1, InvItemShortName(m_record.target, kItemNameFlags))}));
        const FrameId picture = FrameCreate(f, 0, INV_UPGRADE_CODE_PICTURE, GmCtlItemImageProc, 0, nullptr);
        GmCtlItemImageSetItem(picture, 0, m_record.result, 0);
        CtlTextMlSetCodedText(FrameCreate(f, kTextStyles, INV_UPGRADE_CODE_NAME, CtlTextMlProc, 0, nullptr),
                              InvItemShortName(m_record.result, kItemNameFlags));
        // Both stay null when the result is 0 or fails validation, so the detail text goes through
        // InvCodedOrBlank. Only detail is used from this call; the name shown above comes from
        // InvItemShortName.
        TextCodedString name = nullptr, detail = nullptr;
        if (m_record.result && g.validate(m_record.result))
            g.buildName(m_record.result, kItemNameFlags, 0, 0, &name, &detail);
        CtlTextMlSetCodedText(FrameCreate(f, kTextStyles, INV_UPGRADE_CODE_DETAIL, CtlTextMlProc, 0, nullptr),
                              InvCodedOrBlank(detail));
        CtlBtnSetCodedText(FrameCreate(f, kButtonStyles, INV_UPGRADE_CODE_CANCEL, UiCtlBtnProc, 0, u"Cancel"),
                           TextEncodeId(INV_UPGRADE_TEXT_CANCEL));
        CtlBtnSetCodedText(FrameCreate(f, kButtonStyles, INV_UPGRADE_CODE_APPLY, UiCtlBtnProc, 0, u"Apply"),
                           TextEncodeId(INV_UPGRADE_TEXT_APPLY));
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec || rec->notifyId != CTL_BTN_NOTIFY_CLICK)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == INV_UPGRADE_CODE_APPLY) {
            if (!m_answered) {
                // Set before the answer goes out and the window is destroyed, because OnDestroy
                // calls Cancel, which would otherwise send a refusal after the acceptance.
                m_answered = true;
                InvWorldGet().upgradeAnswer(true);
            }
            FrameDestroy(m_frameId);
            return 1;
        }
        if (rec->childCode == INV_UPGRADE_CODE_CANCEL) {
            // Sends no answer itself: the close request comes back as FRAME_MSG_CLOSE, and
            // OnMessage cancels there.
            FrameClose(m_frameId);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    void Place(uint32_t code, MathVec2 position, MathVec2 size) {
        if (const FrameId child = FrameGetChild(m_frameId, code))
            FrameSetRect(child, position, size);
    }
    // Heights count up from the bottom edge, so top starts at the client height and shrinks as
    // rows are placed. With a height of 300 and a question 40 high, the question sits at 260, top
    // becomes 252 after the gap, and the picture spans 188 to 252.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->clientWidth, h = rec->clientHeight;
        float top = h;
        if (const FrameId text = FrameGetChild(m_frameId, INV_UPGRADE_CODE_TEXT)) {
            const float th = FrameMeasure(text, {w, 0}).y;
            top -= th;
            FrameSetRect(text, {0, top}, {w, th});
            top -= kGap;
        }
        const float pictureTop = top;
        Place(INV_UPGRADE_CODE_PICTURE, {0, pictureTop - kPictureHeight}, {kPictureWidth, kPictureHeight});
        // The name and detail share the column right of the picture, which starts at 60. The clamp
        // keeps its width from going negative in a narrow window.
        const float right = kPictureWidth + kGap, rw = std::max(0.0f, w - right);
        if (const FrameId name = FrameGetChild(m_frameId, INV_UPGRADE_CODE_NAME)) {
            const float nh = FrameMeasure(name, {rw, 0}).y;
            top -= nh;
            FrameSetRect(name, {right, top}, {rw, nh});
        }
        if (const FrameId detail = FrameGetChild(m_frameId, INV_UPGRADE_CODE_DETAIL)) {
            // The detail fills what remains above the button row and its gap. With top at 232 it
            // gets 232 - 26 - 8 = 198 and spans 34 to 232; with too little room its height is 0.
            const float dh = std::max(0.0f, top - kButtonHeight - kGap);
            FrameSetRect(detail, {right, top - dh}, {rw, dh});
        }
        Place(INV_UPGRADE_CODE_APPLY, {w - kButtonWidth, 0}, {kButtonWidth, kButtonHeight});
        // Cancel sits left of Apply: at a width of 300, Apply starts at 200 and Cancel at 92,
        // leaving the gap of 8.
        Place(INV_UPGRADE_CODE_CANCEL, {w - 2 * kButtonWidth - kGap, 0}, {kButtonWidth, kButtonHeight});
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Reached from both the close request and the destruction, so closing a window may call it
    // twice; the flag lets just the first call answer.
    void Cancel() {
        if (m_answered)
            return;
        m_answered = true;
        InvWorldGet().upgradeAnswer(false);
    }
    // A window taken down without a request to close (the registry closing
    // every window when the map changes) cancels too, so that the server
    // does not keep the prepared upgrade waiting.
    void OnDestroy(const FrameMsgHdr&) { Cancel(); }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // Every request to close (the cancel button's, the close box's)
        // cancels the prepared upgrade, once.
        if (hdr.msgId == FRAME_MSG_CLOSE)
            Cancel();
        // The close message is still passed on after the cancel, so the base handling of it runs
        // as well.
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t InvUpgradeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Upgrade>(hdr, data, out);
}

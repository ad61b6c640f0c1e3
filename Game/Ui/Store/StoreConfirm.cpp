// The confirmation page (see StoreConfirm.h).
#include "Game/Ui/Store/StoreConfirm.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Store/StoreFrame.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreNav.h"
#include "Game/Ui/Store/StoreSummary.h"
#include "Game/Ui/UiSound.h"

#include <string>

namespace {

using Ui::CLayout;

constexpr uint32_t kTextContinue = 38394, kTextClose = 38393, kTextOrder = 34894;
constexpr float kHalfLine = 8;

// Children are found by their STORE_CONFIRM_CODE_ value, so creation, layout, Show and OnNotify
// must agree on the codes; the page keeps no state of its own beyond them.
class Confirm : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        CtlBtnSetCodedText(FrameCreate(f, 0x40300, STORE_CONFIRM_CODE_CONTINUE, UiCtlBtnProc, 0, u"BtnContinue"),
                           TextEncodeId(kTextContinue));
        CtlBtnSetCodedText(FrameCreate(f, 0x40300, STORE_CONFIRM_CODE_CLOSE, UiCtlBtnProc, 0, u"BtnClose"),
                           TextEncodeId(kTextClose));
        FrameCreate(f, 0x300, STORE_CONFIRM_CODE_TEXT, CtlTextProc, 0, u"TxtOrder");
        FrameCreate(f, 0x300, STORE_CONFIRM_CODE_SUMMARY, StoreSummaryProc, 0, u"Summary");
    }
    void BuildLayout(CLayout& layout) override {
        // The outer column stacks the order text, the summary and a nested row with the two
        // buttons. The two EndGroup calls at the end close the row first and then the column, so a
        // new line of the page has to be added before BeginRow.
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(STORE_CONFIRM_CODE_TEXT, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(kHalfLine * 2, kHalfLine, kHalfLine * 2, kHalfLine * 2);
        layout.AddFrame(STORE_CONFIRM_CODE_SUMMARY, CLayout::PLACE_CENTER, CLayout::PLACE_NEAR, true)
            ->SetMargins(kHalfLine * 2, kHalfLine, kHalfLine * 2, kHalfLine);
        layout.BeginRow(CLayout::PLACE_CENTER, CLayout::PLACE_FAR, true);
        layout.AddFrame(STORE_CONFIRM_CODE_CONTINUE, CLayout::PLACE_NEAR, CLayout::PLACE_FAR, true)
            ->SetMargins(0, kHalfLine * 2, kHalfLine, 0);
        layout.AddFrame(STORE_CONFIRM_CODE_CLOSE, CLayout::PLACE_NEAR, CLayout::PLACE_FAR, true)
            ->SetMargins(kHalfLine, kHalfLine * 2, 0, 0);
        layout.EndGroup();
        layout.EndGroup();
    }
    // Fills the page from one reply: the number goes into the order text, and the whole record
    // goes on to the summary child, which takes its own part from it.
    void Show(const StoreCheckoutReply& reply) {
        // The number is formatted as a signed 32-bit value, so 1234 gives "1234". to_string yields
        // only ASCII characters, which is why they can be widened one by one to char16_t on the
        // next line.
        const std::string number = std::to_string(int32_t(reply.number));
        const std::u16string literal(number.begin(), number.end());
        // literal is a named local so that the buffer behind c_str() is still alive while
        // TextEncode reads it.
        CtlTextSetCodedText(FrameGetChild(m_frameId, STORE_CONFIRM_CODE_TEXT),
                            TextEncode(kTextOrder, {TextParam::Str(TEXT_PARAM_LITERAL1, literal.c_str())}));
        // Message data is a plain void pointer, hence the const_cast; the summary gets the
        // caller's record itself, not a copy.
        FrameSend(FrameGetChild(m_frameId, STORE_CONFIRM_CODE_SUMMARY), STORE_SUMMARY_MSG_SET,
                  const_cast<StoreCheckoutReply*>(&reply), nullptr);
        FrameQueueLayout(m_frameId);
    }
    // Turns a click on either button into this page's own notification, so the parent hears what
    // was chosen and need not know the button codes. Other notifications go to the base unchanged.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (rec && rec->notifyId == CTL_BTN_NOTIFY_CLICK &&
            (rec->childCode == STORE_CONFIRM_CODE_CONTINUE || rec->childCode == STORE_CONFIRM_CODE_CLOSE)) {
            UiPlaySoundFile(STORE_CLICK_SOUND_FILE);
            FrameNotify(m_frameId,
                        rec->childCode == STORE_CONFIRM_CODE_CONTINUE ? STORE_CONFIRM_NOTIFY_CONTINUE
                                                                       : STORE_CONFIRM_NOTIFY_CLOSE,
                        0, nullptr);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        // A reply message without data leaves the page as it was and is still treated as handled.
        if (hdr.msgId == STORE_CONFIRM_MSG_REPLY) {
            if (data)
                Show(*static_cast<const StoreCheckoutReply*>(data));
            return 0;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t StoreConfirmProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Confirm>(hdr, data, out);
}

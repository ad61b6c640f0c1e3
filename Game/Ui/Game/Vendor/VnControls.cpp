// The service pages' small controls (see VnControls.h).
#include "Game/Ui/Game/Vendor/VnControls.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlSendMsg.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlSpinner.h"
#include "Game/Ui/Game/Vendor/VnPrice.h"
#include "Game/Ui/UiArt.h"

#include <string>

namespace {

constexpr uint32_t kTextQuantity = 1044;
constexpr uint32_t kGoldColor = 0xFFFFEAB8;

// These messages carry plain numbers in the data pointer, so it is converted and not dereferenced.
uintptr_t Word(const void* data) {
    return reinterpret_cast<uintptr_t>(data);
}

// An amount with one text child that shows it. The amount lives in m_amount and the text is
// written from it by Show, so a read returns the number and does not parse the text.
class Gold : public CtlInstance {
public:
    uint32_t m_amount = 0;
    // The text child has to exist before Show looks it up; the display starts at an amount of 0.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        FrameCreate(hdr.frameId, 0x10000, 0, CtlTextProc, 0, nullptr);
        Show();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        layout.BeginColumn(Ui::CLayout::PLACE_FILL, Ui::CLayout::PLACE_FILL, true);
        layout.AddFrame(0, Ui::CLayout::PLACE_FAR, Ui::CLayout::PLACE_CENTER, true);
        layout.EndGroup();
    }
    void Show() {
        const FrameId text = FrameGetChild(m_frameId, 0);
        CtlTextSetCodedText(text, ItemCliFormatGold(m_amount, false));
        CtlTextSetColor(text, kGoldColor);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        if (hdr.msgId == VN_GOLD_MSG_SET) {
            // Setting the amount already shown skips the formatting, so callers may send it on
            // every refresh.
            if (m_amount != uint32_t(Word(data))) {
                m_amount = uint32_t(Word(data));
                Show();
            }
            return 1;
        }
        // A read without an out pointer is not answered here and goes on to the base.
        if (hdr.msgId == VN_GOLD_MSG_GET && out) {
            *static_cast<uint32_t*>(out) = m_amount;
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// Has no children: the two state bits are kept in m_state and drawn as a highlight model on
// repaint. With both bits clear nothing is added.
class Selection : public CtlInstance {
public:
    uint32_t m_state = 0;
    int32_t OnRepaint(const FrameMsgHdr& hdr, FrameRepaintRec* rec) {
        if (rec && (rec->layers & 0x1) && m_state) {
            const float* c = rec->clientRect;
            UiArtAddHighlightModel(m_frameId, {c[0], c[1], c[2], c[3]}, 0, (m_state & 2) != 0, (m_state & 1) != 0,
                                   nullptr);
        }
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const uint32_t bit = hdr.msgId == VN_SELECTION_MSG_HOVER ? 1 : hdr.msgId == VN_SELECTION_MSG_SELECT ? 2 : 0;
        if (bit) {
            // Each message changes its own bit and leaves the other alone: hovered is 1, selecting
            // makes it 3, and the hover ending leaves 2.
            const uint32_t state = Word(data) ? (m_state | bit) : (m_state & ~bit);
            // Only a real change invalidates the frame, which is what gets the highlight drawn
            // again.
            if (state != m_state) {
                m_state = state;
                FrameInvalidate(m_frameId);
            }
            return 1;
        }
        if (hdr.msgId == VN_SELECTION_MSG_GET && out) {
            *static_cast<uint32_t*>(out) = m_state;
            return 1;
        }
        return FrameCallBase(hdr, data, out);
    }
};

// m_value is the truth and the edit box only shows it. Typing and the spinner both end in Change,
// which notifies the parent; values set by message are stored silently.
class Quantity : public CtlInstance {
public:
    uint32_t m_step = 1, m_maximum = 1, m_value = 1;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        if (const auto* p = reinterpret_cast<const VnQuantityParam*>(param)) {
            // A step of 0 becomes 1 here and in VN_QUANTITY_MSG_SET_STEP, so the quantity
            // functions are not handed 0. Step and maximum are set before the initial value, which
            // is derived from both.
            m_step = p->step ? p->step : 1;
            m_maximum = p->maximum;
            m_value = VnQuantityInitial(p->value, m_step, m_maximum);
        }
        const FrameId label = FrameCreate(hdr.frameId, 0x28000, VN_QUANTITY_CODE_LABEL, CtlTextProc, 0, u"TxtLabel");
        CtlTextSetCodedText(label, TextEncodeId(kTextQuantity));
        const FrameId edit = FrameCreate(hdr.frameId, 0x800000, VN_QUANTITY_CODE_EDIT, UiCtlEditProc, 0, u"Edit");
        CtlEditSetMaxChars(edit, VN_QUANTITY_EDIT_CHARS);
        FrameCreate(hdr.frameId, 0x8000, VN_QUANTITY_CODE_SPINNER, UiCtlSpinnerProc, 0, u"Spinner");
        WriteText();
        FrameApplyForm(hdr.frameId, u"VnQuantity");
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_QUANTITY_CODE_LABEL, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetMargins(0, 0, 6, 0);
        layout.AddFrame(VN_QUANTITY_CODE_EDIT, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetDims({80, 24}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_QUANTITY_CODE_SPINNER, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
            ->SetDims({52, 24}, CLayout::DIMS_MIN);
        layout.EndGroup();
    }
    void WriteText() {
        // The digits are plain ASCII, so widening them one by one gives the right UTF-16 text.
        const std::u16string text = [&] {
            std::string digits = std::to_string(m_value);
            return std::u16string(digits.begin(), digits.end());
        }();
        CtlEditSetText(FrameGetChild(m_frameId, VN_QUANTITY_CODE_EDIT), text.c_str());
    }
    // An unchanged value ends here with neither a rewrite nor a notification. The rewrite flag is
    // false while the player types, so that the text is not replaced under the caret.
    void Change(uint32_t value, bool rewrite) {
        if (value == m_value)
            return;
        m_value = value;
        if (rewrite)
            WriteText();
        FrameNotify(m_frameId, VN_QUANTITY_NOTIFY_CHANGED, m_value, nullptr);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == VN_QUANTITY_CODE_EDIT) {
            const FrameId edit = FrameGetChild(m_frameId, VN_QUANTITY_CODE_EDIT);
            switch (rec->notifyId) {
            case CTL_EDIT_NOTIFY_CHANGED: {
                // One place more than the edit box accepts, for the terminating zero.
                char16_t text[VN_QUANTITY_EDIT_CHARS + 1] = {};
                CtlEditGetText(edit, text, VN_QUANTITY_EDIT_CHARS + 1);
                Change(VnQuantityParse(text, m_step, m_maximum), false);
                return 1;
            }
            // Typing leaves the text as entered, so it may differ from the value parsed from it;
            // leaving the box writes the value in effect back.
            case CTL_EDIT_NOTIFY_FOCUS_LOST:
                WriteText();
                return 1;
            // All three keys only give up the focus. The value has followed each edit already, so
            // Escape does not bring an earlier one back.
            case CTL_EDIT_NOTIFY_ENTER:
            case CTL_EDIT_NOTIFY_ESCAPE:
            case CTL_EDIT_NOTIFY_TAB:
                FrameSetFocus(0);
                return 1;
            default:
                return 1;
            }
        }
        if (rec->childCode == VN_QUANTITY_CODE_SPINNER) {
            if (rec->notifyId == UI_SPINNER_NOTIFY_DOWN)
                Change(VnQuantityDown(m_value, m_step, m_maximum), true);
            else if (rec->notifyId == UI_SPINNER_NOTIFY_UP)
                Change(VnQuantityUp(m_value, m_step, m_maximum), true);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        const uint32_t value = uint32_t(Word(data));
        switch (hdr.msgId) {
        case VN_QUANTITY_MSG_GET:
            if (out)
                *static_cast<uint32_t*>(out) = m_value;
            return 1;
        // Stores the step alone; the current value is not refitted until a later message clamps
        // it. A caller that changes both sends the step before the maximum.
        case VN_QUANTITY_MSG_SET_STEP:
            m_step = value ? value : 1;
            return 1;
        // The value may move here, yet VN_QUANTITY_NOTIFY_CHANGED is not sent. The sender has to
        // refresh whatever depends on the value itself, as CraftItem::Evaluate does by calling
        // ShowCosts afterwards.
        case VN_QUANTITY_MSG_SET_MAX:
            m_maximum = value;
            m_value = VnQuantityClamp(m_value, m_step, m_maximum);
            WriteText();
            return 1;
        case VN_QUANTITY_MSG_SET_VALUE:
            m_value = VnQuantityClamp(value, m_step, m_maximum);
            WriteText();
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t VnGoldProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Gold>(hdr, data, out);
}

int32_t VnSelectionProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Selection>(hdr, data, out);
}

int32_t VnQuantityProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Quantity>(hdr, data, out);
}

// Relies on VN_QUANTITY_MSG_GET being message 84.
uint32_t VnQuantityGet(FrameId chooser) {
    return CtlSendMsg84Get(chooser);
}

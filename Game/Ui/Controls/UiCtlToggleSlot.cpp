// The toggle slot (see UiCtlToggleSlot.h).
#include "Game/Ui/Controls/UiCtlToggleSlot.h"

#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Ui/Controls/UiCtlInstance.h"

#include <algorithm>

namespace {

// Keeps two flag bits and one value for a slot, and turns pointer input and class messages into
// flag changes, repaints and parent notifications. Messages and hover go through SetFlag, which
// repaints on a real change; a click flips the toggle bit itself and then notifies the parent.
// Painting draws nothing directly but issues FramePaint requests chosen from the flags, with the
// value attached. The two public queries hold no pointer to the object: they send kMsgGetFlags to
// the frame and test a bit of the answer.
constexpr uint32_t kFlagHighlighted = 0x1;
constexpr uint32_t kFlagToggled = 0x2;
constexpr uint32_t kGamepadFlags = 48;
// Asked of the slot for its flags; far above the class's messages.
constexpr uint32_t kMsgGetFlags = 0x7D170000;  // out: uint32_t

class ToggleSlot : public UiCtlInstance {
public:
    // data points at the create parameter, so it is read through the pointer; null data gives the
    // value 0. The static style gets neither the mouse flags nor the gamepad flags of the
    // interactive branch.
    void OnCreate(void* data) override {
        m_value = data ? uint32_t(*static_cast<uintptr_t*>(data)) : 0;
        if (FrameTestStyles(m_frameId, UI_CTL_TOGGLE_SLOT_STYLE_STATIC)) {
            FrameSetMouseFlags(m_frameId, 0, 0xFFFFFFFF);
        } else {
            FrameSetMouseFlags(m_frameId, FRAME_MOUSE_LEFT | FRAME_MOUSE_HOVER, 0);
            FrameSetGamepadFlags(m_frameId, kGamepadFlags, 0);
        }
    }
    // The result is preset to 1 for the handled messages; the default case puts it back to 0 and
    // returns false.
    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void* out, int32_t* result) override {
        // The setters carry their argument in the pointer itself, so data is converted here and
        // not dereferenced.
        const uint32_t value = uint32_t(uintptr_t(data));
        *result = 1;
        switch (hdr.msgId) {
        case UI_CTL_TOGGLE_SLOT_MSG_SET_HIGHLIGHT:
            // Only bit 0 counts here, so 2 clears the highlight, while SET_TOGGLED below takes any
            // nonzero value as on.
            SetFlag(kFlagHighlighted, value & 1);
            return true;
        case UI_CTL_TOGGLE_SLOT_MSG_SET_VALUE:
            if (value != m_value) {
                m_value = value;
                FrameInvalidate(m_frameId);
            }
            return true;
        case UI_CTL_TOGGLE_SLOT_MSG_SET_TOGGLED:
            SetFlag(kFlagToggled, value != 0);
            return true;
        case kMsgGetFlags:
            *static_cast<uint32_t*>(out) = m_flags;
            return true;
        default:
            *result = 0;
            return false;
        }
    }
    void OnMouseDown(void* data) override {
        const auto* rec = static_cast<const FrameMouseRec*>(data);
        // Acts on button 0 alone, and only while the record says the pointer is over the slot.
        if (!rec || rec->button != 0 || !rec->over)
            return;
        // The flip comes before the notification, so a parent that queries the slot while handling
        // it reads the new state. Flags 0x1 become 0x3 and send NOTIFY_ON; the highlight bit is
        // untouched.
        m_flags ^= kFlagToggled;
        FrameInvalidate(m_frameId);
        FrameNotify(m_frameId, (m_flags & kFlagToggled) ? UI_CTL_TOGGLE_SLOT_NOTIFY_ON : UI_CTL_TOGGLE_SLOT_NOTIFY_OFF,
                    reinterpret_cast<uintptr_t>(rec), nullptr);
    }
    // Uses the same bit as SET_HIGHLIGHT, so the later of the two decides: a call with null data
    // also clears a highlight set by message.
    void OnMouseOver(void* data) override { SetFlag(kFlagHighlighted, data != nullptr); }
    void OnPaintNonclient(void* data) override {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        if (!rec)
            return;
        const bool on = (m_flags & kFlagToggled) != 0;
        // Widened to a full word because the paint request takes a pointer to it.
        uintptr_t value = m_value;
        if ((rec->layers & 1) && !FrameTestStyles(m_frameId, UI_CTL_TOGGLE_SLOT_STYLE_STATIC))
            FramePaint(m_frameId, on ? UI_CTL_TOGGLE_SLOT_PAINT_ON : UI_CTL_TOGGLE_SLOT_PAINT_OFF, 0, rec->frameRect, 0,
                       &value);
        if (rec->layers & 2)
            FramePaint(m_frameId, on ? UI_CTL_TOGGLE_SLOT_PAINT_VALUE_ON : UI_CTL_TOGGLE_SLOT_PAINT_VALUE_OFF, 0,
                       rec->frameRect, 1, &value);
        // The bits 1, 2 and 4 of layers select layers 0, 1 and 2. A toggled slot shows no
        // highlight: flags 0x1 paint it, flags 0x3 do not.
        if ((rec->layers & 4) && !on && ((m_flags & kFlagHighlighted) || FrameIsMouseOver(m_frameId)))
            FramePaint(m_frameId, UI_CTL_TOGGLE_SLOT_PAINT_HIGHLIGHT, 0, rec->frameRect, 2, &value);
    }
    // Stays square by taking the smallest of 24 and the available sizes; a size of zero or less
    // sets no limit. With 20 by 30 available the side is 20, with 0 by 16 it is 16.
    void OnMeasure(void* data) override {
        auto* rec = static_cast<FrameMeasureRec*>(data);
        if (!rec || !rec->desired)
            return;
        float side = UI_CTL_TOGGLE_SLOT_SIZE;
        if (rec->availableWidth > 0)
            side = std::min(side, rec->availableWidth);
        if (rec->availableHeight > 0)
            side = std::min(side, rec->availableHeight);
        rec->desired[0] = rec->desired[1] = side;
    }

private:
    // Returns before the invalidate when the bit already has the wanted state, so repeated
    // messages cost no repaint.
    void SetFlag(uint32_t flag, bool on) {
        const uint32_t flags = on ? (m_flags | flag) : (m_flags & ~flag);
        if (flags == m_flags)
            return;
        m_flags = flags;
        FrameInvalidate(m_frameId);
    }
    uint32_t m_flags = 0;
    uint32_t m_value = 0;
};

uint32_t Flags(FrameId frameId) {
    // Starts at 0 so that a frame which does not answer the message reads as neither toggled nor
    // highlighted.
    uint32_t flags = 0;
    FrameSend(frameId, kMsgGetFlags, nullptr, &flags);
    return flags;
}

}  // namespace

int32_t UiCtlToggleSlotProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return UiCtlInstanceProc<ToggleSlot>(hdr, data, out);
}

bool UiCtlToggleSlotIsToggled(FrameId frameId) {
    return (Flags(frameId) & kFlagToggled) != 0;
}

bool UiCtlToggleSlotIsHighlighted(FrameId frameId) {
    return (Flags(frameId) & kFlagHighlighted) != 0;
}

/*
 * Builds a parent panel with five slot frames and their labels, and keeps them in step with the
 * creation context. A pick or a check box click travels up: the child control notifies its slot,
 * the slot notifies the panel, and the panel writes to the context. Changes travel down: the panel
 * receives the registered CR_MSG_ messages, reads the context and forwards items and dyes to the
 * slots as CR_COLOR_SLOT_MSG_ messages. Slots and panel share one CrContext by pointer, so it must
 * outlive the frames. Showing a dye raises the same notification as picking one, so the slot
 * blocks that echo with a flag.
 */
#include "Game/Ui/Game/CharCreate/CrItemColor.h"

#include <string>

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlInstance.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Game/CharCreate/CrContext.h"
#include "Game/Ui/Game/CharCreate/CrPanels.h"
#include "Game/Ui/Game/Controls/GmCtlColorPick.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/UiMsg.h"

namespace {

constexpr uint32_t kLabelStyle = 8;
constexpr uint32_t kLabelColor = 0xFFFFEAB8;
constexpr uint32_t kShowHeadTextId = 409;
constexpr float kBright = 1.0f;
constexpr float kFaint = 0.1f;
constexpr float kFadeSeconds = 0.25f;
const char16_t* const kSlotNames[CR_COLOR_SLOTS] = {u"Head", u"Torso", u"Legs", u"Hands", u"Feet"};
const char16_t* const kLabelNames[CR_COLOR_SLOTS] = {u"HeadLabel", u"TorsoLabel", u"LegsLabel", u"HandsLabel",
                                                      u"FeetLabel"};

// Widens byte by byte, which is right for plain ASCII such as the form names. The callers take
// c_str() of the returned temporary, which lives until the end of the full call expression and no
// longer.
std::u16string Utf16(const char* text) {
    std::u16string out;
    for (; *text; ++text)
        out.push_back(static_cast<char16_t>(*text));
    return out;
}

// Handed to a slot by address while the panel creates it. It is a local of the panel's loop, so
// the slot copies both fields in OnCreate and must not keep the pointer.
struct SlotParam {
    CrContext* ctx;
    unsigned slot;
};

// One piece's slot: its icon, its colours and (on the head) "show head".
class CrColorSlot : public UiCtlInstance {
public:
    void OnCreate(void* data) override {
        // The message data points at the create parameter, which is itself an address: one read
        // gets the parameter, the cast then reaches the SlotParam.
        const SlotParam& param = *reinterpret_cast<const SlotParam*>(*static_cast<uintptr_t*>(data));
        m_ctx = param.ctx;
        m_slot = param.slot;
        ASSERTMSG(m_slot < EQUIPMENT_SLOTS, "m_slot < EQUIPMENT_SLOTS");
        const GmCtlItemImageCreateParam image = {2, 0, 0, GM_CTL_ITEM_CLIENT};
        const FrameId icon = FrameCreate(m_frameId, 0, CR_COLOR_SLOT_ICON, GmCtlItemImageProc,
                                         reinterpret_cast<uintptr_t>(&image), u"ItemIcon");
        FrameSetMouseFlags(icon, 0, 0xffffffffu);
        // The picker's entries are in creation colour order, so a selected entry number is also
        // the argument for ConstDyeGetCreationColor and the result of CrCreationColorIndex.
        // Reordering this array would break both directions.
        uint32_t dyes[CR_CREATION_DYES];
        for (unsigned i = 0; i < CR_CREATION_DYES; ++i)
            dyes[i] = ConstDyeGetCreationColor(i);
        const GmCtlColorPickCreateParam colors = {dyes, 0, 0, CR_CREATION_DYES, 2, -1};
        FrameCreate(m_frameId, 256, CR_COLOR_SLOT_COLORS, GmCtlColorPickProc, reinterpret_cast<uintptr_t>(&colors),
                    u"Colors");
        // The other slots have no such child, so looking up CR_COLOR_SLOT_SHOW_HEAD in them gives
        // 0.
        if (m_slot == 0) {
            const FrameId check = FrameCreate(m_frameId, CTL_BTN_STYLE_CHECK, CR_COLOR_SLOT_SHOW_HEAD, UiCtlBtnProc, 0,
                                              u"ShowHead");
            CtlBtnSetCodedText(check, TextEncodeId(kShowHeadTextId));
            CtlBtnSetChecked(check, CrContextIsShowHead(*m_ctx));
        }
        FrameApplyForm(m_frameId, Utf16(CrItemColorSlotForm(m_slot, m_ctx->profession)).c_str());
        // The slot registers for this message itself; the panel does not forward it.
        FrameRegisterMsg(m_frameId, UI_MSG_MISSION_LEFT);
    }

    void OnNotify(void* data) override {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        // Notifications from frames deeper than a direct child are ignored, since their child
        // codes could equal the ones tested below.
        if (FrameGetParent(n.childFrameId) != m_frameId)
            return;
        if (n.childCode == CR_COLOR_SLOT_COLORS && n.notifyId == FRAME_NOTIFY_EX && !m_settingDye) {
            // The pair lives on the stack, so the receiver has to read it during the notification.
            // A pick of entry 5 on the legs sends {2, 5}.
            const uint32_t pick[2] = {m_slot, static_cast<uint32_t>(n.param)};
            FrameNotify(m_frameId, CR_COLOR_SLOT_NOTIFY_COLOR, reinterpret_cast<uintptr_t>(pick), nullptr);
            // Dyeing the head shows it.
            if (m_slot == 0 && FrameIsValid(m_frameId)) {
                if (const FrameId check = FrameGetChild(m_frameId, CR_COLOR_SLOT_SHOW_HEAD))
                    CtlBtnSetChecked(check, true);
                // The box is set and the context is told separately, so both agree after a head
                // pick even if the box was clear before.
                FrameNotify(m_frameId, CR_COLOR_SLOT_NOTIFY_SHOW_HEAD, 1, nullptr);
            }
        } else if (n.childCode == CR_COLOR_SLOT_SHOW_HEAD &&
                   (n.notifyId == CTL_BTN_NOTIFY_CHECKED || n.notifyId == CTL_BTN_NOTIFY_UNCHECKED)) {
            FrameNotify(m_frameId, CR_COLOR_SLOT_NOTIFY_SHOW_HEAD, n.notifyId == CTL_BTN_NOTIFY_CHECKED ? 1 : 0,
                        nullptr);
        }
    }

    // For the slot's own messages the data pointer is the value itself and is never dereferenced.
    // This differs from the panel's handler, where data points at the value. Handled messages set
    // the result to 1 and return true.
    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void*, int32_t* result) override {
        const uint32_t value = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(data));
        switch (hdr.msgId) {
        case CR_COLOR_SLOT_MSG_SET_DYE: {
            // Showing the dye is no pick of the player's.
            const int32_t index = CrCreationColorIndex(value);
            // A dye outside the creation set gives -1 and leaves the picker's selection as it was.
            if (index >= 0) {
                // The picker notifies while its selection is being set. Without the flag each dye
                // shown would go back to the context as a pick, and on the head it would also turn
                // "show head" on.
                m_settingDye = true;
                GmCtlColorPickSetSelection(FrameGetChild(m_frameId, CR_COLOR_SLOT_COLORS), uint32_t(index));
                m_settingDye = false;
            }
            break;
        }
        case CR_COLOR_SLOT_MSG_SET_ITEM:
            SetItem(value);
            break;
        case UI_MSG_MISSION_LEFT:
            // Empties the icon, then returns false so that the message is not claimed by this
            // slot.
            SetItem(0);
            return false;
        case CR_COLOR_SLOT_MSG_REDRAW: {
            const FrameId icon = FrameGetChild(m_frameId, CR_COLOR_SLOT_ICON);
            ASSERTMSG(icon, "itemIcon");
            FrameInvalidate(icon);
            break;
        }
        default:
            return false;
        }
        *result = 1;
        return true;
    }

    // The head piece of the professions whose helmets take no dye offers
    // no colours.
    void SetItem(uint32_t item) {
        m_item = item;
        GmCtlItemImageSetItem(FrameGetChild(m_frameId, CR_COLOR_SLOT_ICON), 0, item, GM_CTL_ITEM_CLIENT);
        const FrameId colors = FrameGetChild(m_frameId, CR_COLOR_SLOT_COLORS);
        // The professions 6 and 9 tested here are the same pair that CrPanels.cpp uses to choose
        // the form without helmet colours; the two places must change together. The profession is
        // read from the context at this moment, so a later change needs another SetItem to update
        // the picker's visibility.
        FrameShow(colors, !(m_slot == 0 && (m_ctx->profession == 6 || m_ctx->profession == 9)));
        FrameApplyForm(m_frameId, Utf16(CrItemColorSlotForm(m_slot, m_ctx->profession)).c_str());
        FrameInvalidateLayout(m_frameId);
    }

    CrContext* m_ctx = nullptr;
    unsigned m_slot = 0;
    uint32_t m_item = 0;
    bool m_settingDye = false;
};

// The class-create message is answered here, before the instance template is involved, to put the
// slot on top of the tip control. Everything else goes to CrColorSlot.
int32_t CrColorSlotProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE) {
        auto* rec = static_cast<FrameClassCreateRec*>(data);
        *rec->baseProc = UiCtlTipProc;
        *rec->baseParam = 0;
        return 0;
    }
    return UiCtlInstanceProc<CrColorSlot>(hdr, data, out);
}

// Keeps no copy of items or dyes: they are read from the context whenever a slot is refreshed. Its
// own state is just which slot is bright.
class CrItemColorPanel : public UiCtlInstance {
public:
    void OnCreate(void* data) override {
        ASSERTMSG(data && *static_cast<uintptr_t*>(data), "msg.createParam");
        m_ctx = reinterpret_cast<CrContext*>(*static_cast<uintptr_t*>(data));
        for (unsigned k = 0; k < CR_COLOR_SLOTS; ++k) {
            const SlotParam param{m_ctx, k};
            const FrameId slot =
                FrameCreate(m_frameId, 0, k, CrColorSlotProc, reinterpret_cast<uintptr_t>(&param), kSlotNames[k]);
            // Labels follow the slots in child codes, so slot 2 has its label at code 7.
            const FrameId label = FrameCreate(m_frameId, 0, k + CR_COLOR_SLOTS, CtlTextProc, 0, kLabelNames[k]);
            FrameSetTextStyle(label, kLabelStyle);
            CtlTextSetColor(label, kLabelColor);
            CtlTextSetCodedText(label, TextEncodeId(CrItemColorLabelTextId(k)));
            FrameSetMouseFlags(label, 0, 0xffffffffu);
            // The item is sent even when it is 0, because a new slot sets its picker's visibility
            // in SetItem.
            SendSlot(slot, k, true);
        }
        // Needs all five slot frames, as it looks each one up by its child code.
        ResetOpacities();
        for (uint32_t msg : {CR_MSG_SEX, CR_MSG_SLOT_ITEM, CR_MSG_PROFESSION})
            FrameRegisterMsg(m_frameId, msg);
        // Handled in CrItemColorProc, not in HandleMessage.
        FrameRegisterMsg(m_frameId, FRAME_MSG_HOVER_CHANGED);
        FrameApplyForm(m_frameId, Utf16(CrItemColorGroupForm(m_ctx->profession)).c_str());
    }

    void OnNotify(void* data) override {
        const auto& n = *static_cast<const FrameNotifyRec*>(data);
        // The bound drops notifications from the labels, whose codes start at 5, and leaves
        // childCode as a slot number.
        if (FrameGetParent(n.childFrameId) != m_frameId || n.childCode >= CR_COLOR_SLOTS)
            return;
        if (n.notifyId == CR_COLOR_SLOT_NOTIFY_SHOW_HEAD) {
            CrContextSetShowHead(m_ctx, n.param != 0);
        } else if (n.notifyId == CR_COLOR_SLOT_NOTIFY_COLOR && n.param) {
            // Slot and colour index are both range-checked before use, since the index goes
            // straight into the dye lookup.
            const uint32_t* pick = reinterpret_cast<const uint32_t*>(n.param);
            if (pick[0] < CR_COLOR_SLOTS && pick[1] < CR_CREATION_DYES)
                CrContextSetSlotDye(m_ctx, pick[0], ConstDyeGetCreationColor(pick[1]));
        }
    }

    // Here data points at a 32-bit value; a null pointer counts as 0. Returning false leaves every
    // message unclaimed.
    bool HandleMessage(const FrameMsgHdr& hdr, void* data, void*, int32_t*) override {
        const uint32_t param = data ? *static_cast<const uint32_t*>(data) : 0;
        switch (hdr.msgId) {
        case CR_MSG_SEX:
            for (unsigned k = 0; k < CR_COLOR_SLOTS; ++k)
                FrameSend(Slot(k), CR_COLOR_SLOT_MSG_REDRAW, nullptr, nullptr);
            break;
        case CR_MSG_SLOT_ITEM:
            if (param < CR_COLOR_SLOTS) {
                SendSlot(Slot(param), param, true);
                FrameSend(Slot(param), CR_COLOR_SLOT_MSG_REDRAW, nullptr, nullptr);
            }
            break;
        case CR_MSG_PROFESSION:
            for (unsigned k = 0; k < CR_COLOR_SLOTS; ++k) {
                // An empty piece gets its dye without an item message, so SetItem does not run for
                // it; the slot's form is therefore applied from here as well.
                SendSlot(Slot(k), k, m_ctx->equippedItem[k] != 0);
                FrameApplyForm(Slot(k), Utf16(CrItemColorSlotForm(k, m_ctx->profession)).c_str());
                FrameSend(Slot(k), CR_COLOR_SLOT_MSG_REDRAW, nullptr, nullptr);
            }
            // The slot to emphasise depends on the profession, so this replaces whatever the
            // pointer had brightened.
            ResetOpacities();
            FrameApplyForm(m_frameId, Utf16(CrItemColorGroupForm(m_ctx->profession)).c_str());
            break;
        default:
            break;
        }
        return false;
    }

    // The slot the pointer is over becomes bright, the others faint.
    void OnHover(const FrameId* frames) {
        const FrameId over = frames ? frames[0] : 0;
        // When the pointer is over no frame, the emphasis stays where it was.
        if (!over || !FrameIsShown(m_frameId))
            return;
        // The value 5 stands for no slot found. Descendants count, so pointing at a picker inside
        // slot 3 hits slot 3.
        unsigned hit = CR_COLOR_SLOTS;
        for (unsigned k = 0; k < CR_COLOR_SLOTS; ++k)
            if (over == Slot(k) || FrameIsDescendant(Slot(k), over))
                hit = k;
        // Moving within the bright slot must not start its fade again from faint.
        if (hit == CR_COLOR_SLOTS || hit == m_bright)
            return;
        // With slot 0 bright and the pointer on slot 3, slot 3 goes from 0.1 to 1, slot 0 from 1
        // to 0.1, and m_bright becomes 3.
        FrameFadeOpacity(Slot(hit), kFaint, kBright, kFadeSeconds, 4);
        if (m_bright < CR_COLOR_SLOTS)
            FrameFadeOpacity(Slot(m_bright), kBright, kFaint, kFadeSeconds, 4);
        m_bright = hit;
    }

    // Without withItem just the dye is sent. Both values travel inside the pointer argument, as
    // the slot's handler expects.
    void SendSlot(FrameId slot, unsigned k, bool withItem) {
        if (withItem)
            FrameSend(slot, CR_COLOR_SLOT_MSG_SET_ITEM,
                      reinterpret_cast<void*>(uintptr_t(m_ctx->equippedItem[k])), nullptr);
        FrameSend(slot, CR_COLOR_SLOT_MSG_SET_DYE, reinterpret_cast<void*>(uintptr_t(CrContextGetSlotDye(*m_ctx, k))),
                  nullptr);
    }

    // Fades start from each slot's current opacity, so a fade cut short continues without a jump.
    // Profession 6 makes the torso bright instead of the head.
    void ResetOpacities() {
        m_bright = CrItemColorEmphasisedSlot(m_ctx->profession);
        for (unsigned k = 0; k < CR_COLOR_SLOTS; ++k) {
            const float target = k == m_bright ? kBright : kFaint;
            FrameFadeOpacity(Slot(k), FrameGetOpacity(Slot(k)), target, kFadeSeconds, 4);
        }
    }

    // Relies on the slot number being the child code given at creation.
    FrameId Slot(unsigned k) const { return FrameGetChild(m_frameId, k); }

    CrContext* m_ctx = nullptr;
    // CR_COLOR_SLOTS means that no slot is bright yet, and OnHover then has nothing to dim.
    unsigned m_bright = CR_COLOR_SLOTS;
};

}  // namespace

// Hover messages are taken before the instance template sees them, and only once the frame's
// instance value is set, because UiCtlInstanceGet needs an instance. They still go on to the base
// procedure afterwards.
int32_t CrItemColorProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_HOVER_CHANGED && hdr.param && *hdr.param) {
        UiCtlInstanceGet<CrItemColorPanel>(hdr)->OnHover(static_cast<const FrameId*>(data));
        return FrameCallBase(hdr, data, out);
    }
    return UiCtlInstanceProc<CrItemColorPanel>(hdr, data, out);
}

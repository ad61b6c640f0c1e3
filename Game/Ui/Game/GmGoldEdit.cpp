// The gold edit (see GmGoldEdit.h): two boxes, two coins, two spinners
// around a GmGoldEditValue.
#include "Game/Ui/Game/GmGoldEdit.h"

#include <string>

#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlImage.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlSpinner.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Game/GmGoldAmount.h"
#include "Game/Ui/Game/GmGoldEditValue.h"

namespace {

constexpr uint32_t kEditStyles = 0x800000, kSpinnerStyles = 0x8000;
// The boxes' buffers hold the digits and a terminator.
constexpr uint32_t kGoldDigits = 3, kPlatinumDigits = 4;
// Used as a mask on the frame's styles, so m_style holds limit bits and nothing else.
constexpr uint32_t kLimitStyles = GOLD_EDIT_LIMIT_DEPOSIT | GOLD_EDIT_LIMIT_WITHDRAW | GOLD_EDIT_LIMIT_CARRIED;

uint32_t Word(const void* data) {
    return uint32_t(reinterpret_cast<uintptr_t>(data));
}

// The control around one GmGoldEditValue. A child's notification or a message changes m_value
// first, then Refresh writes the boxes from it, and Changed tells the parent where it has to know.
// The boxes are never the source of the amount, except for the one just typed in.
class GoldEdit : public CtlInstance {
public:
    GmGoldEditValue m_value;
    // The limit bits, fixed at creation. Zero means that the maximum follows nothing and moves
    // only when the parent sets it.
    uint32_t m_style = 0;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t) {
        const FrameId f = hdr.frameId;
        m_style = FrameTestStyles(f, kLimitStyles);
        CtlEditSetMaxChars(FrameCreate(f, kEditStyles, GOLD_EDIT_CODE_GOLD, UiCtlEditProc, 0, u"EditGold"), kGoldDigits + 1);
        CtlEditSetMaxChars(FrameCreate(f, kEditStyles, GOLD_EDIT_CODE_PLATINUM, UiCtlEditProc, 0, u"EditPlat"),
                           kPlatinumDigits + 1);
        const FrameId iconGold = FrameCreate(f, 0, GOLD_EDIT_CODE_ICON_GOLD, CtlImageListProc, 0, u"IconGold");
        // The coin images are ordered platinum, gold, so gold is image 1 and platinum image 0.
        CtlImageListSetImage(iconGold, GmGoldCoins(), 1);
        const FrameId iconPlatinum = FrameCreate(f, 0, GOLD_EDIT_CODE_ICON_PLATINUM, CtlImageListProc, 0, u"IconPlat");
        CtlImageListSetImage(iconPlatinum, GmGoldCoins(), 0);
        for (const auto& [icon, textId] : {std::pair{iconGold, GOLD_TEXT_TIP_GOLD}, std::pair{iconPlatinum, GOLD_TEXT_TIP_PLATINUM}}) {
            const TextCodedString tip = TextEncodeId(textId);
            // The size is in bytes and includes the terminating word, hence the length plus one.
            FrameSetTooltip(icon, 0, UiTipProc, uintptr_t(tip), (TextCodedLength(tip) + 1) * sizeof(TextWord));
        }
        FrameCreate(f, kSpinnerStyles, GOLD_EDIT_CODE_SPIN_GOLD, UiCtlSpinnerProc, 0, u"SpinGold");
        FrameCreate(f, kSpinnerStyles, GOLD_EDIT_CODE_SPIN_PLATINUM, UiCtlSpinnerProc, 0, u"SpinPlat");
        if (m_style) {
            // Registered before the first limit is worked out. FollowLimit may notify the parent
            // of a maximum already here, during creation.
            Follow(true);
            FollowLimit();
        }
        // Forced, because a box whose user data already equals its number would otherwise be
        // skipped and its text never written.
        Refresh(true);
    }

    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        const std::pair<uint32_t, MathVec2> row[] = {
            {GOLD_EDIT_CODE_PLATINUM, {48, 24}}, {GOLD_EDIT_CODE_ICON_PLATINUM, {24, 24}},
            {GOLD_EDIT_CODE_SPIN_PLATINUM, {40, 24}}, {GOLD_EDIT_CODE_GOLD, {40, 24}},
            {GOLD_EDIT_CODE_ICON_GOLD, {24, 24}}, {GOLD_EDIT_CODE_SPIN_GOLD, {40, 24}}};
        for (const auto& [code, dims] : row)
            layout.AddFrame(code, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)->SetDims(dims, CLayout::DIMS_MIN);
        layout.EndGroup();
    }

    void Follow(bool on) {
        for (uint32_t msg : {uint32_t(ITEM_MSG_GOLD), uint32_t(ITEM_MSG_STORAGE_GOLD)}) {
            // Carried-gold limits need no storage gold.
            if (msg == ITEM_MSG_STORAGE_GOLD && m_style == GOLD_EDIT_LIMIT_CARRIED)
                continue;
            if (on)
                FrameRegisterMsg(m_frameId, msg);
            else
                FrameUnregisterMsg(m_frameId, msg);
        }
    }

    // Each box shows its part of the value; a box's text is rewritten only
    // when its number changed, or when forced (a typed number was dropped).
    void Refresh(bool force) {
        // 12345 shows as 12 and 345. Neither part is padded, so 12005 shows as 12 and 5.
        const std::pair<uint32_t, uint32_t> parts[] = {
            {GOLD_EDIT_CODE_PLATINUM, m_value.value / GOLD_PER_PLATINUM},
            {GOLD_EDIT_CODE_GOLD, m_value.value % GOLD_PER_PLATINUM}};
        for (const auto& [code, number] : parts) {
            const FrameId box = Child(code);
            if (!force && FrameGetUserData(box) == number)
                continue;
            // The user data remembers the number last written to the box. Clearing a box that
            // showed 0 therefore leaves it empty: the number is still 0 and an unforced refresh
            // skips it.
            FrameSetUserData(box, number);
            const std::string digits = std::to_string(number);
            CtlEditSetText(box, std::u16string(digits.begin(), digits.end()).c_str());
        }
    }

    // Takes the value from before the change, so callers must save it before they touch m_value. A
    // step or entry that ends on the same value notifies nobody.
    void Changed(uint32_t before) {
        if (m_value.value != before)
            FrameNotify(m_frameId, GOLD_EDIT_NOTIFY_VALUE, m_value.value, nullptr);
    }

    // Works out the maximum from the current gold. If 500 is entered and the maximum falls from
    // 500 to 300, the boxes show 300 first, then the parent gets the value 300 and after it the
    // maximum 300. By then m_value is complete, so a parent that asks back in its handler reads
    // the new state.
    void FollowLimit() {
        const GmGoldSource& source = GmGoldGetSource();
        uint32_t maximum = 0;
        if (!GmGoldEditLimit(m_style, source.carried(), source.storage(), &maximum))
            return;
        const uint32_t before = m_value.value;
        bool belowMinimum = false;
        if (!m_value.FollowLimit(maximum, &belowMinimum))
            return;
        Refresh(false);
        Changed(before);
        FrameNotify(m_frameId, GOLD_EDIT_NOTIFY_MAXIMUM, m_value.maximum, nullptr);
        if (belowMinimum)
            FrameNotify(m_frameId, GOLD_EDIT_NOTIFY_BELOW_MINIMUM, 0, nullptr);
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        const uint32_t before = m_value.value;
        switch (rec->childCode) {
        case GOLD_EDIT_CODE_GOLD:
        case GOLD_EDIT_CODE_PLATINUM:
            if (rec->notifyId == CTL_EDIT_NOTIFY_CHANGED) {
                // Sized for the longer platinum text; the gold box shares it.
                char16_t text[kPlatinumDigits + 2] = {};
                CtlEditGetText(Child(rec->childCode), text, kPlatinumDigits + 2);
                const GmGoldEditBox box = rec->childCode == GOLD_EDIT_CODE_PLATINUM ? GOLD_EDIT_BOX_PLATINUM
                                                                                    : GOLD_EDIT_BOX_GOLD;
                if (m_value.Typed(box, text)) {
                    Refresh(false);
                    Changed(before);
                } else {
                    // A dropped number leaves m_value as it was, so the user data still matches
                    // and an unforced refresh would leave the rejected text standing. With a
                    // maximum of 10000, typing 12 platinum beside 345 gold asks for 12345, and the
                    // boxes go back to 0 and 345.
                    Refresh(true);
                }
            } else if (rec->notifyId == CTL_EDIT_NOTIFY_ENTER || rec->notifyId == CTL_EDIT_NOTIFY_ESCAPE) {
                // Each change was taken as it was typed, so Enter has nothing left to commit and
                // Escape does not bring back an earlier value.
                FrameSetFocus(0);
            }
            return 1;
        case GOLD_EDIT_CODE_SPIN_GOLD:
        case GOLD_EDIT_CODE_SPIN_PLATINUM: {
            const int32_t step = rec->childCode == GOLD_EDIT_CODE_SPIN_PLATINUM ? int32_t(GOLD_PER_PLATINUM) : 1;
            if (rec->notifyId == UI_SPINNER_NOTIFY_DOWN)
                m_value.Spin(-step);
            else if (rec->notifyId == UI_SPINNER_NOTIFY_UP)
                m_value.Spin(step);
            // Any other spinner notification arrives here with the value unchanged, and then
            // neither call does anything.
            Refresh(false);
            Changed(before);
            return 1;
        }
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }

    int32_t OnEnable(const FrameMsgHdr& hdr, uintptr_t enabled) {
        // A disabled edit must not go on taking keys. Focus is cleared only when one of its own
        // boxes has it, so other controls keep theirs.
        if (!enabled && (FrameIsFocused(Child(GOLD_EDIT_CODE_GOLD)) || FrameIsFocused(Child(GOLD_EDIT_CODE_PLATINUM))))
            FrameSetFocus(0);
        return FrameCallBase(hdr, reinterpret_cast<void*>(enabled), nullptr);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case GOLD_EDIT_MSG_FOLLOW:
            // Without a limit style there is nothing to follow. Turning it on again only registers
            // the messages; the maximum catches up at the next gold broadcast.
            if (m_style)
                Follow(Word(data) != 0);
            return 1;
        case GOLD_EDIT_MSG_GET_VALUE:
        case GOLD_EDIT_MSG_GET_MAXIMUM:
            if (out)
                *static_cast<uint32_t*>(out) = hdr.msgId == GOLD_EDIT_MSG_GET_VALUE ? m_value.value : m_value.maximum;
            return 1;
        case GOLD_EDIT_MSG_SET_VALUE:
            m_value.Set(Word(data));
            break;
        case GOLD_EDIT_MSG_FILL:
            m_value.Fill();
            break;
        case GOLD_EDIT_MSG_SET_MAXIMUM:
            m_value.SetMaximum(Word(data));
            break;
        case GOLD_EDIT_MSG_SET_MINIMUM:
            m_value.SetMinimum(Word(data));
            break;
        case ITEM_MSG_GOLD:
        case ITEM_MSG_STORAGE_GOLD:
            // The record is not read: a deposit or withdraw limit depends on both amounts and a
            // broadcast reports a change in one, so FollowLimit asks the source for both.
            FollowLimit();
            return FrameCallBase(hdr, data, out);
        default:
            return FrameCallBase(hdr, data, out);
        }
        // Only the cases that break out of the switch get here. Changed is left out on purpose, as
        // the parent made these requests itself.
        Refresh(false);
        return 1;
    }
};

}  // namespace

int32_t GmGoldEditProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    case FRAME_MSG_CLASS_REGISTER:
        // The coins are held from class registration on, so GmGoldCoins has an image list by the
        // time OnCreate hands it to the icons. Each acquire needs its one release below.
        GmGoldCoinsAcquire();
        return 1;
    case FRAME_MSG_CLASS_UNREGISTER:
        GmGoldCoinsRelease();
        return 1;
    default:
        return CtlInstanceProc<GoldEdit>(hdr, data, out);
    }
}

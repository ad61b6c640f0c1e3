// The gold and item split dialogs (see GmSplit.h).
#include "Game/Ui/Game/Hud/GmSplit.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlEditBox.h"
#include "Game/Ui/Controls/UiCtlSpinner.h"
#include "Game/Ui/Game/GmGoldEdit.h"

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// Asks for an amount of gold or a part of an item stack and reports it to the owner. Each
// procedure answers the class creation itself and hands other messages to its instance class.
// GoldSplit leaves value and limit to its gold edit and asks it for the amount when OK is clicked;
// ItemSplit keeps the value itself and changes it on typing, spinner steps, the Max button and a
// shrinking stack. OK notifies GM_SPLIT_NOTIFY_CHOSEN and then destroys the dialog; closing in
// another way reports no amount.
constexpr uint32_t kDialogStyles = 0x30;
constexpr uint32_t kTextCancel = 24;
// Private to this file: GmItemSplitGetValue sends it and ItemSplit::OnMessage answers.
constexpr uint32_t kMsgGetValue = 0x7EC40602;  // tests
constexpr uint32_t kGoldEditDeposit = 0x1000, kGoldEditWithdraw = 0x2000, kGoldEditCarried = 0x4000;

uint32_t (*s_quantity)(uint32_t item) = nullptr;

uint32_t Quantity(uint32_t item) {
    return s_quantity ? s_quantity(item) : ItemCliGetQuantity(item);
}

// Shared by both dialogs. The styles are added to those already in the record, not put in their
// place.
int32_t ClassCreate(void* data) {
    auto* rec = static_cast<FrameClassCreateRec*>(data);
    *rec->baseProc = CtlDefDlgProc;
    *rec->styles |= kDialogStyles;
    return 0;
}

FrameId Text(FrameId dialog, uint32_t code, const char16_t* coded, const char16_t* name) {
    const FrameId text = FrameCreate(dialog, 0, code, CtlTextProc, 0, name);
    if (coded)
        CtlTextSetCodedText(text, coded);
    return text;
}

// With no coded text the label is left unset; both Max buttons are made that way and labelled once
// the maximum is known.
FrameId Button(FrameId dialog, uint32_t styles, uint32_t code, const char16_t* coded, const char16_t* name) {
    const FrameId button = FrameCreate(dialog, styles, code, UiCtlBtnProc, 0, name);
    if (coded)
        CtlBtnSetCodedText(button, coded);
    return button;
}

// ------------------------------------------------------------------ gold

class GoldSplit : public CtlInstance {
public:
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* create = reinterpret_cast<const GmGoldSplitCreate*>(param);
        ASSERTMSG(create, "msg.createParam");
        const FrameId f = hdr.frameId;
        const uint32_t own = FrameTestStyles(f, kGoldEditDeposit | kGoldEditWithdraw);
        // Deposit wins if both styles are set, and with neither the edit gets kGoldEditCarried.
        const uint32_t limit = (own & kGoldEditDeposit)    ? kGoldEditDeposit
                               : (own & kGoldEditWithdraw) ? kGoldEditWithdraw
                                                           : kGoldEditCarried;
        Text(f, GM_GOLD_SPLIT_CODE_PROMPT, create->prompt, u"TxtPrompt");
        const FrameId edit = FrameCreate(f, limit, GM_GOLD_SPLIT_CODE_EDIT, GmGoldEditProc, 0, u"GoldEdit");
        Button(f, 0x40000, GM_GOLD_SPLIT_CODE_MAX, nullptr, u"BtnMax");
        uint32_t maximum = 0;
        FrameSend(edit, GOLD_EDIT_MSG_GET_MAXIMUM, nullptr, &maximum);
        ShowMaximum(maximum);
        const FrameId ok = Button(f, 0x44000, GM_GOLD_SPLIT_CODE_OK, create->okLabel, u"BtnOk");
        // Stays off until the edit notifies a value other than 0 or Max is clicked.
        FrameEnable(ok, false);
        Button(f, 0x42000, GM_GOLD_SPLIT_CODE_CANCEL, TextEncodeId(kTextCancel), u"BtnCancel");
        FrameApplyForm(f, u"GmGoldSplit");
        FrameSetFocus(edit);
    }
    void ShowMaximum(uint32_t amount) {
        // Does nothing before the Max button exists, which is why OnCreate reads the maximum again
        // after making it. The amount goes in as a coded gold text, not as a plain number.
        if (const FrameId max = FrameGetChild(m_frameId, GM_GOLD_SPLIT_CODE_MAX))
            CtlBtnSetCodedText(max, TextEncode(GM_GOLD_SPLIT_TEXT_MAX,
                                               {TextParam::Coded(TEXT_PARAM_CODED1, ItemCliFormatGold(amount, false))}));
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        const FrameId f = m_frameId;
        const FrameId edit = FrameGetChild(f, GM_GOLD_SPLIT_CODE_EDIT);
        // Notifications from the dialog's edit and its three buttons end here with 1, whatever
        // their id; the base sees the others.
        switch (rec->childCode) {
            case GM_GOLD_SPLIT_CODE_EDIT:
                if (rec->notifyId == GOLD_EDIT_NOTIFY_VALUE) {
                    if (const FrameId ok = FrameGetChild(f, GM_GOLD_SPLIT_CODE_OK))
                        FrameEnable(ok, rec->param != 0);
                } else if (rec->notifyId == GOLD_EDIT_NOTIFY_MAXIMUM) {
                    // The edit tells its first maximum while the buttons are
                    // still to come; they read it at their creation.
                    ShowMaximum(uint32_t(rec->param));
                } else if (rec->notifyId == GOLD_EDIT_NOTIFY_BELOW_MINIMUM) {
                    FrameDestroy(f);
                }
                return 1;
            case GM_GOLD_SPLIT_CODE_MAX:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                    FrameSend(edit, GOLD_EDIT_MSG_FILL, nullptr, nullptr);
                    FrameEnable(FrameGetChild(f, GM_GOLD_SPLIT_CODE_OK), true);
                }
                return 1;
            case GM_GOLD_SPLIT_CODE_OK:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                    uint32_t amount = 0;
                    FrameSend(edit, GOLD_EDIT_MSG_GET_VALUE, nullptr, &amount);
                    // The owner is told while the dialog still exists; the destroy comes last so
                    // that nothing of the dialog is used after it.
                    FrameNotify(f, GM_SPLIT_NOTIFY_CHOSEN, amount, nullptr);
                    FrameDestroy(f);
                }
                return 1;
            case GM_GOLD_SPLIT_CODE_CANCEL:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                    FrameDestroy(f);
                return 1;
            default:
                return FrameCallBase(hdr, rec, out);
        }
    }
};

// ------------------------------------------------------------------ item

class ItemSplit : public CtlInstance {
public:
    uint32_t m_item = 0;
    // 0 means there is no amount to choose, and OK is disabled for it.
    uint32_t m_value = 0;
    // Must differ from the first quantity read, or RefreshMaximum would return early and leave the
    // Max button without a label.
    uint32_t m_maximum = 0xFFFFFFFF;  // not read yet
    // Two words kept for whoever sets them by message; the dialog itself makes no use of them.
    uint32_t m_slot[2] = {};
    bool m_writing = false;

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* create = reinterpret_cast<const GmItemSplitCreate*>(param);
        ASSERTMSG(create, "msg.createParam");
        ASSERTMSG(create->item, "param->itemId");
        m_item = create->item;
        const FrameId f = hdr.frameId;
        Text(f, GM_ITEM_SPLIT_CODE_PROMPT, create->prompt, u"TxtPrompt");
        const FrameId edit = FrameCreate(f, 0x800000, GM_ITEM_SPLIT_CODE_EDIT, UiCtlEditProc, 0, u"EditValue");
        CtlEditSetMaxChars(edit, GM_ITEM_SPLIT_EDIT_CHARS);
        FrameCreate(f, 0x8000, GM_ITEM_SPLIT_CODE_SPINNER, UiCtlSpinnerProc, 0, u"Spinner");
        // A braced list is evaluated from left to right, so the buttons are made in the order OK,
        // Max, Cancel.
        for (const FrameId button : {Button(f, 0x444000, GM_ITEM_SPLIT_CODE_OK, create->okLabel, u"BtnOk"),
                                     Button(f, 0x440000, GM_ITEM_SPLIT_CODE_MAX, nullptr, u"BtnMax"),
                                     Button(f, 0x442000, GM_ITEM_SPLIT_CODE_CANCEL, TextEncodeId(kTextCancel),
                                            u"BtnCancel")})
            FrameSubclassFlags(button, UiCtlBtnProc, 1, 0);
        FrameApplyForm(f, u"GmItemSplit");
        FrameRegisterMsg(f, ITEM_MSG_CHANGED);
        FrameRegisterMsg(f, ITEM_MSG_ITEM_TAKEN);
        // Needs m_item and the Max button, which it labels, and must come before SetValue, whose
        // argument depends on the maximum.
        RefreshMaximum();
        // The owner opens the dialog for a stack of two or more; one that
        // shrank first still gets a usable dialog, never below one item.
        if (m_maximum < 2)
            LogWrite(LOG_DEBUG, "Item split: item %u has %u left", m_item, m_maximum);
        SetValue(m_maximum ? 1 : 0);
        FrameSetFocus(edit);
    }

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    // Keeps value, text and OK button in step. The range is not checked here: callers pass 0, 1,
    // the maximum or a number that Step has tested. A value of 0 is written as an empty field, not
    // as a zero.
    void SetValue(uint32_t value) {
        m_value = value;
        const std::string digits = value ? std::to_string(value) : std::string();
        const std::u16string text(digits.begin(), digits.end());
        m_writing = true;  // our own text is no typing
        CtlEditSetText(Child(GM_ITEM_SPLIT_CODE_EDIT), text.c_str());
        m_writing = false;
        FrameEnable(Child(GM_ITEM_SPLIT_CODE_OK), value != 0);
    }
    void RefreshMaximum() {
        const uint32_t quantity = Quantity(m_item);
        if (quantity == m_maximum)
            return;
        m_maximum = quantity;
        CtlBtnSetCodedText(Child(GM_ITEM_SPLIT_CODE_MAX),
                           TextEncode(GM_ITEM_SPLIT_TEXT_MAX, {TextParam::Num(TEXT_PARAM_NUM1, quantity)}));
        // A stack that shrinks below the chosen amount takes the amount with it: 8 chosen of 10
        // becomes 5 when 5 are left. At 0 the field goes blank and OK is disabled. A growing stack
        // changes the label alone.
        if (m_value > m_maximum)
            SetValue(m_maximum);
    }

    void Step(int32_t delta) {
        // 64 bits keep 0 - 1 negative and 0xFFFFFFFF + 1 above the maximum, where 32 bits would
        // wrap. A step that would leave 1 to the maximum changes nothing, so 1 stays 1 on a step
        // down.
        const int64_t next = int64_t(m_value) + delta;
        if (next > 0 && next <= int64_t(m_maximum))
            SetValue(uint32_t(next));
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
            case GM_ITEM_SPLIT_CODE_EDIT:
                if (rec->notifyId == CTL_EDIT_NOTIFY_CHANGED && !m_writing) {
                    // One element more than the edit's limit leaves room for the terminating zero.
                    char16_t text[GM_ITEM_SPLIT_EDIT_CHARS + 1] = {};
                    CtlEditGetText(Child(GM_ITEM_SPLIT_CODE_EDIT), text, GM_ITEM_SPLIT_EDIT_CHARS + 1);
                    m_value = GmItemSplitParse(text, m_value, m_maximum);
                    FrameEnable(Child(GM_ITEM_SPLIT_CODE_OK), m_value != 0);
                    return 1;
                }
                break;
            case GM_ITEM_SPLIT_CODE_SPINNER:
                if (rec->notifyId == UI_SPINNER_NOTIFY_UP || rec->notifyId == UI_SPINNER_NOTIFY_DOWN) {
                    Step(rec->notifyId == UI_SPINNER_NOTIFY_UP ? 1 : -1);
                    return 1;
                }
                break;
            case GM_ITEM_SPLIT_CODE_OK:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                    // The owner gets a pointer to this local, which ends with this block, so it
                    // must copy what it wants to keep. The gold dialog passes its amount as the
                    // number itself.
                    GmItemSplitChosen chosen = {m_item, m_value};
                    const FrameId f = m_frameId;
                    FrameNotify(f, GM_SPLIT_NOTIFY_CHOSEN, reinterpret_cast<uintptr_t>(&chosen), nullptr);
                    FrameDestroy(f);
                    return 1;
                }
                break;
            case GM_ITEM_SPLIT_CODE_MAX:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                    SetValue(m_maximum);
                    FrameSetFocus(Child(GM_ITEM_SPLIT_CODE_EDIT));
                    return 1;
                }
                break;
            case GM_ITEM_SPLIT_CODE_CANCEL:
                if (rec->notifyId == CTL_BTN_NOTIFY_CLICK) {
                    FrameDestroy(m_frameId);
                    return 1;
                }
                break;
            default:
                break;
        }
        // Unlike in the gold dialog, whatever was not acted on goes to the base, including the
        // change that SetValue causes.
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
            case GM_ITEM_SPLIT_MSG_GET_SLOT:
                if (out) {
                    static_cast<uint32_t*>(out)[0] = m_slot[0];
                    static_cast<uint32_t*>(out)[1] = m_slot[1];
                }
                return 1;
            case GM_ITEM_SPLIT_MSG_SET_SLOT:
                if (data) {
                    m_slot[0] = static_cast<const uint32_t*>(data)[0];
                    m_slot[1] = static_cast<const uint32_t*>(data)[1];
                }
                return 1;
            case ITEM_MSG_CHANGED:
                // The changed item is the first word of this message; in ITEM_MSG_ITEM_TAKEN
                // below, the item is the second word.
                if (data && static_cast<const uint32_t*>(data)[0] == m_item)
                    RefreshMaximum();
                return 1;
            case ITEM_MSG_ITEM_TAKEN:
                // The stack went: close without a word to the owner.
                if (data && static_cast<const uint32_t*>(data)[1] == m_item)
                    FrameDestroy(m_frameId);
                return 1;
            case kMsgGetValue:
                if (out)
                    *static_cast<uint32_t*>(out) = m_value;
                return 1;
            default:
                return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

int32_t GmGoldSplitProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE)
        return ClassCreate(data);
    return CtlInstanceProc<GoldSplit>(hdr, data, out);
}

int32_t GmItemSplitProc(const FrameMsgHdr& hdr, void* data, void* out) {
    if (hdr.msgId == FRAME_MSG_CLASS_CREATE)
        return ClassCreate(data);
    return CtlInstanceProc<ItemSplit>(hdr, data, out);
}

uint32_t GmItemSplitGetValue(FrameId dialog) {
    uint32_t value = 0;
    // The class test keeps the private message from other frames. They give 0, as does a dialog
    // without an amount to choose.
    if (dialog && FrameHasClass(dialog, GmItemSplitProc))
        FrameSend(dialog, kMsgGetValue, nullptr, &value);
    return value;
}

// Text that does not begin with a number gives 0, and a number past the maximum gives current
// back: with 5 current and 50 at most, 51 gives 5. Characters after the number are ignored, so
// 12abc gives 12.
uint32_t GmItemSplitParse(const std::u16string& text, uint32_t current, uint32_t maximum) {
    std::string ascii;
    for (char16_t c : text) {
        if (c > 0x7F)
            break;  // no digit of any base lies beyond ASCII
        ascii.push_back(char(c));
    }
    char* end = nullptr;
    // strtoull sets errno on overflow but does not clear it on success, so an older ERANGE would
    // be taken for a new one.
    errno = 0;
    // Base 0 takes the base from the prefix: 12 is 12, 0x10 is 16 and 010 is 8.
    const unsigned long long parsed = std::strtoull(ascii.c_str(), &end, 0);
    if (end == ascii.c_str())
        return 0;
    // strtoull accepts a minus sign and negates without a sign, so -1 becomes the largest value
    // and is caught by the maximum test, not by ERANGE.
    if (errno == ERANGE || parsed > maximum)
        return current;
    return uint32_t(parsed);
}

// Null brings back ItemCliGetQuantity. The source is shared by all item dialogs; one already open
// asks it at the next ITEM_MSG_CHANGED for its item.
void GmItemSplitSetQuantitySource(uint32_t (*quantity)(uint32_t item)) {
    s_quantity = quantity;
}

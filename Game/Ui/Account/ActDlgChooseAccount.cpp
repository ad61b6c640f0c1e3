// The choice of game account behind a portal login.
#include "Game/Ui/Account/ActDlgChooseAccount.h"
#include "Game/Ui/Account/ActDlgParts.h"
#include "Game/Ui/Account/ActLogin.h"
#include "Game/Ui/Account/ActShell.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint32_t kTextPrompt = 88097;
constexpr uint32_t kTextConfirm = 173;
constexpr uint32_t kTextCancel = 24;
constexpr uint32_t kUrlSupport = 10;
constexpr uint32_t kFlagBlocked = 1;
constexpr uint32_t kFlagTransactionIssued = 2;
constexpr uint32_t kColorNormal = 0xFFF0F0F0;
constexpr uint32_t kColorSelected = 0xFFFFEAB8;
constexpr float kItemHeight = 32.0f;

struct Dlg {
    uint32_t flags = 0;
    std::u16string chosen;
};

struct Item {
    std::u16string alias;
};

Dlg* DlgOf(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Dlg*>(*hdr.param) : nullptr;
}

FrameId List(FrameId dlg) {
    return FrameGetChild(dlg, ACT_DLG_CHOOSE_CHILD_LIST);
}

bool Selected(FrameId dlg, std::u16string* alias) {
    CtlFrameListSelection selection{};
    FrameSend(List(dlg), CTL_FRAMELIST_MSG_GET_SELECTION, nullptr, &selection);
    if (!selection.hasSelection)
        return false;
    const FrameId item = CtlFrameListGetItemFrameId(List(dlg), selection.childCode);
    if (!item)
        return false;
    FrameSend(item, ACT_CHOOSE_ITEM_MSG_GET_ALIAS, alias, nullptr);
    return true;
}

// Enabled while nothing was sent and the selection is another account
// than the one logged in now (compared exactly).
void UpdateConfirm(FrameId dlg, const Dlg* rec) {
    bool enable = false;
    std::u16string alias;
    if (!(rec->flags & (kFlagBlocked | kFlagTransactionIssued)) && Selected(dlg, &alias)) {
        char16_t current[ACT_ACCOUNT_CHARS + 1] = {};
        ActShellGet().accountName(current, ACT_ACCOUNT_CHARS + 1);
        enable = !current[0] || alias != current;
    }
    FrameEnable(FrameGetChild(dlg, ACT_DLG_CHOOSE_CHILD_CONFIRM), enable);
}

uint32_t AliasOrder(FrameId a, FrameId b) {
    std::u16string first, second;
    FrameSend(a, ACT_CHOOSE_ITEM_MSG_GET_ALIAS, &first, nullptr);
    FrameSend(b, ACT_CHOOSE_ITEM_MSG_GET_ALIAS, &second, nullptr);
    return first > second ? 1 : 0;
}

void OnCreate(const FrameMsgHdr& hdr) {
    const FrameId dlg = hdr.frameId;
    auto* rec = new Dlg{};
    *hdr.param = reinterpret_cast<uintptr_t>(rec);
    const std::u16string prompt = TextEncodeId(kTextPrompt);
    ActMakeMarkup(dlg, 256, ACT_DLG_CHOOSE_CHILD_TEXT, prompt.c_str(), u"TxtPrompt");
    ActMakeButton(dlg, 0x40100, ACT_DLG_CHOOSE_CHILD_CONFIRM, kTextConfirm, u"BtnConfirm");
    ActMakeButton(dlg, 0x40100, ACT_DLG_CHOOSE_CHILD_CANCEL, kTextCancel, u"BtnCancel");
    const FrameId list = FrameCreate(dlg, 0x18000, ACT_DLG_CHOOSE_CHILD_LIST, CtlFrameListSelProc, 0, u"LstAccounts");
    std::vector<std::u16string> aliases;
    ActShellGet().accountAliases(&aliases);
    uint32_t code = 0;
    for (std::u16string& alias : aliases) {
        if (alias.size() > ACT_ACCOUNT_CHARS) {
            LogWrite(LOG_ERROR, "Login: an account alias of %zu units is cut to %u", alias.size(), ACT_ACCOUNT_CHARS);
            alias.resize(ACT_ACCOUNT_CHARS);
        }
        CtlFrameListAddItem(list, 0, code++, ActChooseAccountItemProc, reinterpret_cast<uintptr_t>(alias.c_str()));
    }
    CtlFrameListSetSortFunc(list, AliasOrder);
    CtlFrameListSort(list);
    uint32_t first = 0;
    if (CtlFrameListGetRelativeItem(list, CTL_FRAMELIST_FIRST, 0, nullptr, &first))
        CtlFrameListSelectItem(list, first);
    UpdateConfirm(dlg, rec);
    FrameApplyForm(dlg, u"ActDlgChooseAccount");
}

void Confirm(FrameId dlg, Dlg* rec) {
    if (rec->flags & kFlagTransactionIssued)
        return;  // one choice per dialog
    std::u16string alias;
    if (!Selected(dlg, &alias))
        return;
    rec->chosen = alias;
    rec->flags |= kFlagTransactionIssued;
    UpdateConfirm(dlg, rec);
    FrameNotify(dlg, 7, reinterpret_cast<uintptr_t>(rec->chosen.c_str()), nullptr);
}

void OnNotify(FrameId dlg, Dlg* rec, const FrameNotifyRec& n) {
    switch (n.childCode) {
        case ACT_DLG_CHOOSE_CHILD_TEXT:
            if (n.notifyId == CTL_TEXTML_NOTIFY_LINK && n.param == 1)
                ActShellGet().openUrl(kUrlSupport);
            break;
        case ACT_DLG_CHOOSE_CHILD_LIST:
            if (n.notifyId == CTL_FRAMELIST_NOTIFY_SELECTED || n.notifyId == CTL_FRAMELIST_NOTIFY_DESELECTED) {
                UpdateConfirm(dlg, rec);
            } else if (n.notifyId == CTL_FRAMELIST_NOTIFY_ITEM && n.param) {
                const auto& inner = *reinterpret_cast<const FrameNotifyRec*>(n.param);
                if (inner.notifyId == ACT_CHOOSE_ITEM_NOTIFY_DOUBLE_CLICK)
                    FrameSend(FrameGetChild(dlg, ACT_DLG_CHOOSE_CHILD_CONFIRM), CTL_BTN_MSG_CLICK, nullptr, nullptr);
            }
            break;
        case ACT_DLG_CHOOSE_CHILD_CANCEL:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                FrameNotify(dlg, 8, 0, nullptr);
            break;
        case ACT_DLG_CHOOSE_CHILD_CONFIRM:
            if (n.notifyId == CTL_BTN_NOTIFY_CLICK)
                Confirm(dlg, rec);
            break;
        default:
            break;
    }
}

}  // namespace

int32_t ActDlgChooseAccountProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId dlg = hdr.frameId;
    switch (hdr.msgId) {
        case FRAME_MSG_CLASS_CREATE:
            *static_cast<FrameClassCreateRec*>(data)->baseProc = CtlDefDlgProc;
            return 1;
        case FRAME_MSG_CREATE:
            ASSERTMSG(!*hdr.param, "!*hdr.param");
            OnCreate(hdr);
            break;
        case FRAME_MSG_DESTROY:
            delete DlgOf(hdr);
            *hdr.param = 0;
            break;
        case FRAME_MSG_NOTIFY: {
            const auto& n = *static_cast<const FrameNotifyRec*>(data);
            if (DlgOf(hdr) && ActIsChildNotice(dlg, n)) {
                OnNotify(dlg, DlgOf(hdr), n);
                return 1;
            }
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

int32_t ActChooseAccountItemProc(const FrameMsgHdr& hdr, void* data, void* out) {
    const FrameId item = hdr.frameId;
    auto* rec = hdr.param ? reinterpret_cast<Item*>(*hdr.param) : nullptr;
    switch (hdr.msgId) {
        case FRAME_MSG_CREATE: {
            const auto* alias = reinterpret_cast<const char16_t*>(*static_cast<const uintptr_t*>(data));
            ASSERTMSG(alias, "msg.createParam");
            *hdr.param = reinterpret_cast<uintptr_t>(new Item{alias});
            const FrameId highlight = FrameCreate(item, 0, 0, nullptr, 0, u"Highlight");
            FrameSetLayer(highlight, -1);
            FrameShow(highlight, false);
            const FrameId text = FrameCreate(item, 0x20300, 1, CtlTextProc, 0, u"TxtAlias");
            CtlTextSetText(text, alias);
            CtlTextSetColor(text, kColorNormal);
            break;
        }
        case FRAME_MSG_DESTROY:
            delete rec;
            *hdr.param = 0;
            break;
        case ACT_CHOOSE_ITEM_MSG_DESELECT:
        case ACT_CHOOSE_ITEM_MSG_SELECT: {
            const bool on = hdr.msgId == ACT_CHOOSE_ITEM_MSG_SELECT;
            CtlTextSetColor(FrameGetChild(item, 1), on ? kColorSelected : kColorNormal);
            FrameShow(FrameGetChild(item, 0), on);
            return 1;
        }
        case ACT_CHOOSE_ITEM_MSG_GET_ALIAS:
            ASSERTMSG(data, "name");
            if (rec)
                *static_cast<std::u16string*>(data) = rec->alias;
            return 1;
        case FRAME_MSG_MOUSE_DOWN: {
            const auto& mouse = *static_cast<const FrameMouseRec*>(data);
            FrameNotify(item, (mouse.clickFlags & 1) ? ACT_CHOOSE_ITEM_NOTIFY_DOUBLE_CLICK : ACT_CHOOSE_ITEM_NOTIFY_CLICK,
                        0, nullptr);
            return 1;
        }
        case FRAME_MSG_MEASURE: {
            auto* measure = static_cast<FrameMeasureRec*>(data);
            measure->desired[0] = measure->availableWidth;
            measure->desired[1] = kItemHeight;
            return 1;
        }
        case FRAME_MSG_LAYOUT: {
            const auto& layout = *static_cast<const FrameLayoutRec*>(data);
            FrameSetRect(FrameGetChild(item, 0), {0, 0}, {layout.clientWidth, layout.clientHeight});
            FrameSetRect(FrameGetChild(item, 1), {2, 2},
                         {std::max(0.0f, layout.clientWidth - 4), std::max(0.0f, layout.clientHeight - 4)});
            break;
        }
        default:
            break;
    }
    return FrameCallBase(hdr, data, out);
}

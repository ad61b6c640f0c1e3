// The account storage window (see InvAccount.h).
#include "Game/Ui/Game/Inventory/InvAccount.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlPage.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Item/ItemCli.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlPages.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Game/GmGoldAmount.h"
#include "Game/Ui/Game/Hud/GmSplit.h"
#include "Game/Ui/Game/Inventory/InvAccountRules.h"
#include "Game/Ui/Game/Inventory/InvAccountTab.h"
#include "Game/Ui/Game/Inventory/InvBag.h"
#include "Game/Ui/Game/Inventory/InvWorld.h"

#include <algorithm>

namespace {

// Builds the storage window's pages, gold line and buttons, and turns clicks into gold moves. A
// click goes through OnNotify to Start, which either calls Move directly or opens an amount
// dialog; the dialog's answer comes back through OnNotify and ends in Move, which hands the new
// balances to the inventory world. Gold messages only refresh which buttons are enabled. The
// number of unlocked panes is worked out once, at creation, and decides which tabs can be used.
constexpr uint32_t kPagesStyles = 0x22300;
constexpr uint32_t kGoldStyles = uint32_t(GOLD_STYLE_STORAGE) | FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;  // 0x10300
constexpr uint32_t kButtonStyles = uint32_t(CTL_BTN_STYLE_NO_BOX) | FRAME_STYLE_PARENT_LAYOUT | FRAME_STYLE_PARENT_MEASURE;
constexpr uint32_t kPageNoCaption = 0x1000;
constexpr uint32_t kDepositDialogStyles = 0x1000, kWithdrawDialogStyles = 0x2000;
constexpr uint32_t kNotifyPageSelected = CTL_PAGE_NOTIFY_SELECT;
// A message of this window's own, sent by InvAccountGetUnlocked and answered in OnMessage.
constexpr uint32_t kMsgGetUnlocked = 98;
constexpr float kGoldHeight = 24, kButtonWidth = 120, kButtonHeight = 26, kGap = 8;

// A locked pane past the storage's bags: a page with nothing in it.
int32_t PlaceholderProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return FrameCallBase(hdr, data, out);
}

class Account : public CtlInstance {
public:
    // Counts the extra pane too. Set in OnCreate and not changed afterwards, so it describes the
    // moment the window was opened.
    uint32_t m_unlocked = 0;

    FrameId Pages() const { return FrameGetChild(m_frameId, INV_ACCOUNT_CODE_PAGES); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const FrameId f = hdr.frameId;
        // Without a record the window still opens, with the zeroed values: no material storage and
        // no extra pane.
        InvAccountCreate record = {};
        if (const auto* given = reinterpret_cast<const InvAccountCreate*>(param))
            record = *given;
        else
            LogWrite(LOG_ERROR, "Inventory: the storage window opened without its record");
        const InvWorld& w = InvWorldGet();
        const uint32_t bags = std::min(w.storageBagCount(), INV_ACCOUNT_PANES);
        m_unlocked = InvAccountUnlockedPanes(w.allowedMask(), w.boughtPanes(), record.extraPane != 0);
        const bool materials = record.materials == 1;
        // Read before any page is added, so selecting pages while building cannot change which one
        // is restored.
        const uint32_t remembered = w.storagePage();
        // A storage without bags shows the material storage and the gold.
        if (!bags)
            LogWrite(LOG_ERROR, "Inventory: the storage opened with no storage bags; only the materials and the gold");

        const FrameId pages = FrameCreate(f, kPagesStyles, INV_ACCOUNT_CODE_PAGES, UiCtlPageProc, 0, u"Pages");
        // A single pane with no material tab keeps its caption and gets the pane title below; as
        // soon as there are more tabs the captions go.
        const uint32_t paneStyles = materials || bags > 1 ? kPageNoCaption : 0;
        // Runs over all possible panes, not just the bags, so the storage's full size shows. With
        // 5 bags, pages 0 to 4 are bags and the rest are disabled placeholders. With no bags at
        // all, no placeholders are made either.
        for (uint32_t i = 0; bags && i < INV_ACCOUNT_PANES; ++i) {
            const int32_t bag = int32_t(i + INV_ACCOUNT_BAG_FIRST);
            const bool real = i < bags && w.bagId(bag) != 0;
            // A bag within the count but without an id gets no page. The other pages keep their
            // own index as code, so the remembered page and the tab lookup still match.
            if (i < bags && !real)
                continue;
            // The tab's label is its tooltip's text until the tab icons come.
            const InvAccountTab tab = InvAccountTabOf(i, m_unlocked, record.extraPane != 0);
            const FrameId page = CtlPageAddPage(pages, TextEncodeId(tab.tooltip), paneStyles, int32_t(i),
                                                real ? InvBagProc : PlaceholderProc, real ? uintptr_t(bag) : 0);
            if (page && !paneStyles)
                FrameSetTitle(page, TextEncodeId(INV_ACCOUNT_TEXT_PANE_TITLE));
            // Must follow CtlPageAddPage, as the tab is looked up by its page's code.
            AddTabClass(pages, i);
            // Tested before the remembered page, so a page that was remembered but is locked now
            // is disabled and not selected.
            if (!real || i >= m_unlocked)
                CtlPageEnablePage(pages, int32_t(i), false);
            else if (i == remembered)
                CtlPageSelect(pages, int32_t(i));
        }
        // The material page is never disabled here: its presence depends only on the record, not
        // on the unlocked count.
        if (materials) {
            const InvAccountTab tab = InvAccountTabOf(INV_ACCOUNT_PAGE_MATERIALS, m_unlocked, record.extraPane != 0);
            CtlPageAddPage(pages, TextEncodeId(tab.tooltip), kPageNoCaption, int32_t(INV_ACCOUNT_PAGE_MATERIALS),
                           InvBagProc, INV_BAG_MATERIALS);
            AddTabClass(pages, INV_ACCOUNT_PAGE_MATERIALS);
            if (remembered == INV_ACCOUNT_PAGE_MATERIALS)
                CtlPageSelect(pages, int32_t(INV_ACCOUNT_PAGE_MATERIALS));
        }
        FrameCreate(f, kGoldStyles, INV_ACCOUNT_CODE_GOLD, GmGoldProc, 0, u"Gold");
        CtlBtnSetCodedText(FrameCreate(f, kButtonStyles, INV_ACCOUNT_CODE_DEPOSIT, UiCtlBtnProc, 0, u"Deposit"),
                           TextEncodeId(INV_ACCOUNT_TEXT_DEPOSIT));
        CtlBtnSetCodedText(FrameCreate(f, kButtonStyles, INV_ACCOUNT_CODE_WITHDRAW, UiCtlBtnProc, 0, u"Withdraw"),
                           TextEncodeId(INV_ACCOUNT_TEXT_WITHDRAW));
        FrameRegisterMsg(f, ITEM_MSG_GOLD);
        FrameRegisterMsg(f, ITEM_MSG_STORAGE_GOLD);
        // Sets the buttons' first state directly; the messages registered above only report later
        // changes.
        UpdateButtons();
    }
    // The tab of page c (child ~c) takes items held over it or dropped on it.
    static void AddTabClass(FrameId pages, uint32_t page) {
        // The complement keeps tab codes apart from page codes: page 0 has tab 0xFFFFFFFF, page 3
        // has 0xFFFFFFFC.
        if (const FrameId tab = FrameGetChild(pages, uint32_t(~int32_t(page))))
            FrameSubclass(tab, InvAccountTabProc, 0);
    }
    // A button is enabled only while at least 1 gold can move its way. The room depends on both
    // balances, so a change in either one refreshes both buttons.
    void UpdateButtons() {
        const GmGoldSource& gold = GmGoldGetSource();
        const uint32_t carried = gold.carried(), stored = gold.storage();
        if (const FrameId deposit = FrameGetChild(m_frameId, INV_ACCOUNT_CODE_DEPOSIT))
            FrameEnable(deposit, GmGoldDepositRoom(carried, stored) > 0);
        if (const FrameId withdraw = FrameGetChild(m_frameId, INV_ACCOUNT_CODE_WITHDRAW))
            FrameEnable(withdraw, GmGoldWithdrawRoom(carried, stored) > 0);
    }
    // A deposit or a withdrawal: at once when exactly 1 can move, else the
    // amount is asked for.
    void Start(bool deposit) {
        const GmGoldSource& gold = GmGoldGetSource();
        const uint32_t carried = gold.carried(), stored = gold.storage();
        const uint32_t room = deposit ? GmGoldDepositRoom(carried, stored) : GmGoldWithdrawRoom(carried, stored);
        // Asked again at the click, because the balances may have changed since the buttons were
        // last refreshed.
        if (!room)
            return;
        if (room == 1) {
            Move(deposit, 1);
            return;
        }
        const uint32_t code = deposit ? INV_ACCOUNT_CODE_DEPOSIT_AMOUNT : INV_ACCOUNT_CODE_WITHDRAW_AMOUNT;
        // A second click replaces the dialog still open under this code. Deposit and withdrawal
        // have separate codes, so opening one leaves the other alone.
        if (const FrameId open = FrameGetChild(m_frameId, code))
            FrameDestroy(open);
        // Lives only until Start returns, so the dialog may use this pointer only while it is
        // being created.
        const GmGoldSplitCreate ask = {
            TextEncodeId(deposit ? INV_ACCOUNT_TEXT_DEPOSIT_PROMPT : INV_ACCOUNT_TEXT_WITHDRAW_PROMPT),
            TextEncodeId(deposit ? INV_ACCOUNT_TEXT_DEPOSIT_OK : INV_ACCOUNT_TEXT_WITHDRAW_OK)};
        FrameCreate(m_frameId, deposit ? kDepositDialogStyles : kWithdrawDialogStyles, code, GmGoldSplitProc,
                    uintptr_t(&ask), nullptr);
    }
    // The amount is held to what can move now: the gold may have changed
    // while the amount dialog was open.
    void Move(bool deposit, uint32_t amount) {
        const GmGoldSource& gold = GmGoldGetSource();
        InvGoldMove move = {0, 0};
        const bool moves = deposit ? InvAccountDeposit(gold.carried(), gold.storage(), amount, &move)
                                   : InvAccountWithdraw(gold.carried(), gold.storage(), amount, &move);
        if (!moves) {
            LogWrite(LOG_DEBUG, "Inventory: no gold can move now; nothing is sent");
            return;
        }
        // Sends the two resulting balances, not the amount. Depositing 200 with 500 carried and
        // 1000 stored sends 300 and 1200, if the storage has room for it.
        InvWorldGet().goldMove(move.carried, move.stored);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case INV_ACCOUNT_CODE_PAGES:
            // Remembers the selected page for the next opening. The notice still goes on to the
            // base.
            if (rec->notifyId == kNotifyPageSelected)
                InvWorldGet().setStoragePage(uint32_t(rec->param));
            return FrameCallBase(hdr, rec, out);
        case INV_ACCOUNT_CODE_DEPOSIT:
        case INV_ACCOUNT_CODE_WITHDRAW:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Start(rec->childCode == INV_ACCOUNT_CODE_DEPOSIT);
            // Every notice from the two buttons ends here, not just clicks; the same holds for the
            // amount dialogs below.
            return 1;
        case INV_ACCOUNT_CODE_DEPOSIT_AMOUNT:
        case INV_ACCOUNT_CODE_WITHDRAW_AMOUNT:
            // The amount comes from a dialog that may have been open for a while, so it goes
            // through Move, not straight to the world.
            if (rec->notifyId == GM_SPLIT_NOTIFY_CHOSEN)
                Move(rec->childCode == INV_ACCOUNT_CODE_DEPOSIT_AMOUNT, uint32_t(rec->param));
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        const float w = rec->clientWidth;
        // Y grows upwards, so rows are taken off the top and the pages get what is left. In a
        // client area of 400 by 500 the gold's lower edge is at 476, the deposit button's at 446
        // and the withdraw button's at 420, and the pages fill the lowest 412.
        float top = rec->clientHeight;
        auto centred = [&](uint32_t code, float width, float height) {
            // In a window narrower than the child, the child starts at 0 and shrinks to the
            // window's width. The row's height is taken off even when the child is missing, so the
            // others keep their places.
            if (const FrameId child = FrameGetChild(m_frameId, code))
                FrameSetRect(child, {std::max(0.0f, (w - width) / 2), top - height}, {std::min(width, w), height});
            top -= height;
        };
        centred(INV_ACCOUNT_CODE_GOLD, w, kGoldHeight);
        top -= kGap / 2;
        centred(INV_ACCOUNT_CODE_DEPOSIT, kButtonWidth, kButtonHeight);
        centred(INV_ACCOUNT_CODE_WITHDRAW, kButtonWidth, kButtonHeight);
        top -= kGap;
        // In a window too low for the gold and the buttons, the pages get height 0, not a negative
        // one.
        if (const FrameId pages = Pages())
            FrameSetRect(pages, {0, 0}, {w, std::max(0.0f, top)});
        return FrameCallBase(hdr, rec, nullptr);
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case ITEM_MSG_GOLD:
        case ITEM_MSG_STORAGE_GOLD:
            // The message still goes on to the base after the refresh.
            UpdateButtons();
            break;
        case kMsgGetUnlocked:
            if (out)
                *static_cast<uint32_t*>(out) = m_unlocked;
            return 1;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t InvAccountProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Account>(hdr, data, out);
}

uint32_t InvAccountGetUnlocked(FrameId window) {
    uint32_t unlocked = 0;
    // The class is checked first because the message number could mean something else to another
    // kind of frame. A window that fails the check leaves the count at 0.
    if (window && FrameHasClass(window, InvAccountProc))
        FrameSend(window, kMsgGetUnlocked, nullptr, &unlocked);
    return unlocked;
}

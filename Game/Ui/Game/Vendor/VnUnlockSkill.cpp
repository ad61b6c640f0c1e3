// The skill unlock page (see VnPages.h): a row of profession buttons; the
// chosen profession's skills from the server, those unlocked marked; the
// selected skill's cost in reward points or the account unlock that pays
// it; and the unlock button. The server's lists are data from outside:
// skills past the skill table are skipped with a log line, and a variant
// is unlocked under the skill it stands for.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Base/Rtl/Assert.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Vendor/VnImageLists.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

namespace {

constexpr uint32_t kTextUnlock = 1078, kTextClose = 967, kTextHelp = 1079, kTextTitle = 58902;
// Bit 0 of the marks is what OnSelection and Refresh test, and 5 & 1 is 1, so an entry added with
// this mark shows no cost and can't be unlocked again. Entries added with 0 can.
constexpr uint32_t kMarkUnlocked = 5;
constexpr uint32_t kBalanceStyles = 0x2100;
// Handed to VnPageOnReply with each transaction reply, so that a reply for another service leaves
// this page's pending request alone.
constexpr VnPageReplyRule kReplies = {CHAR_TRANSACTION_UNLOCK_SKILL, VN_UNLOCK_SKILL_CODE_BOX, VN_SOUND_DONE};

// Carries a number in the pointer argument of FrameSend. The result is not an address and must not
// be dereferenced; the receiver has to turn it back into an integer.
void* Value(uint32_t v) {
    return reinterpret_cast<void*>(uintptr_t(v));
}

// Keeps just one piece of state, the pending flag. The selection lives in the list child and the
// cost in the cost line child, and the page asks them by message whenever it needs them. Changes
// run one way: list or profession to ShowCost, then to Refresh, which decides whether the unlock
// button is enabled.
class UnlockSkillPage : public CtlInstance {
public:
    // True from the sending of an unlock request until its reply is handled. A change of
    // profession does not clear it, so a second unlock can't be sent while the first is under way.
    bool m_transactionPending = false;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    // Builds the children first, then checks the character's own profession, and asks for the
    // first Refresh at the end, because Refresh sends messages to the list, cost and unlock
    // children. No list is requested here: the checked button is set directly and only the title
    // follows it.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_UNLOCK_SKILL,
                  "CHAR_TRANSACTION_UNLOCK_SKILL == createParam.service");
        const FrameId f = hdr.frameId;
        FrameCreate(f, VN_SUMMARY_STYLE_INCLUDE_ALL, VN_UNLOCK_SKILL_CODE_SUMMARY, VnAccountFeaturesSummaryProc, 0,
                    u"Summary");
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_UNLOCK_SKILL_CODE_UNLOCK, UiCtlBtnProc, 0, u"BtnUnlock"),
                           TextEncodeId(kTextUnlock));
        CtlBtnSetCodedText(FrameCreate(f, 0x40000, VN_UNLOCK_SKILL_CODE_EXIT, UiCtlBtnProc, 0, u"BtnExit"),
                           TextEncodeId(kTextClose));
        FrameCreate(f, 0, VN_UNLOCK_SKILL_CODE_LIST, VnSkillListProc, 0, u"ListSkills");
        FrameCreate(f, kBalanceStyles, VN_UNLOCK_SKILL_CODE_BALANCE, VnRewardPointsProc, 0, u"TxtBalance");
        // Starts hidden, as no skill is selected yet; ShowCost brings it up once there is a cost
        // to show.
        FrameShow(FrameCreate(f, VN_REWARD_STYLE_COLORED, VN_UNLOCK_SKILL_CODE_COST, VnRewardPointsProc, 0, u"TxtCost"),
                  false);
        CtlTextMlSetCodedText(FrameCreate(f, 0, VN_UNLOCK_SKILL_CODE_HELP, CtlTextMlProc, 0, u"TxtHelp"),
                              TextEncodeId(kTextHelp));
        // One radio group, created from the last button: each shows its
        // profession's picture with the profession's name as its tooltip.
        VnImageListAcquire(VN_ART_PROFESSION_BUTTONS);
        // Counts b from 9 down to 0, and the child code stays VN_UNLOCK_SKILL_CODE_PROF_FIRST + b,
        // so OnNotify can get the button number back by subtraction whatever the order of
        // creation.
        for (uint32_t b = VN_SKILL_PROF_BUTTONS; b-- > 0;) {
            // Button 9, the first one created, carries the additional style bit 0x100000.
            const uint32_t styles = b == VN_SKILL_PROF_BUTTONS - 1 ? 0x180100 : 0x080100;
            const uint32_t profession = VnSkillProfButtonProfession(b);
            const FrameId button = FrameCreate(f, styles, VN_UNLOCK_SKILL_CODE_PROF_FIRST + b, UiCtlBtnProc, 0, nullptr);
            const uint32_t text = ConstCharGetProfessionTextId(profession);
            VnImageListSetButton(button, VN_ART_PROFESSION_BUTTONS, VnProfessionImageIndex(profession),
                           text ? TextEncodeId(text) : nullptr);
        }
        // If no button stands for this profession, none is checked and the title is left unset.
        const uint32_t primary = VnWorldGet().primaryProfession();
        for (uint32_t b = 0; b < VN_SKILL_PROF_BUTTONS; ++b)
            if (VnSkillProfButtonProfession(b) == primary) {
                CtlBtnSetChecked(Child(VN_UNLOCK_SKILL_CODE_PROF_FIRST + b), true);
                SetTitle(primary);
            }
        // Has to come after the check above, since the pictures are chosen by which button is
        // checked.
        ShowPressed();
        // Each message registered here has its case in OnMessage; a new broadcast needs both.
        const uint32_t broadcasts[] = {CHAR_MSG_STAT, UI_MSG_TRANSACTION_FAILED, CHAR_MSG_LISTS_FLAG,
                                       UI_MSG_TRANSACTION_DONE, VN_MSG_SKILL_UNLOCKED};
        for (uint32_t msg : broadcasts)
            FrameRegisterMsg(f, msg);
        Refresh();
    }
    // Pairs with the VnImageListAcquire in OnCreate; the two calls must stay balanced.
    void OnDestroy(const FrameMsgHdr&) { VnImageListRelease(VN_ART_PROFESSION_BUTTONS); }
    // Places the children by their codes, so the order here is independent of the order in which
    // OnCreate made them. Any child added to the page needs an entry here as well.
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.AddFrame(VN_UNLOCK_SKILL_CODE_HELP, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)->SetMargins(8, 8, 8, 4);
        layout.AddFrame(VN_UNLOCK_SKILL_CODE_BALANCE, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(8, 4, 8, 4);
        layout.BeginRow(CLayout::PLACE_NEAR, CLayout::PLACE_NEAR, true);
        for (uint32_t b = 0; b < VN_SKILL_PROF_BUTTONS; ++b)
            layout.AddFrame(VN_UNLOCK_SKILL_CODE_PROF_FIRST + b, CLayout::PLACE_NEAR, CLayout::PLACE_CENTER, true)
                ->SetDims({32, 32}, CLayout::DIMS_FIXED);
        layout.EndGroup();
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        CLayout::SizeNode* exit = layout.AddFrame(VN_UNLOCK_SKILL_CODE_EXIT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
        exit->SetMargins(4, 4, 8, 4);
        exit->SetDims({80, 26}, CLayout::DIMS_MIN);
        CLayout::SizeNode* unlock = layout.AddFrame(VN_UNLOCK_SKILL_CODE_UNLOCK, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true);
        unlock->SetMargins(4, 4, 4, 4);
        unlock->SetDims({80, 26}, CLayout::DIMS_MIN);
        layout.AddFrame(VN_UNLOCK_SKILL_CODE_COST, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)->SetMargins(8, 4, 4, 4);
        layout.EndGroup();
        layout.AddFrame(VN_UNLOCK_SKILL_CODE_SUMMARY, CLayout::PLACE_FILL, CLayout::PLACE_NEAR, true)
            ->SetMargins(8, 4, 8, 4);
        layout.AddFrame(VN_UNLOCK_SKILL_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(8, 8, 8, 4);
        layout.EndGroup();
    }

    // Profession ids without a name have text id 0, in which case VN_TEXT_NONE is put into the
    // title instead. The cast drops const only because FrameSend takes a plain pointer.
    void SetTitle(uint32_t profession) {
        const uint32_t name = ConstCharGetProfessionTextId(profession);
        FrameSend(Child(VN_UNLOCK_SKILL_CODE_LIST), VN_SKILLS_MSG_TITLE,
                  const_cast<char16_t*>(TextEncode(kTextTitle, {TextParam::Coded(TEXT_PARAM_CODED1,
                                                                                 TextEncodeId(name ? name : VN_TEXT_NONE))})),
                  nullptr);
    }
    void Selection(uint32_t selection[2]) const {
        // Cleared first, so that if the list writes nothing the caller reads skill 0, which the
        // page treats as no selection.
        selection[0] = selection[1] = 0;
        FrameSend(Child(VN_UNLOCK_SKILL_CODE_LIST), VN_SKILLS_MSG_GET_SELECTION, nullptr, selection);
    }
    // Tells both the summary and the cost line about the kind, so they speak of the same cost. The
    // cost itself is sent only when there is one; for VN_COST_KIND_NONE the line is hidden and the
    // cost argument is ignored.
    void ShowCost(uint32_t kind, uint32_t cost) {
        FrameSend(Child(VN_UNLOCK_SKILL_CODE_SUMMARY), VN_SUMMARY_MSG_COST_KIND, Value(kind), nullptr);
        const FrameId line = Child(VN_UNLOCK_SKILL_CODE_COST);
        FrameSend(line, VN_REWARD_MSG_SET_KIND, Value(kind), nullptr);
        if (kind != VN_COST_KIND_NONE)
            FrameSend(line, VN_REWARD_MSG_SET_COST, Value(cost), nullptr);
        FrameShow(line, kind != VN_COST_KIND_NONE);
    }
    // Works out the cost of the selected skill and passes it on before it calls Refresh, because
    // Refresh asks the cost line whether that cost can be paid. In the other order the button
    // would be judged by the previous skill's cost.
    void OnSelection() {
        uint32_t selection[2];
        Selection(selection);
        // The SKILLS test guards the table read below. An unlocked skill is treated like no
        // selection, so its cost stays hidden.
        if (!selection[0] || (selection[1] & 1) || selection[0] >= SKILLS) {
            ShowCost(VN_COST_KIND_NONE, 0);
        } else {
            // A skill with flag 0x4 gives kind 3 and 3000 points; any other gives kind 2 and 1000.
            const uint32_t kind = VnSkillUnlockCostKind(ConstSkillGetData(selection[0])->flags);
            ShowCost(kind, VnSkillUnlockCost(kind));
        }
        Refresh();
    }
    // The one place that enables the unlock button. It must be called after anything that changes
    // the selection, the balance or the pending flag.
    void Refresh() {
        uint32_t selection[2];
        Selection(selection);
        // Stays 0 when nothing is selected or the skill is already unlocked, and then the cost
        // line is not asked at all.
        uint32_t affordable = 0;
        if (selection[0] && !(selection[1] & 1))
            FrameSend(Child(VN_UNLOCK_SKILL_CODE_COST), VN_REWARD_MSG_AFFORDABLE, nullptr, &affordable);
        FrameEnable(Child(VN_UNLOCK_SKILL_CODE_UNLOCK), !m_transactionPending && affordable);
    }
    // The checked profession button shows its pressed picture.
    void ShowPressed() {
        VnImageListShowGroup(m_frameId, VN_UNLOCK_SKILL_CODE_PROF_FIRST, VN_SKILL_PROF_BUTTONS,
                             VN_ART_PROFESSION_BUTTONS,
                             [](uint32_t b) { return VnProfessionImageIndex(VnSkillProfButtonProfession(b)); });
    }
    // Empties the list and hides the cost before asking the server, so skills of the former
    // profession can't be selected while the answer is on its way.
    void OnProfession(uint32_t button) {
        ShowPressed();
        const uint32_t profession = VnSkillProfButtonProfession(button);
        FrameSend(Child(VN_UNLOCK_SKILL_CODE_LIST), VN_SKILLS_MSG_CLEAR, nullptr, nullptr);
        ShowCost(VN_COST_KIND_NONE, 0);
        Refresh();
        // The profession goes into bits 16 to 23 and the low 16 bits stay free for a skill id,
        // which is what Unlock puts there. Profession 10 adds 0xA0000.
        VnWorldGet().sendUnlockRequest(VN_UNLOCK_SKILL_SERVICE | (profession & 0xFF) << 16);
        SetTitle(profession);
    }
    // Filters out ids past the skill table before the lookup of the variant, then lists the skill
    // under the id it is shown by.
    void Add(uint32_t skill, uint32_t marks) {
        if (!VnSkillKnown(skill))
            return;
        const uint32_t entry[2] = {VnSkillShown(skill), marks};
        FrameSend(Child(VN_UNLOCK_SKILL_CODE_LIST), VN_SKILLS_MSG_ADD, const_cast<uint32_t*>(entry), nullptr);
    }
    void OnList(const CharMsgListsFlag& lists) {
        // The same message can carry lists for other services, which must not replace the skills
        // shown here.
        if (lists.byte != CHAR_TRANSACTION_UNLOCK_SKILL)
            return;
        FrameSend(Child(VN_UNLOCK_SKILL_CODE_LIST), VN_SKILLS_MSG_CLEAR, nullptr, nullptr);
        // The pointer is tested along with the count, so a count without a list adds nothing.
        for (uint32_t i = 0; i < lists.count0 && lists.list0; ++i)
            Add(lists.list0[i], kMarkUnlocked);
        for (uint32_t i = 0; i < lists.count1 && lists.list1; ++i)
            Add(lists.list1[i], 0);
        // The old selection may have gone with the old entries, so cost and button are worked out
        // again.
        OnSelection();
    }
    // Marks a skill that became unlocked while the page is open. The list holds skills under their
    // shown ids, so the id is mapped first, and a skill the list doesn't hold, such as one of
    // another profession, is left alone.
    void OnUnlocked(uint32_t skill) {
        if (!VnSkillKnown(skill))
            return;
        const FrameId list = Child(VN_UNLOCK_SKILL_CODE_LIST);
        const uint32_t shown = VnSkillShown(skill);
        uint32_t holds = 0;
        FrameSend(list, VN_SKILLS_MSG_HOLDS, Value(shown), &holds);
        if (!holds)
            return;
        // The mark is changed by taking the entry out and adding it again. Add maps the id once
        // more, which does no harm: a shown variant carries the variant flag and so maps to
        // itself.
        FrameSend(list, VN_SKILLS_MSG_REMOVE, Value(shown), nullptr);
        Add(shown, kMarkUnlocked);
        OnSelection();
    }
    void Unlock() {
        uint32_t selection[2];
        Selection(selection);
        if (m_transactionPending || !selection[0])
            return;
        // Turns the shown id back into the one the server is asked for: if the list shows variant
        // 1201 of skill 1200, the request names 1200.
        VnWorldGet().sendUnlockRequest(VN_UNLOCK_SKILL_SERVICE + (VnSkillRequested(selection[0]) & 0xFFFF));
        // Set together with the disabled button, so a further click before the reply has no
        // effect.
        m_transactionPending = true;
        FrameEnable(Child(VN_UNLOCK_SKILL_CODE_UNLOCK), false);
    }
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        const uint32_t code = rec->childCode;
        // The profession buttons are a range of codes, so they are handled ahead of the switch.
        // Their other notifications are swallowed with 1 too.
        if (code >= VN_UNLOCK_SKILL_CODE_PROF_FIRST && code < VN_UNLOCK_SKILL_CODE_PROF_FIRST + VN_SKILL_PROF_BUTTONS) {
            if (rec->notifyId == CTL_BTN_NOTIFY_CHECKED)
                OnProfession(code - VN_UNLOCK_SKILL_CODE_PROF_FIRST);
            return 1;
        }
        switch (code) {
        case VN_UNLOCK_SKILL_CODE_LIST:
            if (rec->notifyId == VN_SKILLS_NOTIFY_SELECTION)
                OnSelection();
            return 1;
        case VN_UNLOCK_SKILL_CODE_UNLOCK:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Unlock();
            return 1;
        case VN_UNLOCK_SKILL_CODE_EXIT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case CHAR_MSG_STAT:
            // The data of this message is the statistic's number itself, not a pointer to it. Only
            // a change of the reward points can alter what is affordable here.
            if (uint32_t(reinterpret_cast<uintptr_t>(data)) == VN_STAT_REWARD_POINTS)
                Refresh();
            break;
        case CHAR_MSG_LISTS_FLAG:
            if (data)
                OnList(*static_cast<const CharMsgListsFlag*>(data));
            break;
        case VN_MSG_SKILL_UNLOCKED:
            if (data)
                OnUnlocked(*static_cast<const uint32_t*>(data));
            break;
        case UI_MSG_TRANSACTION_FAILED:
        case UI_MSG_TRANSACTION_DONE:
            // Gets the address of the pending flag, so the flag can change during the call;
            // Refresh then reads the new value.
            if (VnPageOnReply(m_frameId, hdr.msgId, data, kReplies, &m_transactionPending))
                Refresh();
            break;
        default:
            break;
        }
        // Handled messages are passed on to the base as well, so the cases above end in break and
        // don't return.
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t VnUnlockSkillProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<UnlockSkillPage>(hdr, data, out);
}

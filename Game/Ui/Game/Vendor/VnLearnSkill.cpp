// The skill trainer's page (see VnPages.h): the offered skills, those the
// character has marked, the price of the next skill in gold and a skill
// point, and the accept button, which sends the learn request (the service
// in the top byte) and waits for the skill to arrive. On maps with skill
// variants the list shows the variants and the request names the base
// skill. The trainer's record is server data: skills past the skill table
// are skipped with a log line.
#include "Game/Ui/Game/Vendor/VnPages.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Vendor/VnFrame.h"
#include "Game/Ui/Game/Vendor/VnItem.h"
#include "Game/Ui/Game/Vendor/VnUnlockControls.h"
#include "Game/Ui/Game/Vendor/VnUnlockRules.h"
#include "Game/Ui/Game/Vendor/VnWorld.h"

namespace {

constexpr uint32_t kTextAccept = 1039, kTextClose = 967, kTextCost = 1047;
constexpr uint32_t kMarkOffered = 4, kMarkOwned = 3;
constexpr uint32_t kSkillNotReMarked = 3;  // its entry keeps its marks when it arrives
constexpr VnPageReplyRule kReplies = {CHAR_TRANSACTION_LEARN_SKILL, VN_LEARN_CODE_BOX, 0};

class LearnSkillPage : public CtlInstance {
public:
    // The skill whose learn request is unanswered, or 0 for none. It holds the base skill without
    // the service byte, so it can be compared directly with the id in the skill-added broadcast.
    // While it is set, Learn sends nothing and the accept button stays disabled.
    uint32_t m_transactionSkillId = 0;
    bool m_waiting = false;
    // Decided once from the map when the page is created; it must be the same for filling the list
    // and for finding entries in it later.
    bool m_variants = false;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    // Creates the children, fills the list, registers for the broadcasts and only then refreshes,
    // since Refresh reads the list's selection and writes to the button and the cost text.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t param) {
        const auto* service = reinterpret_cast<const VendorService*>(param);
        ASSERTMSG(service && service->service == CHAR_TRANSACTION_LEARN_SKILL,
                  "service.service == CHAR_TRANSACTION_LEARN_SKILL");
        const FrameId f = hdr.frameId;
        const VnWorld& w = VnWorldGet();
        m_variants = VnSkillVariantMode(w.mapFlags(), w.mapType());
        CtlBtnSetCodedText(FrameCreate(f, 0x440000, VN_LEARN_CODE_ACCEPT, UiCtlBtnProc, 0, u"BtnAccept"),
                           TextEncodeId(kTextAccept));
        CtlBtnSetCodedText(FrameCreate(f, 0x440000, VN_LEARN_CODE_CANCEL, UiCtlBtnProc, 0, u"BtnCancel"),
                           TextEncodeId(kTextClose));
        const FrameId list = FrameCreate(f, 0, VN_LEARN_CODE_LIST, VnSkillListProc, 0, u"ListStock");
        CtlTextMlSetThirdColor(FrameCreate(f, 0, VN_LEARN_CODE_COST, CtlTextMlProc, 0, u"TxtCost"), VN_COLOR_NORMAL);
        // The count is in pairs, each a skill id followed by its offered flag: a count of 3 reads
        // words 0 to 5. A null array leaves the list empty.
        for (uint32_t i = 0; i < service->count && service->skillPairs; ++i) {
            const uint32_t skill = service->skillPairs[2 * i];
            // Must come before ConstSkillGetData, because the id is server data and may lie past
            // the skill table.
            if (!VnSkillKnown(skill))
                continue;
            uint32_t marks = service->skillPairs[2 * i + 1] ? kMarkOffered : 0;
            // Ownership is tested with the base skill, not the variant shown. A repeatable skill
            // never gets the owned mark here, so it can be learnt again. An offered skill that is
            // already owned ends up with 4 | 3 = 7.
            if (!(ConstSkillGetData(skill)->flags & VN_SKILL_FLAG_REPEATABLE) && w.hasSkill(skill))
                marks |= kMarkOwned;
            const uint32_t shown = m_variants ? VnSkillShown(skill) : skill;
            const uint32_t entry[2] = {shown, marks};
            FrameSend(list, VN_SKILLS_MSG_ADD, const_cast<uint32_t*>(entry), nullptr);
        }
        // Events after which the accept button or the price may be out of date: a skill arriving,
        // a changed stat, a failed request and a change of gold.
        const uint32_t broadcasts[] = {VN_MSG_SKILL_ADDED, CHAR_MSG_STAT, UI_MSG_TRANSACTION_FAILED,
                                       ITEM_BROADCAST_GOLD};
        for (uint32_t msg : broadcasts)
            FrameRegisterMsg(f, msg);
        FrameApplyForm(f, u"VnLearnSkill");
        Refresh();
    }
    void BuildLayout(Ui::CLayout& layout) override {
        using Ui::CLayout;
        layout.BeginColumn(CLayout::PLACE_FILL, CLayout::PLACE_FILL, true);
        layout.BeginRow(CLayout::PLACE_FILL, CLayout::PLACE_FAR, true);
        layout.AddFrame(VN_LEARN_CODE_COST, CLayout::PLACE_FILL, CLayout::PLACE_CENTER, true)->SetMargins(8, 4, 4, 4);
        layout.AddFrame(VN_LEARN_CODE_CANCEL, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 8, 4);
        layout.AddFrame(VN_LEARN_CODE_ACCEPT, CLayout::PLACE_FAR, CLayout::PLACE_CENTER, true)->SetMargins(4, 4, 4, 4);
        layout.EndGroup();
        layout.AddFrame(VN_LEARN_CODE_LIST, CLayout::PLACE_FILL, CLayout::PLACE_FILL, true)->SetMargins(8, 8, 8, 4);
        layout.EndGroup();
    }

    // Cleared before asking, so a list that writes nothing reads as no selection.
    void Selection(uint32_t selection[2]) const {
        selection[0] = selection[1] = 0;
        FrameSend(Child(VN_LEARN_CODE_LIST), VN_SKILLS_MSG_GET_SELECTION, nullptr, selection);
    }
    // Recomputes the price and the accept button from the current state, and is called after every
    // event that can affect them. The price follows from the skill points already spent, so it can
    // change with each skill learnt.
    void Refresh() {
        const VnWorld& w = VnWorldGet();
        const uint32_t freePoints = w.stat(VN_STAT_FREE_SKILL_POINTS);
        const uint32_t price = CharDataSkillPrice(VnSkillPointsSpent(w.stat(VN_STAT_SKILL_POINTS), freePoints));
        uint32_t selection[2];
        Selection(selection);
        // Accepting needs a selected skill, no request under way, enough gold and a free skill
        // point. Bit 0 of the selection's second word also refuses it: kMarkOwned (3) has that
        // bit, kMarkOffered (4) does not, so an entry marked 7 is refused and one marked 4 is not.
        FrameEnable(Child(VN_LEARN_CODE_ACCEPT), selection[0] && !m_transactionSkillId && !(selection[1] & 1) &&
                                                    w.gold() >= price && freePoints != 0);
        TextBuffer cost;
        VnFormatCost(&cost, price, 1, true);
        CtlTextMlSetCodedText(Child(VN_LEARN_CODE_COST),
                              TextEncode(kTextCost, {TextParam::Coded(TEXT_PARAM_CODED1, cost.words.Ptr())}));
    }
    void Learn() {
        uint32_t selection[2];
        Selection(selection);
        if (m_transactionSkillId || !selection[0])
            return;
        // A variant is learnt under its base skill.
        const uint32_t skill = VnSkillRequested(selection[0]);
        // The service goes into the request only; the id remembered below stays bare, or the
        // arriving skill would never match it.
        VnWorldGet().sendUnlockRequest(skill | VN_SKILL_LEARN_SERVICE);
        m_transactionSkillId = skill;
        m_waiting = true;
        FrameEnable(Child(VN_LEARN_CODE_ACCEPT), false);
    }
    // Runs for any skill the character gains, not just the one requested here. An entry in the
    // list is removed and added again with the owned mark alone, which drops its offered mark.
    void OnSkillAdded(uint32_t skill) {
        if (skill != kSkillNotReMarked && VnSkillKnown(skill)) {
            const FrameId list = Child(VN_LEARN_CODE_LIST);
            const uint32_t shown = m_variants ? VnSkillShown(skill) : skill;
            uint32_t holds = 0;
            FrameSend(list, VN_SKILLS_MSG_HOLDS, reinterpret_cast<void*>(uintptr_t(shown)), &holds);
            // Without this test, a skill gained elsewhere that this trainer does not list would be
            // added to the list.
            if (holds) {
                FrameSend(list, VN_SKILLS_MSG_REMOVE, reinterpret_cast<void*>(uintptr_t(shown)), nullptr);
                const uint32_t entry[2] = {shown, kMarkOwned};
                FrameSend(list, VN_SKILLS_MSG_ADD, const_cast<uint32_t*>(entry), nullptr);
            }
        }
        // Stands outside the test above, so a request for kSkillNotReMarked is completed as well.
        // The check for a nonzero id keeps an id of 0 from matching when no request is under way.
        if (skill && skill == m_transactionSkillId) {
            m_transactionSkillId = 0;
            m_waiting = false;
            VnWorldGet().playSound(VN_SOUND_BUY);
        }
        Refresh();
    }
    // Notifications from the list and the two buttons count as handled even when their code is of
    // no interest; those from other children go to the base.
    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case VN_LEARN_CODE_LIST:
            if (rec->notifyId == VN_SKILLS_NOTIFY_SELECTION)
                Refresh();
            return 1;
        case VN_LEARN_CODE_ACCEPT:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                Learn();
            return 1;
        case VN_LEARN_CODE_CANCEL:
            if (rec->notifyId == CTL_BTN_NOTIFY_CLICK)
                VnPageClose(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }
    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case VN_MSG_SKILL_ADDED:
            if (data)
                OnSkillAdded(*static_cast<const uint32_t*>(data));
            break;
        case CHAR_MSG_STAT:
            // The stat's number is the pointer value itself, not something it points to.
            if (uint32_t(reinterpret_cast<uintptr_t>(data)) == VN_STAT_FREE_SKILL_POINTS)
                Refresh();
            break;
        case ITEM_BROADCAST_GOLD:
            Refresh();
            break;
        case UI_MSG_TRANSACTION_FAILED:
            // Once the failure is accepted as the reply to this page's request, the pending skill
            // must be cleared before the refresh, or the accept button would stay disabled and the
            // player could not try again.
            if (VnPageOnReply(m_frameId, hdr.msgId, data, kReplies, &m_waiting)) {
                m_transactionSkillId = 0;
                Refresh();
            }
            break;
        default:
            break;
        }
        return FrameCallBase(hdr, data, out);
    }
};

}  // namespace

int32_t VnLearnSkillProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<LearnSkillPage>(hdr, data, out);
}

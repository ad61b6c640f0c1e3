// The skill capture window.
#include "Game/Ui/Game/GmSkCapture.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlFrameList.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharProf.h"
#include "Game/Char/CharRelay.h"
#include "Game/Char/CharReq.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Const/ConstChar.h"
#include "Game/Const/ConstMission.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiPlaces.h"

#include <algorithm>

namespace {

// Builds a window from one server offer and turns the player's choice into at most one answer.
// OnCreate reads the offer, creates the child frames and fills the skill list; from then on the
// list holds the entries and the selection, and UpdateCapture derives the capture button's state
// from them. Button clicks and selection changes arrive in OnNotify, closing and messages about
// owned skills or the offer's end in OnMessage, and whatever is sent goes through Answer.
// Character data and sending pass through the function table s_world, skill rows through
// GmSkWorldGet.
constexpr uint32_t BUTTON_STYLES = 0x440000, BOSS_ITEM_STYLES = 0x80000;
constexpr uint32_t TEXT_STYLE_INTRO = 8;
constexpr float BUTTON_WIDTH = 120, BOSS_INDENT = 20;

// Carries a plain number in the pointer parameter of FrameSend; the result is not an address to
// read from.
void* Value(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

uint32_t DefaultOwnedCopies(uint32_t skill) {
    return CharSkillInvGetCopies(CharCliCtx().skillBar, skill);
}
uint32_t DefaultAllowedMask() {
    return GmSkWorldGet().allowedMask();
}
void DefaultProfessions(uint32_t* primary, uint32_t* secondary) {
    const uint32_t agent = CharCliAgentGetControlled();
    *primary = CharCliAgentGetPrimaryProfession(agent);
    *secondary = CharProfGetSecondary(CharCliCtx().prof, agent);
}
void DefaultSendCapture(uint32_t skill) {
    CharCliSendCaptureSkill(skill);
}
void DefaultSendCancel() {
    CharCliSendCaptureCancel();
}
// The functions are matched to the fields of GmSkCaptureWorld by position, so a change of the
// field order there has to be repeated here.
const GmSkCaptureWorld kDefaultWorld = {DefaultOwnedCopies, DefaultAllowedMask, CharCliAgentGetControlled,
                                        CharCliAgentGetName, DefaultProfessions, DefaultSendCapture,
                                        DefaultSendCancel};
// Shared by all capture windows and never null, because GmSkCaptureSetWorld turns null into the
// defaults; callers use it without a test.
const GmSkCaptureWorld* s_world = &kDefaultWorld;

// A profession outside the table gets the placeholder text, so the text id lookup is not called
// with an index past CHAR_PROFESSIONS.
TextCodedString ProfessionName(uint32_t profession) {
    return TextEncodeId(profession < CHAR_PROFESSIONS ? ConstCharGetProfessionTextId(profession) : GM_SK_TEXT_NONE);
}

class Capture : public CtlInstance {
public:
    // Set by the first answer and never reset, so a later click or close sends nothing more.
    bool m_answered = false;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    FrameId Skills() const { return Child(GM_SK_CAPTURE_CODE_SKILLS); }

    // The order matters: the skill list is filled before the status line, which needs both counts,
    // and UpdateCapture comes last because it reads the list and sets the button. The offer is
    // used only during this call and no pointer to it is kept, so the caller may let go of it
    // afterwards.
    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        const auto* offer = reinterpret_cast<const CharMsgDualList*>(createParam);
        ASSERTMSG(offer, "msg.createParam");
        const FrameId f = hdr.frameId;
        const FrameId capture = FrameCreate(f, BUTTON_STYLES, GM_SK_CAPTURE_CODE_CAPTURE, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(capture, TextEncodeId(GM_SK_CAPTURE_TEXT_CAPTURE));
        const FrameId refuse = FrameCreate(f, BUTTON_STYLES, GM_SK_CAPTURE_CODE_REFUSE, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(refuse, TextEncodeId(GM_SK_CAPTURE_TEXT_REFUSE));
        const FrameId bosses = FrameCreate(f, 0, GM_SK_CAPTURE_CODE_BOSSES, CtlFrameListProc, 0, nullptr);
        // The server names the bosses; an offer without any simply lists none.
        const uint32_t bossCount = offer->list1 ? offer->count1 : 0;
        if (!bossCount)
            LogWrite(LOG_ERROR, "Skill capture: an offer without bosses");
        for (uint32_t i = 0; i < bossCount; ++i) {
            const FrameId item = CtlFrameListAddItem(bosses, BOSS_ITEM_STYLES, i, CtlTextMlProc, 0);
            const TextCodedString name = s_world->agentName(offer->list1[i]);
            // An agent without a name still gets a line, with the placeholder text, so the list
            // has as many items as the offer has bosses.
            CtlTextMlSetCodedText(item, name ? name : TextEncodeId(GM_SK_TEXT_NONE));
        }
        const FrameId list = FrameCreate(f, 0, GM_SK_CAPTURE_CODE_SKILLS, GmCtlSkListProc, 0, nullptr);
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_REBUILD_FLAGS, Value(0), nullptr);
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_AGENT, Value(s_world->controlledAgent()), nullptr);
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_PREF_TYPE, Value(0), nullptr);
        uint32_t primary = 0, secondary = 0;
        s_world->playerProfessions(&primary, &secondary);
        std::u16string header;
        // Secondary 0 means there is none; that and a value past the table both lead to the title
        // with one profession.
        if (secondary && secondary < CHAR_PROFESSIONS) {
            // Copied into a string of its own, so its characters stay valid while the second name
            // is encoded.
            const std::u16string first = ProfessionName(primary);
            header = TextEncode(GM_SK_CAPTURE_TEXT_TWO_PROFESSIONS,
                                {TextParam::Coded(TEXT_PARAM_CODED1, first.c_str()),
                                 TextParam::Coded(TEXT_PARAM_CODED1 + 1, ProfessionName(secondary))});
        } else {
            header = TextEncode(GM_SK_CAPTURE_TEXT_ONE_PROFESSION, {TextParam::Coded(TEXT_PARAM_CODED1, ProfessionName(primary))});
        }
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_TITLE, const_cast<char16_t*>(header.c_str()), nullptr);
        uint32_t offered = 0, owned = 0;
        const uint32_t skillCount = offer->list0 ? offer->count0 : 0;
        for (uint32_t i = 0; i < skillCount; ++i) {
            const uint32_t skill = offer->list0[i];
            // Skipped before the counters, so the status line reflects only skills that are shown.
            // Offering 5, 6, 7 and 9999, with 5 owned and 9999 without a row, gives offered 3 and
            // owned 1, which is the text asking for a choice.
            if (!skill || !GmSkWorldGet().skillData(skill)) {
                LogWrite(LOG_ERROR, "Skill capture: offered skill %u has no table row; left out", skill);
                continue;
            }
            const bool isOwned = s_world->ownedCopies(skill) != 0;
            // An owned skill stays in the list but carries the grey flag, which UpdateCapture
            // checks to keep the button disabled.
            const GmCtlSkListEntryRec entry = {skill, isOwned ? GM_SK_CAPTURE_OWNED_FLAGS : 0};
            FrameSend(list, GM_CTL_SKILL_LIST_MSG_ADD_ENTRY, const_cast<GmCtlSkListEntryRec*>(&entry), nullptr);
            ++offered;
            owned += isOwned;
        }
        const FrameId intro = FrameCreate(f, 0, GM_SK_CAPTURE_CODE_TEXT, CtlTextMlProc, 0, nullptr);
        FrameSetTextStyle(intro, TEXT_STYLE_INTRO);
        CtlTextMlSetCodedText(intro, TextEncodeId(GM_SK_CAPTURE_TEXT_INTRO));
        const FrameId status = FrameCreate(f, 0, GM_SK_CAPTURE_CODE_STATUS, CtlTextMlProc, 0, nullptr);
        CtlTextMlSetCodedText(status, TextEncodeId(GmSkCaptureStatusText(offered, owned)));
        // Each message registered here has its counterpart in OnDestroy; keep the two lists the
        // same.
        FrameRegisterMsg(f, CHAR_MSG_SKILL_OWNED);
        FrameRegisterMsg(f, CHAR_MSG_DUAL_NONE);
        FrameRegisterMsg(f, FRAME_MSG_TICK);
        UpdateCapture();
    }
    void OnDestroy(const FrameMsgHdr& hdr) {
        FrameUnregisterMsg(hdr.frameId, CHAR_MSG_SKILL_OWNED);
        FrameUnregisterMsg(hdr.frameId, CHAR_MSG_DUAL_NONE);
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
    }

    // The scripts that drive the client under a virtual display read where
    // the offered skills and the buttons are ("Skill capture: place Skill88
    // 500 300"), then "Skill capture: places logged", when they change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        GmCtlSkListAddPlaces(Skills(), &places);
        UiPlaceAdd(&places, FrameGetChild(m_frameId, GM_SK_CAPTURE_CODE_CAPTURE), "Capture");
        UiPlaceAdd(&places, FrameGetChild(m_frameId, GM_SK_CAPTURE_CODE_REFUSE), "Refuse");
        UiPlacesLogChanges("Skill capture", std::move(places), &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }
    // Kept from one tick to the next, since UiPlacesLogChanges needs the earlier places to notice
    // a change.
    std::vector<std::string> m_places;

    GmCtlSkListEntryRec Selection() const {
        // Zeroed first, so skillId stays 0 when the list has nothing selected to write.
        GmCtlSkListEntryRec selection{};
        FrameSend(Skills(), GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
        return selection;
    }

    // Must run after each change of the selection or of the selected entry's flags. With no
    // selection, no table row or a greyed entry, the button is disabled without a tooltip; only a
    // locked campaign gets one with the reason.
    void UpdateCapture() {
        const FrameId button = Child(GM_SK_CAPTURE_CODE_CAPTURE);
        const GmCtlSkListEntryRec selection = Selection();
        const ConstSkillData* data = selection.skillId ? GmSkWorldGet().skillData(selection.skillId) : nullptr;
        if (!data || (selection.flags & GM_CTL_SKILL_ENTRY_FLAG_GREY)) {
            FrameEnable(button, false);
            FrameClearTooltip(button);
            return;
        }
        // The shift binds tighter than the &, so this tests bit number campaign of the mask. With
        // mask 3, campaign 1 gives 3 >> 1 = 1 and is allowed, campaign 4 gives 3 >> 4 = 0 and is
        // locked. A shift by 32 or more would be undefined, so the range test must stay first.
        const bool allowed = data->campaign < 32 && (s_world->allowedMask() >> data->campaign & 1);
        FrameEnable(button, allowed);
        if (allowed) {
            // Removes the reason that an earlier selection of a locked skill may have left.
            FrameClearTooltip(button);
            return;
        }
        const std::u16string name = TextEncodeId(data->nameTextId);
        const TextCodedString tip = TextEncode(GM_SK_CAPTURE_TEXT_CAMPAIGN_LOCKED,
                                               {TextParam::Coded(TEXT_PARAM_CODED1, name.c_str()),
                                                TextParam::Coded(TEXT_PARAM_CODED1 + 1,
                                                                 TextEncodeId(ConstChapterGetTextId(data->campaign)))});
        // The size is in bytes and includes the terminator, hence the + 1 before the
        // multiplication.
        FrameSetTooltip(button, 0, UiTipProc, uintptr_t(tip), (TextCodedLength(tip) + 1) * sizeof(TextWord));
    }

    // One answer per window: a capture, or the refusal.
    void Answer(uint32_t skill) {
        if (m_answered)
            return;
        m_answered = true;
        // Skill 0 stands for the refusal; no real choice collides with it, because OnCreate leaves
        // id 0 out of the list.
        if (skill)
            s_world->sendCapture(skill);
        else
            s_world->sendCancel();
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case GM_SK_CAPTURE_CODE_CAPTURE:
            // Only this notification acts; the button's others are consumed by the return of 1
            // without effect.
            if (rec->notifyId == FRAME_NOTIFY_EX) {
                const GmCtlSkListEntryRec selection = Selection();
                // Holds because UpdateCapture enables the button only while a skill is selected.
                // The selection is read again at the click and is not stored in the window.
                ASSERTMSG(selection.skillId, "selection.skillId");
                Answer(selection.skillId);
                // The answer goes out first and the frame is destroyed last; no member is used
                // after this call.
                FrameDestroy(m_frameId);
            }
            return 1;
        case GM_SK_CAPTURE_CODE_REFUSE:
            if (rec->notifyId == FRAME_NOTIFY_EX) {
                Answer(0);
                FrameDestroy(m_frameId);
            }
            return 1;
        case GM_SK_CAPTURE_CODE_SKILLS:
            if (rec->notifyId == GM_CTL_SKILL_LIST_NOTIFY_SELECTION)
                UpdateCapture();
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }

    // Works inward from both ends of the height: the buttons and the status line raise bottom from
    // 0, the intro and the bosses lower top from h, and the skill list takes what is left between
    // them.
    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        if (!rec || rec->clientWidth <= 0 || rec->clientHeight <= 0)
            return FrameCallBase(hdr, rec, nullptr);
        const float w = rec->clientWidth, h = rec->clientHeight;
        const float f = 16;
        float buttons = 0;
        float right = w;
        // Placed from the right edge leftwards, so the order of the codes is the order on screen:
        // in a width of 400, Refuse starts at x 280 and Capture at 160.
        for (uint32_t code : {GM_SK_CAPTURE_CODE_REFUSE, GM_SK_CAPTURE_CODE_CAPTURE}) {
            const FrameId button = Child(code);
            const float bh = FrameMeasure(button, {BUTTON_WIDTH, h}).y;
            right -= BUTTON_WIDTH;
            FrameSetRect(button, {right, 0}, {BUTTON_WIDTH, bh});
            // The taller button sets the height of the row, so the status line overlaps neither.
            buttons = std::max(buttons, bh);
        }
        float bottom = buttons;
        const FrameId status = Child(GM_SK_CAPTURE_CODE_STATUS);
        const float sh = FrameMeasure(status, {w, h}).y;
        FrameSetRect(status, {0, bottom}, {w, sh});
        bottom += sh;
        float top = h;
        const FrameId intro = Child(GM_SK_CAPTURE_CODE_TEXT);
        const float ih = FrameMeasure(intro, {w, h}).y;
        top -= ih;
        FrameSetRect(intro, {0, top}, {w, ih});
        const FrameId bosses = Child(GM_SK_CAPTURE_CODE_BOSSES);
        const float bh = FrameMeasure(bosses, {w - BOSS_INDENT, h}).y;
        top -= bh;
        FrameSetRect(bosses, {BOSS_INDENT, top}, {std::max(w - BOSS_INDENT, 0.0f), bh});
        // Leaves a gap of 16 between the bosses and the skill list.
        top -= f;
        // When the other parts need more than the full height, top ends up below bottom; the list
        // then gets height 0 rather than a negative one.
        FrameSetRect(Skills(), {0, bottom}, {w, std::max(top - bottom, 0.0f)});
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case FRAME_MSG_CLOSE:
            // Has no effect if an answer was already given; it runs before the base handles the
            // close, while the window still exists.
            Answer(0);
            return FrameCallBase(hdr, data, out);
        case CHAR_MSG_SKILL_OWNED:
            if (const auto* msg = static_cast<const CharMsgSkillCopies*>(data)) {
                uint32_t copies = 0;
                FrameSend(Skills(), GM_CTL_SKILL_LIST_MSG_GET_COPY_COUNT, Value(msg->skill), &copies);
                // A count of 0 means that this window does not list the skill, so news about other
                // skills changes nothing.
                if (copies) {
                    // Read before the entry is removed, because the removal can take the selection
                    // with it. The entry is replaced by one with the owned flags, and the old
                    // choice is selected again afterwards.
                    const GmCtlSkListEntryRec selection = Selection();
                    FrameSend(Skills(), GM_CTL_SKILL_LIST_MSG_REMOVE_ENTRY, Value(msg->skill), nullptr);
                    const GmCtlSkListEntryRec entry = {msg->skill, GM_SK_CAPTURE_OWNED_FLAGS};
                    FrameSend(Skills(), GM_CTL_SKILL_LIST_MSG_ADD_ENTRY, const_cast<GmCtlSkListEntryRec*>(&entry),
                              nullptr);
                    if (selection.skillId)
                        FrameSend(Skills(), GM_CTL_SKILL_LIST_MSG_SELECT, Value(selection.skillId), nullptr);
                    // If the learned skill is the selected one, its new grey flag now disables the
                    // capture button.
                    UpdateCapture();
                }
            }
            return FrameCallBase(hdr, data, out);
        case CHAR_MSG_DUAL_NONE:
            // Destroys the window without closing it, so the refusal of the close branch is not
            // sent for an offer that has ended.
            FrameDestroy(m_frameId);
            return 1;
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

void GmSkCaptureSetWorld(const GmSkCaptureWorld* world) {
    // Stores the pointer and not a copy, so the table must outlive its use by the windows.
    s_world = world ? world : &kDefaultWorld;
}

uint32_t GmSkCaptureStatusText(uint32_t offered, uint32_t owned) {
    // Tested first: with 0 offered and 0 owned, the comparison below would be true and report that
    // all are owned.
    if (!offered)
        return GM_SK_CAPTURE_TEXT_NONE_OFFERED;
    return owned >= offered ? GM_SK_CAPTURE_TEXT_ALL_OWNED : GM_SK_CAPTURE_TEXT_CHOOSE;
}

int32_t GmSkCaptureProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Capture>(hdr, data, out);
}

// The skill tome window.
#include "Game/Ui/Game/GmSkTome.h"

#include "Base/Rtl/Log.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlTextMlCtl.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Account/AcctCli.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharProf.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Const/ConstChar.h"
#include "Game/Item/ItemCli.h"
#include "Game/Item/ItemReq.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Game/Controls/GmCtlSkList.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiPlaces.h"

#include <algorithm>

namespace {

// Lists the unlocked skills that match a tome's profession and elite kind, and uses the tome on
// the one selected. OnCreate copies and checks the offer, builds the children and calls Fill,
// which takes its skills from GmSkTomeSkills and ends by updating the Use button. Followed
// messages either run Fill again or destroy the window when the tome or the profession is gone.
// The list control owns the selection, so Tome asks it each time and keeps no copy. Account,
// character and item access goes through the shared s_world table.
constexpr uint32_t BUTTON_STYLES = 0x40100, TEXT_STYLES = 0x100;
constexpr uint32_t LIST_REBUILD_FLAGS = uint32_t(-3);
constexpr uint32_t LIST_PREF_TYPE = 2;
constexpr float BUTTON_WIDTH = 100;
// What refills the list or ends the window.
const uint32_t kFollowed[] = {CHAR_MSG_PROFESSIONS,       CHAR_MSG_SKILL_OWNED, CHAR_MSG_SKILL_COPY_LOST,
                              CHAR_MSG_SKILLS_OWNED,      ACCOUNT_MSG_SKILL_UNLOCKED, ACCOUNT_MSG_SKILLS,
                              ITEM_MSG_ITEM_TAKEN};

void* Value(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

const std::vector<uint32_t>& DefaultUnlocked() {
    return AccountCliGetSkillUnlocks();
}
uint32_t DefaultAllowedMask() {
    return GmSkWorldGet().allowedMask();
}
uint32_t DefaultOwnedCopies(uint32_t skill) {
    // Copies are counted in the skill inventory, which is separate from the account's unlocks.
    return CharSkillInvGetCopies(CharCliCtx().skillBar, skill);
}
const GmSkTomeWorld kDefaultWorld = {DefaultUnlocked, DefaultAllowedMask, DefaultOwnedCopies,
                                     CharCliAgentGetControlled, ItemCliUseTome};
// Never null, because GmSkTomeSetWorld replaces null with the defaults.
const GmSkTomeWorld* s_world = &kDefaultWorld;

class Tome : public CtlInstance {
public:
    GmSkTomeOffer m_offer{};
    // Result of the offer check made at creation. When false the window still opens, but its list
    // stays empty and without a title, and Use stays disabled.
    bool m_valid = false;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }
    FrameId Skills() const { return Child(GM_SK_TOME_CODE_SKILLS); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        ASSERTMSG(createParam, "msg.createParam");
        m_offer = *reinterpret_cast<const GmSkTomeOffer*>(createParam);
        m_valid = GmSkTomeOfferIsValid(m_offer);
        const FrameId f = hdr.frameId;
        const FrameId use = FrameCreate(f, BUTTON_STYLES, GM_SK_TOME_CODE_USE, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(use, TextEncodeId(GM_SK_TOME_TEXT_USE));
        const FrameId cancel = FrameCreate(f, BUTTON_STYLES, GM_SK_TOME_CODE_CANCEL, UiCtlBtnProc, 0, nullptr);
        CtlBtnSetCodedText(cancel, TextEncodeId(GM_SK_TOME_TEXT_CANCEL));
        const FrameId list = FrameCreate(f, 0, GM_SK_TOME_CODE_SKILLS, GmCtlSkListProc, 0, nullptr);
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_REBUILD_FLAGS, Value(LIST_REBUILD_FLAGS), nullptr);
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_AGENT, Value(s_world->controlledAgent()), nullptr);
        FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_PREF_TYPE, Value(LIST_PREF_TYPE), nullptr);
        // The profession is known to be in range only for a valid offer, so its text is looked up
        // inside this check.
        if (m_valid) {
            // Kept in a named string because the header's parameter only points at its characters
            // until TextEncode has run.
            const std::u16string profession = TextEncodeId(ConstCharGetProfessionTextId(m_offer.profession));
            const std::u16string header =
                TextEncode(m_offer.elite ? GM_SK_TOME_TEXT_ELITE_HEADER : GM_SK_TOME_TEXT_NORMAL_HEADER,
                           {TextParam::Coded(TEXT_PARAM_CODED1, profession.c_str())});
            FrameSend(list, GM_CTL_SKILL_LIST_MSG_SET_TITLE, const_cast<char16_t*>(header.c_str()), nullptr);
        }
        const FrameId text = FrameCreate(f, TEXT_STYLES, GM_SK_TOME_CODE_TEXT, CtlTextMlProc, 0, nullptr);
        CtlTextMlSetCodedText(text, TextEncodeId(GM_SK_TOME_TEXT_CHOOSE));
        for (uint32_t msg : kFollowed)
            FrameRegisterMsg(f, msg);
        FrameRegisterMsg(f, FRAME_MSG_TICK);
        // Comes last because it needs the list and the Use button to exist.
        Fill();
    }
    void OnDestroy(const FrameMsgHdr& hdr) {
        for (uint32_t msg : kFollowed)
            FrameUnregisterMsg(hdr.frameId, msg);
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
    }

    // The scripts that drive the client under a virtual display read where
    // the listed skills and the buttons are ("Skill tome: place Skill20 500
    // 300"), then "Skill tome: places logged", when they change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        GmCtlSkListAddPlaces(Skills(), &places);
        UiPlaceAdd(&places, Child(GM_SK_TOME_CODE_USE), "Use");
        UiPlaceAdd(&places, Child(GM_SK_TOME_CODE_CANCEL), "Cancel");
        UiPlacesLogChanges("Skill tome", std::move(places), &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }
    // What the last change logged, compared on each tick so that only a new layout is written out.
    std::vector<std::string> m_places;

    GmCtlSkListEntryRec Selection() const {
        // Zeroed first, so a list that fills in nothing reads as skillId 0, which the callers take
        // as no selection.
        GmCtlSkListEntryRec selection{};
        FrameSend(Skills(), GM_CTL_SKILL_LIST_MSG_GET_SELECTION, nullptr, &selection);
        return selection;
    }

    void UpdateUse() {
        const GmCtlSkListEntryRec selection = Selection();
        // Use needs a valid offer, a selected skill and an entry without the TAG_A flag; an entry
        // can thus be selected and still not be usable.
        FrameEnable(Child(GM_SK_TOME_CODE_USE),
                    m_valid && selection.skillId && !(selection.flags & GM_CTL_SKILL_ENTRY_FLAG_TAG_A));
    }

    void Fill() {
        // Read before the list is cleared, since clearing would lose the player's choice; it is
        // selected again once the entries are back.
        const GmCtlSkListEntryRec selection = Selection();
        FrameSend(Skills(), GM_CTL_SKILL_LIST_MSG_CLEAR, nullptr, nullptr);
        if (m_valid) {
            for (uint32_t skill : GmSkTomeSkills(m_offer, s_world->unlockedSkills(), s_world->allowedMask())) {
                // Owned skills stay in the list and differ only in their flags. The number of
                // copies does not matter: 1 and 5 both give 3.
                const GmCtlSkListEntryRec entry = {skill, s_world->ownedCopies(skill) ? 3u : 0u};
                FrameSend(Skills(), GM_CTL_SKILL_LIST_MSG_ADD_ENTRY, const_cast<GmCtlSkListEntryRec*>(&entry), nullptr);
            }
        }
        if (selection.skillId)
            FrameSend(Skills(), GM_CTL_SKILL_LIST_MSG_SELECT, Value(selection.skillId), nullptr);
        // Called directly because the same skill can come back with other flags, for example once
        // a copy is owned, without the player selecting anything.
        UpdateUse();
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        switch (rec->childCode) {
        case GM_SK_TOME_CODE_USE:
            if (rec->notifyId == FRAME_NOTIFY_EX) {
                const GmCtlSkListEntryRec selection = Selection();
                // Relies on UpdateUse keeping the button disabled while nothing is selected.
                ASSERTMSG(selection.skillId, "selection.skillId");
                // The request is sent before the window is destroyed, while the offer can still be
                // read, and the window does not wait for a result.
                s_world->useTome(m_offer.tomeItem, selection.skillId);
                FrameDestroy(m_frameId);
            }
            return 1;
        case GM_SK_TOME_CODE_CANCEL:
            // Unlike the placement window, leaving here sends nothing.
            if (rec->notifyId == FRAME_NOTIFY_EX)
                FrameDestroy(m_frameId);
            return 1;
        case GM_SK_TOME_CODE_SKILLS:
            if (rec->notifyId == GM_CTL_SKILL_LIST_NOTIFY_SELECTION)
                UpdateUse();
            return 1;
        default:
            return FrameCallBase(hdr, rec, out);
        }
    }

    int32_t OnLayout(const FrameMsgHdr& hdr, FrameLayoutRec* rec) {
        // Without a positive size there is nothing to divide up, so the base handles the message.
        if (!rec || rec->clientWidth <= 0 || rec->clientHeight <= 0)
            return FrameCallBase(hdr, rec, nullptr);
        const float w = rec->clientWidth, h = rec->clientHeight;
        float right = w, buttons = 0;
        // Placed from the right edge inward, Cancel first: at a width of 340, Cancel starts at 240
        // and Use at 140. The taller button sets the height of the row.
        for (uint32_t code : {GM_SK_TOME_CODE_CANCEL, GM_SK_TOME_CODE_USE}) {
            const FrameId button = Child(code);
            const float bh = FrameMeasure(button, {BUTTON_WIDTH, h}).y;
            right -= BUTTON_WIDTH;
            FrameSetRect(button, {right, 0}, {BUTTON_WIDTH, bh});
            buttons = std::max(buttons, bh);
        }
        const FrameId text = Child(GM_SK_TOME_CODE_TEXT);
        const float th = FrameMeasure(text, {w, h}).y;
        // With y growing upward, the buttons stand at the bottom and the text hangs from the top
        // edge.
        FrameSetRect(text, {0, h - th}, {w, th});
        const float half = 8;
        // The list gets what is left between buttons and text, with a gap of 8 on both sides. For
        // a height of 300, text of 40 and buttons of 24, it starts at 32 and is 220 high, ending 8
        // below the text at 260. A window too low for all three gives height 0, not a negative
        // one.
        FrameSetRect(Skills(), {0, buttons + half}, {w, std::max(h - th - half - buttons - half, 0.0f)});
        return 1;
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case CHAR_MSG_PROFESSIONS:
            // The tome fits while its profession is either the primary or the secondary one, so
            // the window ends only when both differ, and only for the controlled agent.
            if (const auto* msg = static_cast<const CharMsgProfessions*>(data);
                msg && msg->agent == s_world->controlledAgent() && msg->primary != m_offer.profession &&
                msg->secondary != m_offer.profession) {
                FrameDestroy(m_frameId);
                // Returns without calling the base, since the frame has just been destroyed.
                return 1;
            }
            return FrameCallBase(hdr, data, out);
        case CHAR_MSG_SKILL_OWNED:
        case CHAR_MSG_SKILL_COPY_LOST:
        case CHAR_MSG_SKILLS_OWNED:
        case ACCOUNT_MSG_SKILL_UNLOCKED:
        case ACCOUNT_MSG_SKILLS:
            // Any of these can change which skills are unlocked or owned, so the whole list is
            // rebuilt instead of one entry being patched.
            Fill();
            return FrameCallBase(hdr, data, out);
        case ITEM_MSG_ITEM_TAKEN:
            // The second word of the message is compared with the tome, so the data must hold at
            // least two words. The window ends when its own tome is taken; other items do not
            // matter.
            if (const auto* words = static_cast<const uint32_t*>(data); words && words[1] == m_offer.tomeItem) {
                FrameDestroy(m_frameId);
                return 1;
            }
            return FrameCallBase(hdr, data, out);
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

void GmSkTomeSetWorld(const GmSkTomeWorld* world) {
    // The table is not copied, so it must live for as long as it is set.
    s_world = world ? world : &kDefaultWorld;
}

bool GmSkTomeOfferIsValid(const GmSkTomeOffer& offer) {
    // Item 0 and professions from CHAR_PROFESSIONS upward are refused and logged; profession 0
    // passes.
    if (!offer.tomeItem || offer.profession >= CHAR_PROFESSIONS) {
        LogWrite(LOG_ERROR, "Skill tome: item %u with profession %u refused", offer.tomeItem, offer.profession);
        return false;
    }
    return true;
}

// Returns the matching skill ids in ascending order, or an empty vector when none match. Each word
// of unlocked holds 32 skills, lowest bit first.
std::vector<uint32_t> GmSkTomeSkills(const GmSkTomeOffer& offer, const std::vector<uint32_t>& unlocked,
                                     uint32_t allowedMask) {
    std::vector<uint32_t> skills;
    const bool elite = offer.elite != 0;
    for (size_t word = 0; word < unlocked.size(); ++word) {
        for (uint32_t bit = 0; bit < 32; ++bit) {
            if (!(unlocked[word] >> bit & 1))
                continue;
            // Word 2 with bit 5 is skill 69. The 64-bit product keeps a very long bitmap from
            // wrapping round to low ids, and the limit is tested before the id is narrowed for the
            // lookup.
            const uint64_t id = uint64_t(word) * 32 + bit;
            const ConstSkillData* data = id < GM_CTL_SKILL_LIST_COPY_LIMIT ? GmSkWorldGet().skillData(uint32_t(id)) : nullptr;
            // Both elite sides are reduced to true or false before comparing, so an elite tome
            // lists only elite skills and a normal one only the others.
            if (!data || data->profession != offer.profession || ((data->flags & SKILLFLAG_ELITE) != 0) != elite)
                continue;
            // The range test must come first, because shifting a 32-bit value by 32 or more is
            // undefined. With a mask of 5, campaigns 0 and 2 pass and campaign 1 does not.
            if (data->campaign >= 32 || !(allowedMask >> data->campaign & 1))
                continue;
            skills.push_back(uint32_t(id));
        }
    }
    return skills;
}

int32_t GmSkTomeProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Tome>(hdr, data, out);
}

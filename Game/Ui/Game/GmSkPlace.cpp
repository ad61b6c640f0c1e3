// The skill placement window and its slot icons.
#include "Game/Ui/Game/GmSkPlace.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlDef.h"
#include "Engine/Controls/CtlInstance.h"
#include "Engine/Controls/CtlText.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharMod.h"
#include "Game/Char/CharReq.h"
#include "Game/Char/CharSkillBar.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Game/Controls/GmCtlSkCard.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiPlaces.h"

#include <string>
#include <vector>

namespace {

// Builds a window from a copied offer, turns clicks on eight slot icons into one chosen slot, and
// sends at most one answer per window. GmSkPlaceSlotProc reports a click to its parent, where
// Place::OnNotify hands it to Choose, which marks the icon and enables Equip. Equip answers
// directly and destroys the window, while Cancel goes through FrameClose, so the close message
// does the answering. Game data and sending pass through the s_world table, which open windows
// share and GmSkPlaceSetWorld can replace.
constexpr uint32_t TEXT_STYLE_TITLE = 8;
constexpr uint32_t EQUIP_STYLES = 0x44000, CANCEL_STYLES = 0x40000;
constexpr uint32_t TEXT_TITLE = 870, TEXT_LEARNED = 871, TEXT_OFFERED = 56176, TEXT_NO_ROOM = 872,
                   TEXT_NO_ROOM_OFFERED = 56177, TEXT_LATER = 873, TEXT_EQUIP = 874, TEXT_ACCEPT = 56175,
                   TEXT_PUT_OFF = 875, TEXT_CANCEL = 24;

void* Value(uintptr_t value) {
    return reinterpret_cast<void*>(value);
}

uint32_t DefaultHotkeySkill(uint32_t agent, uint32_t hotkey) {
    // Both outputs start at zero, so a slot for which nothing is written reads as skill 0. The
    // copy value is dropped.
    uint32_t skill = 0, copy = 0;
    GmSkWorldGet().hotkeySkill(agent, hotkey, &skill, &copy);
    return skill;
}
void DefaultSendPlace(uint32_t slot) {
    CharCliSendSkillPlace(slot);
}
const GmSkPlaceWorld kDefaultWorld = {CharCliAgentGetControlled, DefaultHotkeySkill, DefaultSendPlace};
// Never null, since GmSkPlaceSetWorld falls back to the defaults; the methods below call through
// it unchecked.
const GmSkPlaceWorld* s_world = &kDefaultWorld;

FrameId MakeText(FrameId parent, uint32_t code, const char16_t* name, uint32_t textId) {
    const FrameId text = FrameCreate(parent, 0, code, CtlTextProc, 0, name);
    CtlTextSetCodedText(text, TextEncodeId(textId));
    return text;
}

class Place : public CtlInstance {
public:
    GmSkPlaceOffer m_offer{};
    // A bar slot index from 0 to 7, not a child code, and GM_SK_PLACE_NONE until the first click.
    // Equip sends it as it stands.
    uint32_t m_chosen = GM_SK_PLACE_NONE;
    // Set by the first Answer and never cleared, so a close that follows an answer sends nothing
    // more.
    bool m_answered = false;

    FrameId Child(uint32_t code) const { return FrameGetChild(m_frameId, code); }

    void OnCreate(const FrameMsgHdr& hdr, uintptr_t createParam) {
        ASSERTMSG(createParam, "data.createParam");
        // The offer is copied, so the caller's struct may be a local that ends once the window is
        // created.
        m_offer = *reinterpret_cast<const GmSkPlaceOffer*>(createParam);
        const bool learned = m_offer.learned != 0;
        const FrameId f = hdr.frameId;
        FrameSetTextStyle(MakeText(f, GM_SK_PLACE_CODE_TITLE, u"TxtTitle", TEXT_TITLE), TEXT_STYLE_TITLE);
        MakeText(f, GM_SK_PLACE_CODE_LEARNED, u"TxtLearned", learned ? TEXT_LEARNED : TEXT_OFFERED);
        const FrameId card = FrameCreate(f, 0, GM_SK_PLACE_CODE_CARD, GmCtlSkCardProc, 0, u"SkillInfo");
        FrameSend(card, GM_CTL_SKILL_CARD_MSG_SET_AGENT, Value(s_world->controlledAgent()), nullptr);
        FrameSend(card, GM_CTL_SKILL_CARD_MSG_SET_SKILL, Value(m_offer.skill), nullptr);
        MakeText(f, GM_SK_PLACE_CODE_NO_ROOM, u"TxtNoRoom", learned ? TEXT_NO_ROOM : TEXT_NO_ROOM_OFFERED);
        for (uint32_t slot = 0; slot < GM_SK_PLACE_SLOTS; ++slot) {
            // The base name fills indexes 0 to 8, so the digit lands on index 9 and the zeroed
            // rest still ends the string: slot 2 gives SkillIcon3. One digit is enough only while
            // there are at most nine slots.
            char16_t name[16] = u"SkillIcon";
            name[9] = char16_t(u'1' + slot);
            FrameCreate(f, 0, GM_SK_PLACE_CODE_SLOT_FIRST + slot, GmSkPlaceSlotProc, 0, name);
        }
        const FrameId newSkill = FrameCreate(f, 0, GM_SK_PLACE_CODE_NEW_SKILL, GmCtlSkImageProc, 0, nullptr);
        GmCtlSkImageSetSkill(newSkill, m_offer.skill);
        // Hidden until Choose has a slot to place it against.
        FrameShow(newSkill, false);
        // An offer that is not learned has no such child, so looking up this code then gives 0.
        if (learned)
            MakeText(f, GM_SK_PLACE_CODE_LATER, u"TxtLater", TEXT_LATER);
        const FrameId equip = FrameCreate(f, EQUIP_STYLES, GM_SK_PLACE_CODE_EQUIP, UiCtlBtnProc, 0, u"BtnEquip");
        CtlBtnSetCodedText(equip, TextEncodeId(learned ? TEXT_EQUIP : TEXT_ACCEPT));
        // Nothing is chosen yet; Choose enables the button on the first slot click.
        FrameEnable(equip, false);
        const FrameId cancel = FrameCreate(f, CANCEL_STYLES, GM_SK_PLACE_CODE_CANCEL, UiCtlBtnProc, 0, u"BtnCancel");
        CtlBtnSetCodedText(cancel, TextEncodeId(learned ? TEXT_PUT_OFF : TEXT_CANCEL));
        const FrameId border = FrameCreate(f, 0, GM_SK_PLACE_CODE_BORDER, UiCtlBorderProc, 0, u"IconBorder");
        FrameSetMouseFlags(border, 0, 0xFFFFFFFF);
        FrameApplyForm(f, learned ? u"GmSkillPlace" : u"GmSkillPlace-NotOwned");
        FrameRegisterMsg(f, CHAR_MSG_SKILL_BAR);
        FrameRegisterMsg(f, FRAME_MSG_TICK);
        // Must come after the loop that creates the slot icons, because it looks each one up by
        // its code.
        RefreshSlots();
    }
    void OnDestroy(const FrameMsgHdr& hdr) {
        FrameUnregisterMsg(hdr.frameId, CHAR_MSG_SKILL_BAR);
        FrameUnregisterMsg(hdr.frameId, FRAME_MSG_TICK);
    }

    // The scripts that drive the client under a virtual display read where
    // the slots and buttons are ("Skill placement: place Slot3 500 300"),
    // then "Skill placement: places logged", when they change.
    int32_t OnTick(const FrameMsgHdr& hdr, FrameTickRec* rec) {
        std::vector<std::string> places;
        for (uint32_t slot = 0; slot < GM_SK_PLACE_SLOTS; ++slot)
            UiPlaceAdd(&places, Child(GM_SK_PLACE_CODE_SLOT_FIRST + slot),
                       ("Slot" + std::to_string(slot + 1)).c_str());
        UiPlaceAdd(&places, Child(GM_SK_PLACE_CODE_EQUIP), "Equip");
        UiPlaceAdd(&places, Child(GM_SK_PLACE_CODE_CANCEL), "Cancel");
        UiPlacesLogChanges("Skill placement", std::move(places), &m_places);
        return FrameCallBase(hdr, rec, nullptr);
    }
    // The places from the last logged change, kept between ticks so that an unmoved window logs
    // nothing new.
    std::vector<std::string> m_places;

    void RefreshSlots() {
        // The agent is read again on each refresh instead of being kept from creation, so the
        // icons follow whoever is controlled now.
        const uint32_t agent = s_world->controlledAgent();
        for (uint32_t slot = 0; slot < GM_SK_PLACE_SLOTS; ++slot)
            GmCtlSkImageSetSkill(Child(GM_SK_PLACE_CODE_SLOT_FIRST + slot), s_world->hotkeySkill(agent, slot));
    }

    void Answer(uint32_t slot) {
        if (m_answered)
            return;
        // The flag goes up before the send, so a call that came back here from sendPlace would
        // return at once.
        m_answered = true;
        s_world->sendPlace(slot);
    }

    void Choose(uint32_t code) {
        // Child codes start at 9, so code 12 is slot 3. OnNotify has checked the range; a smaller
        // code would wrap to a huge slot number.
        const uint32_t slot = code - GM_SK_PLACE_CODE_SLOT_FIRST;
        // A second click on the chosen slot changes nothing: there is no toggling off.
        if (slot == m_chosen)
            return;
        const FrameId icon = Child(code);
        FrameSend(icon, GM_SK_PLACE_SLOT_MSG_MARK, Value(1), nullptr);
        const FrameId newSkill = Child(GM_SK_PLACE_CODE_NEW_SKILL);
        ASSERTMSG(newSkill, "unequipId");
        // The new skill's image stands just above the chosen slot.
        const MathRect r = FrameGetLayoutRect(icon);
        // Layout y grows upward, so y1 is the icon's top edge and the image starts 2 units over
        // it. An icon from (10, 20) to (50, 60) puts the image at (10, 62) with size 40 by 40.
        FrameSetRect(newSkill, {r.x0, r.y1 + 2}, {r.x1 - r.x0, r.y1 - r.y0});
        FrameShow(newSkill, true);
        // m_chosen still holds the previous slot here, which is why it is updated last; setting it
        // earlier would unmark the new icon and leave the old one marked.
        if (m_chosen != GM_SK_PLACE_NONE)
            FrameSend(Child(GM_SK_PLACE_CODE_SLOT_FIRST + m_chosen), GM_SK_PLACE_SLOT_MSG_MARK, Value(0), nullptr);
        FrameEnable(Child(GM_SK_PLACE_CODE_EQUIP), true);
        m_chosen = slot;
    }

    int32_t OnNotify(const FrameMsgHdr& hdr, FrameNotifyRec* rec, void* out) {
        if (!rec)
            return FrameCallBase(hdr, rec, out);
        if (rec->childCode == GM_SK_PLACE_CODE_EQUIP && rec->notifyId == FRAME_NOTIFY_EX) {
            // Checked again although the button is disabled without a choice, because a
            // notification can also be sent directly. The answer goes out before the window is
            // destroyed.
            if (m_chosen != GM_SK_PLACE_NONE) {
                Answer(m_chosen);
                FrameDestroy(m_frameId);
            }
            return 1;
        }
        if (rec->childCode == GM_SK_PLACE_CODE_CANCEL && rec->notifyId == FRAME_NOTIFY_EX) {
            // Closing instead of destroying brings Cancel to the FRAME_MSG_CLOSE case, which sends
            // the refusal for both ways out.
            FrameClose(m_frameId);
            return 1;
        }
        if (rec->childCode >= GM_SK_PLACE_CODE_SLOT_FIRST &&
            rec->childCode < GM_SK_PLACE_CODE_SLOT_FIRST + GM_SK_PLACE_SLOTS &&
            rec->notifyId == GM_SK_PLACE_SLOT_NOTIFY_CLICKED) {
            Choose(rec->childCode);
            return 1;
        }
        return FrameCallBase(hdr, rec, out);
    }

    int32_t OnMessage(const FrameMsgHdr& hdr, void* data, void* out) {
        switch (hdr.msgId) {
        case FRAME_MSG_CLOSE:
            // Does nothing after Equip has answered, and a repeated close sends no second refusal.
            Answer(GM_SK_PLACE_NONE);
            return FrameCallBase(hdr, data, out);
        case GM_SK_PLACE_MSG_GET_CHOSEN:
            if (out)
                *static_cast<uint32_t*>(out) = m_chosen;
            return 1;
        case CHAR_MSG_SKILL_BAR:
            // The message carries the agent whose bar changed as its first word. Other agents'
            // changes and empty data leave the icons alone, but the message still goes on to the
            // base.
            if (const auto* agent = static_cast<const uint32_t*>(data); agent && *agent == s_world->controlledAgent())
                RefreshSlots();
            return FrameCallBase(hdr, data, out);
        default:
            return FrameCallBase(hdr, data, out);
        }
    }
};

}  // namespace

void GmSkPlaceSetWorld(const GmSkPlaceWorld* world) {
    // Only the pointer is kept, so the table must stay alive until another is set. Null brings
    // back the defaults.
    s_world = world ? world : &kDefaultWorld;
}

int32_t GmSkPlaceProc(const FrameMsgHdr& hdr, void* data, void* out) {
    return CtlInstanceProc<Place>(hdr, data, out);
}

uint32_t GmSkPlaceGetChosenSlot(FrameId window) {
    // Preset so that a window that does not answer the message reads as having no choice.
    uint32_t slot = GM_SK_PLACE_NONE;
    FrameSend(window, GM_SK_PLACE_MSG_GET_CHOSEN, nullptr, &slot);
    return slot;
}

int32_t GmSkPlaceSlotProc(const FrameMsgHdr& hdr, void* data, void* out) {
    switch (hdr.msgId) {
    // Naming the skill image as base makes each FrameCallBase below run its procedure, so a slot
    // draws and stores its skill as a plain image does.
    case FRAME_MSG_CLASS_CREATE:
        *static_cast<FrameClassCreateRec*>(data)->baseProc = GmCtlSkImageProc;
        return 0;
    case FRAME_MSG_CREATE: {
        // The base creates the image first, so the mouse flags set afterwards are the ones that
        // stay.
        const int32_t result = FrameCallBase(hdr, data, out);
        // The skill image takes no mouse of its own; a slot is clicked.
        FrameSetMouseFlags(hdr.frameId, FRAME_MOUSE_LEFT | FRAME_MOUSE_HOVER, 0);
        return result;
    }
    case FRAME_MSG_MOUSE_UP: {
        const auto* rec = static_cast<const FrameMouseRec*>(data);
        // A click counts on release, and only with button 0 while the pointer is still over the
        // icon; dragging off before letting go cancels it. The parent receives the slot's child
        // code with the notification.
        if (rec && rec->button == 0 && rec->over) {
            FrameNotify(hdr.frameId, GM_SK_PLACE_SLOT_NOTIFY_CLICKED, 0, nullptr);
            return 1;
        }
        break;
    }
    case FRAME_MSG_MOUSE_OVER:
        // The data pointer serves as a flag here, non-null while the pointer is over the icon. The
        // hovered icon moves to layer 1 and drops back to 0 afterwards.
        FrameSetLayer(hdr.frameId, data ? 1 : 0);
        FrameInvalidate(hdr.frameId);
        break;
    default:
        break;
    }
    return FrameCallBase(hdr, data, out);
}

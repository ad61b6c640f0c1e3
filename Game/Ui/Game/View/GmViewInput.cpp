// World input and key actions of the game view (see GmViewInput.h).
#include "Game/Ui/Game/View/GmViewInput.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Game/Chat/ChatEdit.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Camera/GmCam.h"
#include "Game/Ui/Game/View/GmApi.h"
#include "Game/Ui/Game/View/GmStartMenu.h"
#include "Game/Ui/Game/View/GmView.h"
#include "Game/Ui/Game/View/GmWindows.h"

#include <cmath>
#include <cstring>

namespace {

// Turns the messages reaching the game view into camera, walking, selection, window and chat
// calls. GmViewInputMessage is the entry: buttons go to Press and Release, keys to
// GmViewOnKeyAction and its release twin. A click on an agent does not act directly:
// GmViewClickWorld broadcasts a selection, which GmViewOnGameSelect receives, targets and passes
// to GmViewInteract. The world is reached through s_in, a set of optional callbacks; a missing one
// gives a neutral answer or does nothing. Observing, a cinematic and the full-screen map each
// close off part of these paths.
GmViewInputServices s_in;

// The observer's mask is the player's without bit 0x2000000.
constexpr uint32_t kPickMask = 0x60026DB, kPickMaskObserving = 0x40026DB;
constexpr uint32_t kCompassCode = 14, kWeaponBarCode = 125, kHintCode = 106;
constexpr uint32_t kHintText = 2243, kHintMs = 15000, kHintKind = 18;
// One notch of a standard mouse wheel.
constexpr float kWheelStep = 120.0f;

bool Observing() {
    const GmViewServices& s = GmViewGetServices();
    return s.isObserving && s.isObserving();
}
bool Cinematic() {
    return s_in.cinematicRunning && s_in.cinematicRunning();
}
bool MapFull() {
    return (GmViewGetFlags() & GM_VIEW_FLAG_WORLD_MAP_FULL) || (s_in.worldMapFullOpen && s_in.worldMapFullOpen());
}
// Agent 0 is no agent. Without the service no agent is valid, so clicks select nothing.
bool Valid(uint32_t agent) {
    return agent && s_in.agentValid && s_in.agentValid(agent);
}
uint32_t Kind(uint32_t agent) {
    return s_in.agentKind ? s_in.agentKind(agent) : 0;
}
uint32_t Controlled() {
    return s_in.controlledAgent ? s_in.controlledAgent() : 0;
}
uint32_t Target() {
    return s_in.target ? s_in.target() : 0;
}
bool GameMap() {
    return s_in.inGameMap && s_in.inGameMap();
}
bool Suppressed() {
    return GmViewGetFlags() & GM_VIEW_FLAG_ACTIONS_SUPPRESSED;
}

// The windows key actions toggle: action, registry row, touch page.
struct ActionWindow {
    uint32_t action, row, page;
};
// An action stands here once, since the first match is used. Several actions may share a row or a
// touch page, as 139 and 310 do.
constexpr ActionWindow kActionWindows[] = {
    {143, 10, 15}, {185, 13, 1}, {186, 14, 2}, {228, 16, 3}, {138, 8, 4}, {142, 40, 13}, {189, 42, 14},
    {182, 23, 8},  {253, 29, 0}, {139, 17, 5}, {310, 17, 5}, {184, 19, 5},
};

void ToggleWindow(FrameId view, uint32_t row, uint32_t page) {
    // The touch layout has one menu for all pages, so the toggle closes it whichever page shows. A
    // window without a page opens as a dialog there too.
    if (GmViewIsMobileHud() && page != GM_WINDOW_NO_PAGE) {
        DialogShowTouchMenu(view, !FrameGetChild(view, GM_VIEW_CODE_TOUCH_MENU), page);
        return;
    }
    DialogShow(view, row, !DialogGetFrame(view, row), 0);
}

// Action 147 uses the same pair, so picking the nearest and cycling choose among the same kinds.
uint32_t TargetMask() {
    return GameMap() ? 0x2008 : 0x2000001;
}

void SendTo(FrameId view, uint32_t code, uint32_t msg, uint32_t value) {
    if (const FrameId child = FrameGetChild(view, code)) {
        // The child gets the address of a local, so it has to read the value during the send.
        uint32_t word = value;
        FrameSend(child, msg, &word, nullptr);
    }
}

void ChatSend(FrameId view, uint32_t msg, void* data) {
    if (const FrameId chat = FrameGetChild(view, GM_VIEW_CODE_CHAT))
        FrameSend(chat, msg, data, nullptr);
}

// The two name flags as the preferences set them.
void RestoreNameFlags() {
    const bool a = PrefIsInitialized() && PrefGetFlag(89), b = PrefIsInitialized() && PrefGetFlag(90);
    // Each of the two bits goes into either the set or the clear mask. With the first preference
    // on and the second off, A is set and B cleared in one call.
    GmViewSetFlags((a ? uint32_t(GM_VIEW_FLAG_NAMES_A) : 0u) | (b ? uint32_t(GM_VIEW_FLAG_NAMES_B) : 0u),
                   (a ? 0u : uint32_t(GM_VIEW_FLAG_NAMES_A)) | (b ? 0u : uint32_t(GM_VIEW_FLAG_NAMES_B)));
}

// One press undoes one thing, the first that applies: map, manual target, carried bundle, open
// windows, and last the current action.
void Cancel(FrameId view) {
    if (MapFull()) {
        if (s_in.toggleWorldMapFull)
            s_in.toggleWorldMapFull();
        return;
    }
    if (Target() && s_in.targetIsManual && s_in.targetIsManual()) {
        if (s_in.clearTarget)
            s_in.clearTarget();
        return;
    }
    if (s_in.dropBundle && s_in.dropBundle())
        return;
    // Sent through the key entry, not straight to RunAction, so that the checks before the table
    // apply to 175 too.
    if (!DialogCloseAll(view, true))
        GmViewOnKeyAction(view, 175, 0);
}

// The action table; false for an action the view does not serve.
bool RunAction(FrameId view, uint32_t action, uint32_t flags) {
    for (const ActionWindow& w : kActionWindows) {
        if (w.action != action)
            continue;
        // On a phone all bags are the inventory.
        if (action == 184 && GmViewGetServices().isMobilePlatform && GmViewGetServices().isMobilePlatform())
            ToggleWindow(view, 17, 5);
        else
            ToggleWindow(view, w.row, w.page);
        return true;
    }
    // The weapon slot is the distance from 129: action 131 selects slot 2.
    if (action >= 129 && action <= 132) {
        SendTo(view, kWeaponBarCode, 84, action - 129);
        return true;
    }
    // Slots 0 to 7. The action counts as served for an observer too, but uses no skill.
    if (action >= 164 && action <= 171) {
        if (s_in.useSkill && !Observing())
            s_in.useSkill(0xFFFFFFFF, action - 164);
        return true;
    }
    if (action >= 150 && action <= 157) {
        if (s_in.selectPartySlot)
            s_in.selectPartySlot(action - 150);
        return true;
    }
    // Continues the party slots: 150 to 157 are slots 0 to 7, and 198 to 201 are 8 to 11, so 199
    // selects slot 9.
    if (action >= 198 && action <= 201) {
        if (s_in.selectPartySlot)
            s_in.selectPartySlot(action - 198 + 8);
        return true;
    }
    switch (action) {
    case 128:
        GmViewInteract(view, Target(), false, 0);
        return true;
    case 204:
        // Differs from 128 in asking as a click, which lets GmViewChooseAction turn several kinds
        // into kind 1.
        GmViewInteract(view, Target(), true, 0);
        return true;
    case 134:
        // Flag 0x4 reverses the direction; 315 and 316 below have a fixed one.
        SendTo(view, kWeaponBarCode, 85, (flags & 0x4) ? 0 : 1);
        return true;
    case 315:
    case 316:
        SendTo(view, kWeaponBarCode, 85, action == 315 ? 1 : 0);
        return true;
    case 133:
        DialogCloseAll(view, false);
        return true;
    case 302:
        Cancel(view);
        return true;
    case 175:
        if (Observing())
            return true;  // an observer has no action to cancel
        if (s_in.cancelAction)
            s_in.cancelAction();
        if (s_in.walkStop)
            s_in.walkStop();
        SendTo(view, kCompassCode, 88, 8);
        return true;
    case 205:
        if (s_in.dropBundle)
            s_in.dropBundle();
        return true;
    case 176:
        // Held: GmViewOnKeyActionUp switches it off again, as it does for 144 and 208.
        GmCamSetFreeLook(true);
        return true;
    case 137:
    case 148: {
        // Held: the name option shows the other way round.
        const uint32_t bit = action == 137 ? GM_VIEW_FLAG_NAMES_A : GM_VIEW_FLAG_NAMES_B;
        const bool pref = PrefIsInitialized() && PrefGetFlag(action == 137 ? 89 : 90);
        GmViewSetFlags(pref ? 0 : bit, pref ? bit : 0);
        GmViewApplyNameMask();
        return true;
    }
    case 304: {
        const bool on = !(GmViewGetFlags() & GM_VIEW_FLAG_ALL_NAMES);
        if (on) {
            // Showing all names forces both name flags on; switching back reads them from the
            // preferences, not from what they were before.
            GmViewSetFlags(GM_VIEW_FLAG_ALL_NAMES | GM_VIEW_FLAG_NAMES_A | GM_VIEW_FLAG_NAMES_B, 0);
        } else {
            GmViewSetFlags(0, GM_VIEW_FLAG_ALL_NAMES);
            RestoreNameFlags();
        }
        // The flags alone change nothing on screen; the mask built from them has to be handed on.
        GmViewApplyNameMask();
        return true;
    }
    case 206:
    case 207:
        GmCamWheel(action == 206 ? 1.0f : -1.0f);
        return true;
    case 144:
        GmCamSetReverse(true);
        return true;
    case 208:
        // Until the key is released, clicks still select but neither walk nor interact.
        GmViewSetFlags(GM_VIEW_FLAG_ACTIONS_SUPPRESSED, 0);
        return true;
    case 136:
        // With 0x2 the target's player is whispered (the services know the
        // agent's account name); else the chat's edit line opens.
        if (flags & 0x2) {
            if (s_in.openChat)
                s_in.openChat(true);
        } else {
            ChatSend(view, GM_CHAT_MSG_OPEN_LINE, nullptr);
            ChatSend(view, GM_CHAT_MSG_FOCUS, nullptr);
        }
        return true;
    case 190:
        // Reply to the last whisper partner.
        ChatSend(view, GM_CHAT_MSG_OPEN_LINE, nullptr);
        // The cast merely fits the message's untyped pointer; the receiver must not write to the
        // name.
        ChatSend(view, GM_CHAT_MSG_WHISPER, const_cast<char16_t*>(ChatEditGetLastWhisperName()));
        return true;
    case 161: {
        // Starts at 0, so a chat that does not answer counts as open and is told to close.
        uint32_t closed = 0;
        if (const FrameId chat = FrameGetChild(view, GM_VIEW_CODE_CHAT)) {
            FrameSend(chat, GM_CHAT_MSG_IS_CLOSED, nullptr, &closed);
            ChatSend(view, closed ? GM_CHAT_MSG_OPEN_FULL : GM_CHAT_MSG_CLOSE, nullptr);
        }
        return true;
    }
    case 194:
        if (!Observing())
            ToggleWindow(view, 26, 9);
        return true;
    case 218:
        // The competitive item window: a competitive character's, in an
        // outpost.
        if (GmViewGetServices().inOutpost && GmViewGetServices().inOutpost() && s_in.competitiveCharacter &&
            s_in.competitiveCharacter())
            ToggleWindow(view, GM_WINDOW_PVP_ITEM_CREATE, 12);
        return true;
    case 191:
        // In an outpost the party window is a registry dialog; elsewhere a service toggles it.
        if (GmViewGetServices().inOutpost && GmViewGetServices().inOutpost())
            ToggleWindow(view, 30, 11);
        else if (s_in.togglePartyWindow)
            s_in.togglePartyWindow();
        return true;
    case 303:
        if (s_in.toggleStartMenu)
            s_in.toggleStartMenu();
        return true;
    case 147:
        if (s_in.targetNearest)
            s_in.targetNearest(GameMap() ? 0x2008 : 0x2000001);
        return true;
    case 188:
        if (s_in.targetNearest)
            s_in.targetNearest(GameMap() ? (Observing() ? 0x8000093 : 0xA000093) : 0xA0);
        return true;
    case 195:
        if (s_in.targetNearest)
            s_in.targetNearest(0x1000600);
        return true;
    case 149:
    case 158:
        // Flag 0x4 flips the direction: 149 goes forward and 158 back, but 149 with 0x4 goes back
        // and 158 with 0x4 forward. The pairs 196/197 and 202/203 work the same way.
        if (s_in.targetNext)
            s_in.targetNext(TargetMask(), (action == 149) != bool(flags & 0x4));
        return true;
    case 196:
    case 197:
        if (s_in.targetNext)
            s_in.targetNext(0x1000600, (action == 196) != bool(flags & 0x4));
        return true;
    case 227:
        if (s_in.clearTarget)
            s_in.clearTarget();
        return true;
    case 202:
    case 203:
        if (s_in.cyclePartyTarget)
            s_in.cyclePartyTarget((action == 202) != bool(flags & 0x4));
        return true;
    case 160:
        if (s_in.setTarget && Controlled())
            s_in.setTarget(Controlled());
        return true;
    case 301:
        if (s_in.cameraFollow && Target())
            s_in.cameraFollow(Target());
        return true;
    case 140:
        if (s_in.toggleWorldMapFull)
            s_in.toggleWorldMapFull();
        return true;
    default:
        return false;
    }
}

void Press(FrameId view, const FrameMouseRec& rec) {
    if (MapFull() || Cinematic())
        return;
    const bool observing = Observing();
    // The first button pressed alone is a click on the world. Pressed while another is down, for
    // example with state 3, it starts running instead.
    if (rec.button == 0 && rec.buttonState == 1) {
        GmViewClickWorld(view, rec);
        if (!observing && s_in.walkButtons)
            s_in.walkButtons(rec.buttonState, true);
    } else if (rec.button == 0) {
        if (observing)
            return;
        // GmViewClickWorld closes these windows itself; this branch does not go through it and has
        // to do so here.
        DialogCloseNpcWindows(view);
        if (s_in.walkRunning)
            s_in.walkRunning(true);
        if (s_in.walkButtons)
            s_in.walkButtons(rec.buttonState, true);
    } else if ((rec.button == 1 && !(rec.buttonState & 0x4)) || (rec.button == 2 && !(rec.buttonState & 0x2))) {
        // Reached when the other look button is not already down, since that button's press has
        // begun the look.
        GmCamSetMode(GM_CAMERA_MODE_MOUSE_LOOK, 1);
        // The frame system holds the pointer for the button (relative motion,
        // the cursor hidden) so the drag arrives as mouse deltas that turn the
        // camera; without it the pointer only moves and the camera stays.
        FrameIsMouseCaptured(rec.button);
        if (!observing && s_in.walkButtons)
            s_in.walkButtons(rec.buttonState, true);
    }
}

// Unlike Press it does not ask for the map or a cinematic: a button pressed before either began
// must still end its run or look.
void Release(const FrameMouseRec& rec) {
    const bool observing = Observing();
    if (rec.button == 0) {
        if (!observing && s_in.walkRunning)
            s_in.walkRunning(false);
    } else {
        GmCamSetMode(GM_CAMERA_MODE_MOUSE_LOOK, 0);
    }
    if (!observing && s_in.walkButtons)
        s_in.walkButtons(rec.buttonState, false);
}

void DragOver(const FrameDragRec& rec) {
    if (!rec.resultOut)
        return;
    const bool gameNoCinematic = GameMap() && !Cinematic();
    // -1 means no answer, and the sender's result is then left untouched.
    int32_t answer = -1;
    switch (rec.type) {
    case 0:
        answer = 1;
        break;
    case 3:
    case 5:
    case 6:
        // Depends on being in a game map with no cinematic running; otherwise the answer is 0, a
        // definite one rather than none.
        answer = gameNoCinematic ? 5 : 0;
        break;
    case 7:
        answer = 5;
        break;
    case 8:
        // Outside an outpost this type gets no answer at all.
        if (GmViewGetServices().inOutpost && GmViewGetServices().inOutpost())
            answer = 5;
        break;
    case 9:
    case 10:
        answer = int32_t(rec.type);
        break;
    default:
        break;
    }
    if (Observing() && answer == 5)
        answer = 0;  // an observer drops nothing on the world
    if (answer >= 0)
        *rec.resultOut = answer;
}

void Drop(FrameId view, const FrameDragRec& rec) {
    if (Observing())
        return;
    const uint32_t* source = static_cast<const uint32_t*>(rec.data);
    switch (rec.type) {
    case 0:
        // The compass gets the whole drag record, position included, not just the dragged data.
        if (const FrameId compass = FrameGetChild(view, kCompassCode))
            FrameSend(compass, 84, const_cast<FrameDragRec*>(&rec), nullptr);
        break;
    case 1: {
        // Gold: more than one asks how much; exactly one drops at once; none
        // sends nothing (the server would be asked for gold that is not there).
        if (!source || source[0] != 5)
            break;
        const uint32_t gold = s_in.gold ? s_in.gold() : 0;
        if (gold > 1) {
            if (s_in.openGoldDialog)
                s_in.openGoldDialog();
        } else if (gold == 1 && s_in.dropGold) {
            s_in.dropGold(1);
        }
        break;
    }
    case 3: {
        // The target is whatever agent lies under the drop point; without a valid one the skill is
        // not used.
        const uint32_t hovered = s_in.pick ? s_in.pick({rec.x, rec.y}, kPickMask, 0) : 0;
        if (source && source[0] == 15 && Valid(hovered) && s_in.useSkillOnAgent)
            s_in.useSkillOnAgent(source[1], hovered);
        break;
    }
    default:
        break;
    }
}

// Whether start-menu items are bound to the action, and whether one of
// them may be used now.
bool MenuItemsForAction(uint32_t action, bool* anyUsable) {
    // A service, when set, replaces the start menu's own table entirely.
    if (s_in.menuItemsForAction)
        return s_in.menuItemsForAction(action, anyUsable);
    bool any = false;
    *anyUsable = false;
    uint32_t cursor = 0;
    // The cursor carries the search on from the last item found, so several items bound to one
    // action are all visited.
    for (uint32_t item; (item = GmStartMenuFindItemByAction(action, &cursor)) != GM_START_MENU_NO_ITEM;) {
        any = true;
        *anyUsable = *anyUsable || GmStartMenuCanUseItem(item);
    }
    return any;
}

}  // namespace

// Builds the mask of agents whose names show, from its arguments alone. Outside a game map, B
// gives 0x2000001 and A adds 0x6A0, together 0x20006A1.
uint32_t GmViewNameMask(uint32_t viewFlags, bool gameMap, bool observing) {
    uint32_t mask = 0;
    // B comes first because it assigns, while A adds its bits to what is there.
    if (viewFlags & GM_VIEW_FLAG_NAMES_B)
        mask = gameMap ? 0x2008 : 0x2000001;
    if (viewFlags & GM_VIEW_FLAG_NAMES_A)
        mask |= gameMap ? (observing ? 0x8000693 : 0xA000693) : 0x6A0;
    return mask;
}

uint32_t GmViewLabelMask(bool labelsOn, bool gameMapWithLabels, bool observing) {
    // Both conditions are needed for the wide mask; an observer's lacks 0x2000000.
    if (labelsOn && gameMapWithLabels)
        return observing ? 0x800249F : 0xA00249F;
    return 0x404;
}

void GmViewApplyNameMask() {
    if (s_in.setNameMask)
        s_in.setNameMask(GmViewNameMask(GmViewGetFlags(), GameMap(), Observing()));
}

float GmViewWheelSteps(float amount) {
    // Less than a full notch counts as nothing and is not saved up: 240 gives 2, 180 gives 1.5,
    // -120 gives -1 and 60 gives 0. An infinite or undefined amount also gives 0.
    return std::isfinite(amount) && std::fabs(amount) >= kWheelStep ? amount / kWheelStep : 0.0f;
}

void GmViewSetInputServices(const GmViewInputServices* services) {
    // The services are copied, so the caller's record may go away. Null empties them, and the
    // helpers fall back to their neutral answers.
    s_in = services ? *services : GmViewInputServices{};
}

const GmViewInputServices& GmViewGetInputServices() {
    return s_in;
}

void GmViewClickWorld(FrameId view, const FrameMouseRec& rec) {
    // Checked before anything is closed or picked, so a broken position has no effect at all.
    if (!std::isfinite(rec.x) || !std::isfinite(rec.y))
        return;
    DialogCloseNpcWindows(view);
    FrameSetFocus(0);
    const MathVec2 point = {rec.x, rec.y};
    // All three low modifier bits together make the click a camera command. It ends here even when
    // no character was hit, so it neither selects nor walks.
    if ((rec.mods & 7) == 7 && s_in.missionFlag2 && s_in.missionFlag2()) {
        const uint32_t agent = s_in.pick ? s_in.pick(point, kPickMask, GM_AGENT_KIND_CHARACTER) : 0;
        if (Valid(agent) && s_in.cameraFollow)
            s_in.cameraFollow(agent);
        return;
    }
    // Such a click has already closed the dialogue windows and taken the focus, but goes no
    // further.
    if (rec.clickFlags & 0x2)
        return;
    const bool observing = Observing();
    const uint32_t agent = s_in.pick ? s_in.pick(point, observing ? kPickMaskObserving : kPickMask, 0) : 0;
    if (Valid(agent)) {
        // 2 marks a click and 3 a double click, the low two bits that GmViewChooseAction tests.
        GmGameSelect select = {(rec.clickFlags & 0x1) ? 3u : 2u, agent};
        FrameBroadcast(GM_MSG_GAME_SELECT, &select, nullptr);
        return;
    }
    // Past this point the click hit no agent and means walking, which an observer or a suppressed
    // player does not do.
    if (observing || (GmViewGetFlags() & (GM_VIEW_FLAG_ACTIONS_SUPPRESSED | GM_VIEW_FLAG_PREF23_OFF)))
        return;
    if (s_in.mapId && s_in.mapId() == GM_MAP_NEVER_WALKS)
        return;
    GmCamNoteMoveInput();
    if (s_in.walkTo)
        s_in.walkTo(point);
}

uint32_t GmViewChooseAction(uint32_t agent, bool forClick, uint32_t selectFlags) {
    // GmViewOnGameSelect filters out both combinations asserted here before it gets to an
    // interaction.
    ASSERTMSG(!(selectFlags & GM_SELECT_NO_INTERACT), "!(selectFlags & UiMsgGameSelect::FLAG_NO_INTERACT)");
    ASSERTMSG(!((selectFlags & GM_SELECT_DBL_CLICK) && !(selectFlags & GM_SELECT_DUE_TO_CLICK)),
              "!( (selectFlags & UiMsgGameSelect::FLAG_DBL_CLICK) && !(selectFlags & "
              "UiMsgGameSelect::FLAG_DUE_TO_CLICK) )");
    if (!Valid(agent) || Observing() || Suppressed())
        return GM_INTERACT_NONE;
    // A click without the double-click bit. Key actions pass 0, so the limits on single clicks
    // below do not touch them.
    const bool single = (selectFlags & 3) == 2;
    if (single && (GmViewGetFlags() & GM_VIEW_FLAG_NO_DOUBLE_CLICK))
        return GM_INTERACT_NONE;
    const uint32_t controlled = Controlled();
    // Nothing to do without a controlled agent, with oneself, or while dead.
    if (!controlled || controlled == agent || (s_in.agentDead && s_in.agentDead(controlled)))
        return GM_INTERACT_NONE;
    if (single && Kind(agent) == GM_AGENT_KIND_CHARACTER && s_in.agentAllegiance) {
        // A single click on a character of these allegiances just selects it; a double click or a
        // key goes on to the interaction.
        const uint32_t allegiance = s_in.agentAllegiance(agent);
        if (allegiance == 1 || allegiance == 2 || allegiance == 4 || allegiance == 5)
            return GM_INTERACT_NONE;
    }
    uint32_t kind = s_in.interactionKind ? s_in.interactionKind(agent) : GM_INTERACT_NONE;
    // Larger values are treated as none, which relies on GM_INTERACT_NONE being the highest kind.
    if (kind > GM_INTERACT_NONE)
        kind = GM_INTERACT_NONE;
    if (forClick && (kind == 0 || kind == 2 || kind == 3 || kind == 5))
        kind = 1;
    return kind;
}

void GmViewInteract(FrameId view, uint32_t agent, bool forClick, uint32_t selectFlags) {
    const uint32_t kind = GmViewChooseAction(agent, forClick, selectFlags);
    const bool single = (selectFlags & 3) == 2;
    if (kind == GM_INTERACT_NONE) {
        // Even when nothing can be done, the call-out key turns a double click or key action into
        // a request about the agent: 0 for a dead one, 10 otherwise.
        if (!single && Valid(agent) && !Observing() && s_in.calloutKeyDown && s_in.calloutKeyDown() &&
            s_in.sendAgentRequest)
            s_in.sendAgentRequest(s_in.agentDead && s_in.agentDead(agent) ? 0 : 10, agent);
        return;
    }
    if (kind == 0 && s_in.mapWantsAttackHint && s_in.mapWantsAttackHint()) {
        // Each interaction of kind 0 adds 1 to the load. Reaching the limit shows the hint and
        // starts again from 0, also when the hint element is hidden by customizing and nothing is
        // shown.
        const float load = GmViewGetAttackClickLoad() + 1.0f;
        if (load >= GM_ATTACK_HINT_LOAD) {
            if (!(GmViewGetHideMask(kHintCode) & (1u << GM_VIEW_HIDE_CUSTOMIZE))) {
                uint32_t hint[9] = {0x10000000, kHintText, 0, 0, 0, 0, 0, kHintMs, kHintKind};
                FrameBroadcast(GM_MSG_SHOW_HINT, hint, nullptr);
            }
            GmViewSetAttackClickLoad(0);
        } else {
            GmViewSetAttackClickLoad(load);
        }
    }
    if (selectFlags & GM_SELECT_DUE_TO_CLICK)
        GmCamNoteMoveInput();
    (void)view;
    if (s_in.startInteraction)
        s_in.startInteraction(kind, agent, single);
}

void GmViewOnGameSelect(FrameId view, const GmGameSelect& select, bool byPlayer) {
    // Stopped here because GmViewChooseAction asserts on this combination.
    if ((select.flags & GM_SELECT_DBL_CLICK) && !(select.flags & GM_SELECT_DUE_TO_CLICK)) {
        LOG_ONCE(LOG_ERROR, "Game view: a selection marked as a double click that was no click (flags 0x%x)",
                 select.flags);
        return;
    }
    // A selection by player carries a player number, which has to be turned into that player's
    // agent first.
    const uint32_t agent = byPlayer ? (s_in.playerAgent ? s_in.playerAgent(select.id) : 0) : select.id;
    if (!Valid(agent))
        return;
    // The target is set even while actions are suppressed; the focus request and the interaction
    // are what suppression holds back.
    if (s_in.setTarget)
        s_in.setTarget(agent);
    if (!Suppressed()) {
        const uint32_t player = byPlayer ? select.id : (s_in.agentPlayer ? s_in.agentPlayer(agent) : 0);
        // Focus goes to the player when the agent has one that can be focused, and otherwise to
        // the agent.
        if (player && GmApiCanFocusPlayer(player)) {
            if (s_in.requestFocusPlayer)
                s_in.requestFocusPlayer(player);
        } else if (GmApiCanFocusAgent(agent) && s_in.requestFocusAgent) {
            s_in.requestFocusAgent(agent);
        }
    }
    if (select.flags & GM_SELECT_DUE_TO_CLICK)
        GmCamNoteInteraction();
    if (!(select.flags & GM_SELECT_NO_INTERACT))
        GmViewInteract(view, agent, false, select.flags);
}

// On false, row and page are left as they were, so the caller must not read them.
bool GmViewActionWindow(uint32_t action, uint32_t* row, uint32_t* page) {
    for (const ActionWindow& w : kActionWindows)
        if (w.action == action) {
            *row = w.row;
            *page = w.page;
            return true;
        }
    return false;
}

void GmViewOnKeyAction(FrameId view, uint32_t action, uint32_t flags) {
    // The order is the priority: the flying camera takes its keys first, even during a cinematic,
    // and the action table comes last.
    if (GmCamGetMode(GM_CAMERA_MODE_FLY)) {
        uint32_t handled = 0;
        GmCamFlyKeyDown(action, &handled);
        if (handled)
            return;
    }
    if (Cinematic())
        return;
    bool anyUsable = false;
    if (MenuItemsForAction(action, &anyUsable) && !anyUsable)
        return;  // bound to start-menu items none of which may be used now
    // Stands before the next check, which swallows all keys under the full map; otherwise no key
    // could close it.
    if (action == 140 || (MapFull() && action == 302)) {
        if (s_in.toggleWorldMapFull)
            s_in.toggleWorldMapFull();
        return;
    }
    if (MapFull())
        return;
    // Walking sees the key before the table does, so a key it takes runs no other action.
    if (!Observing() && !GmCamGetMode(GM_CAMERA_MODE_FLY) && s_in.walkKeyDown && s_in.walkKeyDown(action)) {
        DialogCloseNpcWindows(view);
        return;
    }
    RunAction(view, action, flags);
}

// Has none of the checks of the key press, so that a key let go during a cinematic or under the
// map still ends what it held.
void GmViewOnKeyActionUp(FrameId view, uint32_t action, uint32_t flags) {
    (void)view, (void)flags;
    switch (action) {
    case 137:
    case 148:
        RestoreNameFlags();
        GmViewApplyNameMask();
        break;
    case 208:
        GmViewSetFlags(0, GM_VIEW_FLAG_ACTIONS_SUPPRESSED);
        break;
    case 176:
        GmCamSetFreeLook(false);
        break;
    case 144:
        GmCamSetReverse(false);
        break;
    default:
        break;
    }
    uint32_t handled = 0;
    GmCamFlyKeyUp(action, &handled);
    if (!Observing() && s_in.walkKeyUp)
        s_in.walkKeyUp(action);
}

// Registers by the state at the time of the call: whether the player observes and whether the
// camera flies are each read then, not when a key arrives.
void GmViewRegisterKeys(FrameId view) {
    static constexpr uint32_t kPlayer[] = {175, 204, 129, 130, 131, 132, 178, 179, 180, 181, 205, 134, 316, 315,
                                           143, 138, 139, 194, 253, 142, 202, 203, 184, 301,
                                           // the walking keys
                                           145, 146, 162, 163, 172, 177, 173, 183};
    static constexpr uint32_t kAlways[] = {
        128, 302, 176, 206, 207, 133, 317, 310, 140, 185, 186, 228, 194, 191, 189, 182, 309, 303, 144, 208, 218,
        136, 190, 161, 137, 148, 304, 147, 188, 195, 149, 227, 158, 196, 197, 159, 160, 300, 305, 306, 214, 215,
        216, 217, 258, 259, 260, 261, 219, 220, 221, 222, 294, 295, 296, 297, 223, 224, 225, 226, 254, 255, 256, 257};
    // Modifiers must not block a key, because RunAction reads variants such as the reversed
    // direction from them.
    const uint32_t mode = FRAME_HOTKEY_ANY_MODIFIERS;
    if (!Observing()) {
        for (uint32_t action : kPlayer)
            FrameRegisterHotkey(view, action, mode);
        // Eight blocks of eight actions: 164 stands for 164 to 171, the skill slots.
        for (uint32_t first : {164u, 229u, 237u, 245u, 262u, 270u, 278u, 286u})
            for (uint32_t a = first; a < first + 8; ++a)
                FrameRegisterHotkey(view, a, mode);
    }
    for (uint32_t action : kAlways)
        FrameRegisterHotkey(view, action, mode);
    for (uint32_t a = 209; a <= 213; ++a)
        FrameRegisterHotkey(view, a, mode);
    for (uint32_t a = 150; a <= 157; ++a)
        FrameRegisterHotkey(view, a, mode);
    for (uint32_t a = 198; a <= 201; ++a)
        FrameRegisterHotkey(view, a, mode);
    if (GmCamGetMode(GM_CAMERA_MODE_FLY))
        GmCamRegisterFlyKeys(view);
}

// Returns true for each message listed here, even without data or when a check stops it; false
// leaves the message to others.
bool GmViewInputMessage(FrameId view, uint32_t msgId, void* data, void* out) {
    (void)out;
    switch (msgId) {
    case FRAME_MSG_MOUSE_MOVE: {
        const auto* rec = static_cast<const FrameMouseRec*>(data);
        if (!rec)
            return true;
        GmViewNotePointer({rec->x, rec->y}, rec->over != 0);
        if (!Observing() && s_in.walkPointer)
            s_in.walkPointer({rec->x, rec->y});
        return true;
    }
    case FRAME_MSG_MOUSE_DOWN:
        if (data)
            Press(view, *static_cast<const FrameMouseRec*>(data));
        return true;
    case FRAME_MSG_MOUSE_UP:
        if (data)
            Release(*static_cast<const FrameMouseRec*>(data));
        return true;
    case FRAME_MSG_MOUSE_DELTA:
        if (const auto* rec = static_cast<const FrameMouseRec*>(data))
            GmCamInput(rec->buttonState, {rec->x, rec->y});
        return true;
    case FRAME_MSG_WHEEL: {
        const auto* rec = static_cast<const FrameMouseRec*>(data);
        if (!rec || MapFull() || Cinematic())
            return true;
        float amount;
        // The wheel message carries a float in the bits of the button field. Copying the bytes
        // reads it without converting the integer.
        memcpy(&amount, &rec->button, sizeof(amount));
        if (const float steps = GmViewWheelSteps(amount))
            GmCamWheel(steps);
        return true;
    }
    case FRAME_MSG_GAMEPAD_AXIS: {
        const auto* rec = static_cast<const FrameGamepadAxisRec*>(data);
        // Non-finite values are dropped before they can reach the camera or the walking direction.
        if (!rec || Cinematic() || !std::isfinite(rec->x) || !std::isfinite(rec->y))
            return true;
        if (rec->action == 2) {
            GmCamSetLookRate({rec->x, rec->y});
        } else if (rec->action == 1 && !Observing()) {
            // Walking off ends a conversation, as a click or a walking key does.
            DialogCloseNpcWindows(view);
            if (s_in.walkDirection)
                s_in.walkDirection({rec->x, rec->y});
        }
        return true;
    }
    case FRAME_MSG_GAMEPAD_CURSOR_MODE:
        if (data && !Cinematic() && !Observing()) {
            // Both rates stay in force until changed, so entering cursor mode has to zero them or
            // the camera would keep turning and the player walking.
            GmCamSetLookRate({0, 0});
            if (s_in.walkDirection)
                s_in.walkDirection({0, 0});
        }
        return true;
    case FRAME_MSG_DRAG_OVER:
        if (data)
            DragOver(*static_cast<const FrameDragRec*>(data));
        return true;
    case FRAME_MSG_DROP:
        if (data)
            Drop(view, *static_cast<const FrameDragRec*>(data));
        return true;
    case FRAME_MSG_CHAR:
        if (const auto* rec = static_cast<const FrameKeyCodeRec*>(data))
            GmViewOnKeyAction(view, rec->key, rec->mods);
        return true;
    case FRAME_MSG_KEY_UP:
        if (const auto* rec = static_cast<const FrameKeyCodeRec*>(data))
            GmViewOnKeyActionUp(view, rec->key, rec->mods);
        return true;
    case GM_MSG_GAME_SELECT:
    case GM_MSG_GAME_SELECT_PLAYER:
        if (data)
            GmViewOnGameSelect(view, *static_cast<const GmGameSelect*>(data), msgId == GM_MSG_GAME_SELECT_PLAYER);
        return true;
    default:
        return false;
    }
}

namespace {
// The touch being followed, -1 for none. It is 64 bits wide so that no 32-bit touch number can
// look like none.
int64_t s_swipeTouch = -1;
}  // namespace

bool GmViewOnSwipeNotify(FrameId view, const FrameNotifyRec& rec) {
    if (rec.childCode != GM_VIEW_CODE_SWIPE_ZONE)
        return false;
    const auto* notice = reinterpret_cast<const GmSwipeNotice*>(rec.param);
    // The zone's notification is consumed even without a notice.
    if (!notice)
        return true;
    // Taken before the switch, so it tells whether the touch was followed when the notice came in.
    const bool followed = s_swipeTouch == int64_t(notice->touch);
    switch (rec.notifyId) {
    case GM_SWIPE_NOTIFY_TOUCH:
        // The first touch is kept; a second finger is ignored until the first has ended.
        if (s_swipeTouch < 0)
            s_swipeTouch = notice->touch;
        break;
    case GM_SWIPE_NOTIFY_START:
        if (followed && !Cinematic()) {
            GmCamSetMode(GM_CAMERA_MODE_MOUSE_LOOK, 1);
            LogWrite(LOG_DEBUG, "Camera: a swipe of touch %u turns the camera", notice->touch);
        }
        break;
    case GM_SWIPE_NOTIFY_MOVE:
        if (followed && !Cinematic())
            GmCamInput(GM_SWIPE_CAMERA_FLAGS, {notice->x, notice->y});
        break;
    case GM_SWIPE_NOTIFY_TAP:
        if (followed && rec.childFrameId) {
            // A tap clicks the world where it touched, as a press of the
            // touch's own button would.
            const MathVec2 screen = FrameClientToScreen(rec.childFrameId, {notice->x, notice->y});
            const MathRect client = FrameGetClientRect(view);
            const float w = client.x1 - client.x0, h = client.y1 - client.y0;
            // An empty view would make the scaling below divide by zero.
            if (w > 0 && h > 0) {
                const uint32_t mask = 1u << (notice->touch & 31);
                // The position is scaled to the view's -1 to 1: in a view 800 wide starting at 0,
                // x 600 becomes 0.5. The shift is kept within 32 bits, and touch 2 gives mask 4.
                const FrameMouseRec press = {notice->touch, 0, 2 * (screen.x - client.x0) / w - 1,
                                             2 * (screen.y - client.y0) / h - 1, 1, mask, 0};
                GmViewClickWorld(view, press);
                // A tap has no release of its own, so the walk's button state is let go right
                // here.
                if (!Observing()) {
                    if (s_in.walkRunning)
                        s_in.walkRunning(false);
                    if (s_in.walkButtons)
                        s_in.walkButtons(mask, false);
                }
            }
        }
        // A tap also ends the swipe: the look mode goes off and the touch is given up.
        [[fallthrough]];
    case GM_SWIPE_NOTIFY_END:
        if (followed) {
            GmCamSetMode(GM_CAMERA_MODE_MOUSE_LOOK, 0);
            // Frees the place, so that the next touch can be followed.
            s_swipeTouch = -1;
        }
        break;
    default:
        break;
    }
    return true;
}

int64_t GmViewGetSwipeTouch() {
    return s_swipeTouch;
}

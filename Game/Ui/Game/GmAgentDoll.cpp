// The agent portrait (see GmAgentDoll.h).
#include "Game/Ui/Game/GmAgentDoll.h"

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/FileId.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharHero.h"
#include "Game/Char/CharSheet.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Item/ItemBag.h"
#include "Game/Item/ItemCli.h"
#include "Game/Mission/MissionCli.h"
#include "Game/Ui/Controls/UiCtlSkins.h"
#include "Game/Ui/Controls/UiTip.h"
#include "Game/Ui/Game/GmAgentDollRules.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/Game/GmItemHelpers.h"

#include <memory>
#include <string>

namespace {

constexpr uint32_t kDollStyles = 0x4080;
constexpr uint32_t kBorderStyles = 128;
constexpr uint32_t kOverlayStyles = 128;
// Slots run from 0 to 8. SetAgent sends all of them, and Broadcast ignores equipment messages with
// a higher slot.
constexpr uint32_t kSlots = 9;
constexpr uint32_t kHiddenCostumeSlot = 7;
constexpr uint32_t kDragGold = 4, kDragItem = 5;
// Create registers for these and Broadcast handles them. They all lie at or above 0x10000000,
// which is how GmAgentDollProc tells them from the portrait's own messages.
constexpr uint32_t kAgentCreated = 0x10000007, kAppearanceChanged = 0x1000003E, kCharFlagsChanged = 0x1000006B;
// Broadcast has no branch of its own for these; they reach its last one, which refreshes the cape.
constexpr uint32_t kGuildChanged[3] = {0x100000C9, 0x100000CA, 0x100000DE};
constexpr uint32_t kEquipped = ITEM_MSG_EQUIPPED, kUnequipped = ITEM_MSG_UNEQUIPPED;

// Defaults over the client modules.
uint32_t DefaultInventory(uint32_t agent) {
    return GmItemGetAgentInventoryId(agent);
}
uint32_t DefaultEquipped(uint32_t inventory, uint32_t slot, uint32_t* shown) {
    return ItemCliGetEquipped(inventory, slot, shown);
}
bool DefaultIsHero(uint32_t agent) {
    return CharCliHeroFindByAgent(agent) != nullptr;
}
const GuildCape* DefaultGuildCape() {
    return GuildCliGetCape(GuildCliGetPlayerGuild());
}
const char16_t* DefaultName(uint32_t agent) {
    return CharCliAgentGetName(agent);
}
bool DefaultItemIsArmour(uint32_t item) {
    return GmItemEquipMaskTest(ItemCliGetEquipMask(item));
}

// One table shared by all portraits, through which the rules read agents, items, maps and gold.
// Its members are called without null checks, so a replacement must fill every one.
GmAgentDollWorld s_world = GmAgentDollDefaultWorld();

// State of one portrait window. Create allocates it and stores the pointer in the window's param
// word; the destroy message deletes it.
struct Portrait {
    FrameId frame = 0;
    uint32_t agent = 0;
    std::unique_ptr<GuildCape> cape;  // a window's own cape, shown over the guild's
    uint32_t hiddenParts = 0;
    // Counts every slot sent to the doll and is reported in the state. Setting a new non-zero
    // agent adds 18: nine slots emptied, then nine filled.
    uint32_t slotSends = 0;
};

// Null data reads as 0, so a message sent without data means agent 0, off or false. With data, the
// caller must know that word i exists.
uint32_t Word(const void* data, unsigned i) {
    return data ? static_cast<const uint32_t*>(data)[i] : 0;
}

FrameId Doll(const Portrait& p) {
    return FrameGetChild(p.frame, GM_AGENT_DOLL_CHILD_DOLL);
}

void SendSlot(Portrait& p, uint32_t item, uint32_t slot) {
    GmDollSetEquipment(Doll(p), item, slot, 0);
    ++p.slotSends;
}

// The test for 0 keeps an empty portrait from counting as the controlled one when no agent is
// controlled.
bool IsControlled(const Portrait& p) {
    return p.agent != 0 && p.agent == s_world.controlledAgent();
}

// Does nothing while the agent has no appearance yet. The created and appearance-changed
// broadcasts call it again, so the figure is replaced once there is one.
void RefreshAppearance(Portrait& p) {
    if (!p.agent)
        return;
    const uint32_t appearance = s_world.appearanceOf(p.agent);
    if (!appearance)
        return;  // the doll's stand-in figure keeps standing for it
    // The message carries the address of a null figure pointer. This drops the composite before
    // the new appearance is set.
    GmDollFigure* none = nullptr;
    FrameSend(Doll(p), DOLL_MSG_SET_COMPOSITE, &none, nullptr);
    GmDollSetAppearance(Doll(p), appearance);
}

// The window's own cape wins. Without one, the controlled agent shows the player's guild cape and
// any other agent gets null.
void RefreshCape(Portrait& p) {
    const GuildCape* cape = p.cape ? p.cape.get() : (IsControlled(p) ? s_world.playerGuildCape() : nullptr);
    FrameSend(Doll(p), DOLL_MSG_SET_TEAM_COLORS, const_cast<GuildCape*>(cape), nullptr);
}

// The result depends on whether the agent is controlled, on the character and map flags and on an
// own cape, so it has to run again when the agent, the character flags or the own cape change.
void RefreshHiddenParts(Portrait& p) {
    const GmAgentDollHideInput in = {IsControlled(p), s_world.characterFlags(), s_world.mapKind(), s_world.mapFlags(),
                                     p.cape != nullptr};
    p.hiddenParts = GmAgentDollHiddenParts(in);
    // The third word stays 0 without an inventory; otherwise the equipment query fills it with the
    // shown value of slot 7.
    uint32_t words[3] = {0xFFFFFFFF, p.hiddenParts, 0};
    const uint32_t inventory = p.agent ? s_world.inventoryOf(p.agent) : 0;
    if (inventory)
        s_world.equipped(inventory, kHiddenCostumeSlot, &words[2]);
    FrameSend(Doll(p), DOLL_MSG_SET_FLAGS, words, nullptr);
}

// Setting the agent already shown returns at once and refreshes nothing. Agent 0 hides the doll
// and removes its tooltip but leaves its equipment, which the next agent's first loop empties.
void SetAgent(Portrait& p, uint32_t agent) {
    if (agent == p.agent)
        return;
    p.agent = agent;
    const FrameId doll = Doll(p);
    FrameShow(doll, agent != 0);
    if (!agent) {
        FrameClearTooltip(doll);
        return;
    }
    // Empties every slot before the appearance changes, so the new figure does not wear the
    // previous agent's items in between.
    for (uint32_t slot = 0; slot < kSlots; ++slot)
        SendSlot(p, 0, slot);
    RefreshAppearance(p);
    RefreshCape(p);
    RefreshHiddenParts(p);
    const uint32_t inventory = s_world.inventoryOf(agent);
    for (uint32_t slot = 0; slot < kSlots; ++slot) {
        uint32_t shown = 0;
        // Without an inventory, or when the slot's item is not to be shown, 0 is sent and the slot
        // stays empty.
        const uint32_t item = inventory ? s_world.equipped(inventory, slot, &shown) : 0;
        SendSlot(p, shown ? item : 0, slot);
    }
    if (FrameTestStyles(p.frame, AGENT_DOLL_STYLE_NAME_TIP)) {
        const char16_t* name = s_world.nameOf(agent);
        if (name && name[0]) {
            // The size is in bytes and includes the terminator: a name of three letters gives (3 +
            // 1) * 2 = 8.
            const size_t bytes = (std::char_traits<char16_t>::length(name) + 1) * sizeof(char16_t);
            FrameSetTooltip(doll, 0, UiTipProc, reinterpret_cast<uintptr_t>(name), uint32_t(bytes));
            FrameSetTooltipPlacement(doll, 4, 2, {0, 0});
        }
    }
}

// The highlight overlay keeps its flags in its user data word.
int32_t OverlayProc(const FrameMsgHdr& hdr, void* data, void* out) {
    // Bit 2 of the flags draws the selected art on layer 0x01, bit 1 the hover art on layer 0x20.
    // They are tested apart, so both can show together.
    if (hdr.msgId == FRAME_MSG_REPAINT && data) {
        const auto* rec = static_cast<const FrameRepaintRec*>(data);
        const uint32_t flags = uint32_t(FrameGetUserData(hdr.frameId));
        // The art reaches 4 units beyond the window on each side: an edge pair of 0 and 64 becomes
        // -4 and 68.
        const MathRect grown = {rec->clientRect[0] - 4, rec->clientRect[1] - 4, rec->clientRect[2] + 4,
                                rec->clientRect[3] + 4};
        char16_t path[3];
        if ((rec->layers & 0x01) && (flags & 2)) {
            FileIdToPath(GM_AGENT_DOLL_HIGHLIGHT_SELECTED_ART, path);
            FrameAddArtModelThirds(hdr.frameId, grown, path, {32, 32}, 7, 26, 0, nullptr);
        }
        if ((rec->layers & 0x20) && (flags & 1)) {
            FileIdToPath(GM_AGENT_DOLL_HIGHLIGHT_HOVER_ART, path);
            FrameAddArtModelThirds(hdr.frameId, grown, path, {32, 32}, 14, 26, 5, nullptr);
        }
    }
    return FrameCallBase(hdr, data, out);
}

// The overlay is created on the first call and reused afterwards. Its flags keep hover and
// selection apart: with 2 set, turning bit 1 on gives 3, and turning bit 2 off then leaves 1.
void SetHighlight(Portrait& p, uint32_t bit, bool on) {
    FrameId overlay = FrameGetChild(p.frame, GM_AGENT_DOLL_CHILD_OVERLAY);
    if (!overlay) {
        overlay = FrameCreate(p.frame, kOverlayStyles | FRAME_STYLE_FILL_PARENT, GM_AGENT_DOLL_CHILD_OVERLAY,
                              OverlayProc, 0, nullptr);
        FrameSetMouseFlags(overlay, 0, 0xFFFFFFFF);
        FrameSetLayer(overlay, 2);
    }
    const uint32_t before = uint32_t(FrameGetUserData(overlay));
    const uint32_t after = on ? (before | bit) : (before & ~bit);
    // Repeating the current state neither stores nor repaints.
    if (after != before) {
        FrameSetUserData(overlay, after);
        FrameInvalidate(overlay);
    }
}

uint32_t Highlight(const Portrait& p) {
    const FrameId overlay = FrameGetChild(p.frame, GM_AGENT_DOLL_CHILD_OVERLAY);
    return overlay ? uint32_t(FrameGetUserData(overlay)) : 0;
}

// The param word must still be 0, since it takes ownership of the new Portrait and an older one
// would be lost.
void Create(const FrameMsgHdr& hdr) {
    ASSERTMSG(!*hdr.param, "!*hdr.param");
    auto* p = new Portrait;
    p->frame = hdr.frameId;
    *hdr.param = reinterpret_cast<uintptr_t>(p);
    const bool background = FrameTestStyles(hdr.frameId, AGENT_DOLL_STYLE_ENABLE_BACKGROUND);
    if (FrameTestStyles(hdr.frameId, AGENT_DOLL_STYLE_BORDER)) {
        const FrameId border =
            FrameCreate(hdr.frameId, kBorderStyles | FRAME_STYLE_FILL_PARENT, GM_AGENT_DOLL_CHILD_BORDER, UiCtlBorderProc, 0,
                        nullptr);
        FrameSetMouseFlags(border, 0, 0xFFFFFFFF);
        FrameSetLayer(border, 1);
    }
    // The background style is added only if the portrait has its own background style;
    // AGENT_DOLL_MSG_SET_BACKGROUND asserts that same style. No agent is set yet.
    const FrameId doll =
        FrameCreate(hdr.frameId, (background ? kDollStyles | DOLL_STYLE_BACKGROUND : kDollStyles) | FRAME_STYLE_FILL_PARENT,
                    GM_AGENT_DOLL_CHILD_DOLL, GmDollProc, 0, nullptr);
    FrameSetLayer(doll, 0);
    FrameSetMouseFlags(hdr.frameId, 0, 8);
    // A message added here needs a branch in Broadcast as well, because an id without one ends up
    // refreshing the cape.
    FrameRegisterMsg(hdr.frameId, kAgentCreated);
    FrameRegisterMsg(hdr.frameId, kAppearanceChanged);
    FrameRegisterMsg(hdr.frameId, kCharFlagsChanged);
    for (uint32_t msg : kGuildChanged)
        FrameRegisterMsg(hdr.frameId, msg);
    FrameRegisterMsg(hdr.frameId, kEquipped);
    FrameRegisterMsg(hdr.frameId, kUnequipped);
}

// Answers NONE without an agent, for other drag types and for an item drag without data. The
// effect goes both to the return value and to resultOut, if there is one.
int32_t DragOver(Portrait& p, const FrameDragRec& drag) {
    uint32_t effect = GM_AGENT_DOLL_DROP_NONE;
    if (p.agent && drag.type == kDragGold)
        effect = GmAgentDollGoldDropEffect(IsControlled(p), s_world.carriedGold(), s_world.storageGold());
    else if (p.agent && drag.type == kDragItem && drag.data) {
        const uint32_t item = *static_cast<const uint32_t*>(drag.data);
        // Item 0 fails both item tests without the world being asked.
        const GmAgentDollItemDrop facts = {s_world.inventoryOf(p.agent) != 0, item && s_world.itemUsable(item),
                                           item && s_world.itemIsArmour(item), s_world.isHero(p.agent)};
        effect = GmAgentDollItemDropEffect(facts);
    }
    if (drag.resultOut)
        *drag.resultOut = int32_t(effect);
    return int32_t(effect);
}

// Runs the DragOver rules again, so a drop is accepted under the same conditions as the hover.
// Gold drags are turned away here, even where DragOver gave them an effect.
void Drop(Portrait& p, const FrameDragRec& drag) {
    if (drag.type != kDragItem || !drag.data || DragOver(p, drag) != int32_t(GM_AGENT_DOLL_DROP_EQUIP))
        return;
    // Item first, then agent. The doll's slots are not touched here; they change through SetAgent
    // or the equipped and unequipped messages.
    uint32_t words[2] = {*static_cast<const uint32_t*>(drag.data), p.agent};
    FrameBroadcast(UI_MSG_EQUIP_ITEM, words, nullptr);
}

void Broadcast(Portrait& p, uint32_t msg, const void* data) {
    if (!p.agent)
        return;
    if (msg == kAgentCreated || msg == kAppearanceChanged) {
        // The agent is word 0 of the created message but word 1 of the appearance message.
        const uint32_t agent = Word(data, msg == kAgentCreated ? 0 : 1);
        if (agent == p.agent)
            RefreshAppearance(p);
    } else if (msg == kCharFlagsChanged) {
        if (IsControlled(p))
            RefreshHiddenParts(p);
    } else if (msg == kEquipped || msg == kUnequipped) {
        const uint32_t inventory = s_world.inventoryOf(p.agent);
        // Word 0 is the inventory, 1 the item, 2 the slot and 3 whether it is shown. Messages
        // about other inventories are skipped.
        if (!data || !inventory || Word(data, 0) != inventory || Word(data, 2) >= kSlots)
            return;
        // An unequip, or an equip that is not to be shown, sends item 0 and so empties the slot.
        const bool shown = msg == kEquipped && Word(data, 3) != 0;
        SendSlot(p, shown ? Word(data, 1) : 0, Word(data, 2));
    } else {
        RefreshCape(p);
    }
}

// Null before Create has stored the pointer and after the destroy message has reset it.
Portrait* Object(const FrameMsgHdr& hdr) {
    return hdr.param ? reinterpret_cast<Portrait*>(*hdr.param) : nullptr;
}

}  // namespace

GmAgentDollWorld GmAgentDollDefaultWorld() {
    GmAgentDollWorld w;
    w.controlledAgent = CharCliAgentGetControlled;
    w.inventoryOf = DefaultInventory;
    w.equipped = DefaultEquipped;
    w.appearanceOf = CharCliAgentGetComposite;
    w.isHero = DefaultIsHero;
    w.characterFlags = CharCliGetContextValue;
    w.mapKind = MissionCliGetMap;
    w.mapFlags = MissionCliGetMapFlags;
    w.playerGuildCape = DefaultGuildCape;
    w.nameOf = DefaultName;
    w.itemUsable = ItemCliIsUsable;
    w.itemIsArmour = DefaultItemIsArmour;
    w.carriedGold = ItemCliGetGold;
    w.storageGold = ItemCliGetStorageGold;
    return w;
}

// Copies the table, so the caller's may go away; null restores the defaults. Open portraits are
// not refreshed and use the new table at their next query.
void GmAgentDollSetWorld(const GmAgentDollWorld* world) {
    s_world = world ? *world : GmAgentDollDefaultWorld();
}

// Handles messages in two stages. The first switch takes frame messages and passes those it does
// not finish to the base; the second takes the portrait's own messages and the broadcasts, both of
// which need the Portrait object.
int32_t GmAgentDollProc(const FrameMsgHdr& hdr, void* data, void* out) {
    ASSERTMSG(!((hdr.msgId >= FRAME_MSG_EX) && (hdr.msgId < AGENT_DOLL_MSG_SET_AGENT)),
              "!((hdr.msgId >= FRAME_MSG_EX) && (hdr.msgId < DOLL_MSG_EX))");
    switch (hdr.msgId) {
    case FRAME_MSG_CREATE:
        Create(hdr);
        break;
    case FRAME_MSG_DESTROY:
        // The word is reset after the delete so that Object returns null, and the message then
        // still goes on to the base.
        delete Object(hdr);
        *hdr.param = 0;
        break;
    case FRAME_MSG_NOTIFY: {
        const auto* n = static_cast<const FrameNotifyRec*>(data);
        // A press on the doll is passed to the portrait's own parent under a portrait code with
        // the same param, so the parent need not know the inner child.
        if (n && n->childCode == GM_AGENT_DOLL_CHILD_DOLL && n->notifyId == FRAME_NOTIFY_EX) {
            FrameNotify(hdr.frameId, GM_AGENT_DOLL_NOTIFY_PRESS, n->param, nullptr);
            return 1;
        }
        break;
    }
    case FRAME_MSG_DRAG_OVER:
        if (Portrait* p = Object(hdr); p && data)
            return DragOver(*p, *static_cast<const FrameDragRec*>(data));
        break;
    case FRAME_MSG_DROP:
        if (Portrait* p = Object(hdr); p && data) {
            Drop(*p, *static_cast<const FrameDragRec*>(data));
            return 1;
        }
        break;
    default:
        break;
    }
    // Returns before the object is fetched, so frame messages that arrive without a Portrait do
    // not trip the assertion below.
    if (hdr.msgId < AGENT_DOLL_MSG_SET_AGENT)
        return FrameCallBase(hdr, data, out);
    Portrait* p = Object(hdr);
    ASSERTMSG(p, "ptr");
    switch (hdr.msgId) {
    case AGENT_DOLL_MSG_SET_AGENT:
        SetAgent(*p, Word(data, 0));
        return 1;
    case AGENT_DOLL_MSG_SET_BACKGROUND:
        ASSERTMSG(FrameTestStyles(hdr.frameId, AGENT_DOLL_STYLE_ENABLE_BACKGROUND),
                  "FrameTestStyles(m_frameId, AGENT_DOLL_STYLE_ENABLE_BACKGROUND)");
        GmDollSetBackgroundColor(Doll(*p), Word(data, 0), Word(data, 1) != 0);
        // With no agent to supply a figure, the doll gets a fixed appearance. An agent's own
        // figure is left alone.
        if (!p->agent) {
            GmDollSetAppearance(Doll(*p), CharCliAppearanceSet(3, 1));
            GmDollSetPartMask(Doll(*p), 0xFFFFFFFF);
        }
        return 1;
    case AGENT_DOLL_MSG_SET_HOVER:
        SetHighlight(*p, 1, Word(data, 0) != 0);
        return 1;
    case AGENT_DOLL_MSG_SET_SELECTED:
        SetHighlight(*p, 2, Word(data, 0) != 0);
        return 1;
    case AGENT_DOLL_MSG_SET_VIEW:
        GmDollSetInput(Doll(*p), Word(data, 0) != 0, Word(data, 1) != 0, Word(data, 2));
        return 1;
    case AGENT_DOLL_MSG_SET_CAPE:
        // The cape is copied, so the sender may free its own after the call. Null data drops the
        // copy, and the guild's cape can show again.
        if (data)
            p->cape = std::make_unique<GuildCape>(*static_cast<const GuildCape*>(data));
        else
            p->cape.reset();
        RefreshCape(*p);
        RefreshHiddenParts(*p);
        return 1;
    case AGENT_DOLL_MSG_SET_CAMERA:
        GmDollSetFocus(Doll(*p), Word(data, 0), Word(data, 1) != 0);
        // Only preset 3 with a non-zero second word gets the mask 0xFFFFFF70, which leaves out
        // bits 0 to 3 and bit 7. Preset 3 with a second word of 0 gets mask 0 like the others.
        GmDollSetPartMask(Doll(*p), (Word(data, 0) == 3 && Word(data, 1) != 0) ? 0xFFFFFF70 : 0);
        return 1;
    case AGENT_DOLL_MSG_GET_STATE:
        if (out)
            *static_cast<GmAgentDollState*>(out) = {p->agent, p->hiddenParts, Highlight(*p), p->cape != nullptr,
                                                     p->slotSends};
        return 1;
    default:
        // Ids below this bound that match no case above go to the base.
        if (hdr.msgId >= 0x10000000) {
            Broadcast(*p, hdr.msgId, data);
            return 1;
        }
        break;
    }
    return FrameCallBase(hdr, data, out);
}

GmAgentDollState GmAgentDollGetState(FrameId portrait) {
    // Zeroed first, so a window that does not answer the message gives an empty state.
    GmAgentDollState state = {};
    FrameSend(portrait, AGENT_DOLL_MSG_GET_STATE, nullptr, &state);
    return state;
}

void GmAgentDollSetAgent(FrameId portrait, uint32_t agent) {
    FrameSend(portrait, AGENT_DOLL_MSG_SET_AGENT, &agent, nullptr);
}
void GmAgentDollSetBackground(FrameId portrait, uint32_t argb, bool immediate) {
    // The word order here must match the Word indexes in GmAgentDollProc: colour first, then the
    // immediate flag.
    uint32_t words[2] = {argb, immediate ? 1u : 0u};
    FrameSend(portrait, AGENT_DOLL_MSG_SET_BACKGROUND, words, nullptr);
}
void GmAgentDollSetHover(FrameId portrait, bool on) {
    uint32_t word = on ? 1 : 0;
    FrameSend(portrait, AGENT_DOLL_MSG_SET_HOVER, &word, nullptr);
}
void GmAgentDollSetSelected(FrameId portrait, bool on) {
    uint32_t word = on ? 1 : 0;
    FrameSend(portrait, AGENT_DOLL_MSG_SET_SELECTED, &word, nullptr);
}
void GmAgentDollSetView(FrameId portrait, uint32_t a, uint32_t b, uint32_t mode) {
    // The handler reads the first two words as booleans and passes the third on unchanged.
    uint32_t words[3] = {a, b, mode};
    FrameSend(portrait, AGENT_DOLL_MSG_SET_VIEW, words, nullptr);
}
void GmAgentDollSetCape(FrameId portrait, const GuildCape* cape) {
    // The const is cast away only to fit FrameSend; the handler reads the cape and copies it.
    FrameSend(portrait, AGENT_DOLL_MSG_SET_CAPE, const_cast<GuildCape*>(cape), nullptr);
}
void GmAgentDollSetCamera(FrameId portrait, uint32_t preset, bool immediate) {
    // Preset first, then the immediate flag. The handler uses both again to choose the part mask.
    uint32_t words[2] = {preset, immediate ? 1u : 0u};
    FrameSend(portrait, AGENT_DOLL_MSG_SET_CAMERA, words, nullptr);
}

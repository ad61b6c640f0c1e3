// The skill bar fuzz target's steps (see SkillBarFuzzTestUtil.h).
#include "Game/Ui/Game/Play/SkillBarFuzzTestUtil.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/Text.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharMapKind.h"
#include "Game/Char/CharProto.h"
#include "Game/Char/CharReq.h"
#include "Game/Item/ItemCli.h"
#include "Game/Pref/Pref.h"
#include "Game/Proto/GameProto.h"
#include "Game/Ui/Game/Controls/GmCtlSkListEntry.h"
#include "Game/Ui/Game/GmDeckBuilder.h"
#include "Game/Ui/Game/Play/GmSkBar.h"
#include "Game/Ui/Game/Play/GmSkSlot.h"
#include "Game/Ui/Game/Play/GmWeaponBar.h"
#include "Game/Ui/Game/Play/GmWeaponBarFrame.h"
#include "Game/Ui/Game/View/GmViewHud.h"
#include "fuzz/GameStreamFuzz.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kPlayer = 100, kHero = 200, kStranger = 300;
// The server's messages about bars and hotkeys, and a few ids next to them.
constexpr uint16_t kMessages[] = {0xd8, 0xd9, 0xda, 0xdb, 0xdc, 0xdd, 0xde, 0x63, 0x64, 0x67,
                                  0x68, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xcf, 0xd0};
const char s_key = 0;

struct Reader {
    const uint8_t* at;
    const uint8_t* end;
    bool More() const { return at < end; }
    uint8_t Byte() { return at < end ? *at++ : 0; }
    uint32_t Word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= uint32_t(Byte()) << (8 * i);
        return v;
    }
    uint32_t Agent() {
        switch (Byte() % 6) {
            case 0:
                return 0;
            case 1:
                return kHero;
            case 2:
                return kStranger;
            case 3:
                return Word();
            default:
                return kPlayer;
        }
    }
    uint32_t Skill() { return Byte() & 1 ? Word() : Byte() % 120; }
};

struct State {
    uint32_t mapKind = MISSION_MAP_OUTPOST;
    bool callKey = false, tipsHidden = false, unlocked = true;
    // The weapon bar's item client.
    uint32_t activeSet = 0;
    bool visible[GM_WEAPON_SETS] = {true, true, true, true};
    bool bundle = false;
    bool ok = true;
};
State* s_state = nullptr;

// A failed check, with its reason in the log (the fuzz program stops on it).
void Fail(const char* format, uint32_t value) {
    char reason[96];
    StrPrintf(reason, sizeof reason, format, value);
    LogWrite(LOG_ERROR, "SkillBarFuzz: %s", reason);
    s_state->ok = false;
}

void* Value(uintptr_t v) {
    return reinterpret_cast<void*>(v);
}

// The requests the character client sends: each must have its words, and a
// hotkey or a count where it carries one within the bar.
void CheckRequest(const void* msg, unsigned bytes) {
    if (!s_state)
        return;
    if (bytes < 4 || bytes % 4) {
        Fail("a request of %u bytes", uint32_t(bytes));
        return;
    }
    std::vector<uint32_t> w(bytes / 4);
    memcpy(w.data(), msg, bytes);
    struct Shape {
        uint32_t id, words, hotkeyWord;  // hotkeyWord 0: none
    };
    static const Shape kShapes[] = {
        {0x5c, 5, 2}, {0x5e, 6, 0}, {0x5f, 5, 4}, {0x1c, 5, 0}, {0x1d, 4, 0}, {0x19, 3, 2},
    };
    for (const Shape& s : kShapes) {
        if ((w[0] & 0x7fff) != s.id)
            continue;
        if (w.size() != s.words || (s.hotkeyWord && w[s.hotkeyWord] >= GM_SK_SLOT_HOTKEYS) || !w[1])
            Fail("request 0x%x out of shape", uint32_t(w[0]));
    }
    if ((w[0] & 0x7fff) == 0x5d && (w.size() < 3 || w[2] > GM_SK_SLOT_HOTKEYS))
        Fail("bar request 0x5d out of shape", uint32_t(w.size()));
}

GmSkSlotWorld World() {
    // The running client's answers from the character client, with the
    // map, the keys, the preference and who is who chosen by the input.
    GmSkSlotWorld w = GmSkSlotWorldDefault();
    w.mapKind = [] { return s_state->mapKind; };
    w.isControlled = [](uint32_t agent) { return agent == kPlayer; };
    w.isHero = [](uint32_t agent) { return agent == kHero; };
    w.unlocked = [](uint32_t) { return s_state->unlocked; };
    w.noticeLimited = [](uint32_t) {};
    w.callKeyDown = [] { return s_state->callKey; };
    w.tipsHidden = [] { return s_state->tipsHidden; };
    // The skill keys' use, as the game view's key does it, is its own
    // unit's; here only its hotkey is checked.
    w.useHotkey = [](uint32_t agent, uint32_t hotkey) {
        if (agent != kPlayer || hotkey >= GM_SK_SLOT_HOTKEYS)
            Fail("a hotkey of agent %u used", uint32_t(agent));
    };
    return w;
}

GmWeaponBarWorld WeaponWorld() {
    GmWeaponBarWorld w;
    w.setVisible = [](uint32_t set) { return set < GM_WEAPON_SETS && s_state->visible[set]; };
    w.activeSet = [] { return s_state->activeSet; };
    w.setItems = [](uint32_t set, uint32_t* weapon, uint32_t* offHand) {
        *weapon = set < GM_WEAPON_SETS ? 400 + set : 0;
        *offHand = set == 1 ? 500 : 0;
    };
    w.controlledAgent = [] { return kPlayer; };
    w.carriesBundle = [] { return s_state->bundle; };
    w.callKeyDown = [] { return s_state->callKey; };
    w.sendWeaponSet = [](uint32_t set) {
        if (set >= GM_WEAPON_SETS || !s_state->visible[set])
            Fail("weapon set %u sent", uint32_t(set));
    };
    w.callWeapons = [](uint32_t agent, uint32_t weapon, uint32_t) {
        if (agent != kPlayer || !weapon)
            Fail("weapons of agent %u called", uint32_t(agent));
    };
    w.dropBundle = [] {};
    w.isWeapon = [](uint32_t item) { return item >= 400 && item < 400 + GM_WEAPON_SETS; };
    w.equipItem = [](uint32_t item, uint32_t agent) {
        if (!item || agent != kPlayer)
            Fail("item equipped on agent %u", uint32_t(agent));
    };
    return w;
}

bool Setup() {
    FrameInputInstall();
    FrameDrawRegister();
    FrameTextInstall();
    // The character client's rows only: the other clients' rows are not
    // rows here.
    std::vector<const GcProtoModule*> modules;
    unsigned count;
    const GcProtoModule* const* list = GameProtoModules(&count);
    for (unsigned i = 0; i < count; ++i) {
        const std::string name = list[i]->name;
        if (name != "mission" && name != "item" && name != "trade" && name != "cinematic" && name != "gadget")
            modules.push_back(list[i]);
    }
    FuzzRegisterGameRows(&s_key, modules.data(), modules.size());
    CharCliStart();
    return true;
}

// One server message: its id, the agent it is about, then its fields,
// decoded by the character client's receive row. The bar and hotkey
// messages mostly get fields of their own shape (hotkeys, skills, copies
// and counts near the bar's), every message now and then the input's bytes.
void Message(Reader& in) {
    const uint16_t id = kMessages[in.Byte() % (sizeof kMessages / sizeof kMessages[0])];
    std::vector<uint8_t> stream = {0};
    auto put = [&](uint32_t value, unsigned bytes) {
        for (unsigned i = 0; i < bytes; ++i)
            stream.push_back(uint8_t(value >> (8 * i)));
    };
    put(id, 2);
    put(in.Agent(), 4);
    const bool shaped = in.Byte() % 4 != 0;
    if (shaped && id == 0xd8) {
        put(in.Byte() % 9, 1);
        put(in.Skill(), 2);
        put(in.Byte() % 3, 4);
    } else if (shaped && id == 0xd9) {
        for (int half = 0; half < 2; ++half) {
            const uint32_t count = in.Byte() % 10;
            put(count, 2);
            for (uint32_t i = 0; i < count && i < 8; ++i)
                put(half ? in.Byte() % 3 : in.Skill(), 4);
        }
        put(in.Byte() & 1, 1);
    } else if (shaped) {
        // The others carry a skill or hotkey, a copy or value and a time.
        put(in.Byte() % 2 ? in.Byte() % 9 : in.Skill(), 4);
        put(in.Byte() % 3, 4);
        put(in.Word(), 4);
        put(in.Word(), 4);
    } else {
        for (unsigned n = in.Byte() % 48; n > 0; --n)
            put(in.Byte(), 1);
    }
    FuzzDispatchGameStream(&s_key, stream.data(), stream.size());
}

void Drag(Reader& in, FrameId slot) {
    const GmCtlSkDragData drag = {in.Skill(), in.Agent(), uint32_t(in.Byte() % 10)};
    int32_t result = -1;
    FrameDragRec over = {1, 1, MOUSE_OP_DRAG_SKILL, &drag, 0, &result, 0, 0};
    FrameSendSys(slot, FRAME_MSG_DRAG_OVER, &over, nullptr);
    if (in.Byte() & 1) {
        FrameDragRec drop = {1, 1, MOUSE_OP_DRAG_SKILL, &drag, GM_SK_DROP_TAKEN, &result, 0, 0};
        FrameSendSys(slot, FRAME_MSG_DROP, &drop, nullptr);
    } else {
        const int32_t results[] = {GM_SK_DROP_REFUSED, GM_SK_DROP_TAKEN, GM_SK_DROP_THROWN_AWAY};
        FrameDragRec end = {0, 0, MOUSE_OP_DRAG_SKILL, &drag, results[in.Byte() % 3], nullptr, 0, 0};
        FrameSendSys(slot, FRAME_MSG_DRAG_END, &end, nullptr);
    }
}

// The weapon bar as the HUD holds it: the view's key messages, the
// server's answers, clicks and item drops on its tiles, the preferences that
// show and hide sets, and the frame tick.
void Weapons(Reader& in, FrameId bar) {
    const FrameId tile = FrameGetChild(bar, GmWeaponBarGetTileCode(in.Byte() % GM_WEAPON_SETS));
    switch (in.Byte() % 9) {
        case 0:
        case 1:
            // The set keys (key actions 129..132) and next and previous
            // (133, 134), as the game view sends them.
            if (const uint32_t action = 129 + in.Byte() % 6; action < 133)
                GmWeaponBarSendWord(bar, GM_WEAPON_BAR_MSG_SELECT_SET, action - GM_WEAPON_ACTION_FIRST);
            else
                GmWeaponBarSendWord(bar, GM_WEAPON_BAR_MSG_CYCLE_SET, action == 133);
            break;
        case 2:
            GmWeaponBarSendWord(bar, GM_WEAPON_BAR_MSG_SELECT_SET, in.Word());
            break;
        case 3: {
            const uint32_t msg[2] = {in.Word(), in.Byte() % 6u};
            if (msg[1] < GM_WEAPON_SETS)
                s_state->activeSet = msg[1];
            FrameBroadcast(ITEM_MSG_SET_SELECTED, const_cast<uint32_t*>(msg), nullptr);
            break;
        }
        case 4: {
            const uint32_t msg[2] = {0, in.Word()};
            FrameBroadcast(ITEM_MSG_VALUE_13B, const_cast<uint32_t*>(msg), nullptr);
            break;
        }
        case 5: {
            // An item dragged over a tile and dropped on it (any code).
            if (!tile)
                break;
            uint32_t item = in.Word() % 4 ? 400 + in.Byte() % 8 : in.Word();
            int32_t result = -1;
            FrameDragRec rec = {1, 1, in.Byte() % 8u, &item, 0, &result, 0, 0};
            FrameSendSys(tile, FRAME_MSG_DRAG_OVER, &rec, nullptr);
            FrameSendSys(tile, FRAME_MSG_DROP, &rec, nullptr);
            break;
        }
        case 6: {
            const uint32_t set = in.Byte() % GM_WEAPON_SETS;
            s_state->visible[set] ^= true;
            s_state->bundle = in.Byte() & 1;
            PrefChangeMsg pref = {GM_WEAPON_PREF_FIRST + set, s_state->visible[set]};
            FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &pref, nullptr);
            break;
        }
        case 7:
            if (tile) {
                FrameMouseRec rec = {in.Byte() % 3u, 0, 1, 1, 1, 0, 0};
                FrameSendSys(tile, FRAME_MSG_MOUSE_DOWN, &rec, nullptr);
            }
            break;
        default: {
            FrameTickRec tick = {float(in.Byte()) / 64, 0};
            FrameSendSys(bar, FRAME_MSG_TICK, &tick, nullptr);
            break;
        }
    }
    GmWeaponBarState state = {};
    FrameSend(bar, GM_WEAPON_BAR_MSG_GET_STATE, nullptr, &state);
    if (state.pending != GM_WEAPON_NO_SET && state.pending >= GM_WEAPON_SETS)
        Fail("weapon set %u pending", uint32_t(state.pending));
}

}  // namespace

bool SkillBarFuzzOneInput(const uint8_t* data, size_t size) {
    static const bool installed = Setup();
    (void)installed;
    State state;
    s_state = &state;
    Reader in = {data, data + size};
    state.mapKind = in.Byte() & 1 ? MISSION_MAP_GAME : MISSION_MAP_OUTPOST;
    GmSkSlotSetWorld(World());
    CharCliWorld charWorld = CharCliGetWorld();
    charWorld.mapKind = [] { return s_state->mapKind; };
    CharCliSetWorld(charWorld);
    CharReqWorld req;
    req.controlled = [](uint32_t* status) {
        *status = 0;
        return true;
    };
    CharReqSetWorld(req);
    CharProtoSetSendTap(CheckRequest);
    FrameRootCreate();
    FrameApplyScreenSize(1000, 1000, 1);

    const FrameId parent = FrameCreate(0, 0, 1, GmViewHudStandInProc, 0, nullptr);
    FrameSetRect(parent, {0, 0}, {800, 800});
    const uint32_t styleBits[] = {GM_SK_SLOT_STYLE_ALWAYS_TIP, GM_SK_SLOT_STYLE_DECK_BUILDER_BUTTON,
                                  GM_SK_SLOT_STYLE_USE_ON_CLICK, GM_SK_BAR_STYLE_SINGLE_ROW};
    FrameId bars[2];
    for (uint32_t b = 0; b < 2; ++b) {
        uint32_t styles = 0;
        const uint8_t pick = in.Byte();
        for (uint32_t i = 0; i < 4; ++i)
            styles |= pick >> i & 1 ? styleBits[i] : 0;
        bars[b] = FrameCreate(parent, styles, 2 + b, GmSkBarProc, 0, nullptr);
        FrameSetRect(bars[b], {0, float(b) * 100}, {float(8 + in.Byte() * 3), float(8 + in.Byte())});
        FrameSend(bars[b], GM_SK_BAR_MSG_SET_AGENT, Value(b ? kHero : kPlayer), nullptr);
    }
    GmWeaponBarSetWorld(WeaponWorld());
    const FrameId weapons = FrameCreate(parent, 0, GM_WEAPON_BAR_HUD_CODE, GmWeaponBarProc, 0, nullptr);
    FrameSetRect(weapons, {0, 300}, {float(1 + in.Byte()), float(1 + in.Byte())});

    for (unsigned steps = 0; in.More() && steps < 400 && state.ok; ++steps) {
        const FrameId slot = FrameGetChild(bars[in.Byte() & 1], in.Byte() % GM_SK_SLOT_HOTKEYS);
        switch (in.Byte() % 10) {
            case 0:
            case 1:
            case 2:
                Message(in);
                break;
            case 3: {
                FrameMouseRec rec = {uint32_t(in.Byte() % 3), 0, 5, 5, 1, 1, 0};
                FrameSendSys(slot, FRAME_MSG_MOUSE_DOWN, &rec, nullptr);
                FrameDragCancel();
                break;
            }
            case 4:
                Drag(in, slot);
                break;
            case 5:
                Weapons(in, weapons);
                break;
            case 6:
                state.mapKind = in.Byte() & 1 ? MISSION_MAP_GAME : MISSION_MAP_OUTPOST;
                state.callKey = in.Byte() & 1;
                state.unlocked = in.Byte() & 1;
                break;
            case 7: {
                const GmSkSlotMode mode = {in.Word(), in.Word()};
                FrameSend(slot, GM_SK_SLOT_MSG_SET_MODE, const_cast<GmSkSlotMode*>(&mode), nullptr);
                FrameSend(bars[in.Byte() & 1], GM_SK_BAR_MSG_SET_AGENT, Value(in.Agent()), nullptr);
                break;
            }
            case 8: {
                state.tipsHidden = in.Byte() & 1;
                PrefChangeMsg pref = {52, state.tipsHidden};
                FrameBroadcast(UI_MSG_PREF_FLAG_CHANGED, &pref, nullptr);
                FrameBroadcast(UI_MSG_DECK_BUILDER_AGENT, Value(in.Agent()), nullptr);
                uint32_t hint = in.Byte() & 15;  // around the skill hotkeys' hints 6 to 13
                FrameBroadcast(GM_MSG_HINT_SHOWN, &hint, nullptr);
                break;
            }
            default:
                // The tip of the slot under the pointer is made and goes.
                FrameSetTooltipOwner(slot);
                FrameSetTooltipOwner(0);
                break;
        }
        TextRecycleBuffers();
    }
    FrameDestroy(parent);
    FrameRootDestroy();
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    TextRecycleBuffers();
    // Nothing of this input stays for the next one.
    CharProtoSetSendTap(nullptr);
    CharReqSetWorld(CharReqWorld{});
    CharCliSetWorld(CharCliWorld{});
    GmSkSlotSetWorld(GmSkSlotWorld{});
    GmWeaponBarSetWorld(GmWeaponBarWorld{});
    CharCliContextReset();
    s_state = nullptr;
    return state.ok;
}

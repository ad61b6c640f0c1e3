// The party windows' fuzz target's steps (see PartyWindowsFuzzTestUtil.h).
#include "Game/Ui/Game/Party/PartyWindowsFuzzTestUtil.h"

#include "Base/Rtl/Prop.h"
#include "Engine/Controls/CtlBtn.h"
#include "Engine/Controls/CtlEdit.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameInputObj.h"  // the routers' resets between inputs
#include "Engine/Frame/FrameObj.h"       // the drawing parts without a device
#include "Engine/Text/Text.h"
#include "Game/Guild/GuildCli.h"
#include "Game/Net/Cli/GcGameSend.h"
#include "Game/Party/PartyCli.h"
#include "Game/Party/PartyFuzzStepsTestUtil.h"
#include "Game/Ui/Game/Party/PtFormation.h"
#include "Game/Ui/Game/Party/PtFrame.h"
#include "Game/Ui/Game/Party/PtRoster.h"
#include "Game/Ui/Game/Party/PtWorld.h"
// Last: its text layout call shares a name the drawing parts use as a type.
#include "Engine/Frame/FrameText.h"

#include <string>
#include <vector>

namespace {

struct World {
    uint32_t kind = PT_MAP_OUTPOST, flags = 0, type = 0, partyMax = 4, player = 1;
    bool observing = false;
    uint32_t target = 0, now = 100000;
    // Whether the fake connection takes requests: only during the player's
    // actions and the clients' own requests.
    bool attached = false;
    bool ok = true;
};
World* s_world = nullptr;

// Agents 1 to 15 are the characters of players 1 to 15; others are not
// players' characters.
const PtWorld kWorld = {
    [] { return s_world->kind; },
    [] { return s_world->flags; },
    [] { return s_world->type; },
    [] { return s_world->partyMax; },
    [] { return s_world->player; },
    [] { return s_world->observing; },
    [] { return s_world->target; },
    [](uint32_t agent) { return agent < 16 ? agent : 0u; },
    // Any display flags, fixed per agent, so about half are invitable.
    [](uint32_t agent) { return agent * 0x9e3779b9u; },
    [](uint32_t) { s_world->ok = s_world->ok && s_world->attached; },
    [] { return s_world->now; },
};

void Tap(const void* msg, unsigned bytes) {
    if (!s_world->attached || !PartyFuzzRequestHasRowSize(msg, bytes))
        s_world->ok = false;
}

// Mostly small values, so ids meet the parties, players and agents the
// messages made; now and then anything.
uint32_t Small(PartyFuzzInput& in, uint32_t range) {
    return in.Byte() & 0x80 ? in.Int(4) : in.Byte() % range;
}

// Member ids of any type: a packed hero id of small halves, or small.
uint32_t MemberId(PartyFuzzInput& in) {
    if (in.Byte() & 1)
        return (in.Byte() % 8) << 16 | in.Byte() % 32;
    return Small(in, 32);
}

PtSelection Selection(PartyFuzzInput& in) {
    static const uint32_t kTypes[] = {0, PT_MEMBER_HENCHMAN, PT_MEMBER_HERO, PT_MEMBER_INVITE_IN,
                                      PT_MEMBER_INVITE_OUT, PT_MEMBER_PLAYER, 1, 7};
    PtSelection s;
    s.memberType = kTypes[in.Byte() % 8];
    s.selected = in.Byte() % 3;
    s.id = MemberId(in);
    return s;
}

void Notify(FrameId frame, uint32_t notifyId, uintptr_t param) {
    if (frame)
        FrameNotify(frame, notifyId, param, nullptr);
}

void Click(FrameId parent, uint32_t code) {
    if (parent)
        Notify(FrameGetChild(parent, code), CTL_BTN_NOTIFY_CLICK, 0);
}

FrameId Child(FrameId parent, uint32_t code) {
    return parent ? FrameGetChild(parent, code) : 0;
}

FrameId Formation(FrameId window) {
    return Child(window, PT_CODE_FORMATION);
}

// One of the window's rosters: the game map's, the invite section's or
// the join section's.
FrameId Roster(FrameId window, uint32_t which) {
    switch (which % 3) {
        case 0: return Child(window, PT_CODE_ROSTER);
        case 1: return Child(Child(Formation(window), PT_FORM_CODE_INVITE), PT_SECTION_CODE_ROSTER);
        default: return Child(Child(Formation(window), PT_FORM_CODE_JOIN), PT_SECTION_CODE_ROSTER);
    }
}

FrameId Open(FrameId host) {
    const FrameId window = FrameCreate(host, 0x20, 99, PtFrameProc, 0, u"Party");
    FrameSetRect(window, {500, 100}, {200, 300});
    PtFrameDecorate(window);
    return window;
}

// A step of the player's on the window, or a change of the world around it.
void Action(uint32_t action, PartyFuzzInput& in, World& w, FrameId host, FrameId* window) {
    switch (action) {
        case 0:  // a map of any kind, flags, type and size
            w.kind = in.Byte() % 3;
            w.flags = in.Byte() & 1 ? 0x80000 : Small(in, 4);
            w.type = Small(in, 16);
            w.partyMax = Small(in, 13);
            w.player = Small(in, 6);
            w.observing = in.Byte() & 1;
            break;
        case 1:  // a rebuild: the window goes and comes in the current map
            FrameDestroy(*window);
            *window = Open(host);
            break;
        case 2:
            w.target = Small(in, 24);
            w.attached = true;
            FrameSend(*window, PT_MSG_TARGET_ACTION, nullptr, nullptr);
            break;
        case 3: {  // an answer to a question, asked or not
            const PtSelection s = Selection(in);
            const uint32_t answer[3] = {in.Byte() % 4, s.memberType, s.id};
            w.attached = true;
            FrameSend(*window, PT_MSG_CONFIRM, const_cast<uint32_t*>(answer), nullptr);
            break;
        }
        case 4: {  // a row chosen in one of the rosters
            const FrameId roster = Roster(*window, in.Byte());
            PtSelection s = Selection(in);
            FrameId row = 0;
            if (roster && (in.Byte() & 3)) {
                // Mostly a row the roster holds, as the player would click
                // it, under its own member type or now and then another.
                static const uint32_t kLists[] = {PT_LIST_PLAYERS, PT_LIST_HENCHMEN, PT_LIST_INVITES_IN,
                                                  PT_LIST_INVITES_OUT};
                static const uint32_t kTypes[] = {PT_MEMBER_PLAYER, PT_MEMBER_HENCHMAN, PT_MEMBER_INVITE_IN,
                                                  PT_MEMBER_INVITE_OUT};
                const uint32_t list = in.Byte() % 4;
                std::vector<uint32_t> ids;
                for (uint32_t id = 0; id < 16; ++id)
                    if (PtRosterRow(roster, kLists[list], id))
                        ids.push_back(id);
                if (!ids.empty()) {
                    const uint32_t id = ids[in.Byte() % ids.size()];
                    row = PtRosterRow(roster, kLists[list], id);
                    if (!(in.Byte() & 7))
                        s.id = id;
                    else
                        s = {kTypes[list], 1, id};
                    // A hero under a player's row.
                    const uint32_t agent = list == 0 ? PtPlayerRowHero(row, in.Byte() % PT_HERO_SLOTS) : 0;
                    if (agent && (in.Byte() & 1)) {
                        row = PtPlayerRowHeroRow(row, agent);
                        s = {PT_MEMBER_HERO, 1, id << 16 | agent};
                    }
                }
            } else if (roster) {
                row = PtRosterRow(roster, in.Byte() % PT_LISTS, s.id);
            }
            w.attached = true;
            Notify(row, PT_ROW_NOTIFY_SELECT, reinterpret_cast<uintptr_t>(&s));
            break;
        }
        case 5: {  // the remove, leave, accept and decline buttons
            const FrameId panel = Formation(*window);
            w.attached = true;
            switch (in.Byte() % 4) {
                case 0: Click(panel, PT_FORM_CODE_REMOVE); break;
                case 1: Click(panel, PT_FORM_CODE_LEAVE); break;
                case 2: Click(Child(panel, PT_FORM_CODE_JOIN), PT_JOIN_CODE_ACCEPT); break;
                default: Click(Child(panel, PT_FORM_CODE_JOIN), PT_JOIN_CODE_DECLINE); break;
            }
            break;
        }
        case 6: {  // a name typed, or none, and the invite button
            const FrameId invite = Child(Formation(*window), PT_FORM_CODE_INVITE);
            if (!invite)
                break;
            std::u16string name(in.Byte() % 24, u'a');
            for (char16_t& c : name)
                c = char16_t(u'a' + in.Byte() % 26);
            if (const FrameId edit = FrameGetChild(invite, PT_INVITE_CODE_EDIT))
                CtlEditSetText(edit, name.c_str());
            w.attached = true;
            if (in.Byte() & 1)
                FrameSend(invite, PT_FORM_MSG_INVITE_CLICK, nullptr, nullptr);
            else
                Click(invite, PT_INVITE_CODE_BUTTON);
            break;
        }
        case 7:  // the clock moves on, past the invite guard or not
            w.now += in.Byte() & 1 ? in.Int(4) : in.Byte() * 8;
            break;
        default: {  // the party rules on any selection
            const PtSelection s = Selection(in);
            w.attached = true;
            PtCanInvitePlayer(s.id);
            PtCanInviteNow();
            if (PtCanKick(s) && (in.Byte() & 1))
                PtKick(s);
            PtGetPartySize(in.Byte() % 8);
            break;
        }
    }
    w.attached = false;
}

constexpr uint32_t kActions = 9;

}  // namespace

bool PartyWindowsFuzzOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        FrameInputInstall();
        FrameDrawRegister();
        FrameTextInstall();
        return true;
    }();
    (void)installed;
    World world;
    s_world = &world;
    PtWorldSet(&kWorld);
    GcGameSetSendTap(Tap);
    PartyCliWorld clientWorld;
    clientWorld.playerId = [] { return s_world->player; };
    PartyCliSetWorld(clientWorld);
    FrameRootCreate();
    FrameApplyScreenSize(1000, 1000, 1);
    PartyFuzzInput in = {data, data + size};
    // The map the window is first made in.
    world.kind = in.Byte() % 2;
    world.observing = in.Byte() & 1;
    const FrameId host = FrameCreate(0, 0, 1, nullptr, 0, nullptr);
    FrameSetRect(host, {0, 0}, {800, 600});
    FrameId window = Open(host);
    const std::vector<const MsgRecvDef*>& rows = PartyFuzzRecvRows();
    for (int n = 0; n < 300 && !in.Empty(); ++n) {
        // Half the steps are messages, so that parties come together often
        // enough for the windows to hold rows.
        const uint32_t step = in.Byte();
        if (step & 1) {
            PartyFuzzMessage(rows[in.Byte() % rows.size()], in, (step & 6) != 0);
        } else if (step & 2) {
            world.attached = true;
            world.ok = PartyFuzzCall(step >> 2, in) && world.ok;
            world.attached = false;
        } else {
            Action((step >> 2) % kActions, in, world, host, &window);
        }
        TextRecycleBuffers();
    }
    FrameDestroy(host);
    FrameRootDestroy();
    FrameReleaseDeadIds();
    FrameKbReset();
    FrameMouseReset();
    TextRecycleBuffers();
    PartyCliContextDestroy(PropGet(PROP_SLOT_PARTY));
    PropSet(PROP_SLOT_PARTY, 0);
    GuildCliContextDestroy(PropGet(PROP_SLOT_GUILD));
    PropSet(PROP_SLOT_GUILD, 0);
    PartyCliSetWorld(PartyCliWorld{});
    GcGameSetSendTap(nullptr);
    PtWorldSet(nullptr);
    s_world = nullptr;
    return world.ok;
}

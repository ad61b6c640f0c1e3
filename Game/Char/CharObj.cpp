// The character object module: equipment, events, status, and the
// controlled character's walking, turning and facing timers.
#include "Game/Char/CharObj.h"

#include <cmath>
#include <cstring>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Base/Rtl/Time.h"
#include "Engine/Frame/Frame.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharProto.h"

namespace {

constexpr float PI = 3.14159265358979f;
constexpr float WALK_TARGET_MOVED_SQ = 0.0003f;
// The floor keeps a walk moving when its knot lies sideways or behind: without it the speed would
// fall to zero or below.
constexpr float KNOT_FACTOR_MIN = 0.33f;
// The agent view's piece of each visible equipment slot.
constexpr uint32_t s_equipPiece[CHAR_EQUIP_VISIBLE] = {0, 1, 2, 5, 3, 6, 4, 7, 8};

// One hook table shared by all objects. Any entry may be null, so test a hook before calling it.
CharAgentApi s_api;

#pragma pack(push, 1)
// Sent as raw bytes, so the order and the packing of the fields are the wire layout: twelve bytes,
// the id first.
struct MsgFacing {
    uint32_t id;
    float angle;
    float turn;
};
#pragma pack(pop)

bool IsPlayerClass(uint32_t classId) {
    return (classId & CHAR_CLASS_BASE_MASK) == CHAR_CLASS_PLAYER_BASE;
}

bool IsMonsterClass(uint32_t classId) {
    return (classId & CHAR_CLASS_BASE_MASK) == CHAR_CLASS_MONSTER_BASE;
}

// Without a clock hook the time stands at 0, and timers are then scheduled from 0.
uint32_t Now() {
    return s_api.syncTime ? s_api.syncTime() : 0;
}

uint32_t MapKind() {
    return CharCliGetWorld().mapKind ? CharCliGetWorld().mapKind() : MISSION_MAP_NONE;
}

// False without the hook, and the point is then left as it was.
bool Pos(uint32_t agent, CharPoint* point) {
    return s_api.getPos && s_api.getPos(agent, point);
}

float Angle(uint32_t agent) {
    return s_api.getAngle ? s_api.getAngle(agent) : 0.0f;
}

// A missing hook or a failed read counts as standing, so turning and facing messages still work
// without velocities.
bool StandsStill(uint32_t agent) {
    float v[2] = {};
    return !s_api.getVelocity || !s_api.getVelocity(agent, v) || (v[0] == 0 && v[1] == 0);
}

bool Alive(const CharObject* o) {
    return !(o->status & CHAR_STATUS_DEAD);
}

bool Controlled(const CharObject* o) {
    return (o->m_flags & CHAR_OBJ_FLAG_CONTROLLED) != 0;
}

// Null until MakeControlled sets it and again after CharObjDestroyed clears it, so the player's
// operations below test for it first.
CharObject* ControlledObject() {
    return CharCliCtx().playerControlledChar;
}

void ResetLastSent() {
    CharCliCtx().lastSentPosition = CHAR_NO_POINT;
    CharReqReset();
}

// A none knot marks the end of the path; CharObjNotify stops walking when it finds one in front.
void ClearPath(CharObject* o) {
    for (CharPoint& knot : o->m_path)
        knot = CHAR_NO_POINT;
}

// Exact comparison, plane included: a knot at the same x and y on another plane is a different
// place.
bool SamePlace(const CharPoint& a, const CharPoint& b) {
    return a.x == b.x && a.y == b.y && a.plane == b.plane;
}

// Keeps what was sent, so that KeyboardTurn can leave out a message that would repeat it.
void SendFacing(CharObject* o, float angle, float turn) {
    const MsgFacing msg{0x40, angle, turn};
    CharProtoSend(&msg, sizeof(msg));
    o->lastSentAngle[0] = angle;
    o->lastSentAngle[1] = turn;
}

// The agent's next wake-up: the earliest due time of the pending timers.
void UpdateWake(CharObject* o, uint32_t handled) {
    bool any = false;
    uint32_t wake = 0;
    for (unsigned bit = 0; bit < 2; ++bit) {
        if (!(o->timerBits >> bit & 1))
            continue;
        // The signed difference keeps the order right when the clock wraps: with wake 0xFFFFFFF0
        // and a due time of 0x10 the difference is 32, so the second timer counts as the later
        // one.
        if (!any || int32_t(o->timerDue[bit] - wake) < 0)
            wake = o->timerDue[bit];
        any = true;
    }
    // With nothing pending the agent's timer is taken away rather than left to fire for no reason.
    if (!any) {
        if (s_api.timerRemove)
            s_api.timerRemove(o->agent);
        return;
    }
    // An overdue timer is asked for at the handled time, never at a time before it.
    if (int32_t(wake - handled) < 0)
        wake = handled;
    if (s_api.wakeAt)
        s_api.wakeAt(o->agent, wake);
}

// Overwrites the due time of the bit. The two callers below return early while their bit is
// pending, so repeated requests cannot keep pushing a timer back.
void Schedule(CharObject* o, uint32_t bit, uint32_t delayMs) {
    const uint32_t now = Now();
    o->timerBits |= bit;
    o->timerDue[bit == CHAR_OBJ_TIMER_TURN ? 0 : 1] = now + delayMs;
    UpdateWake(o, now);
}

// Several facing changes within 250 ms share one run of RunTurning, because the first leaves the
// bit pending until the timer fires.
void ScheduleTurnRefresh(CharObject* o) {
    if ((o->timerBits & CHAR_OBJ_TIMER_TURN) || !Controlled(o) || !Alive(o) || (o->m_flags & CHAR_OBJ_FLAG_LOCKED))
        return;
    Schedule(o, CHAR_OBJ_TIMER_TURN, CHAR_TURN_REFRESH_MS);
}

// Unlike the turn refresh this also runs for a locked character.
void ScheduleFacingSync(CharObject* o) {
    if ((o->timerBits & CHAR_OBJ_TIMER_FACING) || !Controlled(o) || !Alive(o))
        return;
    Schedule(o, CHAR_OBJ_TIMER_FACING, CHAR_FACING_SYNC_MS);
}

// Brings an angle into -π up to but not including π, so a turn takes the shorter way. 3.5 becomes
// 6.64, the remainder 0.36 and the result -2.78. fmod keeps the sign of its input, hence the step
// for negative remainders.
float WrapAngle(float a) {
    a = std::fmod(a + PI, 2 * PI);
    if (a < 0)
        a += 2 * PI;
    return a - PI;
}

// Turns a standing controlled character toward the facing the player wants.
void RunTurning(CharObject* o) {
    // Keyboard turning goes first: while turnRate is set this does nothing. A facing of (0, 0) has
    // no angle and means there is nothing to turn to.
    if (!Controlled(o) || !(o->m_flags & CHAR_OBJ_FLAG_TURNING) ||
        (o->m_flags & (CHAR_OBJ_FLAG_LOCKED | CHAR_OBJ_FLAG_NEVER_TURNS)) || !Alive(o) || o->turnRate != 0 ||
        !StandsStill(o->agent) || (o->facing[0] == 0 && o->facing[1] == 0))
        return;
    const float wanted = std::atan2(o->facing[1], o->facing[0]);
    const float difference = WrapAngle(wanted - Angle(o->agent));
    // The rate eases off near the goal. A difference of 30 degrees is 0.25 of a second's turn and
    // gives half the rate; from 60 degrees on the full rate is used.
    float fraction = std::fabs(difference) / CHAR_TURN_RATE;
    fraction = fraction < 0.5f ? fraction * 2 : 1.0f;
    // After the doubling, 0.1 stands for 6 degrees; a smaller difference causes neither a turn nor
    // a message.
    if (fraction < 0.1f)
        return;
    if (s_api.turnTo)
        s_api.turnTo(o->agent, wanted, CHAR_TURN_RATE * fraction);
    SendFacing(o, wanted, fraction);
}

void KeyboardTurn(CharObject* o, float x) {
    // For such an object only the stored rate is cleared: no hook is called and nothing is sent.
    if (!Alive(o) || (o->m_flags & CHAR_OBJ_FLAG_LOCKED) || !Controlled(o)) {
        o->turnRate = 0;
        return;
    }
    if (o->m_flags & CHAR_OBJ_FLAG_NEVER_TURNS)
        return;
    o->turnRate = x;
    float sent = x;
    // Releasing the key stops the turn where it is, and the message then carries a turn value of 1
    // with the angle reached.
    if (x == 0) {
        if (s_api.stopTurn)
            s_api.stopTurn(o->agent);
        sent = 1;
    } else if (s_api.turnTo) {
        // An infinite angle is a goal that is never reached, so the turn goes on until it is
        // stopped; its sign gives the direction and the size of x the rate.
        s_api.turnTo(o->agent, x > 0 ? INFINITY : -INFINITY, std::fabs(x) * CHAR_TURN_RATE);
    }
    const float angle = Angle(o->agent);
    // Sent only while standing, and only when the angle or the turn value differs from the last
    // message.
    if (StandsStill(o->agent) && (angle != o->lastSentAngle[0] || sent != o->lastSentAngle[1]))
        SendFacing(o, angle, sent);
}

void MakeControlled(CharObject* o) {
    CharCliContext& c = CharCliCtx();
    o->m_flags |= CHAR_OBJ_FLAG_CONTROLLED;
    c.playerControlledChar = o;
    // A mismatch is only logged; the object is controlled all the same.
    if (s_api.teamToken && s_api.teamToken(o->agent) != c.ownTeamToken)
        LogWrite(LOG_ERROR, "CharObj (agent %u): the controlled character's team token %u is not the player's %u",
                 o->agent, s_api.teamToken(o->agent), c.ownTeamToken);
}

bool InDisplayEntries(uint32_t agent) {
    return CharCliCtx().displays.Find(agent) != nullptr;
}

CharObject* ObjectOf(uint32_t agent, const char* operation) {
    CharObject* o = CharCliObjectFind(agent);
    if (!o)
        LogWrite(LOG_ERROR, "%s (agent %u): the agent is no character; dropped", operation, agent);
    return o;
}

float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// The knot factor of a walk: how well the first knot lies in the direction
// the player walks.
float KnotFactor(const CharPoint& from, const CharPoint& knot, float dx, float dy) {
    // Walking along (1, 0) with the knot at (3, 4) from here, the dot is 0.6 and the factor 0.61.
    // The added 0.01 gives full speed up to about 8 degrees off, and a knot at no distance gets
    // the minimum.
    const float kx = knot.x - from.x, ky = knot.y - from.y;
    const float length = Length(kx, ky);
    const float dot = length > 0 ? (kx * dx + ky * dy) / length : 0.0f;
    return std::fmax(std::fmin(dot + 0.01f, 1.0f), KNOT_FACTOR_MIN);
}

float TypeFactor(uint32_t type) {
    if (type >= 4 && type <= 6)
        return 0.66f;
    if (type == 7 || type == 8)
        return 0.75f;
    return 1.0f;
}

// Drops leading knots on the agent's own place; the count left.
unsigned DropOwnPlace(const CharPoint& pos, CharPoint knots[], unsigned count) {
    // With knots P, P, A, B and the agent at P, first becomes 2, A and B move to the front and 2
    // is returned. Own places further back stay. A result of 0 means there is nowhere to go.
    unsigned first = 0;
    while (first < count && SamePlace(knots[first], pos))
        ++first;
    for (unsigned i = first; i < count; ++i)
        knots[i - first] = knots[i];
    return count - first;
}

// Walks to the first knot and keeps the others.
void FollowPath(CharObject* o, const CharPoint knots[], unsigned count, float speed) {
    // A new serial for each path: CharObjNotify hands out the next knot only for a step that
    // reports this number.
    ++o->pathSerial;
    if (s_api.moveTo)
        s_api.moveTo(o->agent, knots[0], speed, o->pathSerial, o->moveMode[1]);
    // Cleared before the copy, so that no knots of a longer earlier path remain behind a shorter
    // new one. The first knot is already with the agent and is not stored.
    ClearPath(o);
    for (unsigned i = 1; i < count && i - 1 < CHAR_PATH_KNOTS; ++i)
        o->m_path[i - 1] = knots[i];
    ResetLastSent();
    ScheduleFacingSync(o);
}

}  // namespace

void CharObjSetAgentApi(const CharAgentApi& api) {
    s_api = api;
}

const CharAgentApi& CharObjGetAgentApi() {
    return s_api;
}

void CharObjCreated(CharObject* o) {
    CharCliContext& c = CharCliCtx();
    ClearPath(o);
    float dir[2] = {};
    if (s_api.getDirection && s_api.getDirection(o->agent, dir)) {
        o->facing[0] = dir[0];
        o->facing[1] = dir[1];
    }
    if (IsPlayerClass(o->classId)) {
        const uint32_t player = o->classId & ~CHAR_CLASS_BASE_MASK;
        // An own player number of 0 matches nobody; control can then still come through
        // notification 2.
        if (player == c.ownPlayer && c.ownPlayer)
            MakeControlled(o);
        if (s_api.viewCreate)
            s_api.viewCreate(o->agent, o->classId, player);
        return;
    }
    // Such an object stays, but gets no view and no record flags.
    if (!IsMonsterClass(o->classId)) {
        LogWrite(LOG_ERROR, "CharObj (agent %u): class 0x%x is neither a player nor a non-player class", o->agent,
                 o->classId);
        return;
    }
    if (s_api.viewCreate)
        s_api.viewCreate(o->agent, o->classId, 0);
    // The record's bits are translated once, here. An object whose record is not found at this
    // point keeps none of these flags.
    if (const CharClass* record = c.classes.Find(o->classId & ~CHAR_CLASS_BASE_MASK)) {
        const uint32_t flags = record->data[4];
        if (flags & 0x1000)
            o->m_flags |= CHAR_OBJ_FLAG_NEVER_TURNS;
        if (flags & 0x10)
            o->m_flags |= CHAR_OBJ_FLAG_RECORD_A;
        if (flags & 0x20)
            o->m_flags |= CHAR_OBJ_FLAG_RECORD_B;
    }
    if (MapKind() == MISSION_MAP_GAME && InDisplayEntries(o->agent))
        o->m_flags |= CHAR_OBJ_FLAG_PARTY;
}

void CharObjDestroyed(CharObject* o) {
    if (s_api.viewDestroy)
        s_api.viewDestroy(o->agent);
    if (o->timerBits && s_api.timerRemove)
        s_api.timerRemove(o->agent);
    // While the context itself ends there is nothing of it left to update.
    if (!PropGet(PROP_SLOT_CHAR))
        return;
    CharCliContext& c = CharCliCtx();
    // Every operation for the player goes through this pointer, so it must not outlive the object.
    if (c.playerControlledChar == o) {
        c.playerControlledChar = nullptr;
        ResetLastSent();
    }
    if (IsMonsterClass(o->classId)) {
        // The visual entry outlives the object when the agent is in the display entries, or when
        // its record flag is set on an outpost map; otherwise it is reset to defaults.
        const bool keep =
            ((o->m_flags & CHAR_OBJ_FLAG_RECORD_A) && MapKind() == MISSION_MAP_OUTPOST) || InDisplayEntries(o->agent);
        if (!keep)
            if (CharVisual* visual = c.visuals.Find(o->agent))
                *visual = CharVisual{};
    } else if (IsPlayerClass(o->classId) && s_api.teamToken && s_api.teamToken(o->agent) != c.ownTeamToken &&
               CharCliGetWorld().characterRemoved) {
        CharCliGetWorld().characterRemoved(o->agent);
    }
}

void CharObjNotify(CharObject* o, uint32_t code, uint32_t data) {
    CharCliContext& c = CharCliCtx();
    switch (code) {
        case 2:
            // The two bits are handled in this order: with both set, the journal and the last sent
            // position are cleared before the new control is taken.
            if (data & 2) {
                CharRelayClearJournal(c.relay);
                ResetLastSent();
                FrameBroadcast(CHAR_MSG_CONTROL_CHANGED, nullptr, nullptr);
            }
            if (data & 1) {
                if (!IsPlayerClass(o->classId)) {
                    LogWrite(LOG_ERROR, "CharObj (agent %u): control of class 0x%x, which is no player", o->agent,
                             o->classId);
                    return;
                }
                c.ownPlayer = o->classId & ~CHAR_CLASS_BASE_MASK;
                MakeControlled(o);
                // The number itself travels in the data pointer; it is no address and must not be
                // dereferenced.
                FrameBroadcast(CHAR_MSG_CONTROLLED_PLAYER, reinterpret_cast<void*>(uintptr_t(c.ownPlayer)), nullptr);
                if (s_api.viewFollow)
                    s_api.viewFollow(o->agent);
            }
            break;
        case 4:
            ClearPath(o);
            ScheduleTurnRefresh(o);
            break;
        case 5: {
            CharPoint pos{};
            // A step goes on only for the current serial, with a knot left and a known position;
            // in any other case the path ends and the character may turn again.
            if (data == o->pathSerial && !CharPointIsNone(o->m_path[0]) && Pos(o->agent, &pos)) {
                const CharPoint knot = o->m_path[0];
                float speed = o->pathSpeed;
                // CharObjWalkToPoint leaves moveDir at zero, so its later knots keep the full path
                // speed; a directional walk slows for a knot that lies off its direction.
                if (o->moveDir[0] != 0 || o->moveDir[1] != 0) {
                    const float kx = knot.x - pos.x, ky = knot.y - pos.y, length = Length(kx, ky);
                    const float dot = length > 0 ? (kx * o->moveDir[0] + ky * o->moveDir[1]) / length : 0.0f;
                    speed *= std::fmax(std::fmin(dot, 1.0f), KNOT_FACTOR_MIN);
                }
                // Stored knots B, C, none become C, none, none while B is handed out. The serial
                // stays the same, so the step that ends B matches again.
                for (unsigned i = 1; i < CHAR_PATH_KNOTS; ++i)
                    o->m_path[i - 1] = o->m_path[i];
                o->m_path[CHAR_PATH_KNOTS - 1] = CHAR_NO_POINT;
                if (s_api.moveTo)
                    s_api.moveTo(o->agent, knot, speed, o->pathSerial, o->moveMode[1]);
            } else {
                ClearPath(o);
                ScheduleTurnRefresh(o);
            }
            break;
        }
        default:
            break;  // 3: the allegiance belongs to the agent view
    }
}

void CharObjSetEquip(uint32_t agent, uint32_t slot, uint32_t item) {
    CharObject* o = ObjectOf(agent, "CharObjSetEquip");
    if (!o)
        return;
    // The slot indexes both the equipment array and the piece table, so it must be checked before
    // either is used.
    if (slot >= CHAR_EQUIP_VISIBLE) {
        LogWrite(LOG_ERROR, "CharObjSetEquip (agent %u): slot %u is no visible slot; dropped", agent, slot);
        return;
    }
    const uint32_t old = o->equip[slot];
    o->equip[slot] = item;
    if (slot == 0) {
        const uint32_t oldKind = o->itemKind;
        o->itemKind = !item ? CHAR_ITEM_KIND_NONE : s_api.itemKind ? s_api.itemKind(item) : 0;
        // Only a changed item is announced. Going from one bundle straight to another sends the
        // taken message alone, without a dropped one.
        if (item != old) {
            if (o->itemKind == CHAR_ITEM_KIND_BUNDLE) {
                CharMsgAgentItem payload{agent, item};
                FrameBroadcast(CHAR_MSG_BUNDLE_TAKEN, &payload, nullptr);
            } else if (oldKind == CHAR_ITEM_KIND_BUNDLE) {
                CharMsgAgentItem payload{agent, 0};
                FrameBroadcast(CHAR_MSG_BUNDLE_DROPPED, &payload, nullptr);
            }
        }
    }
    // The view is told even when the item is unchanged, under its own piece number: slot 3 is
    // piece 5, for example.
    if (s_api.viewEquip)
        s_api.viewEquip(agent, s_equipPiece[slot], item);
}

void CharObjSetClassOverride(uint32_t agent, uint32_t classNumber) {
    CharObject* o = ObjectOf(agent, "CharObjSetClassOverride");
    if (!o)
        return;
    // Base bits in the number would spoil the sum below.
    if (classNumber & CHAR_CLASS_BASE_MASK) {
        LogWrite(LOG_ERROR, "CharObjSetClassOverride (agent %u): 0x%x is no class number; dropped", agent,
                 classNumber);
        return;
    }
    // Number 0x12 becomes 0x20000012, while 0 stays 0 and clears the override.
    o->overrideClassId = classNumber ? classNumber + CHAR_CLASS_MONSTER_BASE : 0;
    if (s_api.viewClassOverride)
        s_api.viewClassOverride(agent, o->overrideClassId);
}

void CharObjSetStatus(CharObject* o, uint32_t status) {
    // Only the bits that changed matter: going from 0x100 to 0 gives raised 0 and cleared 0x100.
    const uint32_t raised = status & ~o->status;
    const uint32_t cleared = o->status & ~status;
    // Stored before the reactions, because KeyboardTurn and ScheduleTurnRefresh read the dead bit
    // from the object.
    o->status = status;
    if (raised & CHAR_STATUS_DEAD) {
        if (s_api.halt)
            s_api.halt(o->agent);
        KeyboardTurn(o, 0);
    } else if (cleared & CHAR_STATUS_DEAD) {
        ScheduleTurnRefresh(o);
    }
    if ((raised & CHAR_STATUS_HELD) && s_api.halt)
        s_api.halt(o->agent);
}

void CharObjEvent(CharObject* o, uint32_t type, uint32_t value, uint32_t sourceAgent) {
    switch (type) {
        case 4:
        case 50:
            // Without a source agent, or when its position cannot be read, the time of the earlier
            // point stays.
            if (sourceAgent && (!s_api.isValid || s_api.isValid(sourceAgent)) && Pos(sourceAgent, &o->lastPoint)) {
                const uint32_t now = Now();
                // A clock reading of 0 is stored as 1, so a recorded point has a time other than
                // zero.
                o->lastPointTime = now ? now : 1;
            }
            o->eventValue = 0;
            CharObjTurnToward(o, sourceAgent);
            break;
        case 60:
            o->eventValue = 0;
            CharObjTurnToward(o, sourceAgent);
            break;
        case 8:
            if (value) {
                o->m_flags |= CHAR_OBJ_FLAG_LOCKED;
                KeyboardTurn(o, 0);
            } else {
                // The flag must go first, since ScheduleTurnRefresh refuses a locked object.
                o->m_flags &= ~CHAR_OBJ_FLAG_LOCKED;
                ScheduleTurnRefresh(o);
            }
            break;
        case 13:
            o->value13 = value;
            break;
        default:
            break;
    }
}

void CharObjValueEvent(CharObject* o, uint32_t type, float value) {
    // The value stays until an event of type 4, 50 or 60 sets it back to 0.
    if (type == 5 || type == 51 || type == 61)
        o->eventValue = value;
}

void CharObjTurnToward(CharObject* o, uint32_t agent) {
    CharPoint from{}, to{};
    // Two agents at the same x and y give no direction to turn to. Without the validity hook the
    // agent is taken as valid, but both positions are still required.
    if (!agent || (o->m_flags & CHAR_OBJ_FLAG_NEVER_TURNS) || (s_api.isValid && !s_api.isValid(agent)) ||
        !Pos(o->agent, &from) || !Pos(agent, &to) || (from.x == to.x && from.y == to.y))
        return;
    if (s_api.turnTo)
        s_api.turnTo(o->agent, std::atan2(to.y - from.y, to.x - from.x), CHAR_TURN_RATE);
}

bool CharObjWalkDirection(const CharPoint& start, float dx, float dy, uint32_t type) {
    (void)start;
    CharObject* o = ControlledObject();
    if (!o)
        return false;
    // Reports success although nothing moves, so the caller does not treat the refused walk as a
    // failed one.
    if ((o->status & (CHAR_STATUS_HELD | CHAR_STATUS_DEAD)) || (o->m_flags & CHAR_OBJ_FLAG_LOCKED)) {
        if (s_api.stopMove)
            s_api.stopMove(o->agent);
        return true;
    }
    CharPoint pos{};
    if (!Pos(o->agent, &pos) || !s_api.planPath)
        return false;
    CharPoint knots[CHAR_PLAN_KNOTS];
    // The goal is the agent's position plus (dx, dy), so the vector's length is the reach of the
    // plan as well as its direction.
    unsigned count = s_api.planPath(pos, pos.x + dx, pos.y + dy, knots);
    // Limited to the array's size before any knot is read.
    count = DropOwnPlace(pos, knots, count < CHAR_PLAN_KNOTS ? count : CHAR_PLAN_KNOTS);
    if (!count)
        return false;
    const float mx = dx - o->walkTarget[0], my = dy - o->walkTarget[1];
    // Written as a negated "less than" so that a NaN counts as moved. A change of type is passed
    // on even when the target stands still.
    if (!(mx * mx + my * my < WALK_TARGET_MOVED_SQ) || type != o->walkType) {
        o->walkTarget[0] = dx;
        o->walkTarget[1] = dy;
        o->walkType = type;
        if (s_api.setMoveTarget)
            s_api.setMoveTarget(o->agent, dx, dy, type);
    }
    const float length = Length(dx, dy);
    o->moveDir[0] = length > 0 ? dx / length : 0;
    o->moveDir[1] = length > 0 ? dy / length : 0;
    o->walkFactor = TypeFactor(type);
    // Both factors multiply: a type 4 walk straight at its knot runs at 0.66, and with the knot at
    // a right angle at about 0.22.
    FollowPath(o, knots, count, o->walkFactor * KnotFactor(pos, knots[0], o->moveDir[0], o->moveDir[1]));
    return true;
}

bool CharObjWalkToPoint(const CharPoint& target) {
    CharObject* o = ControlledObject();
    if (!o)
        return false;
    // Taken before anything can fail, so a refused order also counts as recent. 0 is reserved for
    // "no order yet".
    o->orderTime = TimeGetMs() ? TimeGetMs() : 1;
    CharPoint pos{};
    if (!Pos(o->agent, &pos))
        return false;
    const float tx = target.x - pos.x, ty = target.y - pos.y, length = Length(tx, ty);
    // The wanted facing changes even if the walk is then refused, so a held character can still
    // turn toward the point.
    if (length > 0) {
        o->moveDir[0] = o->facing[0] = tx / length;
        o->moveDir[1] = o->facing[1] = ty / length;
        ScheduleTurnRefresh(o);
    }
    if ((o->status & CHAR_STATUS_HELD) || (o->m_flags & CHAR_OBJ_FLAG_LOCKED)) {
        if (s_api.stopMove)
            s_api.stopMove(o->agent);
        return true;
    }
    // Without the distance hook this test is skipped and the planner decides.
    if (s_api.pathDistance && s_api.pathDistance(pos, target, 1.0f) <= 1.0f)
        return true;  // there already
    if (!s_api.planPathTo)
        return false;
    CharPoint knots[CHAR_PLAN_KNOTS];
    unsigned count = s_api.planPathTo(pos, target, knots);
    count = DropOwnPlace(pos, knots, count < CHAR_PLAN_KNOTS ? count : CHAR_PLAN_KNOTS);
    if (!count)
        return false;
    // Zero tells CharObjNotify to apply no direction factor to the later knots.
    o->moveDir[0] = o->moveDir[1] = 0;
    // CharObjTimer lets the facing follow the movement only while the second value is 1.
    o->moveMode[0] = o->moveMode[1] = 1;
    o->pathSpeed = 1.0f;
    FollowPath(o, knots, count, 1.0f);
    return true;
}

// Makes the same distance and path tests as CharObjWalkToPoint, but leaves the object, its path
// and the order time alone.
bool CharObjTestPoint(const CharPoint& target) {
    const CharObject* o = ControlledObject();
    CharPoint pos{};
    if (!o || !Pos(o->agent, &pos))
        return false;
    if (s_api.pathDistance && s_api.pathDistance(pos, target, 1.0f) <= 1.0f)
        return true;  // there already
    if (!s_api.planPathTo)
        return false;
    CharPoint knots[CHAR_PLAN_KNOTS];
    const unsigned count = s_api.planPathTo(pos, target, knots);
    return DropOwnPlace(pos, knots, count < CHAR_PLAN_KNOTS ? count : CHAR_PLAN_KNOTS) > 0;
}

// The point stays recorded until the next path or a change of control resets it.
void CharObjPositionSent(const CharPoint& point) {
    CharCliCtx().lastSentPosition = point;
    if (CharObject* o = ControlledObject())
        if (s_api.halt)
            s_api.halt(o->agent);
}

void CharObjStop() {
    CharObject* o = ControlledObject();
    if (!o)
        return;
    if (s_api.stopMove)
        s_api.stopMove(o->agent);
    ClearPath(o);
    // Turning waits for a standing character, so the refresh is asked for after the stop.
    ScheduleTurnRefresh(o);
    FrameBroadcast(CHAR_MSG_CONTROLLED_STOPPED, nullptr, nullptr);
}

// Only the direction counts, so the vector needs no unit length; (0, 0) leaves nothing to turn to.
void CharObjSetFacing(float dx, float dy) {
    CharObject* o = ControlledObject();
    if (!o)
        return;
    o->facing[0] = dx;
    o->facing[1] = dy;
    ScheduleTurnRefresh(o);
}

void CharObjSetTurningAllowed(bool allowed) {
    CharObject* o = ControlledObject();
    if (!o)
        return;
    if (!allowed) {
        // A pending turn timer is left to fire; RunTurning then finds the flag missing and does
        // nothing.
        o->m_flags &= ~CHAR_OBJ_FLAG_TURNING;
        return;
    }
    o->m_flags |= CHAR_OBJ_FLAG_TURNING;
    ScheduleTurnRefresh(o);
}

void CharObjTurn(float value) {
    if (CharObject* o = ControlledObject())
        KeyboardTurn(o, std::fmax(-1.0f, std::fmin(1.0f, value)));
}

void CharCliGetCameraDirection(float out[2]) {
    const CharObject* o = ControlledObject();
    out[0] = o ? o->cameraDir[0] : 0.0f;
    out[1] = o ? o->cameraDir[1] : 0.0f;
}

void CharCliSetCameraDirection(const float dir[2]) {
    CharObject* o = ControlledObject();
    if (!o || (o->controllerState & CHAR_CONTROLLER_CAMERA_HIDES_PLAYER))
        return;
    // One bad component drops the whole direction, and the last good one stays.
    if (!std::isfinite(dir[0]) || !std::isfinite(dir[1]))
        return;
    o->cameraDir[0] = dir[0];
    o->cameraDir[1] = dir[1];
}

void CharCliSetCameraHidesPlayer(bool hides) {
    CharObject* o = ControlledObject();
    if (!o)
        return;
    if (hides)
        o->controllerState |= CHAR_CONTROLLER_CAMERA_HIDES_PLAYER;
    else
        o->controllerState &= ~CHAR_CONTROLLER_CAMERA_HIDES_PLAYER;
}

bool CharCliMoveOrderIsRecentAt(uint32_t now) {
    const CharObject* o = ControlledObject();
    // The signed difference holds across a clock wrap. An order at 1000 is recent at 3499 and no
    // longer at 3500; a time slightly before the order also counts as recent.
    return o && o->orderTime && int32_t(now - o->orderTime) < int32_t(CHAR_MOVE_ORDER_RECENT_MS);
}

bool CharCliMoveOrderIsRecent() {
    return CharCliMoveOrderIsRecentAt(TimeGetMs());
}

void CharObjNoteInteractOrder() {
    if (CharObject* o = ControlledObject())
        o->orderTime = TimeGetMs() ? TimeGetMs() : 1;
}

void CharObjTimer(CharObject* o, uint32_t now) {
    for (unsigned bit = 0; bit < 2; ++bit) {
        if (!(o->timerBits >> bit & 1) || int32_t(now - o->timerDue[bit]) < 0)
            continue;
        // Cleared before the work, because the schedule functions do nothing while the bit is set,
        // and the facing timer sets itself again below.
        o->timerBits &= ~(1u << bit);
        if (bit == 0) {
            RunTurning(o);
            continue;
        }
        float v[2] = {};
        const bool moving = s_api.getVelocity && s_api.getVelocity(o->agent, v) && (v[0] != 0 || v[1] != 0);
        // While the character walks to a point, its real velocity becomes the wanted facing, so it
        // keeps that direction when it stops.
        if (moving && Alive(o) && o->moveMode[1] == 1) {
            const float length = Length(v[0], v[1]);
            o->facing[0] = v[0] / length;
            o->facing[1] = v[1] / length;
            ScheduleTurnRefresh(o);
            o->lastMoveTime = now;
        }
        // The timer repeats about every 100 ms and ends once 2000 ms have passed since the last
        // movement seen here.
        if (int32_t(now - o->lastMoveTime) < int32_t(CHAR_FACING_SYNC_WINDOW_MS))
            ScheduleFacingSync(o);
    }
    // Runs after all due timers, so the agent is woken for whatever they left pending, or its
    // timer is removed.
    UpdateWake(o, now);
}

// The hooks look up the controlled object at each call, so they stay valid when control changes
// and need no refill.
void CharObjFillReqWorld(CharReqWorld* world) {
    world->controlled = [](uint32_t* status) {
        const CharObject* o = ControlledObject();
        // The status is written only when there is a controlled object; the caller must check the
        // result before using it.
        if (o)
            *status = o->status;
        return o != nullptr;
    };
    world->holdsBundle = [] {
        const CharObject* o = ControlledObject();
        return o && o->itemKind == CHAR_ITEM_KIND_BUNDLE;
    };
    world->stopMovement = CharObjStop;
    world->turn = CharObjTurn;
    world->moveTo = CharObjWalkToPoint;
    world->moveBy = CharObjWalkDirection;
    world->agentPoint = [](CharPoint* point) {
        const CharObject* o = ControlledObject();
        return o && Pos(o->agent, point);
    };
    world->positionSent = CharObjPositionSent;
    world->testPoint = CharObjTestPoint;
    world->setControlledValue = [](uint32_t value) { CharObjSetTurningAllowed(value != 0); };
    world->setFacing = CharObjSetFacing;
    world->getFacing = [](float out[2]) {
        const CharObject* o = ControlledObject();
        if (!o)
            return false;
        out[0] = o->facing[0];
        out[1] = o->facing[1];
        return true;
    };
}

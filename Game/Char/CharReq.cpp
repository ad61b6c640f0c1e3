// The character requests: guards, local effects and the messages.
#include "Game/Char/CharReq.h"

#include <cmath>
#include <cstring>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Game/Char/CharProto.h"

namespace {

// Builds the character client's outgoing requests and decides whether each may leave. Most
// functions fill a small packed message and pass it to Request, which asks Check about the guard,
// halts local movement if wanted, and sends. Everything known about the running game comes through
// the callbacks in s_world, so CharReqSetWorld has to run before guarded requests can pass.
// Movement functions also act on the local character before they send, and the stop request
// remembers the last reported position in s_lastSent. Functions returning a number give 0 when the
// request was accepted and the guard's answer otherwise; the void ones drop a refused request
// silently.
enum Guard {
    GUARD_NONE,
    GUARD_GAME,
    GUARD_OUTPOST,
    GUARD_PRESENT,
    GUARD_ALIVE,
};

// Callbacks into the running game. Each one may be null, so it is tested before every call, and
// the fallback is chosen per use: a missing query usually refuses, a missing action is skipped.
CharReqWorld s_world;
// Last position reported by CharCliMoveStop. Infinity is no real position: its distance to any
// finite point is infinite, so the first stop after a reset is always reported.
CharPoint s_lastSent{INFINITY, INFINITY, 0, 0};

uint32_t MapKind() {
    return s_world.mapKind ? s_world.mapKind() : MISSION_MAP_NONE;
}

// 0 when the guard lets the request out; else the request's answer.
uint32_t Check(Guard guard) {
    uint32_t status = 0;
    // status is filled by the same call that reports presence, so it means something only when
    // present is true; the alive guard tests presence first for that reason.
    const bool present = s_world.controlled && s_world.controlled(&status);
    switch (guard) {
        case GUARD_NONE:
            return 0;
        case GUARD_GAME:
            return MapKind() == MISSION_MAP_GAME ? 0 : 1;
        case GUARD_OUTPOST:
            return MapKind() == MISSION_MAP_OUTPOST ? 0 : 1;
        case GUARD_PRESENT:
            return present ? 0 : 1;
        case GUARD_ALIVE:
            if (!present)
                return 1;
            // A dead character answers with the complement of the shifted status. The shift clears
            // the top four bits, so the complement has them set and can be neither 0 (accepted)
            // nor 1 (the plain refusal); a caller can tell the cases apart and recover the status
            // bits from bit 4 up.
            return status & CHAR_STATUS_DEAD ? ~(status >> 4) : 0;
    }
    return 1;
}

void Stop() {
    if (s_world.stopMovement)
        s_world.stopMovement();
}

// The guard comes before the stop, so a refused request does not halt the character. The whole
// struct is handed over at its full size, including unused list entries, which is why the callers
// zero their arrays.
template <class T>
uint32_t Request(Guard guard, bool stopFirst, const T& msg) {
    if (uint32_t refused = Check(guard))
        return refused;
    if (stopFirst)
        Stop();
    CharProtoSend(&msg, sizeof(msg));
    return 0;
}

#pragma pack(push, 1)
// Message layouts, each starting with the message id. Packing rules out padding, so field order
// and width are the layout itself; adding, widening or moving a field changes what is sent. Byte
// and 16-bit values still occupy a full word here and are masked by the functions that fill them.
struct M0 { uint32_t id; };
struct M1 { uint32_t id, a; };
struct M2 { uint32_t id, a, b; };
struct M3 { uint32_t id, a, b, c; };
struct MPoint { uint32_t id; float x, y; uint32_t plane; };
struct MAgentPoint { uint32_t id, agent; float x, y; uint32_t plane; };
struct MWalk { uint32_t id; float x, y; uint32_t plane; float dx, dy; uint32_t direction; };
struct MList { uint32_t id, value, count, values[16]; };
struct MBytes { uint32_t id, count; uint8_t bytes[256]; };
struct MVote { uint32_t id; char16_t text[32]; uint32_t vote; };
struct M4 { uint32_t id, a, b, c, d; };
struct MFour { uint32_t id, value, flag, count, values[4]; };
struct MNames { uint32_t id, value; char16_t name[32]; char16_t code[6]; };
struct MKindText { uint32_t id, kind; char16_t text[122]; };
struct M8 { uint32_t id, a, b, c, d, e, f, g, h; };
struct MTwoLists { uint32_t id, a, b, c, firstCount, first[16], d, secondCount, second[16]; };
#pragma pack(pop)

}  // namespace

// Copies the callback table but leaves s_lastSent alone; CharReqReset is the separate step that
// forgets the last reported position.
void CharReqSetWorld(const CharReqWorld& world) {
    s_world = world;
}

void CharReqReset() {
    s_lastSent = CharPoint{INFINITY, INFINITY, 0, 0};
}

void CharCliSetAiMode(uint32_t agent, uint32_t mode) {
    ASSERTMSG(mode < CHAR_AI_MODES, "mode < CHAR_AI_MODES");
    Request(GUARD_NONE, false, M2{0x15, agent, mode});
}

void CharCliSetCompanionTarget(uint32_t agent, uint32_t target) {
    Request(GUARD_NONE, false, M2{0x16, agent, target});
}

void CharCliClearCompanionTarget(uint32_t agent) {
    Request(GUARD_NONE, false, M1{0x17, agent});
}

void CharCliHeroDropBundle(uint32_t agent) {
    CharCliClearCompanionTarget(agent);
}

void CharCliHeroToggleSkill(uint32_t agent, uint32_t hotkey) {
    ASSERTMSG(hotkey < CHAR_SKILL_HOTKEYS, "hotKey < CHAR_SKILL_HOTKEYS");
    Request(GUARD_NONE, false, M2{0x19, agent, hotkey});
}

// Needs a game map, unlike the other companion orders above, which go out unguarded. The point's
// plane goes along with x and y.
void CharCliSetCommandPoint(uint32_t agent, const CharPoint& point) {
    Request(GUARD_GAME, false, MAgentPoint{0x1a, agent, point.x, point.y, point.plane});
}

void CharCliSetCommandPointAll(const CharPoint& point) {
    Request(GUARD_GAME, false, MPoint{0x1b, point.x, point.y, point.plane});
}

void CharCliHeroRequestAdd(uint32_t hero) {
    ASSERTMSG(hero < CHAR_HEROES && hero != 0, "hero < HEROES && hero != HERO_UNUSED");
    Request(GUARD_OUTPOST, false, M1{0x1e, hero});
}

void CharCliHeroRequestRemove(uint32_t hero) {
    ASSERTMSG(hero <= CHAR_HEROES && hero != 0, "hero <= HEROES && hero != HERO_UNUSED");
    Request(GUARD_OUTPOST, false, M1{0x1f, hero});
}

// Only the low byte is kept, so 0x123 would go out as 0x23. The same masking is used throughout
// for byte fields, with 0xFFFF for 16-bit ones.
void CharCliSend20(uint32_t value) {
    Request(GUARD_NONE, false, M1{0x20, value & 0xFF});
}

void CharCliSend21(uint32_t agent, uint32_t value) {
    Request(GUARD_NONE, false, M2{0x21, agent, value});
}

void CharCliSend22(uint32_t agent, uint32_t value) {
    Request(GUARD_NONE, false, M2{0x22, agent, value});
}

void CharCliSend24(uint32_t agent, uint32_t value) {
    Request(GUARD_NONE, false, M2{0x24, agent, value});
}

void CharCliSendAgentRequest(uint32_t kind, uint32_t agent) {
    Request(GUARD_NONE, false, M2{0x23, kind & 0xFF, agent});
}

void CharCliSendBuffCallout(uint32_t agent, uint32_t buffId) {
    CharCliSend21(agent, buffId);
}

void CharCliSendSkillCallout(uint32_t agent, uint32_t skill) {
    CharCliSend22(agent, skill);
}

void CharCliSendAgentSkillRequest(uint32_t agent, uint32_t skill) {
    CharCliSend24(agent, skill);
}

void CharCliRequestDropBuff(uint32_t buffId) {
    CharCliSend29(buffId);
}

void CharCliSendCallWeapons(uint32_t agent, uint32_t a, uint32_t b) {
    Request(GUARD_NONE, false, M3{0x25, agent, a, b});
}

void CharCliSendAttack(uint32_t agent, uint32_t value) {
    // Request takes a single guard, so the map is checked here and the character's presence below.
    // Both must pass before the stop, otherwise an attack outside a game map would still halt the
    // character.
    if (Check(GUARD_GAME))
        return;
    Request(GUARD_PRESENT, true, M2{0x26, agent, value & 0xFF});
}

void CharCliSend29(uint32_t value) {
    Request(GUARD_PRESENT, false, M1{0x29, value});
}

// Sends at most 16 values: a count of 20 becomes 16 and the rest are dropped. With a count of 0
// the pointer is not touched and may be null.
void CharCliSend2B(uint32_t value, uint32_t count, const uint32_t values[]) {
    MList msg{0x2b, value, count < 16 ? count : 16, {}};
    if (msg.count)
        memcpy(msg.values, values, 4 * msg.count);
    Request(GUARD_NONE, false, msg);
}

void CharCliSend2C(uint32_t value, uint32_t flag) {
    Request(GUARD_GAME, false, M2{0x2c, value, flag & 0xFF});
}

// Sent only when the world confirms that a bundle is held; without that callback nothing goes out.
void CharCliDropBundle() {
    if (s_world.holdsBundle && s_world.holdsBundle())
        Request(GUARD_NONE, false, M0{0x2e});
}

void CharCliSend2F(uint32_t value) {
    Request(GUARD_NONE, false, M1{0x2f, value});
}

void CharCliSend30(uint32_t value) {
    Request(GUARD_NONE, false, M1{0x30, value});
}

void CharCliSend31(uint32_t agent, uint32_t value) {
    Request(GUARD_NONE, false, M2{0x31, agent, value});
}

void CharCliSendWeaponSet(uint32_t value) {
    Request(GUARD_NONE, false, M1{0x32, value & 0xFF});
}

// Cuts the record at 256 bytes and sends the cut length as the count. The record must have that
// many readable bytes; the unused tail of the message stays zero.
void CharCliSend45(const uint8_t record[], unsigned bytes) {
    MBytes msg{0x45, bytes < 256 ? bytes : 256, {}};
    memcpy(msg.bytes, record, msg.count);
    Request(GUARD_PRESENT, false, msg);
}

void CharCliVote(const char16_t text[], uint32_t vote) {
    ASSERTMSG(vote < CHAR_VOTES, "vote < CHAR_VOTES");
    MVote msg{0xc0, {}, vote};
    StrCopy(msg.text, text, 32);
    Request(GUARD_NONE, false, msg);
}

void CharCliSendC1(uint32_t agent, uint32_t other) {
    Request(GUARD_NONE, false, M2{0xc1, agent, other});
}

// 0xFFFFFFFF stands for no value: the + 1 in CharCliHeroReleaseTo wraps it to 0, while a real
// value such as 4 is sent as 5.
void CharCliHeroRelease(uint32_t hero) {
    CharCliHeroReleaseTo(hero, 0xFFFFFFFF);
}

// The local hero state changes first and regardless of the map. In an outpost two messages follow,
// the removal 0x1f and then 0x56; elsewhere only 0x56 is sent. The hero id is cut to 16 bits in
// every step so that all of them name the same hero.
void CharCliHeroReleaseTo(uint32_t hero, uint32_t value) {
    if (s_world.heroDisable)
        s_world.heroDisable(hero & 0xFFFF);
    // The pool record takes the look first: 0 (a plain release) clears it.
    if (s_world.heroLook)
        s_world.heroLook(hero & 0xFFFF, value + 1);
    if (MapKind() == MISSION_MAP_OUTPOST)
        Request(GUARD_NONE, false, M1{0x1f, hero & 0xFFFF});
    Request(GUARD_NONE, false, M2{0x56, hero & 0xFFFF, value + 1});
}

void CharCliSendSecondaryProfession(uint32_t agent, uint32_t value) {
    Request(GUARD_NONE, false, M2{0x41, agent, value & 0xFF});
}

void CharCliSend42(uint32_t agent) {
    Request(GUARD_NONE, false, M1{0x42, agent});
}

void CharCliSend43(uint32_t value) {
    // The request carries one byte: a larger marker id would name another
    // marker.
    if (value > 0xFF) {
        LogWrite(LOG_ERROR, "CharCli: observed marker %u does not fit its one-byte request; not sent", value);
        return;
    }
    Request(GUARD_NONE, false, M1{0x43, value});
}

void CharCliSend44(uint32_t value) {
    Request(GUARD_NONE, false, M1{0x44, value});
}

void CharCliSend4F(uint32_t a, uint32_t b, uint32_t c) {
    Request(GUARD_NONE, false, M3{0x4f, a & 0xFF, b & 0xFFFF, c & 0xFF});
}

void CharCliSend50(uint32_t agent, uint32_t a, uint32_t b, uint32_t c) {
    Request(GUARD_NONE, false, M4{0x50, agent, a & 0xFF, b & 0xFFFF, c & 0xFF});
}

void CharCliSendEquipItem(uint32_t item) {
    CharCliSend30(item);
}

void CharCliSendHeroEquipItem(uint32_t heroAgent, uint32_t item) {
    CharCliSend31(heroAgent, item);
}

void CharCliSendUnequipItem(uint32_t equipSlot, uint32_t bagId, uint32_t slot) {
    CharCliSend4F(equipSlot, bagId, slot);
}

void CharCliSendHeroUnequipItem(uint32_t heroAgent, uint32_t equipSlot, uint32_t bagId, uint32_t slot) {
    CharCliSend50(heroAgent, equipSlot, bagId, slot);
}

void CharCliSend55(uint32_t value) {
    Request(GUARD_NONE, false, M1{0x55, value});
}

void CharCliSend57(uint32_t a, uint32_t b) {
    Request(GUARD_NONE, false, M2{0x57, a, b});
}

void CharCliSend58(uint32_t value) {
    Request(GUARD_NONE, false, M1{0x58, value});
}

void CharCliSend59() {
    Request(GUARD_NONE, false, M0{0x59});
}

void CharCliSendCaptureCancel() {
    Request(GUARD_NONE, false, M0{0x5a});
}

void CharCliSendCaptureSkill(uint32_t value) {
    Request(GUARD_NONE, false, M1{0x5b, value});
}

void CharCliSend60(uint32_t a, uint32_t b) {
    Request(GUARD_NONE, false, M2{0x60, a & 0xFF, b & 0xFF});
}

// A null list counts as empty whatever count says, and a longer list is cut to four values. The
// guard's answer is returned, so the caller can tell a dead character from an absent one.
uint32_t CharCliSend34(uint32_t value, uint32_t flag, const uint32_t values[4], uint32_t count) {
    MFour msg{0x34, value, flag & 0xFF, values ? (count < 4 ? count : 4) : 0, {}};
    if (msg.count)
        memcpy(msg.values, values, 4 * msg.count);
    return Request(GUARD_ALIVE, false, msg);
}

uint32_t CharCliSend35(uint32_t a, uint32_t flag, uint32_t b) {
    return Request(GUARD_ALIVE, false, M3{0x35, a, flag & 0xFF, b});
}

// The limits passed to StrCopy are the lengths of the two arrays, 32 and 6 units; they have to
// change together with MNames.
uint32_t CharCliSend36(uint32_t value, const char16_t name[], const char16_t code[]) {
    MNames msg{0x36, value, {}, {}};
    StrCopy(msg.name, name, 32);
    StrCopy(msg.code, code, 6);
    return Request(GUARD_ALIVE, false, msg);
}

uint32_t CharCliSendSkillPlace(uint32_t value) {
    return Request(GUARD_ALIVE, false, M1{0x3c, value});
}

uint32_t CharCliSend4B(uint32_t value) {
    return Request(GUARD_ALIVE, false, M1{0x4b, value & 0xFF});
}

uint32_t CharCliSend4E(uint32_t kind, const char16_t text[]) {
    MKindText msg{0x4e, kind & 0xFF, {}};
    StrCopy(msg.text, text, 122);
    return Request(GUARD_ALIVE, false, msg);
}

uint32_t CharCliSend38(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g,
                       uint32_t h) {
    return Request(GUARD_ALIVE, false,
                   M8{0x38, a, b & 0xFF, c & 0xFF, d & 0xFF, e & 0xFF, f & 0xFF, g & 0xFFFF, h & 0xFF});
}

// Both lists are bounded separately at 16, and a null list is sent with count 0. Each array has a
// fixed size, so d and the second list stay at the same offset however short the first list is.
uint32_t CharCliSend4C(uint32_t a, uint32_t b, uint32_t c, uint32_t firstCount, const uint32_t first[],
                       uint32_t d, uint32_t secondCount, const uint32_t second[]) {
    MTwoLists msg{0x4c, a & 0xFF, b & 0xFF, c, first ? (firstCount < 16 ? firstCount : 16) : 0, {}, d,
                  second ? (secondCount < 16 ? secondCount : 16) : 0, {}};
    if (msg.firstCount)
        memcpy(msg.first, first, 4 * msg.firstCount);
    if (msg.secondCount)
        memcpy(msg.second, second, 4 * msg.secondCount);
    return Request(GUARD_ALIVE, false, msg);
}

// Acts only on the local character and sends nothing. The range check also fails for NaN, since
// both comparisons are then false. A missing turn callback still counts as accepted.
uint32_t CharCliSetTurnRate(float rotation) {
    ASSERTMSG(rotation >= -1.0f && rotation <= 1.0f, "(rotation >= -1.0f) && (rotation <= 1.0f)");
    if (uint32_t refused = Check(GUARD_ALIVE))
        return refused;
    if (s_world.turn)
        s_world.turn(rotation);
    return 0;
}

// Unlike the turn above, a missing callback refuses here, because without it there is no answer
// about the point.
uint32_t CharCliTestPoint(const CharPoint& point) {
    if (uint32_t refused = Check(GUARD_ALIVE))
        return refused;
    return s_world.testPoint && s_world.testPoint(point) ? 0 : 1;
}

// Needs the character to be present but not alive, so a dead character can still take the value.
uint32_t CharCliSetControlledValue(uint32_t value) {
    if (uint32_t refused = Check(GUARD_PRESENT))
        return refused;
    if (s_world.setControlledValue)
        s_world.setControlledValue(value);
    return 0;
}

// Halts the local movement first, as do the other requests here that pass true for stopFirst; the
// halt happens only after the alive guard has passed.
uint32_t CharCliSend49(uint32_t agent) {
    return Request(GUARD_ALIVE, true, M1{0x49, agent});
}

uint32_t CharCliSendUseGadget(uint32_t agent, uint32_t value) {
    return Request(GUARD_ALIVE, true, M2{0x51, agent, value & 0xFF});
}

uint32_t CharCliSend52(uint32_t agent, uint32_t value) {
    return Request(GUARD_ALIVE, true, M2{0x52, agent, value});
}

uint32_t CharCliSend28() {
    return Request(GUARD_ALIVE, false, M0{0x28});
}

uint32_t CharCliSendApproach(uint32_t agent) {
    return Request(GUARD_ALIVE, true, M1{0x33, agent});
}

uint32_t CharCliSendInteract(uint32_t agent, uint32_t value) {
    return Request(GUARD_ALIVE, true, M2{0x39, agent, value & 0xFF});
}

uint32_t CharCliSendPickUp(uint32_t agent, uint32_t value) {
    return Request(GUARD_ALIVE, true, M2{0x3f, agent, value & 0xFF});
}

uint32_t CharCliSendUnlockRequest(uint32_t value) {
    return Request(GUARD_ALIVE, false, M1{0x3b, value});
}

uint32_t CharCliSend53(uint32_t value) {
    return Request(GUARD_ALIVE, false, M1{0x53, value});
}

// The point is tested before the character, so a point outside the map gives 1 even for a dead
// character, and a missing map test refuses everything.
uint32_t CharCliMoveToPoint(const CharPoint& point) {
    if (!s_world.pointInMap || !s_world.pointInMap(point))
        return 1;
    if (uint32_t refused = Check(GUARD_ALIVE))
        return refused;
    // A failed local move does not cancel the request: the character is stopped here and the
    // destination is still sent, with 0 as the answer.
    if (!s_world.moveTo || !s_world.moveTo(point))
        Stop();
    const MPoint msg{0x3e, point.x, point.y, point.plane};
    CharProtoSend(&msg, sizeof(msg));
    return 0;
}

// Makes the same map test as CharCliMoveToPoint but starts no local movement; it only sends the
// point.
uint32_t CharCliGoToPoint(const CharPoint& point) {
    if (!s_world.pointInMap || !s_world.pointInMap(point))
        return 1;
    return Request(GUARD_ALIVE, false, MPoint{0x48, point.x, point.y, point.plane});
}

// Maps the signs of a and b to a direction code; their size does not matter. For example a = 1, b
// = -1 picks row 2, column 0 and gives 2, while a = -1, b = 0 gives 4. Code 1 covers both a > 0
// with b == 0 and no direction at all.
uint32_t CharCliMoveDirectionCode(float a, float b) {
    static const uint32_t codes[3][3] = {
        // b < 0, b == 0, b > 0
        {5, 4, 6},  // a < 0
        {7, 1, 8},  // a == 0
        {2, 1, 3},  // a > 0
    };
    const int row = a < 0 ? 0 : a == 0 ? 1 : 2;
    const int column = b < 0 ? 0 : b == 0 ? 1 : 2;
    return codes[row][column];
}

// Starts a local move along the vector times the speed: (0.6, 0.8) at speed 10 gives dx = 6 and dy
// = 8. The plane comes from the character's own position, not from the vector. With send false the
// move stays local, which lets a caller update the movement without a message each time.
uint32_t CharCliMoveDirection(const CharPoint& vector, float speed, float a, float b, bool send) {
    if (uint32_t refused = Check(GUARD_ALIVE))
        return refused;
    const uint32_t direction = CharCliMoveDirectionCode(a, b);
    const float dx = vector.x * speed, dy = vector.y * speed;
    CharPoint start{};
    const bool located = s_world.agentPoint && s_world.agentPoint(&start);
    // moveBy needs a start point, so it is skipped when the position is unknown; in that case, or
    // when the move fails, the character is stopped instead.
    if (!located || !s_world.moveBy || !s_world.moveBy(start, dx, dy, direction))
        Stop();
    if (send) {
        const MWalk msg{0x3d, start.x, start.y, start.plane, dx, dy, direction};
        CharProtoSend(&msg, sizeof(msg));
    }
    return 0;
}

uint32_t CharCliMoveStop() {
    if (uint32_t refused = Check(GUARD_ALIVE))
        return refused;
    // The character stops here at once; the server hears where.
    Stop();
    CharPoint point{};
    if (!s_world.agentPoint || !s_world.agentPoint(&point))
        return 1;
    // Compared per axis with the last position sent, not the last one seen, so small shifts add
    // up: after a report at x = 10, a stop at 10.6 is skipped and one at 11.2 is sent. A change of
    // plane is always reported.
    if (std::fabs(point.x - s_lastSent.x) < 1.0f && std::fabs(point.y - s_lastSent.y) < 1.0f &&
        point.plane == s_lastSent.plane)
        return 0;
    // Remembered before the message leaves and only on this path; a skipped stop keeps the old
    // reference point, and the positionSent callback hears only about positions that are reported.
    s_lastSent = point;
    if (s_world.positionSent)
        s_world.positionSent(point);
    const MPoint msg{0x47, point.x, point.y, point.plane};
    CharProtoSend(&msg, sizeof(msg));
    return 0;
}

// Local only, without guard or message. Infinite and NaN components are dropped here, so the
// callback gets finite numbers.
void CharCliSetFacing(float dx, float dy) {
    if (s_world.setFacing && std::isfinite(dx) && std::isfinite(dy))
        s_world.setFacing(dx, dy);
}

void CharCliGetFacing(float out[2]) {
    // Both components are zeroed when there is no answer, so the caller never reads an unset
    // array.
    if (!s_world.getFacing || !s_world.getFacing(out))
        out[0] = out[1] = 0.0f;
}

namespace {

#pragma pack(push, 1)
struct MItemList {
    uint32_t value, count, items[CHAR_MAX_TRANSACT_ITEM_COUNT];
};
// One byte per item, so a quantity above 255 cannot be expressed. Packing matters here: the list
// that follows starts right after the last byte, whatever the array's length.
struct MItemQuantities {
    uint32_t count;
    uint8_t quantities[CHAR_MAX_TRANSACT_ITEM_COUNT];
};
struct MItems {
    uint32_t id, kind;
    MItemList first;
    uint32_t secondValue, secondCount, secondItems[CHAR_MAX_TRANSACT_ITEM_COUNT];
};
struct MItemsQuantified {
    uint32_t id, kind;
    MItemList first;
    MItemQuantities firstQuantities;
    MItemList second;
    MItemQuantities secondQuantities;
};
#pragma pack(pop)

// A list without expected quantities means one of each item.
uint8_t Expected(const CharItemList& list, uint32_t i) {
    return list.expected ? list.expected[i] : 1;
}

// True when some item's real quantity is not the one asked for. A stack of 5 with 3 expected
// differs, and so does a stack of 5 in a list without expectations, since that means 1. Without
// the quantity callback each item counts as one. An empty list never differs.
bool QuantitiesDiffer(const CharItemList& list) {
    for (uint32_t i = 0; i < list.count; ++i) {
        const uint32_t have = s_world.itemQuantity ? s_world.itemQuantity(list.items[i]) : 1;
        if (have != Expected(list, i))
            return true;
    }
    return false;
}

// Copies list.count items without a bound of its own and relies on the check at the top of
// CharCliSendItemRequest. An empty list may have a null items pointer.
void FillList(MItemList* out, const CharItemList& list) {
    out->value = list.value;
    out->count = list.count;
    if (list.count)
        memcpy(out->items, list.items, 4 * list.count);
}

void FillQuantities(MItemQuantities* out, const CharItemList& list) {
    out->count = list.count;
    for (uint32_t i = 0; i < list.count; ++i)
        out->quantities[i] = Expected(list, i);
}

}  // namespace

uint32_t CharCliSendItemRequest(uint32_t kind, const CharItemList& first, const CharItemList& second) {
    ASSERTMSG(first.count <= CHAR_MAX_TRANSACT_ITEM_COUNT && second.count <= CHAR_MAX_TRANSACT_ITEM_COUNT,
              "count <= CHAR_MAX_TRANSACT_ITEM_COUNT");
    // One differing item in either list is enough to switch both lists to the longer 0x4d message
    // with quantities. If everything matches, the shorter 0x4a says the same without them: a stack
    // of 5 with 5 expected goes out as a bare item id.
    if (QuantitiesDiffer(first) || QuantitiesDiffer(second)) {
        MItemsQuantified msg{};
        msg.id = 0x4d;
        msg.kind = kind & 0xff;
        FillList(&msg.first, first);
        FillQuantities(&msg.firstQuantities, first);
        FillList(&msg.second, second);
        FillQuantities(&msg.secondQuantities, second);
        return Request(GUARD_ALIVE, false, msg);
    }
    MItems msg{};
    msg.id = 0x4a;
    msg.kind = kind & 0xff;
    FillList(&msg.first, first);
    // The second list is laid out as separate fields in MItems, so it is filled by hand in the
    // order FillList uses: value, count, items.
    msg.secondValue = second.value;
    msg.secondCount = second.count;
    if (second.count)
        memcpy(msg.secondItems, second.items, 4 * second.count);
    return Request(GUARD_ALIVE, false, msg);
}

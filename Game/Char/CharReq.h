// The character requests: the operations the windows, skill bars and game
// view call instead of building character messages. Each checks that the
// request makes sense for the player's own character (its guard), does the
// local part of the action and sends its message at once on the game-server
// connection. A request whose guard fails sends nothing. Game thread only.
#pragma once

#include <cstdint>

#include "Game/Char/CharMapKind.h"

// A point on the map: x, y, the plane and a spare word.
struct CharPoint {
    float x;
    float y;
    uint32_t plane;
    uint32_t spare;
};

constexpr uint32_t CHAR_STATUS_DEAD = 0x10;
constexpr uint32_t CHAR_AI_MODES = 3;
constexpr uint32_t CHAR_SKILL_HOTKEYS = 8;
constexpr uint32_t CHAR_HEROES = 38;
constexpr uint32_t CHAR_VOTES = 6;
constexpr uint32_t CHAR_MAX_ITEMS = 16;


// What the requests learn from the modules around them: the mission
// client's map kind, the map's rectangle, the controlled character object
// (walking, stopping, its point) and the controlled agent's point. Each may
// be null until its module exists: then there is no map and no controlled
// character, and the guards that need them fail.
struct CharReqWorld {
    uint32_t (*mapKind)() = nullptr;
    bool (*pointInMap)(const CharPoint& point) = nullptr;
    // True with its status word while a controlled character object exists.
    bool (*controlled)(uint32_t* status) = nullptr;
    bool (*holdsBundle)() = nullptr;
    void (*stopMovement)() = nullptr;
    // The character object's local part of a move; false when it refuses.
    bool (*moveTo)(const CharPoint& point) = nullptr;
    bool (*moveBy)(const CharPoint& start, float dx, float dy, uint32_t direction) = nullptr;
    // The controlled agent's point; false without one.
    bool (*agentPoint)(CharPoint* point) = nullptr;
    // The point has been reported to the server.
    void (*positionSent)(const CharPoint& point) = nullptr;
    // The hero state forgets a hero the player releases, and the hero's pool
    // record takes the look of the flag word (0: no own look) before the
    // request goes out.
    void (*heroDisable)(uint32_t hero) = nullptr;
    void (*heroLook)(uint32_t hero, uint32_t flagWord) = nullptr;
    // The item client's quantity of an item in the player's inventory.
    uint32_t (*itemQuantity)(uint32_t item) = nullptr;
    // The controlled character turns by the keyboard's turn value.
    void (*turn)(float value) = nullptr;
    // The controlled character object's point test: true when it can walk
    // to the point (it stands there, or a path to it can be planned).
    bool (*testPoint)(const CharPoint& point) = nullptr;
    // A value for the controlled character object: whether it may turn.
    void (*setControlledValue)(uint32_t value) = nullptr;
    // The controlled character object's facing; false without one.
    void (*setFacing)(float dx, float dy) = nullptr;
    bool (*getFacing)(float out[2]) = nullptr;
};

void CharReqSetWorld(const CharReqWorld& world);
// Forgets the last sent position (a new map).
void CharReqReset();

// Requests without a result.
void CharCliSetAiMode(uint32_t agent, uint32_t mode);
void CharCliSetCompanionTarget(uint32_t agent, uint32_t target);
void CharCliClearCompanionTarget(uint32_t agent);
// The hero drops the bundle it carries: the same request (0x17 {agent}) as
// clearing a companion's target; the realm answers both uses.
void CharCliHeroDropBundle(uint32_t agent);
void CharCliHeroToggleSkill(uint32_t agent, uint32_t hotkey);
void CharCliSetCommandPoint(uint32_t agent, const CharPoint& point);
void CharCliSetCommandPointAll(const CharPoint& point);
void CharCliHeroRequestAdd(uint32_t hero);
void CharCliHeroRequestRemove(uint32_t hero);
void CharCliSend20(uint32_t value);
void CharCliSend21(uint32_t agent, uint32_t value);
void CharCliSend22(uint32_t agent, uint32_t value);
void CharCliSend24(uint32_t agent, uint32_t value);
void CharCliSendAgentRequest(uint32_t kind, uint32_t agent);
// Callouts to the party: a buff the agent keeps up (0x21), a skill seen on
// an agent (0x22); a skill of an agent for the skill monitor (0x24); giving
// up one of the player's own upkeep buffs (0x29).
void CharCliSendBuffCallout(uint32_t agent, uint32_t buffId);
void CharCliSendSkillCallout(uint32_t agent, uint32_t skill);
void CharCliSendAgentSkillRequest(uint32_t agent, uint32_t skill);
void CharCliRequestDropBuff(uint32_t buffId);
void CharCliSendCallWeapons(uint32_t agent, uint32_t a, uint32_t b);
void CharCliSendAttack(uint32_t agent, uint32_t value);
void CharCliSend29(uint32_t value);
void CharCliSend2B(uint32_t value, uint32_t count, const uint32_t values[]);
void CharCliSend2C(uint32_t value, uint32_t flag = 1);
void CharCliDropBundle();
void CharCliSend2F(uint32_t value);
void CharCliSend30(uint32_t value);
void CharCliSend31(uint32_t agent, uint32_t value);
void CharCliSendWeaponSet(uint32_t value);
void CharCliSend45(const uint8_t record[], unsigned bytes);
void CharCliVote(const char16_t text[], uint32_t vote);
void CharCliSendC1(uint32_t agent, uint32_t other);
// The hero state forgets the hero first (its module); in an outpost the
// hero leaves the party (0x1f); then 0x56 {hero, 0} or {hero, value + 1}.
void CharCliHeroRelease(uint32_t hero);
void CharCliHeroReleaseTo(uint32_t hero, uint32_t value);
// 0x41 {agent, profession}: the secondary profession of the character or a hero.
void CharCliSendSecondaryProfession(uint32_t agent, uint32_t profession);
void CharCliSend42(uint32_t agent);
// 0x43 {u8 marker}: observe a marker; ids of 256 and above are refused
// (logged, nothing sent).
void CharCliSend43(uint32_t value);
void CharCliSend44(uint32_t value);
void CharCliSend4F(uint32_t a, uint32_t b, uint32_t c);
void CharCliSend50(uint32_t agent, uint32_t a, uint32_t b, uint32_t c);
void CharCliSend55(uint32_t value);
void CharCliSend57(uint32_t a, uint32_t b);
void CharCliSend58(uint32_t value);
void CharCliSend59();
// The answer to a boss's capture offer: 0x5a refuses it, 0x5b {skill} captures one.
void CharCliSendCaptureCancel();
void CharCliSendCaptureSkill(uint32_t skill);
void CharCliSend60(uint32_t a, uint32_t b);
// Equipping and unequipping: the controlled character equips an item
// (0x30) or a hero does (0x31); an equipment slot goes into a bag's slot
// (bag id, slot) of the controlled character (0x4f) or of a hero (0x50).
void CharCliSendEquipItem(uint32_t item);
void CharCliSendHeroEquipItem(uint32_t heroAgent, uint32_t item);
void CharCliSendUnequipItem(uint32_t equipSlot, uint32_t bagId, uint32_t slot);
void CharCliSendHeroUnequipItem(uint32_t heroAgent, uint32_t equipSlot, uint32_t bagId, uint32_t slot);

// Requests that need a living controlled character: 0 when sent, else
// non-zero (NOT(status >> 4) for a dead one).
uint32_t CharCliSend28();
uint32_t CharCliSendApproach(uint32_t agent);
uint32_t CharCliSendInteract(uint32_t agent, uint32_t value);
uint32_t CharCliSendPickUp(uint32_t agent, uint32_t value);
uint32_t CharCliSendUnlockRequest(uint32_t value);
uint32_t CharCliSend53(uint32_t value);
uint32_t CharCliSend34(uint32_t value, uint32_t flag, const uint32_t values[4], uint32_t count);
uint32_t CharCliSend35(uint32_t a, uint32_t flag, uint32_t b);
uint32_t CharCliSend36(uint32_t value, const char16_t name[], const char16_t code[]);
// 0x3c {slot}: the bar slot (0..7) a newly taught skill goes into, or
// 0xFFFFFFFF to place it later.
uint32_t CharCliSendSkillPlace(uint32_t slot);
uint32_t CharCliSend4B(uint32_t value);
uint32_t CharCliSend4E(uint32_t kind, const char16_t text[]);
// 0x38 {u32, u8, u8, u8, u8, u8, u16, u8}: each value cut to its field.
uint32_t CharCliSend38(uint32_t a, uint32_t b, uint32_t c, uint32_t d, uint32_t e, uint32_t f, uint32_t g,
                       uint32_t h);
// 0x4c {u8, u8, u32, u32[16], u32, u32[16]}: a list holds at most 16 values,
// the rest are left out.
uint32_t CharCliSend4C(uint32_t a, uint32_t b, uint32_t c, uint32_t firstCount, const uint32_t first[],
                       uint32_t d, uint32_t secondCount, const uint32_t second[]);
// Turns the living controlled character by a turn value of -1.0 to 1.0
// (outside it is a programming error); nothing is sent, the character
// object turns and tells the server itself.
uint32_t CharCliSetTurnRate(float rotation);
// The living controlled character's point test: 0 when it can walk to the
// point, 1 when it cannot or there is no controlled character; a dead one
// gives its non-zero refusal. Nothing is sent.
uint32_t CharCliTestPoint(const CharPoint& point);
// Hands a value to the controlled character object (whether it may turn);
// nothing is sent. 1 without a controlled character, else 0.
uint32_t CharCliSetControlledValue(uint32_t value);
uint32_t CharCliSend49(uint32_t agent);
uint32_t CharCliSendUseGadget(uint32_t agent, uint32_t value);
uint32_t CharCliSend52(uint32_t agent, uint32_t value);
// Walks to a point on the map (62); its path is the character's own.
uint32_t CharCliMoveToPoint(const CharPoint& point);
// Asks the server to lead the character to a point on the map (72).
uint32_t CharCliGoToPoint(const CharPoint& point);
// Walks along a unit direction (61 when send is set; else only the local
// prediction is steered).
uint32_t CharCliMoveDirection(const CharPoint& vector, float speed, float a, float b, bool send);
// Stops the controlled character's movement and reports its point (71) when
// it moved 1.0 or more in x or y, or changed plane, since the last report.
uint32_t CharCliMoveStop();
// The controlled character's facing: set (the character turns to it and
// tells the server) and read ((0, 0) without a controlled character).
void CharCliSetFacing(float dx, float dy);
void CharCliGetFacing(float out[2]);
// The direction code of a move from the signs of a and b.
uint32_t CharCliMoveDirectionCode(float a, float b);

// An item request: two lists of at most CHAR_MAX_TRANSACT_ITEM_COUNT items,
// each with the quantities the window expects (null: 1 each). Sent as 0x4a,
// or as 0x4d with the expected quantities when any item's quantity in the
// inventory differs from the expected one. Needs a living controlled
// character; 0 when sent.
constexpr uint32_t CHAR_MAX_TRANSACT_ITEM_COUNT = 16;
struct CharItemList {
    uint32_t value;
    uint32_t count;
    const uint32_t* items;
    const uint8_t* expected;
};
uint32_t CharCliSendItemRequest(uint32_t kind, const CharItemList& first, const CharItemList& second);

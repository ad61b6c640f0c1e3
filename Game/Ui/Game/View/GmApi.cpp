// The game-UI API (see GmApi.h).
#include "Game/Ui/Game/View/GmApi.h"

#include "Base/Rtl/Assert.h"
#include "Game/Ui/Game/Camera/GmCam.h"

namespace {

// Answers the UI's small rule questions from constant tables and from the callbacks held in
// s_world. Callbacks are tested for null before they are called, so an empty world yields no, none
// or 0. The map state and focus rules share the helpers Observing, SetHasBit and
// DeadPlayerMayFocus, while the icon cache functions count references here and leave the cache
// itself to the callbacks. The world has to be set before the first icon cache reference is taken,
// because a creation skipped then is not made up for by later references.
GmApiWorld s_world;
// Not part of s_world, so GmApiSetWorld leaves the count as it is.
uint32_t s_iconCacheReferences = 0;

constexpr uint32_t kIconCacheKeep = 100;
constexpr uint32_t kMapAllProgress = 38;
// These lie in word 3 of a set (116 / 32), at bits 20 to 22, so a set shorter than four words
// holds none of them.
constexpr uint32_t kProgressBits[] = {116, 117, 118};

constexpr GmOptionChoice kChoices16[] = {{2, 2}, {0, 0}, {1, 1}};
// Index 7 is shown at position 3 and indices 3 to 6 move one place down: position 5 shows index 4.
constexpr GmOptionChoice kChoices17[] = {{0, 0}, {1, 1}, {2, 2}, {3, 7}, {4, 3}, {5, 4}, {6, 5}, {7, 6}};
constexpr GmOptionChoice kChoices18[] = {{2, 2}, {0, 0}, {1, 1}};

bool Observing() {
    return s_world.isObserving && s_world.isObserving();
}

// False also covers a missing callback, a set that does not exist and a bit past the set's end.
bool SetHasBit(uint32_t set, uint32_t bit) {
    const uint32_t* words = nullptr;
    uint32_t count = 0;
    if (!s_world.getBitSet || !s_world.getBitSet(set, &words, &count))
        return false;
    return GmApiTestBit(words, count, bit);
}

// The rule both focus tests end with: a dead player may focus members of
// the party.
bool DeadPlayerMayFocus(uint32_t playerId) {
    const uint32_t local = s_world.localPlayerId ? s_world.localPlayerId() : 0;
    // Without this test a dead agent and a party match would be enough even with no local player.
    if (!local)
        return false;
    // The local player passes alive or dead; the death and party tests below concern other
    // players.
    if (playerId == local)
        return true;
    return s_world.ownAgentDead && s_world.ownAgentDead() && s_world.partyHasPlayer &&
           s_world.partyHasPlayer(playerId);
}

}  // namespace

void GmApiSetWorld(const GmApiWorld* world) {
    // Copies the table, so the caller's may go away. Null leaves an empty one.
    s_world = world ? *world : GmApiWorld{};
}

void GmApiSkillIconCacheAcquire() {
    // The count rises even without a create callback, which keeps acquire and release paired.
    if (s_iconCacheReferences++ == 0 && s_world.iconCacheCreate)
        s_world.iconCacheCreate();
}

void GmApiSkillIconCacheRelease() {
    // The count is unsigned: a release too many would wrap it to 4294967295, and the next acquire
    // would bring it back to 0 without creating a cache.
    ASSERT(s_iconCacheReferences > 0);
    if (--s_iconCacheReferences == 0 && s_world.iconCacheDestroy)
        s_world.iconCacheDestroy();
}

void GmApiSkillIconCachePreload(uint32_t count, const uint32_t fileIds[]) {
    ASSERT(!count || fileIds);
    for (uint32_t i = 0; i < count; ++i)
        if (s_world.iconCacheAdd)
            s_world.iconCacheAdd(fileIds[i]);
}

void GmApiSkillIconCacheTrim() {
    if (s_world.iconCacheTrim)
        s_world.iconCacheTrim(kIconCacheKeep);
}

uint32_t GmApiSkillIconCacheReferences() {
    return s_iconCacheReferences;
}

void GmApiSetCameraFov(float degrees) {
    GmCamSetFov(degrees);
}

void GmApiSetCameraRotationSpeed(float factor) {
    GmCamSetRotateSpeed(factor);
}

void GmApiGetOptionChoices(uint32_t option, const GmOptionChoice** table, uint32_t* count) {
    *table = nullptr;
    *count = 0;
    if (option == 0)
        return;  // the tournament window's choices
    GmApiGetOptionChoiceOrder(option, table, count);
}

void GmApiGetOptionChoiceOrder(uint32_t option, const GmOptionChoice** table, uint32_t* count) {
    switch (option) {
    case 16:
        *table = kChoices16, *count = 3;
        return;
    case 17:
        *table = kChoices17, *count = 8;
        return;
    case 18:
        *table = kChoices18, *count = 3;
        return;
    default:
        *table = nullptr, *count = 0;
    }
}

float GmApiGetTextDisplaySeconds(const char16_t text[]) {
    ASSERTMSG(text, "text");
    uint32_t units = 0;
    // Counts units, not characters: a surrogate pair adds 0.15 seconds. An empty text gives 1
    // second.
    while (text[units])
        ++units;
    return 1.0f + 0.075f * float(units);
}

uint32_t GmApiGetMapUnlockState(uint32_t mapId) {
    if (mapId == kMapAllProgress) {
        // A bit may come from either set, and the first one found in neither decides. This map
        // returns before its record is read, so it needs none.
        for (uint32_t bit : kProgressBits)
            if (!SetHasBit(0, bit) && !SetHasBit(1, bit))
                return GM_MAP_STATE_LOCKED;
        return GM_MAP_STATE_OPEN;
    }
    uint32_t kind = 0, flags = 0, unlockBit = GM_MAP_NO_UNLOCK_BIT, state = 0;
    if (!s_world.getMapRecord || !s_world.getMapRecord(mapId, &kind, &flags, &unlockBit, &state))
        return 0;
    const bool completed = s_world.isMapCompleted && s_world.isMapCompleted(mapId);
    // A map is locked only if all these hold. With kind 4, flag 0x100, not completed and unlock
    // bit 200, word 6 bit 8 of set 2 decides. The test against GM_MAP_NO_UNLOCK_BIT keeps that
    // marker from being looked up as a real bit.
    if ((kind == 4 || kind == 5) && (flags & 0x100) && !completed && unlockBit != GM_MAP_NO_UNLOCK_BIT &&
        !SetHasBit(2, unlockBit))
        return GM_MAP_STATE_LOCKED;
    return state;
}

uint32_t GmApiGetItemUnlockTextId(uint32_t itemType, uint32_t flags) {
    // Comes first because this flag overrides the item type and the other flags.
    if (flags & 0x4000000)
        return 39906;
    const bool unlocked = flags & 0x10000, special = flags & 0x100000;
    struct Row {
        uint32_t type, unlocked, special;
    };
    static constexpr Row kRows[] = {
        {2, 8624, 8636},   {5, 8625, 8637},   {15, 8626, 8638},        {26, 8627, 8639},
        {27, 8628, 8640},  {32, 21694, 21697}, {35, 39535, 39539},     {36, 39536, 39540},
        {12, GM_TEXT_NONE, 39659}, {22, GM_TEXT_NONE, 39660}, {24, GM_TEXT_NONE, 39661},
    };
    switch (itemType) {
    // These types depend on the unlocked flag alone and always have a text.
    case 0: case 4: case 7: case 13: case 16: case 19:
        return unlocked ? 53717 : 8629;
    default:
        break;
    }
    for (const Row& row : kRows) {
        if (row.type != itemType)
            continue;
        // Unlocked wins over special where the row has an unlocked text: type 36 with both flags
        // gives 39536. Type 12 has none, so both flags give its special text, 39659.
        if (unlocked && row.unlocked != GM_TEXT_NONE)
            return row.unlocked;
        return special ? row.special : GM_TEXT_NONE;
    }
    return GM_TEXT_NONE;
}

bool GmApiCanFocusAgent(uint32_t agentId) {
    if (!agentId)
        return false;
    // An agent that belongs to a player is decided here and never reaches the hero rule below.
    if (const uint32_t player = s_world.agentPlayerId ? s_world.agentPlayerId(agentId) : 0)
        return Observing() || DeadPlayerMayFocus(player);
    if (Observing())
        return true;
    const uint32_t controlled = s_world.controlledAgentId ? s_world.controlledAgentId() : 0;
    if (!controlled)
        return false;
    if (agentId == controlled)
        return true;
    // The hero rule asks about the controlled agent's death, the player rule about the own
    // agent's; these are separate callbacks.
    if (!(s_world.controlledAgentDead && s_world.controlledAgentDead()))
        return false;
    return s_world.partyHasHero && s_world.partyHasHero(agentId);
}

bool GmApiCanFocusPlayer(uint32_t playerId) {
    if (!playerId)
        return false;
    return Observing() || DeadPlayerMayFocus(playerId);
}

bool GmApiTestBit(const uint32_t* words, uint32_t count, uint32_t bit) {
    // The bound is tested before the word is read. Bit 117 needs at least four words and is bit 21
    // of words[3].
    return words && bit / 32 < count && (words[bit / 32] >> (bit % 32) & 1);
}

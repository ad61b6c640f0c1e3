// Heroes and pets, with the log lines of every message the records refuse.
#include "Game/Char/CharHero.h"

#include <algorithm>
#include <cmath>

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Str.h"
#include "Engine/Frame/Frame.h"
#include "Game/Const/ConstVisual.h"

namespace {

// Keeps three tables in CharHeroState: the pool of known heroes, sorted by hero number, and the
// active heroes and the pets, both found by agent. A hero must be in the pool before it can be
// activated; activation then links both ways, with the active record naming the hero and the pool
// entry naming the agent. Most changes update the tables first and broadcast afterwards, so
// listeners that look something up see the new state. CharHeroBuildLook stands apart: it works out
// an appearance from equipment and touches no table.
constexpr size_t PET_NAME_MAX = 31;

// Binary search for the first entry not below hero. It gives both the match and the place to
// insert, so it relies on the pool staying sorted.
std::vector<CharHeroData>::iterator PoolLowerBound(CharHeroState& state, uint32_t hero) {
    return std::lower_bound(state.pool.begin(), state.pool.end(), hero,
                            [](const CharHeroData& d, uint32_t h) { return d.hero < h; });
}

// The pointer leads into the pool's vector, so it must not be kept across an insertion or a reset.
CharHeroData* PoolFind(CharHeroState& state, uint32_t hero) {
    auto it = PoolLowerBound(state, hero);
    return it != state.pool.end() && it->hero == hero ? &*it : nullptr;
}

// The payload may be a local of the caller, as in BroadcastAgentValue, so its address is good only
// until that caller returns.
void Broadcast(uint32_t msg, const void* payload) {
    FrameBroadcast(msg, const_cast<void*>(payload), nullptr);
}

// The word itself travels in the pointer argument; a listener must convert it back and not follow
// it.
void BroadcastWord(uint32_t msg, uint32_t word) {
    FrameBroadcast(msg, reinterpret_cast<void*>(uintptr_t(word)), nullptr);
}

void BroadcastAgentValue(uint32_t msg, uint32_t agent, uint32_t value) {
    CharMsgAgentValue payload{agent, value};
    Broadcast(msg, &payload);
}

// Keeps at most the first PET_NAME_MAX units: a name of 40 is cut to 31. The name must be a
// terminated string, not null.
std::u16string PetName(const char16_t name[]) {
    std::u16string text(name);
    if (text.size() > PET_NAME_MAX)
        text.resize(PET_NAME_MAX);
    return text;
}

// The record lies in the active table, so it is copied before Remove takes it away; the copy then
// serves as the payload. An agent of 0 in the pool entry marks the hero as not active.
void EndActivation(CharHeroState& state, const CharHeroActive& record) {
    const CharHeroActive copy = record;
    if (CharHeroData* data = PoolFind(state, copy.hero))
        data->agent = 0;
    state.active.Remove(copy.agent);
    Broadcast(CHAR_MSG_HERO_DEACTIVATED, &copy);
}

void EndPet(CharHeroState& state, uint32_t agent) {
    state.pets.Remove(agent);
    BroadcastWord(CHAR_MSG_PET_REMOVED, agent);
}

}  // namespace

// Empties the tables without any broadcast, so listeners are not told of the heroes and pets that
// go.
void CharHeroReset(CharHeroState& state) {
    state.pool.clear();
    state.active.Clear();
    state.pets.Clear();
}

// A second report of the same hero is refused and leaves the first entry as it was.
void HeroDataAdd(CharHeroState& state, const CharHeroAdd& add) {
    auto it = PoolLowerBound(state, add.hero);
    if (it != state.pool.end() && it->hero == add.hero) {
        LogWrite(LOG_ERROR, "HeroDataAdd (hero %d, level %d): Hero already added", int(add.hero), int(add.level));
        return;
    }
    // Tested after the duplicate check, so a known hero is logged as a duplicate even when the
    // pool is full.
    if (state.pool.size() >= CHAR_HERO_POOL_MAX) {
        LogWrite(LOG_ERROR, "HeroDataAdd (hero %d, level %d): the hero pool holds %u heroes already; dropped",
                 int(add.hero), int(add.level), CHAR_HERO_POOL_MAX);
        return;
    }
    // Zeroed first, so a hero added without a look has no pieces and no agent.
    CharHeroData d{};
    d.hero = add.hero;
    d.level = add.level;
    d.value1 = add.values[0];
    d.value2 = add.values[1];
    d.value3 = add.values[2];
    d.value4 = add.values[3];
    d.value5 = add.values[4];
    d.flags = add.disabled ? CHAR_HERO_FLAG_DISABLED : 0;
    if (add.withLook) {
        d.hasLook = add.hasLook;
        std::copy(add.model, add.model + CHAR_HERO_LOOK_PIECES, d.model);
        std::copy(add.dye, add.dye + CHAR_HERO_LOOK_PIECES, d.dye);
        if (add.hasLook && add.name)
            StrCopy(d.name, add.name, CHAR_HERO_NAME_UNITS);
    }
    // Inserting at the lower bound keeps the order: hero 5 goes between 2 and 7. The payload is
    // taken from the returned iterator, because insertion may have moved the vector.
    const CharHeroData* added = &*state.pool.insert(it, d);
    Broadcast(CHAR_MSG_HERO_ADDED, added);
}

void HeroActivate(CharHeroState& state, uint32_t hero, uint32_t agent, uint32_t inventory, uint32_t aiMode) {
    if (state.active.Find(agent)) {
        LogWrite(LOG_ERROR, "HeroActivate (hero %d, agent %d, inventoryId %d, aiMode %d): Hero already activated",
                 int(hero), int(agent), int(inventory), int(aiMode));
        return;
    }
    // Looked up before the record is added, so a hero that is not in the pool leaves nothing
    // behind in the active table.
    CharHeroData* data = PoolFind(state, hero);
    if (!data) {
        LogWrite(LOG_ERROR, "HeroActivate (hero %d, agent %d): Hero not in hero pool; dropped", int(hero),
                 int(agent));
        return;
    }
    // Add may give null, in which case the pool entry stays unlinked and nothing is broadcast. A
    // new record's point is infinite until CommandMoveToPoint stores one.
    CharHeroActive* record = state.active.Add(agent, "HeroActivate");
    if (!record)
        return;
    *record = CharHeroActive{hero, agent, inventory, aiMode, INFINITY, INFINITY, 0, 0, 0};
    data->agent = agent;
    Broadcast(CHAR_MSG_HERO_ACTIVATED, record);
}

void HeroDeactivate(CharHeroState& state, uint32_t agent) {
    const CharHeroActive* record = state.active.Find(agent);
    if (!record) {
        LogWrite(LOG_ERROR, "HeroDeactivate (agent %d): Hero not activated", int(agent));
        return;
    }
    EndActivation(state, *record);
}

// Only marks the pool entry; an active record is left alone. Disabling a hero twice is not an
// error and broadcasts again.
void HeroDisable(CharHeroState& state, uint32_t hero) {
    CharHeroData* data = PoolFind(state, hero);
    if (!data) {
        LogWrite(LOG_ERROR, "HeroDisable (hero %d): Hero not in hero pool", int(hero));
        return;
    }
    data->flags |= CHAR_HERO_FLAG_DISABLED;
    Broadcast(CHAR_MSG_HERO_DISABLED, data);
}

void HeroEnable(CharHeroState& state, uint32_t hero) {
    CharHeroData* data = PoolFind(state, hero);
    if (!data) {
        LogWrite(LOG_ERROR, "HeroEnable (hero %d): Hero not in hero pool", int(hero));
        return;
    }
    data->flags &= ~CHAR_HERO_FLAG_DISABLED;
    Broadcast(CHAR_MSG_HERO_ENABLED, data);
}

void HeroSetPoolValue(CharHeroState& state, uint32_t hero, uint32_t value) {
    CharHeroData* data = PoolFind(state, hero);
    if (!data) {
        LogWrite(LOG_ERROR, "HeroSetValue (hero %d): Hero not in hero pool", int(hero));
        return;
    }
    // The same field that HeroDataAdd fills from values[3].
    data->value4 = value;
    Broadcast(CHAR_MSG_HERO_VALUE, data);
}

// Goes from the agent to its active record and from there to the pool entry, where the level is
// kept. An agent with no active hero is ignored without a log line, and a change is not broadcast.
void HeroSetLevel(CharHeroState& state, uint32_t agent, uint32_t level) {
    const CharHeroActive* record = state.active.Find(agent);
    if (CharHeroData* data = record ? PoolFind(state, record->hero) : nullptr)
        data->level = level;
}

// Looks in both tables, since the agent may be a hero or a pet. Hero listeners get the whole
// record, pet listeners an agent and value pair; an agent in neither table is ignored silently.
void CharHeroSetAiMode(CharHeroState& state, uint32_t agent, uint32_t mode) {
    if (CharHeroActive* record = state.active.Find(agent)) {
        record->aiMode = mode;
        Broadcast(CHAR_MSG_HERO_AI_MODE, record);
    }
    if (CharPet* pet = state.pets.Find(agent)) {
        pet->aiMode = mode;
        BroadcastAgentValue(CHAR_MSG_PET_AI_MODE, agent, mode);
    }
}

void CharHeroSetTarget(CharHeroState& state, uint32_t agent, uint32_t target) {
    if (CharHeroActive* record = state.active.Find(agent)) {
        record->target = target;
        Broadcast(CHAR_MSG_HERO_TARGET, record);
    }
    if (CharPet* pet = state.pets.Find(agent)) {
        pet->target = target;
        BroadcastAgentValue(CHAR_MSG_PET_TARGET, agent, target);
    }
}

// Works for activated heroes only; a pet's agent is logged and refused. The point is stored in the
// record as well as broadcast, so it can be read later.
void CommandMoveToPoint(CharHeroState& state, uint32_t agent, float x, float y, uint32_t plane) {
    CharHeroActive* record = state.active.Find(agent);
    if (!record) {
        LogWrite(LOG_ERROR, "CommandMoveToPoint (agent %d, point %f, %f): Hero not activated", int(agent), double(x),
                 double(y));
        return;
    }
    record->x = x;
    record->y = y;
    record->plane = plane;
    record->spare = 0;
    CharMsgHeroPoint payload{agent, x, y, plane, 0};
    Broadcast(CHAR_MSG_HERO_POINT, &payload);
}

void PetAdd(CharHeroState& state, uint32_t agent, uint32_t owner, const char16_t name[], uint32_t value1,
            uint32_t value2, uint32_t aiMode) {
    // A repeated report does not overwrite the pet that is already there.
    if (state.pets.Find(agent)) {
        LogWrite(LOG_ERROR, "PetAdd (agent %d, aiMode %d): Pet already added", int(agent), int(aiMode));
        return;
    }
    CharPet* pet = state.pets.Add(agent, "PetAdd");
    if (!pet)
        return;
    pet->owner = owner;
    pet->name = PetName(name);
    pet->value1 = value1;
    pet->value2 = value2;
    pet->aiMode = aiMode;
    pet->target = 0;
    BroadcastAgentValue(CHAR_MSG_PET_ADDED, agent, aiMode);
}

void PetRemove(CharHeroState& state, uint32_t agent) {
    if (!state.pets.Find(agent)) {
        LogWrite(LOG_ERROR, "PetRemove (agent %d): Pet not added", int(agent));
        return;
    }
    EndPet(state, agent);
}

void PetRename(CharHeroState& state, uint32_t agent, const char16_t name[]) {
    CharPet* pet = state.pets.Find(agent);
    if (!pet) {
        LogWrite(LOG_ERROR, "PetRename (agent %d): Pet data not reported", int(agent));
        return;
    }
    pet->name = PetName(name);
    // Only the agent is sent, so the name has to be stored before this for a listener to find it.
    BroadcastWord(CHAR_MSG_PET_RENAMED, agent);
}

// Unlike HeroDeactivate and PetRemove, this accepts an agent that is neither hero nor pet without
// logging, so it can be called for an arbitrary agent.
void CharHeroRemoveAgent(CharHeroState& state, uint32_t agent) {
    if (const CharHeroActive* record = state.active.Find(agent))
        EndActivation(state, *record);
    if (state.pets.Find(agent))
        EndPet(state, agent);
}

// A flag word of 0 clears the pieces but keeps the stored name. Nothing is broadcast; the result
// tells the caller whether the hero was found.
bool CharHeroSetLook(CharHeroState& state, uint32_t hero, const CharHeroLook& look) {
    CharHeroData* data = PoolFind(state, hero);
    if (!data) {
        LogWrite(LOG_ERROR, "HeroSetLook (hero %d): Hero not in hero pool", int(hero));
        return false;
    }
    data->hasLook = look.flags;
    for (unsigned i = 0; i < CHAR_HERO_LOOK_PIECES; ++i) {
        data->model[i] = look.flags ? look.model[i] : 0;
        data->dye[i] = look.flags ? look.dye[i] : 0;
    }
    if (look.flags && look.name)
        StrCopy(data->name, look.name, CHAR_HERO_NAME_UNITS);
    return true;
}

// Builds in layers: armour fills the pieces first, then a body costume replaces pieces 0, 1, 3 and
// 4, and a hat costume replaces piece 2. A flag word of 0 or a null equipment callback gives a
// look without pieces.
CharHeroLook CharHeroBuildLook(uint32_t flagWord, uint32_t clientFlags, uint32_t primaryProfession,
                               CharOwnEquipment equipment, const char16_t* accountName) {
    CharHeroLook look{};
    look.flags = flagWord;
    look.name = accountName;
    if (!flagWord || !equipment)
        return look;
    // Armour slots 2 to 6 give pieces 0 to 4.
    for (uint32_t piece = 0; piece < CHAR_HERO_LOOK_PIECES; ++piece)
        if (!equipment(piece + 2, &look.model[piece], &look.dye[piece]))
            look.model[piece] = look.dye[piece] = 0;
    // The costume tables have a row per playable profession only.
    if (primaryProfession == 0 || primaryProfession > CONST_COSTUME_PROFESSIONS)
        return look;
    // Professions count from 1 and the tables from 0, so profession 1 uses row 0.
    const unsigned profession = primaryProfession - 1;
    uint32_t model = 0, dye = 0;
    // A model index of 0 is no item: the tables' empty entries must not match it.
    if ((clientFlags & CHAR_CLIENT_FLAG_BODY_COSTUME) && equipment(7, &model, &dye) && (model & 0xFFFF)) {
        // The low 16 bits are the model index and a set of 0 means no costume matches, which
        // leaves the armour in place.
        if (const unsigned set = ConstCostumeBodyFind(model & 0xFFFF, profession)) {
            // Pieces 0, 1, 3 and 4 take the set's parts 3, 1, 0 and 2.
            constexpr uint32_t kPiece[] = {0, 1, 3, 4};
            constexpr uint32_t kPart[] = {3, 1, 0, 2};
            for (unsigned i = 0; i < 4; ++i) {
                // The upper 16 bits of the worn item are kept and only the index is exchanged:
                // 0x00050123 with part item 0x0200 becomes 0x00050200.
                look.model[kPiece[i]] = (model & 0xFFFF0000) | ConstCostumeBodyGetItem(set, kPart[i], profession);
                look.dye[kPiece[i]] = dye;
            }
        }
    }
    // Independent of the body costume, so either can be shown without the other.
    if ((clientFlags & CHAR_CLIENT_FLAG_HAT_COSTUME) && equipment(8, &model, &dye) && (model & 0xFFFF)) {
        if (const unsigned set = ConstCostumeHatFind(model & 0xFFFF, profession)) {
            look.model[2] = (model & 0xFFFF0000) | ConstCostumeHatGetItem(set, profession);
            look.dye[2] = dye;
        }
    }
    return look;
}

// The caller starts the cursor at 0; it moves on by one per record and stays at the end once null
// is returned.
const CharHeroActive* CharHeroEnumActive(const CharHeroState& state, unsigned* cursor) {
    if (*cursor >= state.active.Count())
        return nullptr;
    return &*(state.active.begin() + (*cursor)++);
}

const CharHeroData* CharHeroEnumPool(const CharHeroState& state, unsigned* cursor) {
    return *cursor < state.pool.size() ? &state.pool[(*cursor)++] : nullptr;
}

const CharHeroData* CharHeroFind(const CharHeroState& state, uint32_t hero) {
    // The cast only lets const callers share PoolFind, which changes nothing; the result is const
    // again.
    return PoolFind(const_cast<CharHeroState&>(state), hero);
}

// A hero that is not in the pool counts as not disabled.
bool CharHeroIsDisabled(const CharHeroState& state, uint32_t hero) {
    const CharHeroData* data = CharHeroFind(state, hero);
    return data && (data->flags & CHAR_HERO_FLAG_DISABLED);
}

// Searches by agent, not by hero number; CharHeroFind is the lookup by hero.
const CharHeroActive* CharHeroFindActive(const CharHeroState& state, uint32_t agent) {
    return state.active.Find(agent);
}

const CharPet* CharPetFind(const CharHeroState& state, uint32_t agent) {
    return state.pets.Find(agent);
}

// The character client context in property slot 11: its creation, its reset
// when a game is left, its destruction, and the agent factory that gives each
// character agent its character object.
#include <algorithm>

#include "Base/Rtl/Assert.h"
#include "Base/Rtl/Log.h"
#include "Base/Rtl/Prop.h"
#include "Game/Char/CharCli.h"
#include "Game/Char/CharCliInt.h"
#include "Game/Char/CharMod.h"

namespace {

constexpr uint32_t SOUND_FADE_MS = 500;

CharCliWorld s_world;
CharObjectHook s_objectCreated = nullptr;
CharObjectHook s_objectDestroyed = nullptr;

const unsigned s_createSlot = PropRegisterCreate(PROP_SLOT_CHAR, CharCliContextCreate);
const unsigned s_freeSlot = PropRegisterFree(PROP_SLOT_CHAR, CharCliContextDestroy);

CharCliContext* Current() {
    return reinterpret_cast<CharCliContext*>(PropGet(PROP_SLOT_CHAR));
}

void DestroyObjects(CharCliContext* c) {
    // Newest first, the reverse of creation.
    while (!c->objects.empty()) {
        if (s_objectDestroyed)
            s_objectDestroyed(c->objects.back().get());
        c->objects.pop_back();
    }
    c->playerControlledChar = nullptr;
}

}  // namespace

CharCliContext::CharCliContext() = default;

CharCliContext::~CharCliContext() {
    DestroyObjects(this);
}

void CharCliLogBeyond(const char* operation, const char* table, uint32_t index, uint32_t max) {
    LogWrite(LOG_ERROR, "CharCli: %s: index %u is beyond the %s table's bound of %u; dropped", operation, index,
             table, max);
}

uintptr_t CharCliContextCreate() {
    return reinterpret_cast<uintptr_t>(new CharCliContext);
}

void CharCliContextDestroy(uintptr_t context) {
    delete reinterpret_cast<CharCliContext*>(context);
}

CharCliContext& CharCliCtx() {
    CharCliContext* c = Current();
    if (!c) {
        // Threads on the default property context (and tests) get theirs on
        // first use; it is freed with that property context.
        ASSERTMSG(PropContextGet() != PROP_CONTEXT_NONE, "context");
        c = new CharCliContext;
        PropSet(PROP_SLOT_CHAR, reinterpret_cast<uintptr_t>(c));
    }
    return *c;
}

void CharCliContextReset() {
    CharCliContext& c = CharCliCtx();
    c.acctNameData.reset();
    c.pendingChat.clear();
    c.pendingChatBroken = false;
    c.accumMap = CharMapTransfer{};
    c.vitals.Clear();
    c.displays.Clear();
    c.charAgents.Clear();
    c.agentValues.clear();
    c.requestedFiles.Clear();
    std::fill(std::begin(c.pendingEffectValues), std::end(c.pendingEffectValues), 0u);
    c.pendingEffectValue = 0;
    c.challengeSortArray.Clear();
    c.currentQuest = 0;
    c.clientFlags = 0;
    c.pendingStat = 0;
    c.ownPlayer = 0;
    c.playerControlledChar = nullptr;
    c.value6f = 0;
    c.value7b = 0;
    c.value7c = 0;
    c.event64Agent = 0;
    c.ownTeamToken = 0;
    c.ownName.Free();
    c.ownCodedName.Free();
    c.sharedPoint = CHAR_NO_POINT;
    c.lastSentPosition = CHAR_NO_POINT;
    CharReqReset();  // the requests' own copy of the last sent position
    for (const CharSound& sound : c.sounds)
        if (s_world.soundStop)
            s_world.soundStop(sound.handle, SOUND_FADE_MS);
    c.sounds.clear();
    for (CharStat& stat : c.stat)
        stat = CharStat{};
    c.sheetValues[0] = c.sheetValues[1] = c.sheetValues[2] = 0;  // 0xec's value belongs to the account
    c.visibilityMask = 0;
    c.valuePairFb[0] = c.valuePairFb[1] = 0;
    c.visuals.Clear();
    c.markers.Clear();
    c.classes.Clear();
    c.players.Clear();
    c.titles.Clear();
    CharModReset(c);
    // Kept: completedQuests, mapBits and its size, the mission completion
    // bits, the title texts, the extra bits, sheet value 0xec and the
    // character objects (they end with their agents).
}

void CharCliSetWorld(const CharCliWorld& world) {
    s_world = world;
}

const CharCliWorld& CharCliGetWorld() {
    return s_world;
}

void CharCliSetObjectHooks(CharObjectHook created, CharObjectHook destroyed) {
    s_objectCreated = created;
    s_objectDestroyed = destroyed;
}

CharObject* CharCliObjectFind(uint32_t agent) {
    if (!agent)
        return nullptr;
    for (const auto& object : CharCliCtx().objects)
        if (object->agent == agent)
            return object.get();
    return nullptr;
}

CharObject* CharCliAgentCreate(uint32_t agent, uint32_t classId) {
    CharCliContext& c = CharCliCtx();
    if (!agent || CharCliObjectFind(agent)) {
        LogWrite(LOG_ERROR, "CharCli: a character object for agent %u exists already; not created again", agent);
        return nullptr;
    }
    auto object = std::make_unique<CharObject>();
    object->agent = agent;
    object->classId = classId;
    if (const CharVitals* vitals = c.vitals.Find(agent))
        object->status = vitals->status;
    c.objects.push_back(std::move(object));
    CharObject* created = c.objects.back().get();
    if (s_objectCreated)
        s_objectCreated(created);
    return created;
}

void CharCliAgentDestroy(uint32_t agent) {
    CharCliContext& c = CharCliCtx();
    auto it = std::find_if(c.objects.begin(), c.objects.end(),
                           [agent](const std::unique_ptr<CharObject>& o) { return o->agent == agent; });
    if (it == c.objects.end())
        return;
    if (s_objectDestroyed)
        s_objectDestroyed(it->get());
    if (c.playerControlledChar == it->get())
        c.playerControlledChar = nullptr;
    c.objects.erase(it);
}

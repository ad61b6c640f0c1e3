// The combat elements' world (see GmCombatWorld.h).
#include "Game/Ui/Game/Hud/GmCombatWorld.h"

#include "Base/Rtl/Time.h"
#include "Engine/Frame/FrameInput.h"
#include "Game/Char/CharAgent.h"
#include "Game/Char/CharReq.h"
#include "Game/Char/CharScore.h"
#include "Game/Char/CharSheet.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Pref/Pref.h"
#include "Game/Ui/Game/Chat/GmChat.h"
#include "Game/Ui/Game/View/GmView.h"

namespace {

// Routes what the combat elements ask of the game through one replaceable table of functions,
// s_world. The gm_combat wrappers look up their entry at each call and answer with a neutral
// value, or do nothing, when it is empty. The default table binds the entries to the client's own
// functions and to small adapters that check the view's services, the skill range and the
// preferences first. Replacing the table therefore redirects every wrapper at once.
uint32_t DefaultSkillType(uint32_t skill) {
    if (skill >= SKILLS)
        return 0;
    const ConstSkillData* data = ConstSkillGetData(skill);
    return data ? data->type : 0;
}

uint32_t DefaultControlled() {
    // The services are fetched at each call, so ones installed after the table was built still
    // take effect.
    const auto& services = GmViewGetServices();
    return services.controlledAgent ? services.controlledAgent() : 0;
}

bool DefaultObserving() {
    const auto& services = GmViewGetServices();
    return services.isObserving && services.isObserving();
}

bool DefaultOutpost() {
    const auto& services = GmViewGetServices();
    return services.inOutpost && services.inOutpost();
}

bool DefaultCallout() {
    return GmIsCalloutKeyDown() != 0;
}

// The preferences exist once the client has read them; before that (and in
// a view without them) every flag reads as off and nothing is stored.
bool DefaultPrefFlag(uint32_t flag) {
    return PrefIsInitialized() && flag < PREF_FLAGS && PrefGetFlag(flag) != 0;
}

void DefaultSetPrefFlag(uint32_t flag, uint32_t value) {
    // A value set too early or for a flag out of range is dropped, not kept for later.
    if (PrefIsInitialized() && flag < PREF_FLAGS)
        PrefSetFlag(flag, value);
}

// Building the table only stores function addresses, so none of the client's functions runs during
// static initialisation.
GmCombatWorld s_world = GmCombatDefaultWorld();

}  // namespace

GmCombatWorld GmCombatDefaultWorld() {
    // Entries not assigned below, such as agentIsValid, target and healthRecord, have no default
    // here; a caller that needs them supplies its own table.
    GmCombatWorld w{};
    w.nowMs = TimeGetMs;
    w.skillType = DefaultSkillType;
    w.controlledAgent = DefaultControlled;
    w.observing = DefaultObserving;
    w.inOutpost = DefaultOutpost;
    w.calloutKeyDown = DefaultCallout;
    w.prefFlag = DefaultPrefFlag;
    w.setPrefFlag = DefaultSetPrefFlag;
    w.stat = CharCliGetStat;
    w.levelRange = CharCliGetLevelRange;
    w.enumTargets = CharCliBuffEnumTargets;
    w.enumSources = CharCliBuffEnumSources;
    w.counter = CharCliAgentGetCounter;
    w.morale = CharCliAgentGetMorale;
    w.agentName = CharCliAgentGetName;
    w.sendSkillCallout = CharCliSendSkillCallout;
    w.sendBuffCallout = CharCliSendBuffCallout;
    w.requestDropBuff = CharCliRequestDropBuff;
    w.sendAgentRequest = CharCliSendAgentRequest;
    w.sendAgentSkillRequest = CharCliSendAgentSkillRequest;
    w.gamepadActive = FrameIsGamepadActive;
    w.bundleOf = CharCliAgentGetBundle;
    w.dropBundle = CharCliDropBundle;
    return w;
}

void GmCombatSetWorld(const GmCombatWorld* world) {
    // The table is copied, so the caller's may go out of scope. It is not merged with the default:
    // an entry left empty gets the wrapper's fallback, not the client's function.
    s_world = world ? *world : GmCombatDefaultWorld();
}

const GmCombatWorld& GmCombatGetWorld() {
    // This is the live table: a kept reference sees later replacements, and calls made through it
    // skip the wrappers' checks for empty entries.
    return s_world;
}

namespace gm_combat {

uint32_t NowMs() {
    return s_world.nowMs ? s_world.nowMs() : 0;
}
uint32_t SkillType(uint32_t skill) {
    return s_world.skillType ? s_world.skillType(skill) : 0;
}
uint32_t ControlledAgent() {
    return s_world.controlledAgent ? s_world.controlledAgent() : 0;
}
bool Observing() {
    return s_world.observing && s_world.observing();
}
bool InOutpost() {
    return s_world.inOutpost && s_world.inOutpost();
}
bool CalloutKeyDown() {
    return s_world.calloutKeyDown && s_world.calloutKeyDown();
}
bool PrefFlagOn(uint32_t flag) {
    return s_world.prefFlag && s_world.prefFlag(flag);
}
uint32_t Counter(uint32_t agent) {
    return s_world.counter ? s_world.counter(agent) : 0;
}
TextCodedString AgentName(uint32_t agent) {
    const TextCodedString name = s_world.agentName ? s_world.agentName(agent) : nullptr;
    // Covers both a missing entry and one that returned null, so callers can read the name without
    // a null check.
    return name ? name : u"";
}
int32_t Morale(uint32_t agent) {
    return s_world.morale ? s_world.morale(agent) : CHAR_MORALE_NEUTRAL;
}
bool AgentIsValid(uint32_t agent) {
    // Agent 0 means none and is refused before the table is asked.
    return agent && s_world.agentIsValid && s_world.agentIsValid(agent);
}
bool AgentIsCharacter(uint32_t agent) {
    return agent && s_world.agentIsCharacter && s_world.agentIsCharacter(agent);
}
bool AgentHasView(uint32_t agent) {
    return agent && s_world.agentHasView && s_world.agentHasView(agent);
}
bool AgentIsDead(uint32_t agent) {
    return agent && s_world.agentIsDead && s_world.agentIsDead(agent);
}
uint32_t Target() {
    return s_world.target ? s_world.target() : 0;
}
uint32_t ManualTarget() {
    return s_world.manualTarget ? s_world.manualTarget() : 0;
}
uint32_t PlayerAgent(uint32_t player) {
    return player && s_world.playerAgent ? s_world.playerAgent(player) : 0;
}
bool HealthRecord(uint32_t agent, GmAgentBarRecord* out) {
    // On false because of agent 0 or a missing entry, out is left untouched, so read it only after
    // true.
    return agent && s_world.healthRecord && s_world.healthRecord(agent, out);
}
bool EnergyRecord(uint32_t agent, GmAgentBarRecord* out) {
    return agent && s_world.energyRecord && s_world.energyRecord(agent, out);
}
uint32_t ColorByte(uint32_t agent) {
    // The fallback is 7 rather than 0, for agent 0 as well as for a missing entry.
    return agent && s_world.colorByte ? s_world.colorByte(agent) : 7;
}
bool GamepadActive() {
    return s_world.gamepadActive && s_world.gamepadActive();
}
uint32_t BundleOf(uint32_t agent) {
    return agent && s_world.bundleOf ? s_world.bundleOf(agent) : 0;
}
void DropBundle() {
    if (s_world.dropBundle)
        s_world.dropBundle();
}
void SetTarget(uint32_t agent) {
    // Agent 0 is passed on here, unlike in the queries above that refuse it.
    if (s_world.setTarget)
        s_world.setTarget(agent);
}
void SetPrefFlag(uint32_t flag, uint32_t value) {
    if (s_world.setPrefFlag)
        s_world.setPrefFlag(flag, value);
}
uint32_t Stat(uint32_t stat) {
    return s_world.stat ? s_world.stat(stat) : 0;
}
// Written before the call, so a missing entry still leaves a range of length 1, and a share
// computed as (experience - start) / (next - start) does not divide by zero.
void LevelRange(uint32_t experience, uint64_t* start, uint64_t* next) {
    *start = 0;
    *next = 1;
    if (s_world.levelRange)
        s_world.levelRange(experience, start, next);
}
void NoteSkill(uint32_t skill) {
    if (s_world.noteSkill)
        s_world.noteSkill(skill);
}
void SendAgentSkillRequest(uint32_t agent, uint32_t skill) {
    if (s_world.sendAgentSkillRequest)
        s_world.sendAgentSkillRequest(agent, skill);
}
void SendAgentRequest(uint32_t kind, uint32_t agent) {
    if (s_world.sendAgentRequest)
        s_world.sendAgentRequest(kind, agent);
}

}  // namespace gm_combat

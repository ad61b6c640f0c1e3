// The character view: what the player sees of a character agent (a player,
// a hero or another character). It shows the character's composite figure,
// plays its animations by its motion and state (idle, walking, running,
// turning, combat idles, fidgets, lying dead), keeps its copy of the
// character's shown data (professions, level, stats, status), fades, and
// answers the filters, colours and picks of the selection.
//
// Game thread only; views are owned by the manager (AvManager.h).
#pragma once

#include "Game/AgentView/AvAgent.h"
#include "Game/AgentView/AvCharBar.h"
#include "Game/AgentView/AvCharBarBatch.h"
#include "Game/AgentView/AvCharData.h"
#include "Game/AgentView/AvTrigger.h"

#include <bit>
#include <cstdint>
#include <list>
#include <vector>

struct AvCharAnimSet;

// A character's figure: its composite (the world's own handle) and a new
// handle of the composite's model (null without a figure yet).
struct AvShadow;

struct AvCharFigure {
    uintptr_t composite = 0;
    HModel model = nullptr;
    float scale = 1.0f;
};

// What a skill's deed shows: its activation time (seconds), its type and
// flags (0x100: a skill of its own cast animations; type 22 chooses
// between them; type 14 is an attack skill).
struct AvCharSkill {
    float activation = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
};

// What the character views read of the character client and build figures
// with. The program fills it from the character client and the composite
// models; tests with doubles. A null member answers "no" / 0.
struct AvCharWorld {
    // own: the player's own character; detail 0 full, 1 reduced.
    bool (*buildFigure)(uint32_t agent, uint32_t classId, uint32_t player, bool own, uint32_t detail,
                        const MathVec3& pos, AvCharFigure* out) = nullptr;
    void (*closeFigure)(uintptr_t composite) = nullptr;
    // The own character's composite becomes the windows' current one.
    void (*setOwnFigure)(uintptr_t composite) = nullptr;
    // Whether figures may be built now (models are combined outside a
    // frame's drawing); null: always.
    bool (*canBuild)() = nullptr;
    // Counts the arrivals of the figures' data: a figure built before one
    // is built again.
    uint32_t (*figureGeneration)() = nullptr;
    uint32_t (*allegiance)(uint32_t agent) = nullptr;  // 1..6; null: 3
    uint32_t (*ownPlayer)() = nullptr;
    // The class record: flags, packed appearance word, profession, level.
    uint32_t (*classFlags)(uint32_t classId) = nullptr;
    uint32_t (*classAppearance)(uint32_t classId) = nullptr;
    uint32_t (*classProfession)(uint32_t classId) = nullptr;
    uint32_t (*classLevel)(uint32_t classId) = nullptr;
    // The item client: an item's type byte (AV_CHAR_ITEM_NONE when the
    // client does not know it) and one of its modifier values (0 without).
    uint32_t (*itemType)(uint32_t item) = nullptr;
    uint32_t (*itemValue)(uint32_t item, uint32_t modifier) = nullptr;
    // Puts an item (0: none) into an equipment slot 0..8 of a composite.
    void (*setEquipSlot)(uintptr_t composite, uint32_t slot, uint32_t item) = nullptr;
    // Stops a linked model's particle emitters and answers how long their
    // last particles still live (seconds); null: they end at once.
    float (*stopEmitters)(HModel model) = nullptr;
    // The model file of an aura (null: none).
    const char16_t* (*auraFile)(uint32_t aura) = nullptr;
    // The model file id of an effect (0: none): ground effects and the
    // missiles of ranged attacks.
    uint32_t (*effectFile)(uint32_t effect) = nullptr;
    // A skill's record; false for a skill the tables do not know.
    bool (*skill)(uint32_t id, AvCharSkill* out) = nullptr;
    // The label's name: the character client's coded name of the agent,
    // a guild's tag (null: unknown), the player's own guild, whether a
    // guild is allied and of more than one member, and whether the own
    // character shows a substitute name.
    TextCodedString (*agentName)(uint32_t agent) = nullptr;
    const char16_t* (*guildTag)(uint32_t guild) = nullptr;
    uint32_t (*ownGuild)() = nullptr;
    bool (*allyGuild)(uint32_t guild) = nullptr;
    bool (*ownNameOverride)() = nullptr;
};

// The figure scales a view draws: above 0.05 and below 20. A scale outside
// is logged and drawn at the nearest of 0.06 and the largest below 20 (a
// scale that is no number at 1.0).
constexpr float AV_CHAR_SCALE_MIN = 0.05f;
constexpr float AV_CHAR_SCALE_MAX = 20.0f;
constexpr float AV_CHAR_SCALE_MIN_SHOWN = 0.06f;
constexpr float AV_CHAR_SCALE_MAX_SHOWN = 19.999998f;
static_assert(AV_CHAR_SCALE_MAX_SHOWN < AV_CHAR_SCALE_MAX);
float AvCharFigureScale(uint32_t agent, float scale);

constexpr uint32_t AV_CHAR_ITEM_NONE = 46;  // no weapon, or one the item client does not know
constexpr uint32_t AV_CHAR_EQUIP_SLOTS = 9;
void AvCharSetWorld(const AvCharWorld& world);
const AvCharWorld& AvCharGetWorld();

// State flags of a character view.
enum : uint32_t {
    AV_CHAR_COMBAT = 0x1,
    AV_CHAR_BANG = 0x2,
    AV_CHAR_OWN = 0x4,
    AV_CHAR_DEAD = 0x8,
    AV_CHAR_SEX_1 = 0x200,
    AV_CHAR_BOSS = 0x800,  // counts four times in the battle music's scan
    AV_CHAR_TEAM_HIDDEN = 0x1000,
    AV_CHAR_HIT_FLASH = 0x2000,
    AV_CHAR_IN_WATER = 0x4000,
    AV_CHAR_SUBMERGED = 0x8000,
    AV_CHAR_DYING = 0x10000,
    AV_CHAR_PARTY = 0x20000,
    AV_CHAR_POSTURE = 0x40000,
    AV_CHAR_SEQ_RESTART = 0x100000,
    AV_CHAR_SEQ_CHANGED = 0x200000,
    AV_CHAR_FOCUS = 0x400000,
    AV_CHAR_FIGURE_PENDING = 0x80000000,  // the figure waits until models may be built
};

// Trigger codes of a character view.
enum : uint32_t {
    AV_CHAR_TRIGGER_COMBAT_END = 1,
    AV_CHAR_TRIGGER_RELEASE_EFFECT = 2,
    AV_CHAR_TRIGGER_ANIM_END = 3,
    AV_CHAR_TRIGGER_SWING = 4,
    AV_CHAR_TRIGGER_CAST = 5,
    AV_CHAR_TRIGGER_HIT = 6,
    AV_CHAR_TRIGGER_REACTION = 7,
    AV_CHAR_TRIGGER_IMPACT = 8,
    AV_CHAR_TRIGGER_FIDGET = 9,
    AV_CHAR_TRIGGER_FOOTSTEP = 10,
    AV_CHAR_TRIGGER_HIT_FLASH_END = 13,
    AV_CHAR_TRIGGER_COMPLETION = 14,
    AV_CHAR_TRIGGER_PICKUP = 16,
    AV_CHAR_TRIGGER_SWING_SOUND = 18,
    AV_CHAR_TRIGGER_KNOCK_RISE = 19,
    AV_CHAR_TRIGGER_LINK_FADED = 21,
    AV_CHAR_TRIGGER_CODES = 22,
};

// Animation flags of a character view (m_animFlags) that the queue reads.
enum : uint32_t {
    AV_CHAR_ANIM_KNOCKED = 0x10,
    AV_CHAR_ANIM_ATTACK_STANCE = 0x20,
    AV_CHAR_ANIM_QUEUE_BLOCKED = 0x400,
};

// Flags of a damage result (effect 2).
enum : uint32_t {
    AV_CHAR_DAMAGE_CRITICAL = 0x1,
    AV_CHAR_DAMAGE_NO_NUMBER = 0x2,
    AV_CHAR_DAMAGE_NO_FLINCH = 0x10000,
    AV_CHAR_DAMAGE_REACTED = 0x20000,
};

// A pending trigger of a character view and the actions waiting on it.
struct AvCharTrigger {
    AvTrigger* trigger = nullptr;
    uint32_t code = 0;
    bool handing = false;
    std::vector<AvActionChar*> actions;
};

inline uint32_t AvCharF2U(float f) {
    return std::bit_cast<uint32_t>(f);
}
inline float AvCharU2F(uint32_t u) {
    return std::bit_cast<float>(u);
}

// Queue limits: a pass runs at most this many actions (the rest wait for the
// next frame), and a drain at most this many rounds (the rest is dropped).
constexpr uint32_t AV_CHAR_ACTIONS_PER_PASS = 500;
constexpr uint32_t AV_CHAR_DRAIN_ROUNDS = 100;

constexpr float AV_CHAR_COMBAT_SECONDS = 4.0f;
// The longest missile flight shown; a longer one from the server is none.
constexpr float AV_CHAR_MAX_FLIGHT = 30.0f;
constexpr float AV_CHAR_MAX_ANIM_SCALE = 50.0f;
constexpr float AV_CHAR_INFINITE = __builtin_huge_valf();
constexpr uint32_t AV_CHAR_STANCE_DEFAULT = 0;

class AvChar : public AvAgent {
public:
    AvChar(uint32_t agent, uint32_t kind, uint32_t classId, uint8_t allegiance, uint32_t player);
    ~AvChar() override;

    uint32_t GetRingStyle(bool target, uint32_t out[2]) override;
    void GetLabel(AvLabel* main, AvLabel* detail) override;
    void Update(float dt) override;
    bool HitTest(const MathVec3& origin, const MathVec3& dir, float* dist) override;
    bool Render(bool culled, float dt, std::vector<HGrModel>* drawList) override;
    bool Matches(uint32_t mask, float* priority) override;
    void OnTrigger(const AvTrigger* trigger) override;

    void FlushSequences() override;

    uint32_t GetNameColor(bool light) const;
    // The label's coded name (null: none), in the thread's text buffer.
    TextCodedString GetDisplayName() const;
    float GetShownHealth() const;
    uint8_t GetProfession(uint32_t index) const;
    void SetFade(float alpha, uint32_t ms);
    void SetFocus(bool on);

    // Animation.
    void SetAnimation(uint32_t animation, uint32_t seqId, int32_t seqIndex, float duration);
    void PlayAnimation(uint32_t animation);
    void PlayAnimationTimed(uint32_t animation, float duration);
    void StartSequence(uint32_t seqId, int32_t seqIndex, float duration);
    uint32_t SelectMoveAnimation() const;
    uint32_t SelectIdleAnimation() const;
    uint32_t SelectDefaultAnimation() const;
    void EnterCombat();
    void LeaveCombat(bool fromTrigger);
    void ScheduleFidget();

    // The action queue (AvCharQueue.cpp). Queueing sets or clears the
    // context that later effects are tied to, by the action's code.
    AvActionChar* QueueAction(uint32_t code);
    AvEffectChar* QueueEffect(uint32_t code);
    AvCharTrigger* AddTrigger(float delay, uint32_t code, uint32_t data, uint32_t data2);
    AvCharTrigger* FindPendingTrigger(uint32_t code);
    void CancelTriggers(uint32_t code);
    size_t QueuedActions() const { return m_actionQueue.size(); }
    size_t SidelinedActions() const { return m_actionSidelineQueue.size(); }
    size_t QueuedEffects() const { return m_effectQueue.size(); }
    size_t PendingTriggers() const { return m_triggerList.size(); }
    // The health bar: the fraction its vertices show, whether it is
    // emphasised (hovered or targeted), and whether the last render showed
    // it (never for the own character, the dead, on outposts, nearer than
    // 100 or farther than 3000, or at full health unless hovered or
    // targeted).
    float BarFraction() const { return m_barFraction; }
    bool BarEmphasised() const { return m_barEmphasised; }
    bool BarShown() const { return m_barShown; }
    AvShadow* Shadow() const { return m_shadow; }
    const AvCharBarVertex* BarVertices() const { return m_barVertices; }
    uint32_t BarColor() const { return m_barColor; }

    // Seconds until the first pending trigger of the code is due; infinite
    // without one.
    float TriggerDelay(uint32_t code) const;
    bool QueueBlocked() const { return (m_animFlags & AV_CHAR_ANIM_QUEUE_BLOCKED) != 0; }

    // Deeds (AvCharDeeds.cpp).
    void SetAttackTiming(float interval, float modifier);
    void StartAttack(uint32_t animation, uint32_t seqId, int32_t seqIndex, bool chained, float T,
                     uint32_t streakClass);
    void HitReaction(uint32_t victim, uint32_t flags);
    void Flinch(bool critical);
    void KnockBack(float duration);
    float AttackInterval() const { return m_attackInterval; }
    uint32_t FlinchCount() const { return m_flinches; }
    uint8_t Marker() const { return m_marker; }

    // Equipment (AvCharEquip.cpp): the weapons set the stance and the
    // weapon sound class; the status word's overrides replace them.
    void SetWeapons(uint32_t mainItem, uint32_t offItem);
    void EquipItem(uint32_t slot, uint32_t item);
    void UnequipWeapon(uint32_t slot);
    void ApplyWeaponOverride();
    uint32_t MainType() const { return m_mainType; }
    uint32_t OffType() const { return m_offType; }
    uint32_t WeaponSound() const { return m_weaponSound; }

    // Link objects: models hung on the character's attachment points
    // (auras by id, markers, effects). A detached object whose particles
    // still live fades until trigger 21; a dead character takes none.
    // flags: 0x1 reuse an object of the same type and key that is not
    // fading; 0x2 the file need not be preloaded.
    bool AttachLinkObject(uint32_t type, uint32_t key, const char16_t* file, float scale, uint32_t flags);
    void DetachLinkObject(uint32_t type, uint32_t key);
    void DetachLinkObjectsExcept(bool now, uint32_t keepType);
    uint32_t LinkObjectCount(uint32_t type, uint32_t key, bool fading) const;

    // State: the record changed (the character client's setters); the view
    // shows it at once.
    void SetStatus(uint32_t status);
    void RefreshData();

    uint32_t Class() const { return m_class; }
    uint32_t Player() const { return m_player; }
    uint8_t Allegiance() const { return m_allegiance; }
    uint32_t StateFlags() const { return m_stateFlags; }
    // Sets or clears state flags the view does not drive itself here (the
    // party and boss states the battle music weighs).
    void SetStateFlag(uint32_t flag, bool on) { m_stateFlags = on ? m_stateFlags | flag : m_stateFlags & ~flag; }
    uint32_t Animation() const { return m_animation; }
    uint32_t AnimFlags() const { return m_animFlags; }
    float AnimScale() const { return m_animScale; }
    uint32_t SeqId() const { return m_seqId; }
    int32_t SeqIndex() const { return m_seqIndex; }
    uint32_t Stance() const { return m_stance; }
    uintptr_t Composite() const { return m_composite; }
    AvCharAnimSet* AnimSet() const { return m_morphAnimSet ? m_morphAnimSet : m_animSet; }
    const CCharData& Visible() const { return m_dataVisible; }
    float Alpha() const { return m_alpha; }

private:
    void BuildComposite();
    // The action queue.
    void ReleaseAction(AvActionChar* action);
    void ReleaseEffect(AvEffectChar* effect);
    void MoveToSideline(AvActionChar* action, bool unlinkSequence);
    void RunActions();
    bool RunAction(AvActionChar* action);
    void Wait(AvActionChar* action);
    void RunTiedEffects(AvActionChar* action);
    void RunReadyEffects();
    void RunEffect(AvEffectChar* effect);
    void PumpActions();
    void DrainQueues();
    void FireOrDropTriggers();
    void OnQueueTrigger(AvCharTrigger* record, const AvTrigger* trigger);
    void RemoveTriggerRecord(AvCharTrigger* record);
    void RunDamage(AvEffectChar* effect);
    void ShowDamage(uint32_t source, float amount, float delta, uint32_t kind, uint32_t flags);
    // Deeds.
    void RunAttack(AvActionChar* action);
    void ReleaseRanged(const AvActionChar* action);
    void RunSkill(AvActionChar* action);
    void RunAttackSkill(AvActionChar* action);
    void RunEmote(AvActionChar* action);
    void OnCastTrigger(uint32_t data, uint32_t data2);
    float UntimedSwing(int32_t seqIndex, bool chained);
    void ShowGroundEffect(const AvEffectChar* effect);
    void SetEquipSlot(uint32_t slot, uint32_t item);
    void EndDeed(AvActionChar* action);
    void OnSwingTrigger(uint32_t data, uint32_t data2);
    void CloseComposite();
    void ApplySequence();
    void AnimationEnded(uint32_t animation);
    void ApplyAlpha();
    void UpdateBar();
    void RenderBar(std::vector<HGrModel>* drawList);
    void RebuildBar();
    bool UpdateShadow(bool draw, float dt);
    uint32_t ClassFlags() const;
    void OnAnimTrigger(const AvTrigger* trigger);
    // Footsteps (AvCharStep.cpp): whether the view takes them, their
    // triggers at the sequence's foot-down events, and one foot's step.
    bool TakesFootsteps() const;
    void ScheduleFootsteps(float scale);
    void Footstep(uint32_t foot);

    uint32_t m_animation = CHAR_ANIMATIONS_NONE;
    float m_animScale = 1.0f;
    AvCharAnimSet* m_animSet = nullptr;
    AvCharAnimSet* m_morphAnimSet = nullptr;
    uint32_t m_class;
    uintptr_t m_composite = 0;
    uint32_t m_compositeLod = 2;
    uint32_t m_figureGeneration = 0;
    CCharData* m_data = nullptr;
    CCharData m_dataVisible;
    float m_alpha = 1.0f;
    float m_alphaRate = 0;
    float m_alphaTarget = 1.0f;
    uint32_t m_animFlags = 0;
    uint32_t m_stateFlags = 0;
    uint32_t m_player;
    float m_seqDuration = 0;
    uint32_t m_seqId = 0;
    int32_t m_seqIndex = -1;
    uint8_t m_allegiance;
    uint8_t m_stance = AV_CHAR_STANCE_DEFAULT;
    uint8_t m_weaponSound = 0;
    uint8_t m_mainType = AV_CHAR_ITEM_NONE;
    uint8_t m_offType = AV_CHAR_ITEM_NONE;
    uint16_t m_mainItem = 0;
    uint16_t m_offItem = 0;
    float m_attackInterval = 0;
    float m_attackModifier = 1.0f;
    uint16_t m_skill = 0;
    uint8_t m_marker = 0;
    uint8_t m_attackStreak = 0;
    uint32_t m_flinches = 0;
    std::list<AvActionChar*> m_actionQueue;
    std::list<AvActionChar*> m_actionSidelineQueue;
    std::list<AvEffectChar*> m_effectQueue;
    std::list<AvCharTrigger> m_triggerList;
    struct LinkObject {
        uint32_t type = 0;
        uint32_t key = 0;
        bool fading = false;
        HModel model = nullptr;
        uint32_t point = 0;
    };
    std::list<LinkObject> m_linkObjects;
    void RemoveLinkObject(std::list<LinkObject>::iterator it);
    void RemoveFadedLinks(uint32_t type, uint32_t key);
    float m_barFraction = 1.0f;
    bool m_barEmphasised = false;
    bool m_barShown = false;
    AvShadow* m_shadow = nullptr;
    uint32_t m_barColor = 0;
    AvCharBarVertex m_barVertices[AV_CHAR_BAR_VERTICES] = {};
    uint32_t m_barSerial = 1;   // counted up whenever m_barVertices are rewritten
    AvCharBarPlaced m_barPlaced;  // the bar as the last frame's batch placed it

    static constexpr uint32_t CHAR_ANIMATIONS_NONE = 63;
};

// The activation time of the next skill any character activates (action
// 24); infinite: the skill's own. A skill's activation or a deed's end
// takes it back to infinite.
void AvCharSetCastTime(float seconds);
float AvCharCastTime();
// Broadcasts of the skill deeds: {agent, skill, hit time (f32), activation
// time (f32)} when a skill is activated; {agent, skill} when a deed ends.
constexpr uint32_t AV_MSG_SKILL_ACTIVATED = 0x10000027;
constexpr uint32_t AV_MSG_DEED_ENDED = 0x10000026;
// Flags of an emote (action 5).
constexpr uint32_t AV_CHAR_EMOTE_KEEP_LOOP = 0x8;  // a loop of the same sequence already playing goes on
constexpr uint32_t AV_CHAR_EMOTE_LOOP = 0x10;
// The longest cast shown; the server's longer ones are cut to it.
constexpr float AV_CHAR_MAX_CAST = 60.0f;

// The manager's character view of an agent, or null.
AvChar* AvFindChar(uint32_t agent);

// The global action queue: every queued action of every view in queueing
// order, and callbacks that run once every action queued before them is
// done. Congested when its head is more than 5 s old (and the clock past
// 30 s); the manager then flushes every view.
void AvCharQueueCallback(void (*fn)());
bool AvCharIsCongested();
size_t AvCharGlobalQueued();
// Drops every action left (module shut-down).
void AvCharGlobalClear();

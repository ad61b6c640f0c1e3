// The character view (see AvChar.h).
#include "Game/AgentView/AvChar.h"

#include "Base/Rtl/Log.h"
#include "Base/Rtl/Rand.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/AgentView/AvCharAnimSet.h"
#include "Game/AgentView/AvCharAnimTable.h"
#include "Game/AgentView/AvCharName.h"
#include "Game/AgentView/AvExplore.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvShadow.h"
#include "Game/AgentView/AvTrigger.h"
#include "Game/AgentView/AvUtil.h"
#include "Game/AgentView/AvWorld.h"

#include <algorithm>
#include <cmath>

namespace {

// Runs one character's view from its figure and status through animation to the drawn model,
// shadow and health bar. A request for an animation passes through SetAnimation to StartSequence,
// which only records the sequence and raises flags; the next Render starts it in ApplySequence and
// arms the end and footstep triggers, and OnAnimTrigger picks what follows. Update rebuilds an
// outdated figure, chooses movement or idle animations and advances fades and regeneration. The
// hooks in s_world are shared by all characters and may be unset, so they are tested before use.
AvCharWorld s_world;

constexpr uint32_t kClassFlagDeadTargetable = 0x8;
constexpr uint32_t kClassFlagHero = 0x10;
constexpr uint32_t kClassFlagOwnFidgets = 0x200;
constexpr uint32_t kClassFlagOwnProfession = 0x2030;
constexpr uint32_t kClassFlagRandomCombatIdle = 0x8000;
constexpr uint32_t kClassFlagNeverMatches = 0x10000;
constexpr uint32_t kAppearanceSexShift = 6;  // appearance slot 6 (one bit wide)
constexpr uint32_t kModelVariantStatus4 = 3;
constexpr uint32_t kStatusNoShadow = 0x1000;  // shown status: the character casts no shadow

constexpr uint32_t kBarEmphasisFlags = AV_FLAG_MOUSE_OVER | AV_FLAG_TARGET | AV_FLAG_SECOND_TARGET;
constexpr float kBarNearest = 100.0f;
constexpr float kBarFarthest = 3000.0f;

// These are the cosines of 22.5 and 67.5 degrees, to within rounding. They cut the circle around
// the facing direction into eight sectors of 45 degrees.
constexpr float kMoveCos = 0.9238799810409546f;
constexpr float kSideCos = 0.382683f;

// Movement rows by direction class 0..7.
const uint8_t kMoveStatus8[8] = {29, 29, 29, 20, 18, 19, 29, 29};
// Class 0 is straight ahead and class 4 straight back. All five rows hold 20, 18 and 19 at classes
// 3, 4 and 5, so speed and combat change only the forward and sideways animations.
const uint8_t kMoveFast[8] = {30, 30, 26, 20, 18, 19, 25, 30};
const uint8_t kMoveCombat[8] = {21, 23, 26, 20, 18, 19, 25, 22};
const uint8_t kMoveRun[8] = {24, 28, 26, 20, 18, 19, 25, 27};
const uint8_t kMoveSlow[8] = {17, 17, 17, 20, 18, 19, 17, 17};

// The allegiance bits of the kind masks, and the dead and live exclusions.
uint32_t AllegianceBit(uint32_t a) {
    // The skipped bits 0x4 and 0x20 are tested by Matches itself, for characters that pass
    // whatever their allegiance.
    static const uint32_t k[7] = {0, 0x1, 0x2, 0x8, 0x10, 0x40, 0x80};
    return a < 7 ? k[a] : 0;
}
uint32_t DeadExclusionBit(uint32_t a) {
    // Allegiances 1 to 6 take the bits 0x800 to 0x10000, together the mask 0x1f800 in Matches;
    // allegiance 3 gives 0x2000.
    return a >= 1 && a <= 6 ? 0x800u << (a - 1) : 0;
}
uint32_t LiveExclusionBit(uint32_t a) {
    // Allegiances 1 to 6 take the bits 0x40000 to 0x800000, together 0xfc0000; allegiance 3 gives
    // 0x100000.
    return a >= 1 && a <= 6 ? 0x40000u << (a - 1) : 0;
}

bool CanBuild() {
    return !s_world.canBuild || s_world.canBuild();
}

uint32_t Generation() {
    // Without the hook the generation stays 0, so Update sees no change and does not rebuild for
    // it.
    return s_world.figureGeneration ? s_world.figureGeneration() : 0;
}

}  // namespace

void AvCharSetWorld(const AvCharWorld& world) {
    s_world = world;
}

const AvCharWorld& AvCharGetWorld() {
    return s_world;
}

AvChar* AvFindChar(uint32_t agent) {
    // The cast also yields null for an object that is not an AvChar, so one null check covers both
    // cases.
    return dynamic_cast<AvChar*>(AvFindOfKind(agent, AV_KIND_CHAR));
}

AvChar::AvChar(uint32_t agent, uint32_t kind, uint32_t classId, uint8_t allegiance, uint32_t player)
    : AvAgent(agent, kind), m_class(classId), m_player(player), m_allegiance(allegiance) {
    // Agent 0 gets no figure, data or triggers; the destructor and Update test m_agent for the
    // same reason.
    if (!agent)
        return;
    // Must be settled before BuildComposite, which reads AV_CHAR_OWN for the level of detail and
    // passes it to the figure builder.
    if (player && s_world.ownPlayer && player == s_world.ownPlayer())
        m_stateFlags |= AV_CHAR_OWN;
    BuildComposite();
    if (s_world.classAppearance && ((s_world.classAppearance(classId) >> kAppearanceSexShift) & 1))
        m_stateFlags |= AV_CHAR_SEX_1;
    AvCharBarBuild(m_barFraction, m_barEmphasised, m_barVertices);
    m_data = AvCharDataGet(agent);
    // The class level is filled into the shared record before the copy below, so both hold the
    // same level.
    if (m_data && m_data->m_level == AV_CHAR_LEVEL_UNKNOWN && s_world.classLevel)
        m_data->m_level = uint8_t(s_world.classLevel(classId));
    if (m_data)
        m_dataVisible = *m_data;
    ScheduleFidget();
    // Status 0x4 and death are applied by hand here. The visible copy already holds these bits, so
    // SetStatus would find no difference and do nothing for them.
    if ((m_dataVisible.m_status & 0x4) && m_model)
        ModelAddVariantId(m_model, kModelVariantStatus4);
    if (m_dataVisible.m_status & AV_CHAR_STATUS_DEAD) {
        m_stateFlags |= AV_CHAR_DEAD;
        SetGroundAlign(true);
    }
    // Comes after the death check, so a character that is already dead starts with 61, lying down,
    // and does not play the fall.
    PlayAnimation(SelectIdleAnimation());
}

AvChar::~AvChar() {
    // A party member's data record is left as it is when the view goes; other characters' records
    // are reset.
    if (m_agent && !(m_stateFlags & AV_CHAR_PARTY))
        AvCharDataReset(m_agent);
    if (m_stateFlags & AV_CHAR_COMBAT) {
        // Gives back the alert that EnterCombat added for a party member, keeping the two calls in
        // pairs.
        m_stateFlags &= ~AV_CHAR_COMBAT;
        if (m_stateFlags & AV_CHAR_PARTY)
            AvAlertRelease();
    }
    for (AvEffectChar* e : m_effectQueue)
        AvEffectCharFree(e);
    m_effectQueue.clear();
    for (auto* list : {&m_actionQueue, &m_actionSidelineQueue}) {
        for (AvActionChar* a : *list) {
            a->list = 0;
            a->waitsOn = nullptr;
            ReleaseAction(a);
        }
        list->clear();
    }
    for (AvCharTrigger& t : m_triggerList)
        if (!t.handing)
            AvTriggerCancel(t.trigger);
    m_triggerList.clear();
    // Each removal shortens the list, so the loop takes the first entry again instead of keeping
    // an iterator across the call.
    while (!m_linkObjects.empty())
        RemoveLinkObject(m_linkObjects.begin());
    AvShadowClose(m_shadow);
    CloseComposite();
}

uint32_t AvChar::ClassFlags() const {
    return s_world.classFlags ? s_world.classFlags(m_class) : 0;
}

void AvChar::CloseComposite() {
    // Each handle is cleared once released, because this runs at every rebuild and again in the
    // destructor and must not release anything twice.
    AvCharAnimSetRelease(m_animSet);
    m_animSet = nullptr;
    AvCharAnimSetRelease(m_morphAnimSet);
    m_morphAnimSet = nullptr;
    if (m_composite && s_world.closeFigure)
        s_world.closeFigure(m_composite);
    m_composite = 0;
}

// A figure's scale as the view draws it: inside (0.05, 20), where sizes
// from the server (a percent byte) may fall outside; a scale that is no
// number at all draws at 1.0.
float AvCharFigureScale(uint32_t agent, float scale) {
    // Both bounds are exclusive and a NaN fails both tests. Zero and negative scales go to the
    // lower shown limit, infinity to the upper one.
    if (scale > AV_CHAR_SCALE_MIN && scale < AV_CHAR_SCALE_MAX)
        return scale;
    const float shown = std::isnan(scale)            ? 1.0f
                        : scale <= AV_CHAR_SCALE_MIN ? AV_CHAR_SCALE_MIN_SHOWN
                                                     : AV_CHAR_SCALE_MAX_SHOWN;
    LOG_ONCE(LOG_ERROR, "AgentView: character %u has a figure scale of %g; drawn at %g", agent, double(scale),
             double(shown));
    return shown;
}

// The character's composite and model. Models are combined only outside a
// frame's drawing: until then the figure waits (AV_CHAR_FIGURE_PENDING) and
// the view stands as a cylinder.
void AvChar::BuildComposite() {
    if (!CanBuild()) {
        m_stateFlags |= AV_CHAR_FIGURE_PENDING;
        return;
    }
    m_stateFlags &= ~AV_CHAR_FIGURE_PENDING;
    DetachLinkObjectsExcept(true, 11);
    // A level of 2 means not chosen yet. The own character, and everyone on a game map, gets 0 and
    // others get 1; later rebuilds keep that choice.
    if (m_compositeLod == 2)
        m_compositeLod = (m_stateFlags & AV_CHAR_OWN) || AvMapGetKind() == AV_MAP_GAME ? 0 : 1;
    CloseComposite();
    // Recorded even if the build below fails, so a failed figure is not tried again every frame
    // but only when the generation changes or a build is pending.
    m_figureGeneration = Generation();
    AvCharFigure figure;
    const bool own = (m_stateFlags & AV_CHAR_OWN) != 0;
    // A failed build may have filled in part of the figure, so it is reset to the defaults before
    // use.
    if (!s_world.buildFigure || !s_world.buildFigure(m_agent, m_class, m_player, own, m_compositeLod, m_pos, &figure))
        figure = AvCharFigure{};
    m_composite = figure.composite;
    SetScale(AvCharFigureScale(m_agent, figure.scale), false);
    if (figure.model) {
        SetModel(figure.model);
        m_animSet = AvCharAnimSetGet(figure.model, (ClassFlags() & kClassFlagOwnFidgets) != 0);
        // Closed only after SetModel and AvCharAnimSetGet have used the handle; from here on the
        // view works through m_model.
        ModelClose(figure.model);
        // The new model starts the current animation afresh at the next render.
        m_stateFlags |= AV_CHAR_SEQ_RESTART | AV_CHAR_SEQ_CHANGED;
        // The recorded sequence index was looked up for the old model, so the same animation is
        // looked up again in the new set.
        if (m_animation < CHAR_ANIMATIONS)
            PlayAnimation(m_animation);
    } else {
        if (m_model)
            ReleaseModel();
        SetBounds(20.0f, 80.0f);
    }
    if (own && m_composite && s_world.setOwnFigure)
        s_world.setOwnFigure(m_composite);
}

uint32_t AvChar::GetRingStyle(bool target, uint32_t out[2]) {
    const uint32_t alpha = target ? 192u : 96u;
    // Swaps the name colour's alpha for the ring's: a foe's 0xffff0000 becomes 0xc0ff0000 as the
    // target and 0x60ff0000 otherwise.
    out[0] = (GetNameColor(false) & 0x00ffffffu) | (alpha << 24);
    const uint32_t flags = AvMapGetFlags();
    out[1] = (flags & 0x40000) && m_allegiance == 3 ? 0 : 1;
    return flags;
}

// The first match wins: a dead character is grey whatever its allegiance, and the lighter green is
// reached only by the own player in an outpost.
uint32_t AvChar::GetNameColor(bool) const {
    if (m_stateFlags & AV_CHAR_DEAD)
        return 0xffa0a0a0u;
    if (m_allegiance == 3)
        return 0xffff0000u;
    if (m_allegiance == 6)
        return 0xffa0ff00u;
    if (m_player && AvMapGetKind() == AV_MAP_OUTPOST && (m_stateFlags & AV_CHAR_OWN))
        return 0xff40ff40u;
    return 0xff00ff00u;
}

TextCodedString AvChar::GetDisplayName() const {
    const TextCodedString name = s_world.agentName ? s_world.agentName(m_agent) : nullptr;
    const uint32_t guild = m_data ? m_data->m_guild : 0;
    const char16_t* tag = guild && s_world.guildTag ? s_world.guildTag(guild) : nullptr;
    AvCharNameFacts f;
    f.player = m_player != 0;
    f.own = (m_stateFlags & AV_CHAR_OWN) != 0;
    f.ownOverride = f.own && s_world.ownNameOverride && s_world.ownNameOverride();
    f.dead = (m_stateFlags & AV_CHAR_DEAD) != 0;
    f.tagKnown = tag && tag[0];
    f.outpost = AvMapGetKind() == AV_MAP_OUTPOST;
    // The test for a nonzero guild comes first, so a character without a guild does not count as a
    // guild mate of a player who has none either.
    f.ownGuild = guild && s_world.ownGuild && s_world.ownGuild() == guild;
    f.allyGuild = guild && s_world.allyGuild && s_world.allyGuild(guild);
    return AvCharDisplayName(name, tag, f);
}

void AvChar::GetLabel(AvLabel* main, AvLabel* detail) {
    if (main) {
        const uint32_t color = GetNameColor(true);
        *main = AvLabel{GetDisplayName(), 0, color, (color & 0x00ffffffu) | 0xC0000000u, 0};
    }
    if (detail)
        *detail = AvLabel{};
}

float AvChar::GetShownHealth() const {
    return StatShown(m_dataVisible.m_stat[AV_CHAR_STAT_HEALTH]);
}

uint8_t AvChar::GetProfession(uint32_t index) const {
    if (index > 1)
        return 0;
    const uint8_t p = m_dataVisible.m_profession[index];
    // Only the first profession falls back to the class, and only while the data says 0; the
    // second is returned as it stands.
    if (p == 0 && index == 0 && (ClassFlags() & kClassFlagOwnProfession) && s_world.classProfession)
        return uint8_t(s_world.classProfession(m_class));
    return p;
}

void AvChar::ApplyAlpha() {
    // Clamping comes before rounding so the value fits a byte: 0.5 gives 127.5, which rounds to
    // 128.
    const long value = std::lround(std::fmin(std::fmax(m_alpha, 0.0f), 1.0f) * 255.0f);
    SetMaxOpacity(uint8_t(value));
    SetKeepOpacity(value < 255);
}

// Sets a target and a signed rate per second, which Update follows. Going from 1.0 to 0.25 in 500
// ms gives -1.5 per second. Zero ms jumps there at once and avoids the division; an alpha that is
// not finite leaves the running fade alone.
void AvChar::SetFade(float alpha, uint32_t ms) {
    if (!std::isfinite(alpha))
        return;
    alpha = std::fmin(std::fmax(alpha, 0.0f), 1.0f);
    m_alphaTarget = alpha;
    if (ms == 0) {
        m_alpha = alpha;
        m_alphaRate = 0;
    } else {
        m_alphaRate = (alpha - m_alpha) / (float(ms) / 1000.0f);
    }
    ApplyAlpha();
}

void AvChar::SetFocus(bool on) {
    m_stateFlags = on ? (m_stateFlags | AV_CHAR_FOCUS) : (m_stateFlags & ~AV_CHAR_FOCUS);
}

bool AvChar::HitTest(const MathVec3& origin, const MathVec3& dir, float* dist) {
    if (!m_opacity)
        return false;
    const float h = Height();
    // Up is -z: the body from a fifth to four fifths of the height; lying
    // dead, the lowest fifth.
    const float top = (m_stateFlags & AV_CHAR_DEAD) ? m_pos.z - 0.2f * h : m_pos.z - 0.8f * h;
    // For a height of 100 at z = 0, a standing body is hit between -80 and -20, a dead one between
    // -20 and 0.
    const float bottom = (m_stateFlags & AV_CHAR_DEAD) ? m_pos.z : m_pos.z - 0.2f * h;
    return AvHitCylinder({m_pos.x, m_pos.y}, Radius(), top, bottom, origin, dir, dist);
}

// Answers whether the character fits a selection mask. The priority is cleared first and may
// already be 1 when a later test rejects the character, so it means something only when the result
// is true.
bool AvChar::Matches(uint32_t mask, float* priority) {
    float unused = 0;
    float& p = priority ? *priority : unused;
    p = 0;
    const uint32_t c = ClassFlags();
    if (c & kClassFlagNeverMatches)
        return false;
    // Any of these three routes skips both the kind and the allegiance test below; the exclusions
    // for dead, live and focused characters still apply.
    const bool special = ((mask & 0x100) && m_player) || ((mask & 0x20) && (c & kClassFlagHero)) ||
                         ((mask & 0x4) && (m_stateFlags & AV_CHAR_BANG));
    if (!special && (!(mask & m_kind) || !(mask & AllegianceBit(m_allegiance))))
        return false;
    if (m_stateFlags & AV_CHAR_DEAD) {
        if (!(c & kClassFlagDeadTargetable))
            return false;
        if ((mask & 0x1f800) && (mask & DeadExclusionBit(m_allegiance)))
            return false;
        if ((m_dataVisible.m_status & 0x4) && (mask & 0x20000))
            return false;
        if (mask & 0x4000000)
            p = 1.0f;
    } else if ((mask & 0xfc0000) && (mask & LiveExclusionBit(m_allegiance))) {
        return false;
    }
    if ((mask & 0x2000000) && (m_stateFlags & AV_CHAR_FOCUS))
        return false;
    if ((mask & 0x8000000) && m_allegiance == 6)
        p = 1.0f;
    return true;
}

// Animation ---------------------------------------------------------------------------

void AvChar::SetAnimation(uint32_t animation, uint32_t seqId, int32_t seqIndex, float duration) {
    if (animation >= CHAR_ANIMATIONS) {
        LogWrite(LOG_ERROR, "AgentView: character %u asked for animation %u", m_agent, animation);
        return;
    }
    uint32_t on = 0, off = 0;
    // Needs the old animation as well as the new one, so it has to run before m_animation is
    // overwritten.
    AvCharAnimGetFlags(m_animation, animation, &on, &off);
    m_animFlags = (m_animFlags & ~off) | on;
    m_animation = animation;
    StartSequence(seqId, seqIndex, duration);
}

void AvChar::PlayAnimation(uint32_t animation) {
    PlayAnimationTimed(animation, AV_CHAR_INFINITE);
}

void AvChar::PlayAnimationTimed(uint32_t animation, float duration) {
    uint32_t seqId = AV_SEQ_NONE, index = 0;
    const bool found = AvCharAnimLookup(AnimSet(), m_stance, animation, &seqId, &index);
    // An animation without a sequence is still set, with index -1. StartSequence then gives it a
    // length of one second, so its end trigger fires and the chain of animations goes on.
    SetAnimation(animation, seqId, found ? int32_t(index) : -1, duration);
}

void AvChar::StartSequence(uint32_t seqId, int32_t seqIndex, float duration) {
    m_stateFlags |= AV_CHAR_SEQ_CHANGED;
    // The running sequence continues without a restart only if the index is the same and 0x4 is
    // set in m_animFlags. ApplySequence sets that bit when the play flags lack their own 0x4.
    if (seqIndex != m_seqIndex || !(m_animFlags & 0x4))
        m_stateFlags |= AV_CHAR_SEQ_RESTART;
    float scale = 1.0f;
    if (seqIndex < 0 || !m_model) {
        m_seqDuration = 1.0f;
    } else {
        // The scale is the natural length over the wanted one: a 2 second sequence asked to last
        // 0.5 seconds plays at 4. AV_CHAR_INFINITE keeps 1 and logs nothing.
        m_seqDuration = AvSeqGetLength(m_model, seqIndex);
        // A duration that is not a positive finite number plays the
        // sequence at its own speed.
        if (std::isfinite(duration) && duration > 0 && m_seqDuration > 0)
            scale = m_seqDuration / duration;
        else if (duration != AV_CHAR_INFINITE)
            LOG_ONCE(LOG_ERROR, "AgentView: character %u: Animation scale limit exceeded (duration %g)", m_agent,
                     double(duration));
    }
    // Written as negated comparisons so that a NaN scale is caught as well.
    if (!(scale <= AV_CHAR_MAX_ANIM_SCALE) || !(scale > 0)) {
        LOG_ONCE(LOG_ERROR, "AgentView: character %u: Animation scale limit exceeded", m_agent);
        scale = 1.0f;
    }
    m_animScale = scale;
    m_seqIndex = seqIndex;
    m_seqId = seqId;
}

void AvChar::ApplySequence() {
    uint32_t play = AvCharAnimGetRow(m_animation).playFlags;
    // StartSequence can be called several times before a render; only the sequence recorded last
    // reaches the model.
    if ((m_stateFlags & AV_CHAR_SEQ_RESTART) && m_seqIndex >= 0 && m_model) {
        if (!(m_flags & AV_FLAG_DRAWN))
            play |= 0x2;
        ModelPlaySequence(m_model, uint32_t(m_seqIndex), play);
    }
    if (m_stateFlags & AV_CHAR_SEQ_CHANGED) {
        m_animFlags = (play & 0x4) ? (m_animFlags & ~0x4u) : (m_animFlags | 0x4u);
        // The old end trigger must go first, or it would end the new animation at the old one's
        // time.
        CancelTriggers(AV_CHAR_TRIGGER_ANIM_END);
        const float scale = m_animScale > 0 ? m_animScale : 1.0f;
        // The old sequence's steps go with it; the new one's are timed now.
        CancelTriggers(AV_CHAR_TRIGGER_FOOTSTEP);
        ScheduleFootsteps(scale);
        // Time shrinks with the scale: 2 seconds at scale 4 end after 0.5. The trigger carries the
        // animation number, which AnimationEnded receives.
        AddTrigger(m_seqDuration / scale, AV_CHAR_TRIGGER_ANIM_END, m_animation, 0);
    }
    m_stateFlags &= ~(AV_CHAR_SEQ_RESTART | AV_CHAR_SEQ_CHANGED);
}

uint32_t AvChar::SelectMoveAnimation() const {
    const float vx = m_vel.x, vy = m_vel.y;
    const float s2 = vx * vx + vy * vy;
    // Without usable velocity the turn flags decide between 31 and 32. CHAR_ANIMATIONS_NONE tells
    // the caller to pick an idle animation.
    if (!(s2 > 0) || !std::isfinite(s2)) {
        if (m_flags & AV_FLAG_TURN_POS)
            return 31;
        if (m_flags & AV_FLAG_TURN_NEG)
            return 32;
        return CHAR_ANIMATIONS_NONE;
    }
    const float len = std::sqrt(s2);
    const float ux = vx / len, uy = vy / len;
    // The cosine of the angle between movement and facing; the thresholds expect m_dir to have
    // unit length.
    const float r = ux * m_dir.x + uy * m_dir.y;
    uint32_t cls;
    if (r > kMoveCos) {
        cls = 0;
    } else if (r < -kMoveCos) {
        cls = 4;
    } else {
        // The sign of the cross product tells the side. Facing (1, 0) and moving along (0, 1)
        // gives r = 0 and s = 1, hence class 6, which is animation 25 in the run row.
        const float s = m_dir.x * uy - m_dir.y * ux;
        if (s >= 0)
            cls = r > kSideCos ? 7 : (r > -kSideCos ? 6 : 5);
        else
            cls = r > kSideCos ? 1 : (r > -kSideCos ? 2 : 3);
    }
    const uint8_t* row;
    // Speeds are compared squared: 99225 is 315 squared and 22500 is 150 squared. A player at 320
    // takes the fast row, any other character at that speed the combat or run row. Status 0x8
    // overrides speed altogether.
    if (m_dataVisible.m_status & 0x8)
        row = kMoveStatus8;
    else if (m_player && s2 >= 99225.0f)
        row = kMoveFast;
    else if (s2 >= 22500.0f)
        row = (m_stateFlags & AV_CHAR_COMBAT) ? kMoveCombat : kMoveRun;
    else
        row = kMoveSlow;
    return row[cls];
}

uint32_t AvChar::SelectIdleAnimation() const {
    if (m_stateFlags & AV_CHAR_DEAD)
        return 61;
    if (m_dataVisible.m_status & 0x4000)
        return 0;
    if (m_dataVisible.m_status & 0x2000)
        return 1;
    // A class with the random combat idle enters this branch one time in four even out of combat.
    // Inside it, five of eight draws give 7 and the rest 3, so two calls in the same state can
    // differ.
    if ((m_stateFlags & AV_CHAR_COMBAT) || ((ClassFlags() & kClassFlagRandomCombatIdle) && (RandGetU32() & 3) == 3))
        return (RandGetU32() & 7) < 5 ? 7 : 3;
    return 2;
}

uint32_t AvChar::SelectDefaultAnimation() const {
    if (m_stateFlags & AV_CHAR_DEAD)
        return 61;
    const uint32_t move = SelectMoveAnimation();
    return move != CHAR_ANIMATIONS_NONE ? move : SelectIdleAnimation();
}

void AvChar::EnterCombat() {
    if (m_stateFlags & AV_CHAR_COMBAT) {
        // A repeated call only replaces the countdown. The alert is added on the first entry
        // alone, so it is released once as well.
        CancelTriggers(AV_CHAR_TRIGGER_COMBAT_END);
    } else {
        if (m_stateFlags & AV_CHAR_PARTY)
            AvAlertAdd();
        if (m_animation == 2 || m_animation == 6)
            PlayAnimation(3);
        m_stateFlags |= AV_CHAR_COMBAT;
    }
    AddTrigger(AV_CHAR_COMBAT_SECONDS, AV_CHAR_TRIGGER_COMBAT_END, 1, 0);
}

void AvChar::LeaveCombat(bool fromTrigger) {
    if (!(m_stateFlags & AV_CHAR_COMBAT))
        return;
    m_stateFlags &= ~AV_CHAR_COMBAT;
    // When the combat trigger itself brought us here it has already fired, so only other callers
    // need to cancel it.
    if (!fromTrigger)
        CancelTriggers(AV_CHAR_TRIGGER_COMBAT_END);
    if (m_stateFlags & AV_CHAR_PARTY)
        AvAlertRelease();
    if (m_animation == 3 || m_animation == 7)
        PlayAnimation(2);
}

void AvChar::ScheduleFidget() {
    // Keeps at most one fidget pending, since several places call this.
    CancelTriggers(AV_CHAR_TRIGGER_FIDGET);
    const float r = RandGetFloat();
    float delay;
    // For r = 0.5 a player waits 12.5 seconds, a class with its own fidgets 230 and any other
    // character 10.
    if (m_player)
        delay = 5.0f + 15.0f * r;
    else if (ClassFlags() & kClassFlagOwnFidgets)
        delay = 60.0f + 340.0f * r;
    else
        delay = 5.0f + 10.0f * r;
    AddTrigger(delay, AV_CHAR_TRIGGER_FIDGET, 0, 0);
}

void AvChar::AnimationEnded(uint32_t a) {
    // Matters for the end of the fall: a character revived in the meantime is not laid down again.
    const bool dead = (m_stateFlags & AV_CHAR_DEAD) != 0;
    if (a <= 2 || a == 57) {
        PlayAnimation(a);
    } else if (a == 3) {
        PlayAnimation((m_stateFlags & AV_CHAR_COMBAT) ? ((RandGetU32() & 7) < 5 ? 7 : 3) : SelectIdleAnimation());
    } else if (a >= 4 && a <= 7) {
        // Undoes the step of 4 made by the fidget trigger: 4, 5, 6 and 7 return to 0, 1, 2 and 3.
        PlayAnimation(a - 4);
    } else if ((a >= 8 && a <= 11) || (a >= 14 && a <= 16) || a == 33 || a == 34) {
        PlayAnimation(SelectDefaultAnimation());
    } else if (a == 12 || a == 58 || a == 59) {
        PlayAnimation(SelectIdleAnimation());
    } else if (a == 13 || a == 60) {
        SetAnimation(a, m_seqId, m_seqIndex, AV_CHAR_INFINITE);
    } else if ((a >= 17 && a <= 20) || (a >= 24 && a <= 30)) {
        // Plays the recorded sequence on without touching m_animation or its flags, so the
        // movement continues until Update chooses something else.
        StartSequence(m_seqId, m_seqIndex, AV_CHAR_INFINITE);
    } else if (a >= 35 && a <= 40) {
        PlayAnimation(m_animation);
    } else if (a >= 41 && a <= 52) {
        // Must precede the selection, which reads the combat flag to choose between combat and
        // ordinary idles.
        EnterCombat();
        PlayAnimation(SelectDefaultAnimation());
    } else if (a == 55) {
        PlayAnimation(SelectDefaultAnimation());
    } else if (a == 56) {
        uint32_t seq = 0, index = 0;
        // Animation 57 follows only if the current animation's priority is no higher than 0x200
        // and the set has a sequence for it; otherwise nothing new starts.
        if (AvCharAnimGetRow(m_animation).priority <= 0x200 && AvCharAnimLookup(AnimSet(), m_stance, 57, &seq, &index))
            SetAnimation(57, seq, int32_t(index), AV_CHAR_INFINITE);
    } else if (a == 62 && dead) {
        // The fall is over: the character lies in the dying sequence's last
        // pose (the dead animation starts at its end).
        PlayAnimation(61);
    }
}

// The triggers of the view's own animation; the queue's are in
// AvCharQueue.cpp, the deeds' in AvCharDeeds.cpp.
void AvChar::OnAnimTrigger(const AvTrigger* trigger) {
    switch (trigger->code) {
        case AV_CHAR_TRIGGER_COMBAT_END:
            LeaveCombat(true);
            break;
        case AV_CHAR_TRIGGER_ANIM_END:
            AnimationEnded(trigger->data);
            break;
        case AV_CHAR_TRIGGER_FOOTSTEP:
            Footstep(trigger->data & 1);
            break;
        case AV_CHAR_TRIGGER_FIDGET:
            if (m_animation == 0 || m_animation == 1) {
                // Turns 0 into 4 and 1 into 5; AnimationEnded brings them back when the fidget is
                // over.
                PlayAnimation(m_animation + 4);
            } else if (m_animation == 2) {
                const uint32_t fidget = (ClassFlags() & kClassFlagOwnFidgets) ? AvCharAnimRandomFidget(AnimSet())
                                                                               : AV_SEQ_NONE;
                int32_t index = fidget != AV_SEQ_NONE && m_model ? AvSeqPick(m_model, fidget, 0) : -1;
                if (index >= 0) {
                    // Set directly because the sequence is already picked, and a lookup through
                    // PlayAnimation would replace it. AnimationEnded returns from 12 to an idle
                    // animation.
                    m_animation = 12;
                    StartSequence(fidget, index, AV_CHAR_INFINITE);
                } else {
                    PlayAnimation(6);
                }
            }
            // Rearmed even if the current animation allowed no fidget, or the character would
            // never fidget again.
            ScheduleFidget();
            break;
        default:
            break;
    }
}

// State -------------------------------------------------------------------------------

void AvChar::RefreshData() {
    if (!m_data)
        return;
    const uint32_t oldStatus = m_dataVisible.m_status;
    m_dataVisible = *m_data;
    // Puts the old status back after the copy, so that SetStatus can still see which bits changed
    // and react to them.
    m_dataVisible.m_status = oldStatus;
    SetStatus(m_data->m_status);
}

void AvChar::SetStatus(uint32_t status) {
    const uint32_t old = m_dataVisible.m_status;
    m_dataVisible.m_status = status;
    const uint32_t changed = old ^ status;
    if (changed & 0x7fff0000u)
        ApplyWeaponOverride();
    if ((changed & 0x4) && m_model) {
        if (status & 0x4)
            ModelAddVariantId(m_model, kModelVariantStatus4);
        else
            ModelRemoveVariantId(m_model, kModelVariantStatus4);
    }
    if (changed & AV_CHAR_STATUS_DEAD) {
        if (status & AV_CHAR_STATUS_DEAD) {
            // Everything but the auras fades out.
            DetachLinkObjectsExcept(false, 1);
            m_stateFlags |= AV_CHAR_DEAD;
            SetGroundAlign(true);
            // LeaveCombat may start animation 2, so the fall has to be played after it.
            LeaveCombat(false);
            PlayAnimation(62);
        } else {
            m_stateFlags &= ~AV_CHAR_DEAD;
            SetGroundAlign(false);
            PlayAnimation(34);
        }
        // Death and revival decide the animation alone; other status bits changed in the same call
        // are stored without a transition of their own.
        return;
    }
    // One transition at most is played, with 0x4000 ahead of 0x2000 and 0x2000 ahead of 0x1000.
    if (changed & 0x4000)
        PlayAnimation((status & 0x4000) ? 8 : 9);
    else if (changed & 0x2000)
        PlayAnimation((status & 0x2000) ? 10 : 11);
    else if (changed & 0x1000)
        PlayAnimation((status & 0x1000) ? 14 : 16);
}

// Per frame ---------------------------------------------------------------------------

void AvChar::Update(float dt) {
    // A figure that waited for the renderer, or was built before the
    // figures' data arrived, is built now.
    if (m_agent && ((m_stateFlags & AV_CHAR_FIGURE_PENDING) || m_figureGeneration != Generation()))
        BuildComposite();
    AvAgent::Update(dt);
    SetFocus(m_agent == AvGetFocusAgent());
    if (m_stateFlags & AV_CHAR_FOCUS)
        AvSetFocusPoint(m_pos);
    RunReadyEffects();
    PumpActions();

    const uint32_t move = SelectMoveAnimation();
    if (!(m_stateFlags & AV_CHAR_DEAD)) {
        if (move != CHAR_ANIMATIONS_NONE) {
            // Movement replaces an animation of equal or lower priority and is not restarted while
            // it already plays.
            if (move != m_animation &&
                AvCharAnimGetRow(move).priority >= AvCharAnimGetRow(m_animation).priority)
                PlayAnimation(move);
            // The world map learns where the player's own character walks.
            if (m_stateFlags & AV_CHAR_OWN)
                AvMapMarkExplored({m_pos.x, m_pos.y});
        } else if (m_animFlags & 0x8) {
            if (m_player)
                ScheduleFidget();
            PlayAnimation(SelectIdleAnimation());
        }
    }

    if (m_alpha != m_alphaTarget && std::isfinite(dt)) {
        m_alpha += dt * m_alphaRate;
        // The rate's sign tells which side counts as overshooting: 0.9 rising at 2 per second for
        // 0.1 seconds reaches 1.1 and is set to the target 1.0.
        if ((m_alphaRate >= 0 && m_alpha >= m_alphaTarget) || (m_alphaRate < 0 && m_alpha <= m_alphaTarget))
            m_alpha = m_alphaTarget;
        ApplyAlpha();
    }
    if (m_stateFlags & AV_CHAR_DEAD)
        return;
    if (std::isfinite(dt) && dt > 0)
        for (CharStat& stat : m_dataVisible.m_stat)
            StatRegen(&stat, dt);
    UpdateBar();
}

// The bar follows the shown health, rewritten only when it moves enough.
void AvChar::UpdateBar() {
    const float shown = GetShownHealth();
    // RenderBar draws nothing for an unharmed character without emphasis, so its vertices can stay
    // outdated until then.
    if (!(m_flags & kBarEmphasisFlags) && shown >= 1.0f)
        return;
    // The order of the tests turns a NaN into an empty bar.
    const float f = shown >= 0 ? (shown <= 1 ? shown : 1) : 0;
    if (AvCharBarNeedsRewrite(m_barFraction, f)) {
        m_barFraction = f;
        RebuildBar();
    }
}

// The bar's vertices in its own plane; the frame's batch places them.
void AvChar::RebuildBar() {
    AvCharBarBuild(m_barFraction, m_barEmphasised, m_barVertices);
    // Each rebuild gets a new serial, and 0 is skipped when the counter wraps.
    if (++m_barSerial == 0)
        m_barSerial = 1;
}

// The bar over foes and the hurt, in the character's name colour, and the
// bobbing pointer over the target, handed to the frame's batch of bars.
void AvChar::RenderBar(std::vector<HGrModel>* drawList) {
    m_barShown = false;
    if ((m_stateFlags & (AV_CHAR_OWN | AV_CHAR_DEAD)) || AvMapGetKind() == AV_MAP_OUTPOST || !AvAreViewsShown())
        return;
    const float d = AvCameraDistance(m_pos);
    const bool emphasised = (m_flags & kBarEmphasisFlags) != 0;
    // The distance test is negated so that a NaN distance hides the bar too.
    if (!(d >= kBarNearest && d <= kBarFarthest) || !(emphasised || GetShownHealth() < 1.0f))
        return;
    // The emphasis is part of the vertices, so a change of it forces a rebuild even when the
    // health stayed the same.
    if (emphasised != m_barEmphasised) {
        m_barEmphasised = emphasised;
        RebuildBar();
    }
    m_barColor = GetNameColor(false);
    m_barShown = true;
    const AvWorld& w = AvGetWorld();
    if (!drawList || !w.overheadBars)
        return;
    // Upright above the character's top, turned to face the camera's
    // ground direction (z grows downwards).
    AvCharBarBatch& batch = AvCharBarBatchReady();
    const MathVec2 c = AvGetCameraDir2();
    const MathVec3 top = {m_pos.x, m_pos.y, m_pos.z - Height()};
    batch.AddBar(m_agent, m_barVertices, m_barSerial,
                 {{top.x, top.y, top.z - AV_CHAR_BAR_ABOVE}, c, emphasised ? AV_CHAR_BAR_EMPHASIS_SCALE : 1.0f},
                 m_barColor, d, &m_barPlaced);
    if ((m_flags & AV_FLAG_TARGET) && !(w.gamepadActive && w.gamepadActive())) {
        // The sine moves the pointer up and down by at most AV_CHAR_POINTER_BOB around its height;
        // subtracting from z raises it.
        const float above = AV_CHAR_POINTER_ABOVE - AV_CHAR_POINTER_BOB * std::sin(AvCharPointerPhase());
        batch.AddPointer(m_agent, {{top.x, top.y, top.z - above}, c, AV_CHAR_POINTER_SCALE}, m_barColor, d);
    }
}

// The shadow under a drawn character within the shadows' reach that was
// drawn in the last collection; true when the shadow animated the model.
bool AvChar::UpdateShadow(bool draw, float dt) {
    const float d = AvCameraDistance(m_pos);
    // Losing any one condition closes the shadow at once, and a later frame that meets them all
    // creates a fresh one.
    if (!draw || !m_drawCount || !(d < AvShadowDistanceMax()) || (m_dataVisible.m_status & kStatusNoShadow)) {
        AvShadowClose(m_shadow);
        m_shadow = nullptr;
        return false;
    }
    if (!m_shadow)
        m_shadow = AvShadowCreate(m_model, m_pos, m_agent == AvGetFocusAgent());
    bool drawn = false;
    AvShadowUpdate(m_shadow, m_model, m_pos, m_plane, dt, d, &drawn);
    return drawn;
}

bool AvChar::Render(bool culled, float dt, std::vector<HGrModel>* drawList) {
    UpdateOpacity();
    float scale = m_animScale == 0 ? 1.0f : m_animScale;
    // Negated comparisons catch NaN as well as negative and huge steps. The scale falls back to 1,
    // and dt becomes 0 only if it is itself out of range.
    if (!(scale * dt >= 0) || !(scale * dt < 10000.0f)) {
        LOG_ONCE(LOG_ERROR, "AgentView: character %u: scale=%g elapsed=%g; played at 1.0", m_agent, double(scale),
                 double(dt));
        scale = 1.0f;
        if (!(dt >= 0) || !(dt < 10000.0f))
            dt = 0;
    }
    // Runs before the model check, so a character standing as a cylinder still gets its end
    // triggers.
    if (m_stateFlags & (AV_CHAR_SEQ_RESTART | AV_CHAR_SEQ_CHANGED))
        ApplySequence();
    if (!m_model)
        return false;
    const bool draw = !culled && m_opacity && !(m_flags & AV_FLAG_HIDDEN);
    const size_t before = drawList ? drawList->size() : 0;
    float advance = dt * scale;
    // With dt = 0.1 and scale 2 the advance is 0.2; the shadow already covered 0.1, so 0.1 is
    // left. The maximum keeps a slow animation from stepping backwards.
    if (UpdateShadow(draw, dt))
        advance = std::max(0.0f, advance - dt);  // the shadow animated the model by dt itself
    // The model advances even when it is not drawn, with no list to add to, so its animation stays
    // in time while out of sight.
    ModelUpdateRender(m_model, advance, draw ? drawList : nullptr, 0);
    if (!draw)
        return false;
    RenderBar(drawList);
    m_flags |= AV_FLAG_DRAWN;
    // True only if the draw list grew, not merely because drawing was allowed.
    return drawList && drawList->size() != before;
}

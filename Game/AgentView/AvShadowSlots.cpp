// Silhouette slot bookkeeping (see AvShadowSlots.h).
#include "Game/AgentView/AvShadowSlots.h"

#include "Base/Rtl/Log.h"

#include <algorithm>
#include <cmath>

namespace {

// Wanted fills groups in table order, so if a table held several groups, the first would go to the
// nearest shadows.
constexpr AvShadowGroup kQuality2[] = {{1, 128}};
constexpr AvShadowGroup kQuality3[] = {{9, 128}};
constexpr AvShadowGroup kQuality4[] = {{32, 256}};

float DistanceSq(const MathVec3& a, const MathVec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    const float d = dx * dx + dy * dy + dz * dz;
    // NaN would break the strict ordering std::stable_sort needs; infinity compares consistently.
    return std::isfinite(d) ? d : INFINITY;  // a position gone bad sorts last
}

}  // namespace

// The spans view constants with static storage, so they stay valid after the call.
std::span<const AvShadowGroup> AvShadowGroups(uint32_t quality) {
    switch (quality) {
    case 0:
    case 1: return {};
    case 2: return kQuality2;
    case 3: return kQuality3;
    default: return kQuality4;
    }
}

bool AvShadowTooBig(float width, float height) {
    // The comparisons are negated because any comparison with NaN is false, which makes a NaN
    // bound count as too big. The limits themselves are too big as well: a width of 150 fails,
    // 149.9 passes.
    return !(width < AV_SHADOW_SILHOUETTE_MAX_WIDTH) || !(height < AV_SHADOW_SILHOUETTE_MAX_HEIGHT);
}

void AvShadowSlots::SetQuality(uint32_t quality, bool renderTargets) {
    // Entries must forget their old indices here, since the free stacks below are rebuilt full; a
    // kept index would be handed out twice. A running swap is dropped and its shadows are fully
    // shown at once.
    for (Entry& e : m_entries) {
        e.group = e.texIndex = e.targetGroup = AV_SHADOW_NO_GROUP;
        e.inTransition = false;
        e.alphaRate = 0;
        e.alpha = 1;
    }
    m_transition.clear();
    m_groups.clear();
    if (renderTargets) {
        const std::span<const AvShadowGroup> groups = AvShadowGroups(quality);
        m_groups.assign(groups.begin(), groups.end());
    }
    m_freeIndices.assign(m_groups.size(), {});
    m_wantedCount.assign(m_groups.size(), 0);
    int32_t index = 0;
    for (size_t g = 0; g < m_groups.size(); ++g) {
        // Pushed in reverse so the lowest index is taken first.
        for (uint32_t i = 0; i < m_groups[g].count; ++i)
            m_freeIndices[g].push_back(index + int32_t(m_groups[g].count - 1 - i));
        // Numbering continues across groups, so a texture index is unique without its group.
        index += int32_t(m_groups[g].count);
    }
}

// The pointer holds only until m_entries next grows or shrinks.
AvShadowSlots::Entry* AvShadowSlots::Find(uint32_t id) {
    for (Entry& e : m_entries)
        if (e.id == id)
            return &e;
    return nullptr;
}

const AvShadowSlots::Entry* AvShadowSlots::Find(uint32_t id) const {
    return const_cast<AvShadowSlots*>(this)->Find(id);
}

// Overwrites the entry's slot without giving it back, so a caller must use ReturnSlot first if one
// is held. Becoming a blob (a negative group) counts as success; false means the group is unknown
// or has no free texture.
bool AvShadowSlots::TakeSlot(Entry& e, int32_t group) {
    e.group = e.texIndex = AV_SHADOW_NO_GROUP;
    if (group < 0 || size_t(group) >= m_groups.size() || m_freeIndices[group].empty())
        return group < 0;
    e.group = group;
    e.texIndex = m_freeIndices[group].back();
    m_freeIndices[group].pop_back();
    return true;
}

void AvShadowSlots::ReturnSlot(Entry& e) {
    if (e.group >= 0 && size_t(e.group) < m_groups.size())
        m_freeIndices[e.group].push_back(e.texIndex);
    e.group = e.texIndex = AV_SHADOW_NO_GROUP;
}

// The result runs parallel to m_entries, so it is stale after an Add or Remove. With one group of
// nine and twelve small shadows, the nearest nine get 0 and the rest -1.
std::vector<int32_t> AvShadowSlots::Wanted(const MathVec3& focus) {
    std::vector<size_t> order;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.big)
            continue;
        // The small offset keeps a shadow at the focus behind a priority one.
        e.distance = e.priority ? 0.0f : DistanceSq(e.pos, focus) + 0.0001f;
        order.push_back(i);
    }
    // Being stable, the sort leaves equally distant shadows in creation order, so ties do not
    // trade slots from frame to frame.
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return m_entries[a].distance < m_entries[b].distance; });
    std::vector<int32_t> wanted(m_entries.size(), AV_SHADOW_NO_GROUP);
    size_t at = 0;
    for (size_t g = 0; g < m_groups.size(); ++g)
        for (uint32_t n = 0; n < m_groups[g].count && at < order.size(); ++n)
            wanted[order[at++]] = int32_t(g);
    return wanted;
}

uint32_t AvShadowSlots::Add(const MathVec3& pos, bool priority, bool big) {
    Entry e;
    e.id = m_nextId++;
    e.pos = pos;
    e.priority = priority;
    e.big = big;
    // Textures promised to a running swap may still lie on the free stack. One free and one
    // promised therefore leaves the newcomer a blob.
    if (!big)
        for (size_t g = 0; g < m_groups.size(); ++g)
            if (m_freeIndices[g].size() > m_wantedCount[g]) {
                TakeSlot(e, int32_t(g));
                break;
            }
    m_entries.push_back(e);
    // During a swap this is skipped, because the movers' targets and counts were worked out from
    // the present slots.
    if (priority && !big && m_transition.empty()) {
        // The focus character's shadow is right from its first frame: the
        // slots move around it at once, without a swap.
        const std::vector<int32_t> wanted = Wanted(pos);
        // All returns come before any take, or a full group would have nothing to give. With one
        // texture, the old holder returns index 0 and the newcomer then takes it.
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].group != wanted[i])
                ReturnSlot(m_entries[i]);
        for (size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].group != wanted[i])
                TakeSlot(m_entries[i], wanted[i]);
    }
    return e.id;
}

void AvShadowSlots::Remove(uint32_t id) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id; });
    if (it == m_entries.end())
        return;
    ReturnSlot(*it);
    if (it->targetGroup >= 0 && m_wantedCount[it->targetGroup] > 0)
        --m_wantedCount[it->targetGroup];  // it no longer waits for a slot
    m_entries.erase(it);
    // Step dereferences Find for each id in this list, so an id must leave together with its
    // entry.
    std::erase(m_transition, id);
}

void AvShadowSlots::SetPos(uint32_t id, const MathVec3& pos) {
    if (Entry* e = Find(id))
        e->pos = pos;
}

void AvShadowSlots::SortAndAssign(const MathVec3& focus) {
    if (!m_transition.empty())
        return;
    const std::vector<int32_t> wanted = Wanted(focus);
    // Counts only arrivals, not shadows staying in their group. If nine slots move from shadows
    // 0-8 to 3-11, the count is 3.
    std::fill(m_wantedCount.begin(), m_wantedCount.end(), 0u);
    for (size_t i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.group == wanted[i])
            continue;
        e.inTransition = true;
        e.alpha = 1;
        e.alphaRate = AV_SHADOW_SWAP_RATE;
        e.targetGroup = wanted[i];
        if (wanted[i] >= 0)
            ++m_wantedCount[wanted[i]];
        m_transition.push_back(e.id);
    }
}

void AvShadowSlots::Step(float dt) {
    const float step = dt > 0 && std::isfinite(dt) ? dt : 0.0f;
    for (Entry& e : m_entries) {
        if (e.alphaRate == 0)
            continue;
        // A positive rate fades out and a negative one fades in: at 4 per second, 0.125 s changes
        // alpha by 0.5. The clamp makes the end values exact, which the equality tests below rely
        // on.
        e.alpha = std::clamp(e.alpha - e.alphaRate * step, 0.0f, 1.0f);
        if (e.alpha == 0 || e.alpha == 1) {
            e.alphaRate = 0;
            if (e.alpha == 0)
                e.inTransition = false;
        }
    }
    // The front member speaks for all: they start together with the same alpha and rate, so they
    // reach 0 in the same step.
    if (m_transition.empty() || Find(m_transition.front())->inTransition)
        return;
    // Every member gives its slot back before any takes one, so two
    // shadows can trade places within a full group.
    for (uint32_t id : m_transition)
        ReturnSlot(*Find(id));
    for (uint32_t id : m_transition) {
        Entry& e = *Find(id);
        if (!TakeSlot(e, e.targetGroup))
            LogWrite(LOG_ERROR, "AgentView: no free shadow texture in group %d", e.targetGroup);
        e.inTransition = false;
        e.alpha = 0;
        e.alphaRate = -AV_SHADOW_SWAP_RATE;
        // Cleared so that removing this shadow later does not lower the count of a following swap.
        e.targetGroup = AV_SHADOW_NO_GROUP;
    }
    m_transition.clear();
    // The movers hold their slots now: a spare texture is free for the next
    // new shadow again.
    std::fill(m_wantedCount.begin(), m_wantedCount.end(), 0u);
}

int32_t AvShadowSlots::Group(uint32_t id) const {
    const Entry* e = Find(id);
    return e ? e->group : AV_SHADOW_NO_GROUP;
}

int32_t AvShadowSlots::TexIndex(uint32_t id) const {
    const Entry* e = Find(id);
    return e ? e->texIndex : -1;
}

// An unknown id reads as fully opaque.
float AvShadowSlots::Alpha(uint32_t id) const {
    const Entry* e = Find(id);
    return e ? e->alpha : 1.0f;
}

// Counts slots actually held, so shadows fading out still count until Step moves them.
uint32_t AvShadowSlots::Silhouettes() const {
    return uint32_t(std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.group >= 0; }));
}

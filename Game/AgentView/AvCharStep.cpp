// The character views' footsteps: a sequence's foot-down events (event 2
// the first foot, event 6 the other) become footstep triggers when the
// sequence starts, timed at the speed it plays at; each footstep leaves a
// footprint under that foot.
#include "Game/AgentView/AvChar.h"

#include "Game/AgentView/AvCamera.h"
#include "Game/AgentView/AvFootprint.h"
#include "Game/AgentView/AvUtil.h"
#include "Game/AgentView/AvWorld.h"

#include <cmath>

namespace {

constexpr uint32_t kFootEvent[2] = {2, 6};
// The attachment points of the feet (foot 0, foot 1).
constexpr uint32_t kFootPoint[2] = {0x932a411, 0x5f19f6f2};
// Surfaces of a step with no surface from the map, and in water.
constexpr uint32_t kSurfaceGround = 4, kSurfaceRaised = 12, kSurfaceWater = 32, kSurfaceSubmerged = 36;

}  // namespace

bool AvChar::TakesFootsteps() const {
    return (m_stateFlags & (AvMapGetKind() == AV_MAP_GAME ? AV_CHAR_PARTY : AV_CHAR_OWN)) != 0;
}

void AvChar::ScheduleFootsteps(float scale) {
    if (!m_model || m_seqIndex < 0 || !TakesFootsteps())
        return;
    for (uint32_t foot = 0; foot < 2; ++foot) {
        // A downloaded model's event time may be anything: only a time
        // within reach of the clock is taken.
        const float t = AvSeqGetEventTime(m_model, m_seqIndex, kFootEvent[foot]) / scale;
        if (t >= 0 && t < 1.0e6f)
            AddTrigger(t, AV_CHAR_TRIGGER_FOOTSTEP, foot, 0);
    }
}

void AvChar::Footstep(uint32_t foot) {
    foot &= 1;
    if (!AvFootprintStepsEnabled())
        return;
    AvAgentPoint ground{m_pos.x, m_pos.y, m_plane, 0};
    const AvWorld& w = AvGetWorld();
    AvAgentPoint known;
    if (w.agentPoint && w.agentPoint(m_agent, &known) && known.plane == m_plane)
        ground.surface = known.surface;
    if (m_stateFlags & AV_CHAR_SUBMERGED)
        ground.surface = kSurfaceSubmerged;
    else if (m_stateFlags & AV_CHAR_IN_WATER)
        ground.surface = kSurfaceWater;
    else if (!ground.surface)
        ground.surface = m_plane ? kSurfaceRaised : kSurfaceGround;
    // Under the foot's point once the figure has been drawn (its pose is
    // placed), else under the view.
    MathVec3 at = m_pos;
    MathVec3 point;
    if (m_model && (m_flags & AV_FLAG_DRAWN) && AvGetModelPoint(m_model, kFootPoint[foot], &point) &&
        std::isfinite(point.x) && std::isfinite(point.y) && std::isfinite(point.z))
        at = point;
    const uint32_t variant = (m_stateFlags & AV_CHAR_SEX_1) ? foot : 2 + foot;
    AvFootprintAdd(ground, at, m_dir, m_scale, variant);
}

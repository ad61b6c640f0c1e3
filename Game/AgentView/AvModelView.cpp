// The plain model view (see AvModelView.h).
#include "Game/AgentView/AvModelView.h"

#include "Game/AgentView/AvManager.h"

AvModelView::AvModelView(uint32_t agent, uint32_t kind, HModel model) : AvAgent(agent, kind) {
    if (model)
        SetModel(model);
}

bool AvModelView::Render(bool culled, float dt, std::vector<HGrModel>* drawList) {
    UpdateOpacity();
    if (!m_model)
        return false;
    // Outside the seen cells, faded out or hidden: animate only.
    const bool draw = !culled && m_opacity && !(m_flags & AV_FLAG_HIDDEN);
    const size_t before = drawList->size();
    ModelUpdateRender(m_model, dt, draw ? drawList : nullptr, 0);
    if (draw)
        m_flags |= AV_FLAG_DRAWN;
    return drawList->size() != before;
}

bool AvModelView::Matches(uint32_t mask, float* priority) {
    if (priority)
        *priority = 0;
    // The camera's own character is left out when the mask asks.
    if ((mask & 0x2000000) && m_agent == AvGetFocusAgent())
        return false;
    const uint32_t bits = m_matchBits ? m_matchBits : m_kind;
    return (mask & bits) != 0;
}

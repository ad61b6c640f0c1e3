// A view that draws one model at its agent: the plain kind of view that
// every derived view starts from, and what the client shows for an agent
// before its character, gadget or item view exists.
//
// Game thread only.
#pragma once

#include "Game/AgentView/AvAgent.h"

class AvModelView : public AvAgent {
public:
    // model: duplicated (null: no model, the cylinder of SetBounds).
    AvModelView(uint32_t agent, uint32_t kind, HModel model);
    // Kind bits a mask must hold beyond the kind's own (0: the kind's).
    void SetMatchBits(uint32_t bits) { m_matchBits = bits; }

    bool Render(bool culled, float dt, std::vector<HGrModel>* drawList) override;
    bool Matches(uint32_t mask, float* priority) override;

private:
    uint32_t m_matchBits = 0;
};

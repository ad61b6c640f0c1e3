// The character views' test fixture: a fake agent world, a character world
// that builds figures from a small generated model, and frame stepping.
#pragma once

#include "Engine/Model/MdlInstTestUtil.h"
#include "Game/AgentView/AgentView.h"
#include "Game/AgentView/AvChar.h"
#include "Game/AgentView/AvCharAnimTable.h"
#include "Game/AgentView/AvCharApi.h"
#include "Game/AgentView/AvCharBarBatch.h"
#include "Game/AgentView/AvWorldTestUtil.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

constexpr uint32_t kAvTestPlayerClass = 0x30000007;
constexpr uint32_t kAvTestWolfClass = 0x20000003;

// The sequence id of an animation's first base in stance u.
uint32_t AvTestSeqU(uint32_t animation);

// A sequence of the test figure: id, length in model ticks (100000 a
// second) and its marks {time in ticks, event}.
struct AvTestSequence {
    uint32_t id = 0;
    uint32_t ticks = 100000;
    std::vector<std::pair<uint32_t, uint8_t>> marks;
};

// The figure: idle 2, combat idle 3, walking 17, running 24, dying 62,
// dead 61, fidget 6 and standing up 34 in stance u, each 1 s long, and the
// extra sequences.
ContentModel AvTestFigureModel(const std::vector<AvTestSequence>& extra = {});

// What the views asked of the character world.
struct AvTestFigureWorld {
    std::u16string figurePath;
    bool canBuild = true;
    uint32_t generation = 1;
    uint32_t built = 0, closed = 0;
    float scale = 1.0f;  // the scale the figures are built with
    uint32_t effectFile = 0;  // the model file id of every effect (0: none)
    std::map<uint32_t, AvCharSkill> skills;  // the skills the tables know
    uint32_t ownPlayer = 7;
    uintptr_t ownFigure = 0;
    std::map<uint32_t, uint32_t> allegiance;
    std::map<uint32_t, uint32_t> classFlags;
    bool lastOwn = false;
};

// What the back-end would draw from a dynaset of the bars' batch.
struct AvTestBarOutput {
    std::vector<AvCharBarBatchVertex> vertices;
    std::vector<uint16_t> indices;
};
AvTestBarOutput AvTestBarDynaset(HGrDynaset dynaset);

class AvCharTest : public MdlInstTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // The figure's extra sequences; set before SetUp by a derived fixture.
    virtual std::vector<AvTestSequence> ExtraSequences() const { return {}; }
    AvChar* Add(uint32_t agent, uint32_t classId, uint32_t player, MathVec2 velocity = {0, 0},
                MathVec2 dir = {1, 0});
    std::vector<HGrModel> Frame(float dt = 0.1f);
    void Run(float seconds, float step = 0.1f);

    AvTestFigureWorld fw;
    AvFakeWorld world;
};

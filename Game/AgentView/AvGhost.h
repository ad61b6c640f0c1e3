// Ghosts: effect models placed in the world without an agent of their own -
// an effect at a point, one that follows an agent (or an attachment point of
// its model), a beam stretched between two agents, a splash on the water,
// the selection's target cursor and the compass's eight flag markers. The
// module owns them, animates and draws them every frame and ends them
// through the trigger queue: after a time, then once their particles died.
//
// Game thread only.
#pragma once

#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"
#include "Game/AgentView/AvWorld.h"

#include <cstdint>
#include <vector>

enum : uint32_t {
    GHOST_FLAG_CENTER_ON_BODY = 0x1,
    GHOST_FLAG_NO_PRELOAD = 0x2,
    GHOST_FLAG_MODEL_ALT = 0x4,
    GHOST_FLAG_WATER_EFFECT = 0x8,
    GHOST_FLAG_DESTROYING = 0x10,
    GHOST_FLAG_BEAM = 0x20,
    GHOST_FLAG_DIRTY = 0x40,
    GHOST_FLAG_FOLLOW_AGENT = 0x80,
    GHOST_FLAG_FACE_TARGET = 0x100,
};

// Trigger codes of the ghosts.
enum : uint32_t {
    TRIGGER_TYPE_GHOST_DESTROY_FINAL = 11,
    TRIGGER_TYPE_GHOST_DESTROY_START = 12,
};

constexpr uint32_t AV_FLAGS = 8;
// The flag markers' model files, by flag.
uint32_t AvFlagModelFile(uint32_t flag);

struct AvTrigger;
struct AvGhost;
using AvGhostCallback = void (*)(AvGhost* ghost);

struct AvGhost {
    uint32_t agent = 0;
    uint32_t attachKey = 0;
    AvGhostCallback onDestroy = nullptr;
    MathVec2 dir = {1, 0};
    uint32_t flags = 0;
    HModel model = nullptr;
    uint32_t target = 0;
    MathVec3 pos = {0, 0, 0};
    std::vector<AvTrigger*> triggers;
    uint32_t list = 0;  // 0 free, 1 live, 2 released this frame
};

// Null when the file is not ready in the preload cache (unless
// GHOST_FLAG_NO_PRELOAD) or the flags are refused (centred on the body and
// on the water at once, logged). duration 0: the first sequence's length;
// +infinity: until destroyed.
AvGhost* AvGhostCreate(const char16_t modelFile[], uint32_t sequence, float duration, const MathVec3& pos,
                       uint32_t flags);
AvGhost* AvGhostCreateFromModel(HModel model, uint32_t sequence, float duration, const MathVec3& pos,
                                uint32_t flags);
AvGhost* AvGhostCreateAtAgent(HModel model, uint32_t sequence, float duration, uint32_t agent, uint32_t flags);
void AvGhostDestroy(AvGhost* ghost);
void AvGhostDestroyAfter(AvGhost* ghost, float delay);
void AvGhostFollow(AvGhost* ghost, uint32_t agent);
void AvGhostSetBeam(AvGhost* ghost, uint32_t target);
void AvGhostFaceAgent(AvGhost* ghost, uint32_t target);
void AvGhostSetDir(AvGhost* ghost, MathVec2 dir);
void AvGhostSetScale(AvGhost* ghost, float scale);
void AvGhostPlaySeq(AvGhost* ghost, uint32_t sequence);
AvGhost* AvGhostFindWater(uint32_t agent);
// Animates and places every live ghost and appends what they draw; true
// when the list grew.
bool AvGhostRenderAll(float dt, std::vector<HGrModel>* drawList);
uint32_t AvGhostLiveCount();
void AvGhostShutdown();

// The compass's flag markers (0..7) on the ground at a point; others are
// refused (logged).
bool AvFlagSet(uint32_t flag, const AvAgentPoint& point);
void AvFlagClear(uint32_t flag);
const AvGhost* AvFlagGet(uint32_t flag);
void AvFlagShutdown();

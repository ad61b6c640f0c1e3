// What a playing cinematic needs of the world around it: the map, the agent
// views, the download front end and the mission client. The cinematic client
// reaches them through this table so that it plays (and is tested) before
// those modules exist; any entry may be null, and then the call does nothing
// and a question gets the answer "none" (no agent, no height, ground at 0).
#pragma once

#include <cstdint>

#include "Base/Rtl/Math.h"
#include "Engine/Sound/Snd.h"

struct CineWorldApi {
    // The map.
    void (*mapEnterCinematic)() = nullptr;
    void (*mapLeaveCinematic)() = nullptr;
    uint32_t (*mapMissionId)() = nullptr;
    float (*mapGroundHeight)(float x, float y) = nullptr;
    void (*mapEnvFade)(uint32_t a, uint32_t b, float seconds) = nullptr;
    void (*mapSetTerrainMode)(uint32_t mode) = nullptr;
    // The agent views.
    void (*avEnterCinematic)() = nullptr;
    void (*avLeaveCinematic)() = nullptr;
    bool (*avValidate)(uint32_t agent) = nullptr;
    bool (*avGetPos)(uint32_t agent, MathVec3* pos) = nullptr;
    float (*avGetHeight)(uint32_t agent) = nullptr;
    void (*avCharSetFade)(uint32_t agent, float fade, uint32_t ms) = nullptr;
    void (*avCharSetLipSyncSound)(uint32_t agent, HSound sound) = nullptr;
    void (*avCharReleaseLipSyncSound)(uint32_t agent) = nullptr;
    void (*avCharSetSlotItems)(uint32_t agent, uint32_t hide) = nullptr;
    void (*avCharPlayAnim)(uint32_t agent, uint32_t anim, uint32_t loop, uint32_t offset) = nullptr;
    void (*avCharStopAnim)(uint32_t agent) = nullptr;
    void (*avModelPlaySequence)(uint32_t agent, uint32_t sequence, uint32_t flag) = nullptr;
    void (*avModelStopSequence)(uint32_t agent, uint32_t sequence) = nullptr;
    void (*avModelSetSequenceValue)(uint32_t agent, uint32_t sequence, float value) = nullptr;
    // The download front end: whether a cinematic runs (it holds back
    // downloads that would stutter the scene).
    void (*dnSetCinematic)(bool running) = nullptr;
    // The mission client: the current map's mission, for log lines.
    uint32_t (*missionGetMission)() = nullptr;
};

void CineSetWorldApi(const CineWorldApi& api);
const CineWorldApi& CineGetWorldApi();

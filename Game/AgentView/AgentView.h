// The agent views' entries for the rest of the client: the module's start
// and shut-down at map entry and exit, the game view's per-frame calls
// (camera, update, render, pick), views by agent, focus, labels, hiding,
// the cinematic mode and the target keys. Selection entries are in
// AvSelect.h, the camera's in AvCamera.h.
//
// Game thread only; valid between AvInit and AvShutdown.
#pragma once

#include "Game/AgentView/AvAgent.h"
#include "Game/AgentView/AvCamera.h"
#include "Game/AgentView/AvManager.h"
#include "Game/AgentView/AvSelect.h"

#include <cstdint>
#include <vector>

// The map is set up (its rectangle from the world hooks); kind, mission
// type and map flags of the entered map.
void AvInit(uint32_t mapKind = AV_MAP_GAME, uint32_t missionType = 0, uint32_t mapFlags = 0);
// Every view goes, then the agents (the world's clear).
void AvShutdown();
bool AvIsRunning();

void AvUpdate(float dt);
// Appends the agents' models; first and count (may be null) give their range.
void AvRender(float dt, std::vector<HGrModel>* drawList, uint32_t* first, uint32_t* count);
uint32_t AvPick(uint32_t mask, MathVec2 screen);
void AvSaveLog(const char16_t fileName[]);

// A plain model view of the agent (see AvModelView.h); false when refused.
bool AvCreateModelView(uint32_t agent, uint32_t kind, HModel model, uint32_t matchBits = 0);
void AvDestroyView(uint32_t agent);

bool AvValidate(uint32_t agent);
uint32_t AvGetKind(uint32_t agent);
// False (out untouched) without a view.
bool AvGetPos(uint32_t agent, MathVec3* out);
bool AvGetHeight(uint32_t agent, float* out);
bool AvGetDir(uint32_t agent, MathVec2* out);
bool AvGetVelocity(uint32_t agent, MathVec3* out);
bool AvMatches(uint32_t agent, uint32_t mask);
void AvSetMaxOpacity(uint32_t agent, uint32_t value);

void AvFollowAgent(uint32_t agent);
// False (logged, focus kept) for a marker the client does not know.
bool AvFollowMarker(uint32_t marker);
MathVec3 AvCopyFocusPoint();

void AvEnterCinematic();
void AvLeaveCinematic();
bool AvIsCinematic();

// The target keys: the chosen agent becomes the manual target (0: none).
uint32_t AvTargetNearest(uint32_t mask);
uint32_t AvTargetNext(uint32_t mask);
uint32_t AvTargetPrev(uint32_t mask);
uint32_t AvTargetRight(uint32_t mask);
uint32_t AvTargetLeft(uint32_t mask);
void AvTargetClear();

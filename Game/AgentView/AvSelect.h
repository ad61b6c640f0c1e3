// Target selection: the manual target the player chose, the automatic
// target the client chooses every other frame, and the mouse-over agent. It
// marks their views, tells the game server the shown target (and the
// automatic one shown beside a manual one), broadcasts each change to the
// user interface and makes the ground rings.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Game/AgentView/AvWorld.h"

#include <cstdint>

// Kind bits of the candidate filter.
enum : uint32_t {
    AV_FILTER_ALLY = 0x1,
    AV_FILTER_ALLEGIANCE2 = 0x2,
    AV_FILTER_FOE = 0x8,
    AV_FILTER_ALLEGIANCE4 = 0x10,
    AV_FILTER_HERO = 0x20,
    AV_FILTER_ALLEGIANCE5 = 0x40,
    AV_FILTER_ALLEGIANCE6 = 0x80,
    AV_FILTER_PLAYER = 0x100,
    AV_FILTER_GADGET = 0x200,
    AV_FILTER_ITEM = 0x400,
};

// Refinement bits the automatic choosers add.
enum : uint32_t {
    AV_FILTER_NOT_DEAD = 0x1F800,
    AV_FILTER_NOT_RESERVED = 0x1000000,
    AV_FILTER_NOT_FOCUS = 0x2000000,
};

enum EAvAutoTargetMode : uint32_t {
    AV_AUTO_TARGET_MODE_POINTER = 0,
    AV_AUTO_TARGET_MODE_GAMEPAD = 1,
    AV_AUTO_TARGET_MODES = 2,
};

// Ring art.
enum : uint32_t {
    SELECT_ART_DASHED = 0,
    SELECT_ART_PULSE = 1,
    SELECT_ART_PLAIN = 2,
    SELECT_ART = 3,
};

// The ring textures' file ids and the target cursor's model.
constexpr uint32_t AV_SELECT_TEXTURE_FILE = 9089;
constexpr uint32_t AV_SELECT_DASHED_TEXTURE_FILE = 9091;
constexpr uint32_t AV_TARGET_CURSOR_FILE = 9097;

void AvSelectInit();
void AvSelectShutdown();

uint32_t AvSelectGetTarget();
uint32_t AvSelectGetAutoTarget();
uint32_t AvSelectGetManualTarget();
uint32_t AvSelectGetHighlight();
bool AvSelectIsAiming();
uint32_t AvSelectGetFilter();

// Targets and the mouse-over agent must have views; an id without one is
// refused with a log line and the targets stay.
void AvSelectSetTarget(uint32_t agent);
void AvSelectSetTargets(uint32_t manual, uint32_t automatic);
void AvSelectSetHighlight(uint32_t agent);
void AvSelectSetFilter(uint32_t set, uint32_t clear);
void AvSelectEnableAutoFoe(bool on);
void AvSelectEnableAutoNearby(bool on);
void AvSelectSetAutoTargetMode(EAvAutoTargetMode mode);
void AvSelectSetAutoWithManual(bool on);
void AvSelectSetStickDirection(MathVec2 dir);
// Whether the stick may switch the manual target (a client feature; off).
void AvSelectSetStickSwitching(bool on);
void AvSelectShowTargetCursor(const AvAgentPoint& point);

void AvSelectUpdate(float dt);
void AvSelectOnViewDestroyed(uint32_t agent, bool remember);
void AvSelectOnAgentAdded(uint32_t agent);
void AvSelectRefreshAgent(uint32_t agent);
void AvSelectSuspend(bool on);

// The scorers, for tests: the pointer-mode foe score of the current views
// (best agent and its score), and one candidate's scores.
uint32_t AvSelectScoreFacing(float* bestScore);
float AvSelectFoeScore(MathVec2 offset, MathVec2 dir);
float AvSelectNearbyScore(const MathVec3& offset, MathVec2 stick);
// The secondary target of a pair (manual, automatic).
uint32_t AvSelectSecondary(uint32_t manual, uint32_t automatic);

// Mannequins: dressed player figures the game server stands in the world by
// number (0 to 63) without an agent behind them. Each has a pose (place and
// facing), an appearance and up to five armour pieces, and holds the first
// frame of its pose sequence. The character client hands the server's
// messages to the three entries; the views' draw collection draws them.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"
#include "Engine/Model/MdlInst.h"

#include <cstdint>
#include <vector>

constexpr uint32_t AV_MANNEQUINS = 64;
constexpr uint32_t AV_MANNEQUIN_PIECES = 5;
constexpr uint32_t AV_SEQ_MANNEQUIN_POSE = 0x8985fc38;
constexpr float AV_MANNEQUIN_SCALE = 2.5f;
constexpr float AV_MANNEQUIN_DRAW_RANGE = 5000.0f;

// The composite models as the mannequins see them; a null member answers
// "no figure".
struct AvMannequinWorld {
    // A player figure of the appearance at pos dressed in count pieces
    // (composite ids, dyes and tints): its composite (0: none) and model.
    uintptr_t (*dress)(uint32_t appearance, const MathVec3& pos, uint32_t count, const uint32_t compositeIds[],
                       const uint32_t dyes[], const uint32_t tints[], HModel* model) = nullptr;
    void (*undress)(uintptr_t composite) = nullptr;
};
void AvMannequinSetWorld(const AvMannequinWorld& world);

// The number is the server's byte: 64 or more is logged and dropped (false),
// as are more than five pieces.
bool AvMannequinSet(uint32_t index, uint32_t appearance, uint32_t count, const uint32_t compositeIds[],
                    const uint32_t dyes[], const uint32_t tints[]);
// Undresses a figure; a number never used does nothing.
void AvMannequinClear(uint32_t index);
// The pose takes effect at the next AvMannequinSet.
bool AvMannequinSetPose(uint32_t index, const MathVec3& pos, MathVec2 dir);
// Appends the dressed figures within the draw range of the eye.
void AvMannequinCollectDraw(const MathVec3& eye, std::vector<HGrModel>* drawList);
void AvMannequinShutdown();

// What tests and the fuzz target read: whether the number has a record, its
// figure's model (null: undressed).
bool AvMannequinExists(uint32_t index);
HModel AvMannequinModel(uint32_t index);

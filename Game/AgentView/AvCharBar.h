// The health bar over a character: four quads (left end, filled part,
// right end, empty part) along a 27-unit strip, textured from the bar
// picture's rows (filled row 2, empty row 3) and lit by the emphasis row
// (0 plain, 1 when the character is hovered or targeted). The character
// view rewrites the vertices when the shown fraction or the emphasis moves.
//
// Game thread only.
#pragma once

#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

struct AvCharBarVertex {
    float x, y, z;
    float u0, v0;  // the bar picture
    float u1, v1;  // the emphasis picture
};

constexpr uint32_t AV_CHAR_BAR_VERTICES = 16;
constexpr uint32_t AV_CHAR_BAR_INDICES = 24;
// The vertex format: a position and two texture-coordinate pairs.
constexpr uint32_t AV_CHAR_BAR_FVF = 769;

// Where quad q starts along the bar (0..1) for the fraction.
float AvCharBarQuadStart(float fraction, uint32_t quad);
// The 16 vertices for the fraction (clamped to 0..1; NaN counts as 0).
void AvCharBarBuild(float fraction, bool emphasised, AvCharBarVertex out[AV_CHAR_BAR_VERTICES]);
// The 24 indices: two triangles per quad.
const uint16_t* AvCharBarIndices();
// Whether the shown fraction moved enough to rewrite the bar.
bool AvCharBarNeedsRewrite(float shown, float fraction);

// The pointer: one quad in the bar's plane, its two lower vertices the
// arrow's point.
constexpr uint32_t AV_CHAR_POINTER_VERTICES = 4;
// How far a vertex of the bar and of the pointer lies from its middle.
constexpr float AV_CHAR_BAR_EXTENT = 13.6f;
constexpr float AV_CHAR_POINTER_EXTENT = 8.5f;
const AvCharBarVertex* AvCharPointerVertices();

// The shared drawing resources: the bar's material (the bar picture under
// each vertex's colour and the emphasis picture) and the views' one batch
// of bars and pointers over it (AvCharBarBatch.h), made when the first bar
// is drawn and closed when the views end. Null where the device made none.
void AvCharBarInit();
void AvCharBarShutdown();
HGrMaterial AvCharBarMaterial();
// The batch, with its model made over the material on the first call.
class AvCharBarBatch;
AvCharBarBatch& AvCharBarBatchReady();
// The pointer bobs 2.5 units up and down with this phase (radians, 0..2 pi),
// advanced 8 radians a second by the draw collection.
void AvCharAdvancePhase(float dt);
float AvCharPointerPhase();
// Where the bar and the pointer hang: above the top of the character, turned
// to face the camera's ground direction.
constexpr float AV_CHAR_BAR_ABOVE = 16.0f;
constexpr float AV_CHAR_POINTER_ABOVE = 29.0f;
constexpr float AV_CHAR_POINTER_BOB = 2.5f;
constexpr float AV_CHAR_BAR_EMPHASIS_SCALE = 2.25f;
constexpr float AV_CHAR_POINTER_SCALE = 1.5f;

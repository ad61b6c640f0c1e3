// The silhouette textures of the character shadows: one render target (an
// OpenGL ES framebuffer texture) per slot of the shadow quality's groups,
// indexed across groups as AvShadowSlots hands them out, made only while
// the device renders into textures (bit 0x100000 of its capability
// metric). A character's animated model is drawn into its slot from the
// sun under white fog, so whatever its materials it leaves a flat white
// shape on black, which the shadow's ground overlay then shows.
//
// Game thread only.
#pragma once

#include "Engine/Gr/GrTypes.h"
#include "Game/AgentView/AvShadowSlots.h"
#include "Game/AgentView/AvShadowView.h"

#include <cstdint>
#include <span>
#include <vector>

constexpr uint32_t AV_SHADOW_RENDER_TARGET_CAPS = 0x100000;

// A default device exists and renders into textures.
bool AvShadowTargetsAvailable();
// Closes the textures there are and makes those of the groups.
void AvShadowTargetsBuild(std::span<const AvShadowGroup> groups);
void AvShadowTargetsClose();
// The texture of a slot index; null outside the textures made.
HGrTexture AvShadowTargetTexture(int32_t index);
uint32_t AvShadowTargetCount();
// Draws the renderer models of a figure into a slot's texture under the
// camera, cleared to black first; the models' captured transforms are the
// silhouette's afterwards (the frame captures its own before drawing).
// Inside the device's frame, which takes no other target, the drawing waits
// for AvShadowTargetFlush (the latest figure of each texture).
void AvShadowTargetDraw(int32_t index, const std::vector<HGrModel>& models, const AvShadowCamera& camera);
// Draws what waited, outside the frame; once a frame with the views' update.
void AvShadowTargetFlush();
uint32_t AvShadowTargetPending();

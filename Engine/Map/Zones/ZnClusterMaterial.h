// The ground-cover clusters' two-texture material: the atlas lit by the
// terrain's light texture and, for clusters whose pieces ask for it,
// swayed by the wind. On devices without material programs it is stored
// material data ("OMAT") of one pass whose vertex and pixel programs are
// GLSL text, with the textures {light texture, atlas}.
//
// What the programs compute:
//   sway: with s = sin(znAfs.y x (piece x, y) + znAfs.w), each vertex moves
//     by w x (znAfs.x x s.x, znAfs.x x s.y, 0), w its height weight
//     (texture set 2's y; 0 at the piece's root, 1 at its top) and
//     (piece x, y) the piece's position (texture set 1), so neighbouring
//     pieces sway out of step;
//   light: the unswayed world point (x, y) samples the light texture at
//     ((x - X0) s, (Y1 - y) s) from znLightOrigin = {X0, Y1, s, 0}, the
//     west and north edges of the cluster's terrain chunk and 1 / its side;
//   colour: c = atlas x the model colour (whose alpha is the cluster's
//     fade), lit as c x lightAmbient where the light texture's alpha is 1
//     and c x lightDiffusePlusAmbient where it is 0, then hazed like every
//     model; texels of the atlas under half alpha are not drawn, so the
//     pieces write depth where they cover.
// Game thread only.
#pragma once

#include <cstdint>
#include <vector>

// The sway constant's scale (units a vertex of weight 1 moves at most) and
// its spatial frequency (radians per unit of the piece's position).
constexpr float ZN_SWAY_AMPLITUDE = 16.0f;
constexpr float ZN_SWAY_FREQUENCY = 0.2f;

// Names of the constants the programs read besides the renderer's own.
constexpr const char* ZN_CONST_SWAY = "znAfs";               // {amplitude, frequency, 0, phase}
constexpr const char* ZN_CONST_LIGHT_ORIGIN = "znLightOrigin";  // {X0, Y1, 1 / side, 0}, per cluster

// The texture-generation word the clusters' merged models are made with:
// set 1 the piece's position, set 2 the height weight.
constexpr uint32_t ZN_CLUSTER_TEX_GEN = 0x310;

// The stored material data, with or without the sway.
const std::vector<uint8_t>& ZnClusterMaterialData(bool sway);

// A small scene drawn through the whole renderer: builder shapes (a box, a
// disc, a cylinder and a quad) as graphics models with a lit material, under
// one directional and two omni lights, seen by a perspective camera. The
// scene program writes the picture to a file; its test compares it with a
// stored reference picture.
#pragma once

#include "Engine/Gr/GrTypes.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t SCENE_VIEW_WIDTH = 160;
constexpr uint32_t SCENE_VIEW_HEIGHT = 120;

// Draws the scene on the device at width x height and reads it back as
// A8R8G8B8 pixels, top row first.
void SceneViewRender(HGrDevice device, uint32_t width, uint32_t height, std::vector<uint32_t>* pixels);

// Two triangles of one geoset in two vertex groups, each placed by its own
// part transform, drawn with the device's skinning (cpuSkinned false) or
// skinned beforehand by the renderer's vertex converter and drawn as plain
// vertices (cpuSkinned true); both pictures should match.
void SceneViewRenderSkinned(HGrDevice device, uint32_t width, uint32_t height, bool cpuSkinned,
                            std::vector<uint32_t>* pixels);

// A model instance with a child linked at one of its action points, placed
// at the origin, playing its first sequence and updated for a number of
// frames of a fixed model-clock step, then drawn under the same camera and
// lights as the small scene. Models are named by path or file-id path and
// read from the default archive; false (nothing drawn) when the model is not
// ready. The same arguments always give the same picture.
struct SceneViewModelScene {
    std::u16string model;
    std::u16string child;  // empty: none
    uint32_t childKey = 0;
    uint32_t frames = 120;
    float step = 1.0f / 60;
};
bool SceneViewRenderModel(HGrDevice device, uint32_t width, uint32_t height, const SceneViewModelScene& scene,
                          std::vector<uint32_t>* pixels);

// A picture as a binary PPM (P6), and back; false on a file that is not one
// of width x height.
bool SceneViewWritePpm(const std::string& path, uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels);
bool SceneViewReadPpm(const std::string& path, uint32_t width, uint32_t height, std::vector<uint32_t>* pixels);

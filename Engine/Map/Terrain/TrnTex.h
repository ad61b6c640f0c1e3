// The terrain's texture manager: the light parameters (ambient, diffuse,
// sun elevation and direction, shadow colour, shine), the texture quality and
// mode, and the terrain's tile file names. The import hands it the payload's
// light values and the map's texture path list; the texturing and lighting
// work reads them.
#pragma once

#include "Base/Rtl/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct TrnTexWork;
struct HandleRec;

// What the ground's materials show.
enum TrnDisplayMode : uint32_t {
    TRN_DISPLAY_NORMAL = 0,
    TRN_DISPLAY_OVERLAY = 1,     // the overlay texture over the ground (the map's path map)
    TRN_DISPLAY_SHINE_UNLIT = 2, // unlit where the shine would apply
    TRN_DISPLAY_UNLIT = 3,       // the ground textures without the light map
    TRN_DISPLAY_DATA = 4,        // built-in data materials
    TRN_DISPLAY_MODES = 5,
};

struct TrnShine {
    float strength = 0;
    float scale = 0;
    float normalScale = 0;
    float height = 0;
};

struct TrnTexMgr {
    float ambient = 0.55f;
    float diffuse = 0.7f;
    float elevation = 0.6981317f;                         // 40 degrees
    MathVec3 lightDir = {0.7660444f, 0.0f, 0.6427876f};  // (cos a, 0, sin a)
    uint32_t shadowColor = 0;                             // the same 5-6-5 colour in both halves
    TrnShine shine;
    std::u16string shineTexture;
    uint32_t quality = 0;
    bool altMode = false;
    std::vector<std::u16string> tiles;
    // The tile records, loaded at the first texture task; a map loaded by
    // file id (every map the client downloads) names its tiles by file id.
    bool tileFileIdsOnly = true;
    uint32_t m_displayMode = TRN_DISPLAY_NORMAL;
    // The material variants' test words (TrnTexMaterial.h): each variant is
    // tried on the device once, and its outcome kept for the terrain's life.
    uint32_t variantTest[3] = {1, 1, 1};
    HandleRec* m_overlayTexture = nullptr;  // a duplicate the manager holds
    // The texture task's working state (tile records, corner order, shadow
    // bitmap, light buffer, images in progress); made at its first step.
    std::shared_ptr<TrnTexWork> work;
};

void TrnTexInit(TrnTexMgr* tex);
void TrnTexFree(TrnTexMgr* tex);
void TrnTexSetAmbient(TrnTexMgr* tex, float ambient);
void TrnTexSetDiffuse(TrnTexMgr* tex, float diffuse);
// Elevation a in radians; the light direction becomes (cos a, 0, sin a).
void TrnTexSetLightAngle(TrnTexMgr* tex, float a);
void TrnTexSetShadowColor565(TrnTexMgr* tex, uint16_t c565);
// The shadow colour from a 0xRRGGBB colour, dimmed so that its brightest
// channel is at most 0.15.
void TrnTexSetShadowColorRgb(TrnTexMgr* tex, uint32_t bgr);
void TrnTexSetAltMode(TrnTexMgr* tex, bool alt);
// The shine parameters and the shine texture's file name (empty: none).
void TrnTexSetShine(TrnTexMgr* tex, const std::u16string& textureName, const TrnShine& shine);
void TrnTexSetTiles(TrnTexMgr* tex, std::vector<std::u16string> names);

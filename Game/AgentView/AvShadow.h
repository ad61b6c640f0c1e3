// Character shadows: a ground overlay under each character view, darkened
// by the map's light and faded with the camera's distance and by the
// character view's own fades (a death fades the shadow out). The shadow
// quality (0 to 4, from the preferences) sets how far shadows reach and how
// many silhouette textures there are (AvShadowSlots): the shadows nearest
// the focus hold one, and their model is drawn into it from the sun each
// frame (AvShadowTarget); the others, characters too big for a texture,
// and every shadow while the device has no render targets, are round blobs.
//
// Shadows are drawn only while switched on (AvShadowSetEnabled): the client
// switches them on as it installs the views; tests of other things leave
// them off.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Model/MdlInst.h"
#include "Game/AgentView/AvWorld.h"

#include <cstdint>

constexpr uint32_t AV_SHADOW_QUALITIES = 5;
constexpr uint32_t AV_SHADOW_DEFAULT_QUALITY = 3;
constexpr float AV_SHADOW_FADE_START = 1000.0f;
constexpr float AV_SHADOW_DISTANCE = 1500.0f;
constexpr float AV_SHADOW_DISTANCE_HIGH = 2500.0f;  // at quality 4
constexpr float AV_SHADOW_MAX_DARKNESS = 0.75f;
constexpr float AV_SHADOW_BLOB_MAX_SIZE = 150.0f;
constexpr uint32_t AV_OVERLAY_ART_SHADOW = 3;  // the blob texture (AvWorld::overlayCreate)
constexpr uint32_t AV_SHADOW_BLOB_TEXTURE_FILE = 9087;

// The map's light as the shadows read it: the light's colour and intensity
// factor, the shadow's offset and colour.
struct AvShadowLight {
    uint8_t r = 255, g = 255, b = 255;
    float intensity = 1.0f;
    float shadowOffset = 0.0f;
    uint8_t shadowR = 255, shadowG = 255, shadowB = 255;
};

// The quality is the preferences file's value: above 4 is logged and taken
// as 4.
void AvShadowSetQuality(uint32_t quality);
uint32_t AvShadowGetQuality();
// Where shadows end: 2500 at quality 4, else 1500.
float AvShadowDistanceMax();
// 1 up to 1000 from the camera, then falling to 0 at the shadow distance.
float AvShadowFade(float cameraDistance);
// The overlay colour of a light at a fade (ARGB, alpha 255): per channel
// (255 - shadow colour x darkness) x fade, the darkness at most 0.75.
uint32_t AvShadowColor(const AvShadowLight& light, float fade);

void AvShadowSetEnabled(bool on);
bool AvShadowEnabled();

// Module start and end, with the agent views: the silhouette textures of
// the quality are made when the device renders into textures (again at
// each start, so a device made later is taken up) and closed at the end.
void AvShadowInit();
void AvShadowShutdown();
// Once a frame before the views draw: the silhouettes go to the shadows
// nearest the focus point (a swap fades over a quarter second out and in).
void AvShadowSortAndAssign(const MathVec3& focus);
// Once a frame with the views' update: the swap's fades advance.
void AvShadowFrameStep(float dt);

struct AvShadow;
// Null while shadows are off or the world makes no overlay.
AvShadow* AvShadowCreate(HModel model, const MathVec3& pos, bool priority);
// Per frame from the character view: cameraDistance is the view's distance
// from the camera; *drawn tells whether the shadow animated the model
// itself (a silhouette), so the view must not advance it again.
void AvShadowUpdate(AvShadow* shadow, HModel model, const MathVec3& pos, uint32_t plane, float dt,
                    float cameraDistance, bool* drawn);
// Fades the shadow out over the seconds (0: the fade stops, fully shown).
void AvShadowSetFadeRate(AvShadow* shadow, float seconds);
void AvShadowClose(AvShadow* shadow);

// What tests read: the shadow's overlay, its last colour and size.
AvOverlay AvShadowGetOverlay(const AvShadow* shadow);
uint32_t AvShadowGetColor(const AvShadow* shadow);
float AvShadowGetSize(const AvShadow* shadow);
// The silhouette texture index the overlay shows, -1 for a blob.
int32_t AvShadowGetTexIndex(const AvShadow* shadow);
// Shadows holding a silhouette texture.
uint32_t AvShadowSilhouettes();

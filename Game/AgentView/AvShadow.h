// Character shadows: a ground overlay under each character view, darkened
// by the map's light and faded with the camera's distance and by the
// character view's own fades (a death fades the shadow out). The shadow
// quality (0 to 4, from the preferences) sets how far shadows reach. Every
// shadow here is a round blob; characters too wide for a silhouette never
// get more than one.
//
// Shadows are drawn only while switched on (AvShadowSetEnabled); the client
// leaves them off for now.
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

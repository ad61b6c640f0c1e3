// Impostors: far away, an instance whose skeleton asks for it is drawn as
// one textured quad showing a picture of the model, taken from the side the
// camera looks at. An impostor picks one of 8 pictures by the direction from
// the camera; pictures are shared by every instance of the same geometry and
// skeleton facing into the same one of 8 directions (a target set), live in
// render-target sheets and are rendered when first asked for. Between the
// model and its impostor an instance cross-fades over 1.5 s of model time.
//
// The sheets (MdlImpostorSheet.cpp) are made when the user interface starts
// on a device that reports the impostor capability (metric 19 bit
// 0x200000); without them no impostor is drawn.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrTypes.h"

#include <cstdint>

struct ModelGeometry;
struct ModelSkeleton;

constexpr uint32_t MODEL_IMPOSTOR_ANGLES = 8;
constexpr int32_t MDL_IMPOSTOR_FULL_FADE = 150000;  // 1.5 s
constexpr uint32_t MDL_IMPOSTOR_CAPABILITY = 0x200000;

enum : uint32_t {
    MDL_IMPOSTOR_NO_NEAR = 0x1,   // never drawn nearer than its distance
    MDL_IMPOSTOR_FROZEN = 0x2,    // the fade does not move, no request counts
};

uint32_t ImpostorCreate(ModelGeometry* geometry, ModelSkeleton* skeleton, const MathVec3& position,
                        const MathVec3& forward, const MathVec3& up, uint32_t angles, uint32_t flags);
void ImpostorDestroy(uint32_t id);
void ImpostorMove(uint32_t id, const MathVec3& position, const MathVec3& forward, const MathVec3& up);
// Whether the impostor can be drawn now; *requested is set when it was asked
// for.
int ImpostorUpdate(uint32_t id, const MathVec3& eye, float distanceSquared, int32_t time, uint32_t flags,
                   uint32_t* requested);
int32_t ImpostorGetFade(uint32_t id);
HGrModel ImpostorGetModel(uint32_t id);
// Splits the alpha between impostor and model: *modelAlpha receives the
// model's share; 1 once the impostor has fully faded in.
int ImpostorSplitAlpha(uint32_t id, float alpha, uint32_t* modelAlpha);
void ImpostorSetTransform(uint32_t id, const float basis[3][4], const float direction[2], float scale);
int ImpostorsEnabled();

// Sheets and pictures.
void ImpostorStartup(uint32_t sheetCount, uint32_t width, uint32_t height);
void ImpostorShutdown();
void ImpostorTick(int32_t now);

// The 45-degree sector (0 to 7) of a horizontal direction.
uint32_t ImpostorDirectionClass(float x, float y);
// The picture size of a skeleton's bounds of axis 0.
void ImpostorPictureSize(float radius, float top, float bottom, uint32_t* width, uint32_t* height);

// What tests look at: an impostor's target set, the set's reference count,
// whether the set's picture of an angle holds sheet space, and how many
// pictures were rendered since start-up.
uint32_t ImpostorGetTargetSet(uint32_t id);
uint32_t ImpostorTargetSetCount(uint32_t targetId);
bool ImpostorTargetAvailable(uint32_t targetId, uint32_t angle);
uint32_t ImpostorRenderCount();

// Transform stacks and the camera snapshot. The renderer keeps five global
// stacks of matrices with push levels: projection, view, world, texture and
// perturbation. Callers compose a transform by pushing a level, multiplying
// the top by translations, scales or projections, drawing or capturing the
// top, and popping. The projection stack has a hidden sixth stack kept in
// step with the inverse of each operation, so unprojection never inverts a
// projection.
//
// Draw commands carry no matrices: the view and projection tops are frozen
// into a counted snapshot with a device-object id (type 3), which models
// hold while they are drawn under it; the back-ends fetch the camera by
// that id. Any change of stack 0 or 1 lets go of the current snapshot, so
// the next capture makes a new one.
//
// This holds what the user interface draws with: identity, push and pop,
// set, translate, scale, rectangle mappings and perspectives.
//
// Game thread only.
#pragma once

#include "Base/Rtl/Math.h"
#include "Engine/Gr/GrMatrix.h"

#include <cstdint>

enum : uint32_t {
    GR_TRANSFORM_PROJECTION = 0,
    GR_TRANSFORM_VIEW = 1,
    GR_TRANSFORM_WORLD = 2,
    GR_TRANSFORM_TEXTURE = 3,
    GR_TRANSFORM_PERTURB = 4,
    GR_TRANSFORMS = 5,
};

// What extent of the view a field of view spans.
enum : uint32_t {
    GR_PERSPECTIVE_DIAGONAL = 0,  // the diagonal of a view of aspect at most 16:9
    GR_PERSPECTIVE_HORIZONTAL = 1,
    GR_PERSPECTIVE_VERTICAL = 2,
};

// A projection with no perspective divide (its device depth is z / depth).
constexpr uint32_t GR_MATRIX_ORTHOGRAPHIC = 0x10;

constexpr uint32_t GR_TRANSFORM_PUSH_LEVELS = 30;
constexpr uint32_t GR_TRANSFORM_SLOTS = 96;

// Discards what the current level accumulated: its top becomes the identity.
void GrTransformIdentity(uint32_t stack);
void GrTransformPush(uint32_t stack);
// Leaves count (> 0) levels; the top is what it was when the lowest of them
// was entered.
void GrTransformPop(uint32_t stack, uint32_t count);
const GrMatrix* GrTransformGetMatrix(uint32_t stack);
// The current level's top becomes a copy of the matrix (flags included).
void GrTransformSetMatrix(uint32_t stack, const GrMatrix& matrix);
// top = top x the factor (the factor acts on points first).
void GrTransformTranslate(uint32_t stack, MathVec3 offset);
void GrTransformScale(uint32_t stack, MathVec3 scale);
void GrTransformScaleTranslate(uint32_t stack, MathVec3 scale, MathVec3 offset);
// A perspective whose view window at distance far is the rectangle; the
// near plane is at far / 1024. Not on the view stack.
void GrTransformProjectRect(uint32_t stack, const MathRect& rect, float farDistance);
// A perspective from a field of view (radians) of the type's extent.
void GrTransformPerspective(uint32_t stack, float fov, float farDistance, float aspect, uint32_t type);
// The field of view of the same view measured along another extent.
float GrPerspectiveConvertFov(float fov, float aspect, uint32_t fromType, uint32_t toType);
// The world point under projection point (x, y) (each -1 .. 1) on the near
// plane (farPlane false) or the far plane.
MathVec3 GrTransformUnproject(float x, float y, bool farPlane);

// Device forms: 4 x 4 row-vector matrices (p' = p x D). A perspective
// projection's depth runs from 0 on the near plane to just below 1 on the
// far plane.
void GrMatrixToDevice(const GrMatrix& matrix, float out[16]);
void GrMatrixProjectionToDevice(const GrMatrix& projection, float out[16]);

// The camera snapshot --------------------------------------------------------------

class CGrTransSnapshot;
// The current snapshot, made from the view and projection tops when there
// is none; no reference is added for the caller.
CGrTransSnapshot* GrTransGetCurrent();
uint32_t GrTransGetId(const CGrTransSnapshot* snapshot);
void GrTransAddRef(CGrTransSnapshot* snapshot);
// The last reference frees the snapshot's id on every device.
void GrTransRelease(CGrTransSnapshot* snapshot);  // null is ignored
// Lets go of the current snapshot.
void GrTransShutdown();
uint32_t GrTransLiveCount();

// Back-end callback: the device forms of a snapshot's view and projection
// and the eye in world space. An id that names no live snapshot (one let go
// of after its draws were queued) gives identities.
void GrTransDdiGetCamera(uint32_t snapshotId, float view[16], float projection[16], float eye[3]);

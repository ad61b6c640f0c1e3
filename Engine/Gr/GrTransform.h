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
#include "Engine/Gr/GrBound.h"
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

// Reverts count levels: with 1 the current level returns to the matrix it
// started from and stays current; with 2 it also leaves the level.
void GrTransformRestore(uint32_t stack, uint32_t count);
// top = top x rows (a rotation basis with translation; rigid on stack 0).
void GrTransformMultiplyBasis(uint32_t stack, const GrMatrixRow row0, const GrMatrixRow row1,
                              const GrMatrixRow row2);
void GrTransformScaleUniform(uint32_t stack, float scale);
// Rotation by angle (radians) about a unit axis.
void GrTransformRotate(uint32_t stack, float angle, MathVec3 axis);
// Removes translation (1), rotation (2) and/or scale (4) from the top.
void GrTransformStrip(uint32_t stack, uint32_t parts);
// top = top x inverse(view top); the view may not be non-uniformly scaled.
void GrTransformMultiplyViewInverse(uint32_t stack);
// Pops one level; the new top is inverse(old top) x the matrix saved when
// the popped level was entered: the lower level's top relative to the local
// matrix the popped level held.
void GrTransformPopInverse(uint32_t stack);
// Transforms points or directions in place by the top or by its inverse
// (the inverse of a rotation with uniform scale; on stack 0 the hidden
// inverse).
void GrTransformPoints(uint32_t stack, bool inverse, uint32_t count, MathVec3 points[]);
void GrTransformVectors(uint32_t stack, bool inverse, uint32_t count, MathVec3 vectors[]);

// Cameras and projections ------------------------------------------------------------

// top = top x the view from eye towards target with the unit up vector.
void GrTransformLookAt(uint32_t stack, MathVec3 eye, MathVec3 target, MathVec3 up);
// top = top x the orthographic projection of the rect with the depth.
void GrTransformOrtho(uint32_t stack, const MathRect& rect, float depth);
// top = top x the 2-D mapping of the source rect onto the target rect; with
// perspective the offset scales with depth. Not on the view stack.
void GrTransformMapRect(uint32_t stack, const MathRect& source, const MathRect& target, MathVec2 offset,
                        MathVec2 scale, bool perspective);
// As GrTransformPerspective with the current device's aspect.
void GrTransformPerspectiveDevice(uint32_t stack, float fov, float farDistance, uint32_t type);
// The tangents of the projection's half angles (x, y).
MathVec2 GrTransGetFovTangents();
// The projection point (x/w, y/w) of a world point.
MathVec2 GrTransformProjectPoint(MathVec3 point);
// Each (x, y, z, w) row vector becomes itself x the device projection.
void GrTransformProjectPoints4(uint32_t count, float (*points)[4]);
// The unit world direction through projection point (x, y).
MathVec3 GrTransformScreenDirection(float x, float y);
// Device forms of the view and projection tops.
void GrTransGetDeviceMatrices(float view[16], float projection[16]);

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
// The live snapshot of an id, or null.
CGrTransSnapshot* GrTransFind(uint32_t snapshotId);
void GrTransAddRef(CGrTransSnapshot* snapshot);
// The current snapshot with a reference for the caller, to be set again
// later with GrTransSetCamera. Others now hold it: occluders added while it
// is current go to a copy of its own.
CGrTransSnapshot* GrTransHoldCurrent();
// Sets the camera of a held snapshot again: the view and projection tops
// become the snapshot's matrices (at the base of their push levels) and the
// snapshot is the current one, with no matrix product, lookup or frustum
// worked out (the frame system sets the same camera for a viewport in
// every render step). The current snapshot borrows the caller's hold, which
// must be let go of with GrTransReleaseHeld.
void GrTransSetCamera(CGrTransSnapshot* snapshot);
// Lets go of a hold from GrTransHoldCurrent; when the snapshot is the
// current one through GrTransSetCamera the reference passes to it.
void GrTransReleaseHeld(CGrTransSnapshot* snapshot);  // null is ignored
// The last reference frees the snapshot's id on every device.
void GrTransRelease(CGrTransSnapshot* snapshot);  // null is ignored
// The snapshot's world-space frustum: planes 0 left, 1 bottom, 2 right,
// 3 top, 4 far (normals outward) and corners (0 the eye, or the centre of the
// near rectangle of an orthographic projection; 1-4 the far corners).
void GrTransGetFrustum(const CGrTransSnapshot* snapshot, const GrPlane** planes, const MathVec3** corners);
// What GrBoundTestFrustum needs.
void GrTransGetCullInfo(const CGrTransSnapshot* snapshot, uint32_t* id, const GrPlane** planes,
                        float* depthRange, uint32_t* occluderPlaneCount, const GrPlane** occluderPlanes);
const GrMatrix* GrTransGetView(const CGrTransSnapshot* snapshot);
const GrMatrix* GrTransGetProjection(const CGrTransSnapshot* snapshot);
// Replaces the current snapshot's occluders by five planes per quad (four
// consecutive points each): the quad's plane facing the eye and its four
// sides through the eye.
void GrTransAddOccluders(uint32_t count, const MathVec3 quads[]);
// Lets go of the current snapshot.
void GrTransShutdown();
uint32_t GrTransLiveCount();

// Back-end callback: the device forms of a snapshot's view and projection
// and the eye in world space. An id that names no live snapshot (one let go
// of after its draws were queued) gives identities.
void GrTransDdiGetCamera(uint32_t snapshotId, float view[16], float projection[16], float eye[3]);

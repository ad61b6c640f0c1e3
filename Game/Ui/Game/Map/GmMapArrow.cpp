// The player's arrow on the map windows (see GmMapArrow.h).
#include "Game/Ui/Game/Map/GmMapArrow.h"

#include "Base/Rtl/FileId.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrFvf.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTexture.h"
#include "Engine/Gr/GrTextureFile.h"
#include "Engine/Gr/GrTransform.h"
#include "Game/Ui/Game/Map/GmMapHelpers.h"
#include "Game/Ui/Game/Map/GmMapWindowLayer.h"

#include <algorithm>
#include <cmath>

// Scales the x and y part of the look vector to length 1, so (3, 4, -5) gives (0.6, 0.8). A NaN
// length fails the comparison and an infinite one fails isfinite, so both end in (0, 1) like a
// vertical look.
MathVec2 GmMapArrowHeading(const MathVec3& look) {
    const float len = std::sqrt(look.x * look.x + look.y * look.y);
    return len > 1e-6f && std::isfinite(len) ? MathVec2{look.x / len, look.y / len} : MathVec2{0, 1};
}

GmMapArrow::GmMapArrow(uint32_t fileId) {
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(fileId, path);
    HGrTexture texture = GrTextureCreateFromFile(path, 0x10);
    const uint32_t op = 7, texFlags = 0x192;
    HGrMaterial material = GrMaterialCreate(1, &texture, &op, &texFlags, nullptr, nullptr, 0x20003E0, 0);
    if (texture)
        GrTextureClose(texture);
    // The picture's outer texel is left out so that its edge does not
    // bleed in from the neighbouring side.
    const float t0 = 1.0f / 64, t1 = 63.0f / 64;
    // The origin is the player's point and the pivot of the turn: y runs from -11.5 to 20.5, 32
    // units in all, with the tip on +y. Texture v grows downward, so the upper vertices take t0.
    const GmMapVertexUv vertices[4] = {
        {-16, 20.5f, 0, t0, t0}, {16, 20.5f, 0, t1, t0}, {-16, -11.5f, 0, t0, t1}, {16, -11.5f, 0, t1, t1}};
    const uint16_t indices[6] = {0, 1, 2, 2, 1, 3};
    HGrGeoset geoset = GrGeosetCreate(4, GR_FVF_POSITION | GR_FVF_TEXCOORD0, vertices, 6, indices, 0);
    const HandleRec* geometry = HandleRecOf(geoset);
    // The model needs both parts. Its handle is the one kept; those of the geoset and material are
    // closed below whether or not it was made.
    m_model = geoset && material ? GrModelCreate(1, &geometry, &material, nullptr, nullptr) : nullptr;
    if (geoset)
        GrGeosetClose(geoset);
    if (material)
        GrMaterialClose(material);
}

GmMapArrow::~GmMapArrow() {
    if (m_model)
        GrModelClose(m_model);
}

// Stores the placement on the model for later Draw calls, so a changed point, heading or zoom
// needs a new call. Heading (1, 0) gives atan2(-1, 0), a quarter turn clockwise from +y to +x.
void GmMapArrow::Place(MathVec2 at, MathVec2 heading, float unitsPerFrameUnit) {
    if (!m_model)
        return;
    const float ux = heading.x, uy = heading.y;
    GrTransformPush(GR_TRANSFORM_WORLD);
    GrTransformIdentity(GR_TRANSFORM_WORLD);
    GrTransformTranslate(GR_TRANSFORM_WORLD, {at.x, -at.y, 0});
    // The tip (+y) turns to (ux, uy), the side (+x) to (uy, -ux).
    GrTransformRotate(GR_TRANSFORM_WORLD, std::atan2(-ux, uy), {0, 0, 1});
    // Vertices are in frame units. At zoom 2 a frame unit shows 0.5 map units, so the picture
    // spans 16 map units and still appears 32 wide.
    GrTransformScaleUniform(GR_TRANSFORM_WORLD, unitsPerFrameUnit);
    GrModelSetTransform(m_model, 0);
    GrTransformPop(GR_TRANSFORM_WORLD, 1);
}

void GmMapArrow::Draw(HGrDevice device, const MathRect& visible, float alpha) {
    // The negated comparisons also turn away NaN, and an empty rectangle would give the projection
    // no width or height.
    if (!m_model || !(alpha > 0) || !(visible.x1 > visible.x0 && visible.y1 > visible.y0))
        return;
    GrModelSetAlpha(m_model, uint32_t(std::min(alpha, 1.0f) * 255));
    // Map units across the frame, models at (x, -y).
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    // Moves the rectangle's lower left corner to the origin. With {400, 325, 600, 475}, map point
    // (500, 400) stands at (500, -400) and lands on (100, 75), the middle of 200 x 150.
    GrTransformTranslate(GR_TRANSFORM_VIEW, {-visible.x0, visible.y1, 0});
    GrTransformPush(GR_TRANSFORM_PROJECTION);
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformOrtho(GR_TRANSFORM_PROJECTION, {0, 0, visible.x1 - visible.x0, visible.y1 - visible.y0}, 1);
    GmMapWindowDrawModels(device, 1, &m_model);
    GrTransformPop(GR_TRANSFORM_PROJECTION, 1);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
}

// hm_terrain_view's drawing (see TerrainViewScene.h).
#include "Tools/TerrainView/Main/TerrainViewScene.h"

#include "Base/Rtl/TArray.h"
#include "Engine/Gr/GrDev.h"
#include "Engine/Gr/GrDraw.h"
#include "Engine/Gr/GrLight.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTransform.h"
#include "Engine/Map/Terrain/TrnUpdate.h"

TerrainViewLight TerrainViewLightCreate() {
    TerrainViewLight light;
    light.zone = GrLightZoneCreate(GR_LIGHTZONE_NO_DEFAULT);
    const uint8_t sunColour[3] = {255, 244, 228};
    light.sun = GrLightCreate(light.zone, GR_LIGHT_DIRECTIONAL, sunColour, 0.9f);
    GrLightSetDirection(light.sun, {0.55f, 0.35f, 0.76f}, false);
    return light;
}

void TerrainViewLightClose(const TerrainViewLight& light) {
    GrLightClose(light.sun);
    GrLightZoneClose(light.zone);
}

uint32_t TerrainViewDraw(HGrDevice device, TrnTerrain* terrain, const TerrainViewLight& light,
                         const TerrainViewCamera& camera, uint32_t width, uint32_t height,
                         const std::vector<HGrModel>& overlays) {
    // The projection and the look-at multiply onto the stacks' tops.
    GrTransformIdentity(GR_TRANSFORM_PROJECTION);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformPerspective(GR_TRANSFORM_PROJECTION, 1.0f, 60000, float(width) / float(height),
                           GR_PERSPECTIVE_VERTICAL);
    GrTransformLookAt(GR_TRANSFORM_VIEW, camera.eye, camera.target, {0, 0, -1});
    TArray<HGrModel> models;
    TrnGetModels(terrain, nullptr, 1, &models);
    const uint32_t chunks = models.Count();
    GrModelSetLightZone(chunks, models.Ptr(), light.zone);
    for (HGrModel overlay : overlays)
        models.Add(overlay);
    for (uint32_t i = 0; i < models.Count(); ++i)
        GrModelCaptureTransform(models[i]);
    GrDevClear(device, DDI_CLEAR_COLOR | DDI_CLEAR_DEPTH, 0xFF405068);
    GrDevDrawModels(device, models.Count(), models.Ptr(), 0);
    GrDevFlush(device);
    return chunks;
}

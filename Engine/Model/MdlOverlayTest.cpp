// Overlay models: hulls of planes, path walls and outlines, and the kinds an
// instance shows (lights only when it has some, bounds, sounds, normals).
#include "Engine/Model/MdlOverlay.h"

#include "Engine/Gr/GrModelScene.h"
#include "Engine/Model/MdlInstInt.h"
#include "Engine/Model/MdlInstTestUtil.h"

#include <gtest/gtest.h>

namespace {

class MdlOverlayTest : public MdlInstTest {};

TEST_F(MdlOverlayTest, TheSixPlanesOfACubeGiveSixQuads) {
    const std::array<float, 4> cube[6] = {{1, 0, 0, -0.5f}, {-1, 0, 0, -0.5f}, {0, 1, 0, -0.5f},
                                          {0, -1, 0, -0.5f}, {0, 0, 1, -0.5f}, {0, 0, -1, -0.5f}};
    HGrGeoset hull = ModelBuildHullGeoset(6, cube);
    ASSERT_TRUE(hull);
    const IGrGeoset* g = GrGeosetLookup(hull);
    EXPECT_EQ(IGrGeosetGetVertexCount(g), 24u);
    EXPECT_EQ(IGrGeosetGetIndexCount(g), 36u);
    GrGeosetClose(hull);
    // Clipping: a square half behind a plane keeps its front half.
    std::vector<MathVec3> square = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    const float plane[4] = {1, 0, 0, 0};
    ModelClipPolygon(&square, plane);
    ASSERT_EQ(square.size(), 4u);
    for (const MathVec3& p : square)
        EXPECT_GE(p.x, 0.0f);
    const float away[4] = {1, 0, 0, -5};
    ModelClipPolygon(&square, away);
    EXPECT_TRUE(square.empty());
}

TEST_F(MdlOverlayTest, APathOfThreePointsHasTwoWallsAndASinglePointASquare) {
    const std::vector<MdlPathPoint> points = {
        {0, 0, {0, 0, 0}}, {0, 0, {10, 0, 0}}, {MODEL_FLAG_COLLISION_END, 0, {10, 10, 0}},
        {MODEL_FLAG_SINGLE_POINT, 1, {50, 50, 0}}};
    HGrGeoset walls[2] = {}, outlines[3] = {};
    ModelBuildPathWalls(points, walls);
    ASSERT_TRUE(walls[0]);
    EXPECT_EQ(walls[1], nullptr);
    EXPECT_EQ(IGrGeosetGetIndexCount(GrGeosetLookup(walls[0])), 12u);
    ModelBuildPathOutlines(points, outlines);
    ASSERT_TRUE(outlines[0] && outlines[2]);
    EXPECT_EQ(outlines[1], nullptr);
    EXPECT_EQ(IGrGeosetGetVertexCount(GrGeosetLookup(outlines[2])), 4u);
    for (HGrGeoset g : {walls[0], outlines[0], outlines[2]})
        GrGeosetClose(g);
}

TEST_F(MdlOverlayTest, KindsTheInstanceShows) {
    const std::u16string arm = Store("inst_arm"), sword = Store("inst_sword");
    HModel a = ModelCreate(arm.c_str(), {0, 0, 0}, MODEL_CREATE_NO_SOUNDS, nullptr);
    HModel s = ModelCreateSimple(sword.c_str(), {0, 0, 0});
    ModelSetOverlayKind(s, MODEL_OVERLAY_LIGHTS);  // the sword has no light
    EXPECT_EQ(ModelGetOverlayModel(s), nullptr);
    ModelSetOverlayKind(a, MODEL_OVERLAY_LIGHTS);
    EXPECT_TRUE(ModelGetOverlayModel(a));
    // The sword's bounds: radius 1, top 6, bottom 0: z from -6 to 0.
    ModelSetOverlayKind(s, MODEL_OVERLAY_BOUNDS_0);
    ASSERT_TRUE(ModelGetOverlayModel(s));
    const GrBound b = GrModelGetSubmodelBound(ModelGetOverlayModel(s), 0);
    EXPECT_NEAR(b.m_center.z, -3.0f, 1e-3f);
    // Three sound events: a box and a ring each.
    ModelSetOverlayKind(a, MODEL_OVERLAY_SOUNDS);
    EXPECT_EQ(GrModelGetSubmodelCount(ModelGetOverlayModel(a)), 6u);
    // Normals follow the bones; the overlay is drawn with the model.
    ModelSetOverlayKind(a, MODEL_OVERLAY_NORMALS);
    EXPECT_TRUE(ModelGetFlags(a) & MODEL_FLAG_OVERLAY_BONES);
    EXPECT_EQ(GrModelGetSubmodelCount(ModelGetOverlayModel(a)), 3u);  // two geosets, the cloud
    const std::vector<HGrModel> list = Update(a, 0.02f);
    EXPECT_EQ(list.size(), 2u);
    ModelSetOverlayKind(a, MODEL_OVERLAY_NONE);
    EXPECT_EQ(ModelGetOverlayModel(a), nullptr);
    EXPECT_FALSE(ModelGetFlags(a) & MODEL_FLAG_OVERLAY_BONES);
    ModelClose(a);
    ModelClose(s);
}

}  // namespace

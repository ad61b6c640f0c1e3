// Decals: sizes, layer validation, what is rebuilt and drawn, the clock,
// the animation's values, and handles that outlive their map.
#include "Engine/Map/MapOverlay.h"

#include "Engine/Map/Map.h"
#include "Engine/Map/MapFrame.h"
#include "Engine/Map/Terrain/TrnQuery.h"
#include "Engine/Map/Terrain/TrnTerrain.h"

#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrGeoset.h"
#include "Engine/Gr/GrTransform.h"

#include "Base/Rtl/LogTestUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// Exercises decals through their handles: a test makes an overlay, changes it with the setters,
// runs a frame with Gather, then reads the stored state through MapOverlayLookup. The fixture
// gives each test a new map and swaps the ground queries for two stubs that find no ground and
// count their calls in g_queries, so a rebuild can be seen without real terrain.
// DecalsLieOnTheTerrain puts the normal ground source back. The view, texture matrix and layer
// checks are tested by calling their functions directly.
int g_queries = 0;

// Stands in for the query around a circle. It leaves its outputs untouched and reports that
// nothing was found, so a rebuild costs one counted call and yields no geometry.
bool NoGround(MathVec2, float, uint32_t*, HGrGeoset*) {
    ++g_queries;
    return false;
}

bool NoGroundQuad(const MathVec2*, uint32_t*, HGrGeoset*) {
    ++g_queries;
    return false;
}

// Overlays belong to the current map, so the map comes first in SetUp and goes last in TearDown.
class MapOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));
        const MapOverlayGeometrySource source = {NoGround, NoGroundQuad};
        MapOverlaySetGeometrySource(&source);
        // The counter is shared by the whole program, so calls left over from an earlier test must
        // not count in this one.
        g_queries = 0;
        const uint32_t white = 0xFFFFFFFF;
        m_texture = GrBuildSolidColorTexture(&white);
    }
    void TearDown() override {
        GrTextureClose(m_texture);
        // Null selects the normal ground source again; otherwise the stubs would stay installed
        // for tests that follow.
        MapOverlaySetGeometrySource(nullptr);
        MapDestroy();
    }
    // The texture array has two entries, so layers may be at most 2. Null flags leave the layers
    // without animation.
    HMapOverlay Circle(float r, uint32_t layers = 1, const uint32_t* flags = nullptr) {
        const HGrTexture textures[2] = {m_texture, m_texture};
        return MapOverlayCreateRadius(r, layers, textures, flags);
    }
    // Runs one frame of dt on the current map's overlays. A new map's overlays pointer stays null
    // until an overlay is made, so create one before calling this.
    void Gather(float dt, TArray<HGrModel>* models = nullptr) {
        TArray<HGrModel> local;
        MapOverlaysGather(MapGetCurrent()->overlays, dt, models ? models : &local);
    }
    HGrTexture m_texture = nullptr;
};

TEST_F(MapOverlayTest, SmallCirclesAndThinRectanglesAreWidened) {
    HMapOverlay circle = Circle(0.3f);
    const MapOverlay* c = MapOverlayLookup(circle);
    // A radius of 0.3 is raised to 1, and the rest follows from the raised value: the local square
    // starts at -1 and the texture scale is 1 / (2 * 1) = 0.5.
    EXPECT_EQ(c->radius, 1.0f);
    EXPECT_EQ(c->local.x0, -1.0f);
    EXPECT_EQ(c->textureScale.x, 0.5f);
    EXPECT_TRUE(c->flags & MAP_OVERLAY_CIRCLE);
    EXPECT_EQ(c->color, 0xFFFFFFFFu);
    // Parameter 6 is the spin rate; a layer made without parameters gets a quarter of pi.
    EXPECT_EQ(c->layers[0].params[6], 0.7853982f);

    HMapOverlay rect = MapOverlayCreate({10, 20, 10.5f, 30}, 1, &m_texture, nullptr);
    const MapOverlay* r = MapOverlayLookup(rect);
    // The width of 0.5 becomes 1 by moving x1 from 10.5 to 11 while x0 stays. The scales are then
    // 1 / 1 and -1 / 10, negative because v runs against y, and the radius is half the diagonal of
    // a 1 x 10 rectangle.
    EXPECT_EQ(r->local.x1, 11.0f);
    EXPECT_EQ(r->textureScale.x, 1.0f);
    EXPECT_EQ(r->textureScale.y, -0.1f);
    EXPECT_FLOAT_EQ(r->radius, 0.5f * std::sqrt(101.0f));
    EXPECT_FALSE(r->flags & MAP_OVERLAY_CIRCLE);
    MapOverlayClose(circle);
    MapOverlayClose(rect);
}

TEST_F(MapOverlayTest, OnlyShownOverlaysWithAlphaAreRebuilt) {
    HMapOverlay o = Circle(5);
    MapOverlaySetPosition(o, {100, 100, 0, 0}, {0, 1});
    // Setters only record the change; the rebuild waits for Gather, which passes over an overlay
    // with zero alpha or one that is hidden.
    MapOverlaySetAlpha(o, 0);
    Gather(0.1f);
    EXPECT_EQ(MapOverlayLookup(o)->rebuilds, 0u);
    MapOverlaySetAlpha(o, 200);
    MapOverlayHide(o);
    Gather(0.1f);
    EXPECT_EQ(MapOverlayLookup(o)->rebuilds, 0u);
    MapOverlayShow(o);
    Gather(0.1f);
    EXPECT_EQ(MapOverlayLookup(o)->rebuilds, 1u);
    EXPECT_EQ(g_queries, 1);
    // Unmoved: not rebuilt again, until the camera moves.
    Gather(0.1f);
    EXPECT_EQ(MapOverlayLookup(o)->rebuilds, 1u);
    // Setting the position it already has does not count as a move, so the next frame does no
    // work.
    MapOverlaySetPosition(o, {100, 100, 0, 0}, {0, 1});
    Gather(0.1f);
    EXPECT_EQ(MapOverlayLookup(o)->rebuilds, 1u);
    MapOverlaysRebuildAll(MapGetCurrent()->overlays);
    Gather(0.1f);
    EXPECT_EQ(MapOverlayLookup(o)->rebuilds, 2u);
    // A rectangle asks for its turned corners.
    MapOverlaySetRect(o, {-2, -1, 2, 1});
    Gather(0.1f);
    // Two rebuilds as a circle and one as a rectangle make three queries; the last one goes
    // through the quad stub, since MapOverlaySetRect changed the shape.
    EXPECT_EQ(g_queries, 3);
    MapOverlayClose(o);
}

// On a map with terrain the decal lies on the ground's drawn triangles,
// half a unit above them, and is not rebuilt while nothing changed.
TEST_F(MapOverlayTest, DecalsLieOnTheTerrain) {
    MapOverlaySetGeometrySource(nullptr);
    const TrnTerrain* terrain = MapGetCurrent()->terrain;
    ASSERT_TRUE(terrain);
    const MathRect& r = terrain->mapRect;
    const MathVec3 centre = {0.5f * (r.x0 + r.x1) + 100, 0.5f * (r.y0 + r.y1) + 50, 0};
    MathVec3 dir;
    // Looks at the spot from 800 units back along y and 600 up. Height grows toward negative z
    // here, so -600 is above the ground.
    MapUpdate(0.0f, {centre.x, centre.y - 800, -600}, centre, MAP_UP, &dir);
    HMapOverlay o = Circle(150);
    MapOverlaySetPosition(o, {centre.x, centre.y, 0, 0}, {0, 1});
    MapOverlaySetAlpha(o, 200);
    MapOverlayShow(o);
    Gather(0.1f);
    const MapOverlay* decal = MapOverlayLookup(o);
    ASSERT_TRUE(decal->geoset);
    const GrGeosetData& d = *GrGeosetLookup(decal->geoset)->m_data;
    ASSERT_GE(d.vertexCount, 3u);
    for (uint32_t i = 0; i < d.vertexCount; ++i) {
        MathVec3 p;
        // The position is the first thing in each vertex, and vertexSize is the stride. Copying
        // the bytes avoids reading a MathVec3 through a byte pointer.
        std::memcpy(&p, d.vertices.data() + size_t(i) * d.vertexSize, sizeof(p));
        float ground = 0;
        TrnQueryAltitude(terrain, {p.x, p.y, 1}, &ground, nullptr);
        // Half a unit above the ground means a z smaller by 0.5, as up is negative.
        EXPECT_NEAR(p.z, ground - 0.5f, 1e-3);
    }
    const HGrGeoset first = decal->geoset;
    MapOverlaysRebuildAll(MapGetCurrent()->overlays);
    Gather(0.1f);
    EXPECT_EQ(MapOverlayLookup(o)->geoset, first);  // the same triangles: kept
    MapOverlayClose(o);
}

TEST_F(MapOverlayTest, TheClockRestartsWhenNoOverlayIsLeft) {
    MapOverlays* m = nullptr;
    HMapOverlay o = Circle(5);
    // The manager is read after Circle because creating the first overlay is what gives the map
    // one. It outlives the last overlay, so m stays usable below.
    m = MapGetCurrent()->overlays;
    Gather(0.25f);
    Gather(0.5f);
    EXPECT_DOUBLE_EQ(m->elapsed, 0.75);
    MapOverlayClose(o);
    // With no overlay left, this frame's 0.5 is not added and the clock drops to 0. The next
    // overlay therefore reads 0.5 after its first frame, not 1.25.
    Gather(0.5f);
    EXPECT_EQ(m->elapsed, 0.0);
    o = Circle(5);
    Gather(0.5f);
    EXPECT_DOUBLE_EQ(m->elapsed, 0.5);
    MapOverlayClose(o);
}

TEST_F(MapOverlayTest, AnimationValues) {
    const uint32_t flags[1] = {MAP_OVERLAY_LAYER_ALPHA_PULSE | MAP_OVERLAY_LAYER_SPIN | MAP_OVERLAY_LAYER_SIZE_PULSE};
    HMapOverlay h = Circle(4, 1, flags);
    // Each entry is a layer, a parameter index and a value. Parameters 0 and 3 are the amplitudes
    // of the alpha and size pulses, and 6 is the spin rate.
    const MapOverlayLayerParam params[] = {{0, 0, 0.5f}, {0, 1, 0.0f}, {0, 2, 1.0f}, {0, 3, 0.5f},
                                           {0, 4, 0.0f}, {0, 5, 1.0f}, {0, 6, 2.0f}};
    MapOverlaySetLayerParams(h, 7, params);
    // This reference follows the live overlay, so the scale and position set further down show
    // through it without another lookup.
    const MapOverlay& o = *MapOverlayLookup(h);
    struct Case {
        double t;
        float alpha, u, g;
    };
    // Alpha 1 - (cos(2 pi t) + 1) / 4; spin angle 2t; size 2 / (2 - (cos + 1) / 2).
    const Case kCases[] = {{0.0, 0.5f, 1.0f, 2.0f}, {0.5, 1.0f, std::cos(1.0f), 1.0f}, {0.25, 0.75f, std::cos(0.5f), 4.0f / 3.0f}};
    for (const Case& c : kCases) {
        const MapOverlayLayerState st = MapOverlayAnimate(o, o.layers[0], c.t);
        EXPECT_NEAR(st.alpha, c.alpha, 1e-5f) << c.t;
        EXPECT_NEAR(st.u, c.u, 1e-5f) << c.t;
        // The base scale for radius 4 is 1 / (2 * 4) = 0.125. At t = 0.25 the cosine is 0, so the
        // size factor is 2 / (2 - 0.5) = 4/3.
        EXPECT_NEAR(st.sx, 0.125f * c.g, 1e-5f) << c.t;
        EXPECT_NEAR(st.sy, 0.125f * c.g, 1e-5f) << c.t;
    }
    // Without spin the overlay's own turn, undone (the sine negated); the
    // scale follows 1 / scale.
    MapOverlaySetScale(h, 0.5f);
    // Clearing the flags on a copy switches the animation off without touching the overlay's own
    // layer.
    MapOverlayLayer still = o.layers[0];
    still.flags = 0;
    MapOverlaySetPosition(h, {0, 0, 0, 0}, {0.6f, 0.8f});
    const MapOverlayLayerState st = MapOverlayAnimate(o, still, 3.0);
    EXPECT_EQ(st.u, -0.6f);
    EXPECT_EQ(st.v, 0.8f);
    // Half the scale doubles the texture scale: 0.125 / 0.5 = 0.25. Alpha stays 1 because no pulse
    // flag is set.
    EXPECT_EQ(st.sx, 0.25f);
    EXPECT_EQ(st.alpha, 1.0f);
    MapOverlayClose(h);
}

// The renderer generates a decal's texture coordinates from view-space
// positions through the layer's matrix: under any camera, the decal's centre
// is (0.5, 0.5) and its edges 0 and 1, turned with the decal.
TEST_F(MapOverlayTest, TextureSpansTheDecalUnderAnyView) {
    // The view matrix is shared state, so it is pushed here and popped at the end of the test.
    GrTransformPush(GR_TRANSFORM_VIEW);
    GrTransformIdentity(GR_TRANSFORM_VIEW);
    GrTransformLookAt(GR_TRANSFORM_VIEW, {300, -500, -450}, {100, 40, 0}, MAP_UP);
    const GrMatrix& view = *GrTransformGetMatrix(GR_TRANSFORM_VIEW);
    // A 160 x 100 rectangle centred on (100, 40), turned a quarter (sine 1).
    HMapOverlay rect = MapOverlayCreate({-80, -50, 80, 50}, 1, &m_texture, nullptr);
    MapOverlaySetPosition(rect, {100, 40, 0, 0}, {1, 0});
    const MapOverlay& o = *MapOverlayLookup(rect);
    // No view is passed in: the matrix is built from the view current at this call, so the look-at
    // must already be set.
    const GrMatrix m = MapOverlayTextureMatrix(o, MapOverlayAnimate(o, o.layers[0], 0));
    struct Case {
        float x, y;  // the world point, as a local point (x, y) turned by the quarter
        float u, v;
    };
    // Local (x, y) lies at world (100 - y, 40 + x); v runs down the rectangle.
    const Case kCases[] = {{0, 0, 0.5f, 0.5f}, {80, 0, 1.0f, 0.5f}, {-80, 0, 0.0f, 0.5f},
                           {0, 50, 0.5f, 0.0f}, {-80, -50, 0.0f, 1.0f}, {40, 25, 0.75f, 0.25f}};
    for (const Case& c : kCases) {
        // For (40, 25) the world point is (75, 80), u is 0.5 + 40/160 = 0.75 and v is 0.5 - 25/100
        // = 0.25. The z of -20 has no effect, as the texture is projected straight down.
        const float world[3] = {100 - c.y, 40 + c.x, -20};
        float eye[3], uv[3];
        GrMatrixTransformPoint(view, eye, world);
        // The layer matrix takes eye-space input, so it has to undo the view applied one step
        // before.
        GrMatrixTransformPoint(m, uv, eye);
        EXPECT_NEAR(uv[0], c.u, 1e-4f) << c.x << " " << c.y;
        EXPECT_NEAR(uv[1], c.v, 1e-4f) << c.x << " " << c.y;
    }
    MapOverlayClose(rect);
    GrTransformPop(GR_TRANSFORM_VIEW, 1);
}

TEST_F(MapOverlayTest, LayerSetsAreValidated) {
    TArray<MapOverlayLayer> layers;
    MapOverlayLayer a = {nullptr, MAP_OVERLAY_LAYER_ALPHA_PULSE, {0.5f, 0, 0.5f, 0.1f, 0, 2, 0.78f}};
    layers.Add(a);
    EXPECT_TRUE(MapOverlayLayersValid(layers));
    MapOverlayLayer b = a;
    layers.Add(b);
    EXPECT_TRUE(MapOverlayLayersValid(layers));
    // Layers that pulse their alpha must do so at one frequency: 0.75 beside the first layer's 0.5
    // is refused.
    layers[1].params[2] = 0.75f;  // another frequency
    EXPECT_FALSE(MapOverlayLayersValid(layers));
    // Starting again from the valid layer leaves the zero amplitude as the only reason for
    // refusal.
    layers[1] = a;
    layers[1].params[0] = 0;  // no amplitude
    EXPECT_FALSE(MapOverlayLayersValid(layers));
    // A size amplitude of 1.5 is refused: the divisor 1 - 1.5 * (cos + 1) / 2 would fall to -0.5
    // at the peak. The layers may animate differently, as the accepted pair below shows.
    layers[1] = {nullptr, MAP_OVERLAY_LAYER_SIZE_PULSE, {0.5f, 0, 0.5f, 1.5f, 0, 2, 0}};
    EXPECT_FALSE(MapOverlayLayersValid(layers));
    layers[1].params[3] = 1.0f;
    EXPECT_TRUE(MapOverlayLayersValid(layers));
}

TEST_F(MapOverlayTest, AHandleOutlivesItsMap) {
    HMapOverlay o = Circle(5);
    MapOverlaySetPosition(o, {100, 100, 0, 0}, {0, 1});
    // Must be in place before the map is replaced, since replacing a map that still has an open
    // overlay logs one line.
    LogQueue* log = LogQueueCreate(0);
    ASSERT_TRUE(MapCreate(MAP_NULL_NAME, nullptr, 0));  // replaces the map
    EXPECT_EQ(TestLogTake(log).size(), 1u);
    const MapOverlay* dead = MapOverlayLookup(o);
    // The overlay is cut loose from its map but not freed: the handle still resolves, and the
    // setters below change nothing. It must still be closed by its owner.
    EXPECT_EQ(dead->manager, nullptr);
    EXPECT_EQ(dead->model, nullptr);
    MapOverlaySetColor(o, 0xFF00FF00);
    MapOverlayHide(o);
    MapOverlaySetRadius(o, 9);
    EXPECT_EQ(dead->color, 0xFFFFFFFFu);
    EXPECT_EQ(dead->radius, 5.0f);
    EXPECT_EQ(MapGetCurrent()->overlays, nullptr);
    MapOverlayClose(o);
    LogQueueDestroy(log);
}

// EXPECT_DEATH runs its statement in a child process, so the overlay here is unchanged by the
// failed calls and can be closed at the end.
TEST_F(MapOverlayTest, MisuseIsAProgrammingError) {
    const uint32_t flags[2] = {MAP_OVERLAY_LAYER_ALPHA_PULSE, MAP_OVERLAY_LAYER_ALPHA_PULSE};
    HMapOverlay o = Circle(5, 2, flags);
    // Layer 1's alpha frequency becomes 3 while layer 0 keeps its own, which breaks the rule that
    // they match.
    const MapOverlayLayerParam other = {1, 2, 3.0f};
    EXPECT_DEATH(MapOverlaySetLayerParams(o, 1, &other), "validated");
    const MapOverlayLayerParam outside = {2, 0, 0.5f};
    EXPECT_DEATH(MapOverlaySetLayerParams(o, 1, &outside), "layerIndex");
    EXPECT_DEATH(MapOverlaySetScale(o, 0.0f), "scale");
    EXPECT_DEATH(MapOverlaySetScale(o, 1.5f), "scale");
    // An empty rectangle (x0 equal to x1) is rejected by an assertion, unlike a thin one, which is
    // widened.
    EXPECT_DEATH(MapOverlayCreate({5, 5, 5, 9}, 1, &m_texture, nullptr), "MathRectIsEmpty");
    MapOverlayClose(o);
}

}  // namespace

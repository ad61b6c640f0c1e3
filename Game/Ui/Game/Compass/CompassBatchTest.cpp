// The compass's moving content in one model: the dots' quads (their
// colour, shape and place on the disc, and the bound that keeps the
// indices in 16 bits), the markers' quads on their pages' cells, the ribbon
// as the strokes build it, and the model that takes them: a submodel per
// part, parts without anything hidden, pages added as the markers grow.
#include "Game/Ui/Game/Compass/CompassBatch.h"
#include "Game/Ui/Game/Compass/CompassBatchModel.h"

#include "Engine/Gr/GrBuild.h"
#include "Engine/Gr/GrDynaset.h"
#include "Engine/Gr/GrGeometry.h"
#include "Engine/Gr/GrMaterial.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrModelScene.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/GrTransform.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const MathRect kDisc{0, 20, 200, 220};  // a 200 x 220 compass: size 200, y0 20

TEST(CompassBatchTest, EachDotIsAQuadOfItsColourAndShape) {
    const std::vector<CompassDot> dots = {{7, {100, 50}, 0xFF00FF00u, false}, {8, {30, 150}, 0x80102030u, true}};
    CompassBatchPart part;
    uint32_t dropped = 5;
    CompassBatchDots(dots, kDisc, &part, &dropped);
    EXPECT_EQ(dropped, 0u);
    ASSERT_EQ(part.vertices.size(), 8u);
    ASSERT_EQ(part.indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7}));
    const float d = 200.0f * 6 / 256;
    struct Case {
        size_t vertex;
        float x, y, s, t;
        uint32_t argb;
    };
    const Case cases[] = {
        {0, 100 - d, 70 + d, 0, 0, 0xFF00FF00u},  // top left, y0 added
        {1, 100 + d, 70 + d, 1, 0, 0xFF00FF00u},
        {3, 100 + d, 70 - d, 1, 1, 0xFF00FF00u},  // bottom right
        {4, 30 - 0.8f * d, 170 + 0.8f * d, 0, 0, 0x80102030u},  // the second shape: smaller
        {7, 30 + 0.8f * d, 170 - 0.8f * d, 1, 1, 0x80102030u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vertex);
        const CompassVertex& v = part.vertices[c.vertex];
        EXPECT_FLOAT_EQ(v.x, c.x);
        EXPECT_FLOAT_EQ(v.y, c.y);
        EXPECT_EQ(v.z, 0.0f);
        EXPECT_FLOAT_EQ(v.u, c.s);
        EXPECT_FLOAT_EQ(v.v, c.t);
        EXPECT_EQ(v.argb, c.argb);
    }
}

TEST(CompassBatchTest, DotsPastTheIndexRangeAreDroppedAndCounted) {
    const std::vector<CompassDot> dots(COMPASS_BATCH_QUADS_MAX + 3, CompassDot{1, {10, 10}, 0xFFFFFFFFu, false});
    CompassBatchPart part;
    uint32_t dropped = 0;
    CompassBatchDots(dots, kDisc, &part, &dropped);
    EXPECT_EQ(dropped, 3u);
    EXPECT_EQ(part.vertices.size(), 65536u);
    EXPECT_EQ(*std::max_element(part.indices.begin(), part.indices.end()), 65535u);
    EXPECT_EQ(part.indices.size(), 6u * COMPASS_BATCH_QUADS_MAX);
}

TEST(CompassBatchTest, MarkersGoOnTheirPagesCells) {
    // Cell 6: page 0, column 2, row 1; cell 17: page 1, column 1, row 0;
    // a marker without alpha (at the middle) draws nothing; a cell past the
    // pages given is skipped.
    const std::vector<CompassMarkerShown> markers = {
        {1, 500, 6, {40, 60}, 158}, {2, 500, 17, {150, 190}, 191}, {3, 500, 5, {100, 120}, 0}, {4, 500, 40, {1, 1}, 9}};
    std::vector<CompassBatchPart> pages;
    CompassBatchMarkers(markers, kDisc, 2, &pages);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].vertices.size(), 4u);
    ASSERT_EQ(pages[1].vertices.size(), 4u);
    const float h = 200.0f * 16 / 256;
    const CompassVertex& a = pages[0].vertices[0];
    EXPECT_FLOAT_EQ(a.x, 40 - h);
    EXPECT_FLOAT_EQ(a.y, 60 + h);  // the marker's point has y0 already
    const float e = 0.5f / 128;  // half a texel inside the cell
    EXPECT_FLOAT_EQ(a.u, 0.5f + e);
    EXPECT_FLOAT_EQ(a.v, 0.25f + e);
    EXPECT_EQ(a.argb, 0x9EFFFFFFu);
    const CompassVertex& b = pages[1].vertices[3];
    EXPECT_FLOAT_EQ(b.x, 150 + h);
    EXPECT_FLOAT_EQ(b.y, 190 - h);
    EXPECT_FLOAT_EQ(b.u, 0.5f - e);
    EXPECT_FLOAT_EQ(b.v, 0.25f - e);
    EXPECT_EQ(b.argb, 0xBFFFFFFFu);
    EXPECT_EQ(pages[1].indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
}

TEST(CompassBatchTest, TheRibbonIsTheStrokesRibbon) {
    CompassStrokeDraw draw;
    draw.points = {{50, 50}, {80, 60}, {120, 100}};
    draw.intensities = {1, 0.5f, 0.25f};
    draw.colours = {COMPASS_STROKE_COLOUR};
    draw.counts = {3};
    CompassBatch batch;
    CompassBatchBuild({}, {}, 0, draw, kDisc, &batch);
    std::vector<CompassRibbonVertex> vertices;
    std::vector<uint16_t> indices;
    CompassRibbonBuild(draw, kDisc, &vertices, &indices);
    ASSERT_FALSE(vertices.empty());
    ASSERT_EQ(batch.ribbon.vertices.size(), vertices.size());
    EXPECT_EQ(batch.ribbon.indices, indices);
    for (size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(batch.ribbon.vertices[i].x, vertices[i].x) << i;
        EXPECT_EQ(batch.ribbon.vertices[i].y, vertices[i].y + kDisc.y0) << i;
    }
    EXPECT_TRUE(batch.dots.Empty());
    EXPECT_TRUE(batch.pages.empty());
}

class CompassBatchModelTest : public GrRecordTest {
protected:
    static HGrMaterial White() {
        const uint32_t white = 0xFFFFFFFF;
        return GrBuildSolidColorMaterialSimple(&white);
    }
};

TEST_F(CompassBatchModelTest, OneSubmodelAPartAndEmptyPartsHidden) {
    {
        CompassBatchModel model(White(), White());
        CompassBatch batch;
        batch.dots.vertices.resize(8);
        batch.dots.indices = {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7};
        batch.pages.resize(2);
        batch.pages[1].vertices.resize(4);
        batch.pages[1].indices = {0, 1, 2, 2, 1, 3};
        model.Upload(batch, kDisc);
        ASSERT_NE(model.Model(), nullptr);
        EXPECT_EQ(model.Pages(), 2u);
        EXPECT_NE(model.PageTexture(1), nullptr);
        EXPECT_EQ(model.PageTexture(2), nullptr);
        EXPECT_EQ(GrModelGetSubmodelCount(model.Model()), 4u);
        // Dots shown, ribbon and the first page hidden, the second page shown.
        const uint32_t shown[4] = {1, 0, 0, 1};
        for (uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(GrModelGetSubmodelFlagsAt(model.Model(), i), shown[i]) << i;
        EXPECT_EQ(model.PartsShown(), 2u);
        EXPECT_EQ(model.IndicesShown(), 18u);

        // The next step: the dots gone, the ribbon there, the same model.
        const HGrModel before = model.Model();
        batch.dots = {};
        batch.ribbon.vertices.resize(4);
        batch.ribbon.indices = {0, 1, 2, 2, 1, 3};
        model.Upload(batch, kDisc);
        EXPECT_EQ(model.Model(), before);
        EXPECT_EQ(GrModelGetSubmodelFlagsAt(model.Model(), 0), 0u);
        EXPECT_EQ(GrModelGetSubmodelFlagsAt(model.Model(), 1), 1u);
        // A third page makes the model again with one submodel more.
        batch.pages.resize(3);
        model.Upload(batch, kDisc);
        EXPECT_EQ(GrModelGetSubmodelCount(model.Model()), 5u);
    }
    EXPECT_EQ(GrGeometryLiveCount(), 0u);
}

}  // namespace

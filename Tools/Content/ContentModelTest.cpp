// The model writer: every description of Content/Models parses and writes
// the same bytes twice; the text form reports its line on a mistake.
#include "Tools/Content/ContentModel.h"

#include "Base/Services/Riff.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The root comes from HM_TEST_DATA and falls back to the working directory, so a bare run has to
// start in the checkout.
TEST(ContentModelTest, EveryDescriptionWritesTheSameBytesTwice) {
    const char* root = getenv("HM_TEST_DATA");
    std::vector<ContentModel> models;
    std::string error;
    ASSERT_TRUE(ContentModelCollect(std::string(root ? root : ".") + "/Content/Models", &models, &error)) << error;
    // A floor on the count, because the loop below would pass without checking anything if the
    // folder turned up no models.
    ASSERT_GE(models.size(), 5u);
    for (const ContentModel& model : models) {
        // Two separate buffers for one model: a byte that depends on leftover state or unset
        // memory would show up as a difference between them.
        std::vector<uint8_t> a, b;
        ASSERT_TRUE(ContentModelWrite(model, &a, &error)) << model.name << ": " << error;
        ASSERT_TRUE(ContentModelWrite(model, &b, &error));
        EXPECT_EQ(a, b) << model.name;
        EXPECT_EQ(RiffGetType(a.data(), uint32_t(a.size())), model.type) << model.name;
    }
}

// Each text must fail to parse and give exactly the expected message, so rewording an error in the
// parser means changing it here too.
TEST(ContentModelTest, MistakesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case kCases[] = {
        {"model a 0x100\nbogus 1\n", "line 2: unknown statement \"bogus\""},
        {"model a 0x100\nbox 1 1 1\n", "line 2: box outside a geoset"},
        {"model a 0x100\ngeometry\ngeoset\ntri 1 2\n", "line 4: tri needs three vertex numbers"},
        {"model a 0x100\ngeometry\ngeoset\nbox 1 1\n", "line 4: box needs three sizes or two corners"},
        {"# nothing\n", "line 1: no model statement"},
        {"model a 0x100\npoint 0x100000000 0 0 0 0 0\n",
         "line 2: point's key, transform and visibility are whole numbers below 2^32"},
        {"model a 0x100\npoint 7 0 0 0 -1 0\n",
         "line 2: point's key, transform and visibility are whole numbers below 2^32"},
        {"model a 0x100\npathpoint 0 1 2 3 portal=256\n", "line 2: pathpoint flags, group, portal and other are bytes"},
        {"model a 0x100\npathpoint 0.5 1 2 3\n", "line 2: pathpoint flags, group, portal and other are bytes"},
        {"model a 0x100\nsolid 1 0 0 0 1 1\n", "line 2: solid needs flags and a box X0 Y0 Z0 X1 Y1 Z1"},
        {"model a 0x100\nsolid -1 0 0 0 1 1 1\n", "line 2: solid needs flags and a box X0 Y0 Z0 X1 Y1 Z1"},
    };
    for (const Case& c : kCases) {
        ContentModel model;
        std::string error;
        EXPECT_FALSE(ContentModelParse(c.text, &model, &error));
        EXPECT_EQ(error, c.error);
    }
}

// A box given by two corners lies between them, whichever corner comes
// first: the figures of the kit stand on boxes placed this way.
TEST(ContentModelTest, ABoxBetweenTwoCornersFillsExactlyTheirSpan) {
    ContentModel model;
    std::string error;
    ASSERT_TRUE(ContentModelParse("model a 0x100\ngeometry\ngeoset\nbox 2 14 0  -6 19 -20\n", &model, &error))
        << error;
    // The 24 vertices are six faces of four corners each: corners are not shared between faces.
    const std::vector<ContentModelVertex>& vertices = model.geometry.geosets.at(0).vertices;
    ASSERT_EQ(vertices.size(), 24u);
    // Both bounds start far outside the box, so the first vertex replaces them on every axis.
    float low[3] = {1e9f, 1e9f, 1e9f}, high[3] = {-1e9f, -1e9f, -1e9f};
    for (const ContentModelVertex& v : vertices)
        for (int k = 0; k < 3; ++k) {
            low[k] = std::min(low[k], v.pos[k]);
            high[k] = std::max(high[k], v.pos[k]);
        }
    // The corners (2, 14, 0) and (-6, 19, -20) mix larger and smaller values per axis, so the
    // parser has to sort each axis by itself. Exact comparison works because small whole numbers
    // are exact as floats.
    EXPECT_EQ(std::vector<float>(low, low + 3), (std::vector<float>{-6, 14, -20}));
    EXPECT_EQ(std::vector<float>(high, high + 3), (std::vector<float>{2, 19, 0}));
}

}  // namespace

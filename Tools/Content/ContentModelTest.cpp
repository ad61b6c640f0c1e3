// The model writer: every description of Content/Models parses and writes
// the same bytes twice; the text form reports its line on a mistake.
#include "Tools/Content/ContentModel.h"

#include "Base/Services/Riff.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(ContentModelTest, EveryDescriptionWritesTheSameBytesTwice) {
    const char* root = getenv("HM_TEST_DATA");
    std::vector<ContentModel> models;
    std::string error;
    ASSERT_TRUE(ContentModelCollect(std::string(root ? root : ".") + "/Content/Models", &models, &error)) << error;
    ASSERT_GE(models.size(), 5u);
    for (const ContentModel& model : models) {
        std::vector<uint8_t> a, b;
        ASSERT_TRUE(ContentModelWrite(model, &a, &error)) << model.name << ": " << error;
        ASSERT_TRUE(ContentModelWrite(model, &b, &error));
        EXPECT_EQ(a, b) << model.name;
        EXPECT_EQ(RiffGetType(a.data(), uint32_t(a.size())), model.type) << model.name;
    }
}

TEST(ContentModelTest, MistakesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case kCases[] = {
        {"model a 0x100\nbogus 1\n", "line 2: unknown statement \"bogus\""},
        {"model a 0x100\nbox 1 1 1\n", "line 2: box outside a geoset"},
        {"model a 0x100\ngeometry\ngeoset\ntri 1 2\n", "line 4: tri needs three vertex numbers"},
        {"# nothing\n", "line 1: no model statement"},
    };
    for (const Case& c : kCases) {
        ContentModel model;
        std::string error;
        EXPECT_FALSE(ContentModelParse(c.text, &model, &error));
        EXPECT_EQ(error, c.error);
    }
}

}  // namespace

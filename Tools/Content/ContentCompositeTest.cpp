#include "Tools/Content/ContentComposite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "Game/Composite/CpsPlayer.h"
#include "Game/Composite/Data/CpsData.h"

namespace {

std::string ReadSource() {
    const char* root = getenv("HM_TEST_DATA");
    std::ifstream in(std::string(root ? root : ".") + "/" + CONTENT_COMPOSITE_SOURCE);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ContentCompositeTest : public ::testing::Test {
protected:
    void TearDown() override { CompositeDataClear(); }
};

TEST_F(ContentCompositeTest, TheKitsCharactersHaveEveryPieceForEveryRaceSexAndProfession) {
    const std::string source = ReadSource();
    ASSERT_FALSE(source.empty());
    ContentCompositeSet set;
    std::string error;
    ASSERT_TRUE(ContentCompositeBuild(source, &set, &error)) << error;
    ASSERT_TRUE(CompositeDataParse(set.data.data(), set.data.size(), &error)) << error;
    std::set<uint32_t> modelFiles;
    for (const ContentModel& model : set.models) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ContentModelWrite(model, &bytes, &error)) << model.name << ": " << error;
        modelFiles.insert(model.fileId);
    }
    for (unsigned race = 0; race < 3; ++race)
        for (unsigned sex = 0; sex < 2; ++sex)
            for (unsigned prof = 1; prof < 11; ++prof)
                EXPECT_TRUE(CompositeHasAssets(0, race, sex, prof, true)) << race << " " << sex << " " << prof;
    // Every geometry a record names is one of the kit's models and every
    // paint file one of the textures the set lists; at least two faces and
    // hair styles are offered per race and sex.
    const std::set<uint32_t> textures(set.textures.begin(), set.textures.end());
    unsigned count = 0;
    const CompositeItem* items = CompositeDataGetItems(&count);
    std::set<uint32_t> types;
    for (unsigned id = 1; id < count; ++id) {
        types.insert(CompositeItemType(items[id]));
        for (unsigned slot = 0; slot < COMPOSITE_ITEM_FILES; ++slot) {
            const uint32_t file = items[id].file[slot];
            if (file && CompositeDataIsTextureFile(slot)) {
                EXPECT_TRUE(textures.count(file)) << "record " << id << " slot " << slot << " paints with " << file;
            } else if (file) {
                EXPECT_TRUE(modelFiles.count(file)) << "record " << id << " names " << file;
            }
        }
    }
    for (uint32_t type = 1; type < COMPOSITE_TYPE_NONE; ++type)
        EXPECT_TRUE(types.count(type)) << "no record of type " << type;
    // The body parts carry the skin's texture and mask for both sexes; the
    // armour paints with the dyed cloth's.
    for (unsigned type : {3u, 4u, 5u, 6u, 14u, 16u, 18u, 19u}) {
        const CompositeItem* item = nullptr;
        for (unsigned id = 1; id < count && !item; ++id)
            if (CompositeItemType(items[id]) == type && CompositeItemProfession(items[id]) <= 1)
                item = &items[id];
        ASSERT_NE(item, nullptr) << type;
        const unsigned texture = type < 7 ? COMPOSITE_FILE_TEX0 : COMPOSITE_FILE_TEX1;
        for (unsigned sex = 0; sex < 2; ++sex) {
            EXPECT_NE(item->file[texture + sex * COMPOSITE_FILE_SEX_STRIDE], 0u) << type << " " << sex;
            EXPECT_NE(item->file[texture + 1 + sex * COMPOSITE_FILE_SEX_STRIDE], 0u) << type << " " << sex;
        }
    }
    for (unsigned race = 0; race < 3; ++race)
        for (unsigned type : {10u, 11u, 12u, 13u}) {
            unsigned n = 0;
            CompositeDataGetList(type, race, 1, &n);
            EXPECT_GE(n, 2u) << race << " " << type;
        }
}

TEST_F(ContentCompositeTest, MistakesInTheDescriptionAreNamedByLine) {
    struct Case {
        const char* text;
        const char* reason;
    };
    const Case cases[] = {
        {"record a 1 sex0=missing\n", "line 1: no piece \"missing\""},
        {"signature 1 2\n\nlist * * 1 nothing\n", "line 3: no record \"nothing\""},
        {"record a 20\n", "line 1: record needs a name and a type 0..19"},
        {"piece p 0x10 5 box 1 2 3\n", "line 1: boxes are \"box X0 Y0 Z0 X1 Y1 Z1\""},
        {"list 3 * 1 a\n", "line 1: list needs races, professions, a type and records"},
        {"frobnicate\n", "line 1: unknown statement \"frobnicate\""},
        {"record a 3 texture0=7\n", "line 1: textures without a piece to paint"},
        {"record a 3 mask1=x\n", "line 1: mask1 needs a texture file id"},
    };
    for (const Case& c : cases) {
        ContentCompositeSet set;
        std::string error;
        EXPECT_FALSE(ContentCompositeBuild(c.text, &set, &error)) << c.text;
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace

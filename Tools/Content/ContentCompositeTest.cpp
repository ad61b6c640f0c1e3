/*
 * Checks the kit's composite characters in two ways: the real description has to build into a
 * complete and consistent set, and small broken descriptions have to be refused with an exact
 * message. The first two tests run the same chain: ReadSource gives the text,
 * ContentCompositeBuild turns it into models and data, and CompositeDataParse loads that data into
 * shared state, which the lookups then read. The fixture clears that state after each test, so
 * none sees another's records. The last test stops at the build and loads nothing.
 */
#include "Tools/Content/ContentComposite.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Game/Composite/CpsPlayer.h"
#include "Game/Composite/Data/CpsData.h"
#include "Game/Const/ConstItem.h"

namespace {

// The root folder comes from HM_TEST_DATA, or is the working directory when that is unset. A file
// that cannot be opened yields an empty string rather than an error, so callers notice the failure
// only through the text.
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
    // Has to come before the lookups below: they take no set argument and answer from the data
    // parsed here.
    ASSERT_TRUE(CompositeDataParse(set.data.data(), set.data.size(), &error)) << error;
    std::set<uint32_t> modelFiles;
    for (const ContentModel& model : set.models) {
        std::vector<uint8_t> bytes;
        EXPECT_TRUE(ContentModelWrite(model, &bytes, &error)) << model.name << ": " << error;
        modelFiles.insert(model.fileId);
    }
    // 3 races, 2 sexes and professions 1 to 10 make 60 combinations; EXPECT reports each one that
    // lacks a piece instead of stopping at the first.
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
    // The loop starts at 1, so entry 0 is not examined. A zero in a file slot means the record
    // names nothing there, and the slot's number decides whether the file is looked up among the
    // textures or the models.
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
        // Types 3 to 6 are read at TEX0, the armour types at TEX1. The mask sits one slot after
        // its texture and sex 1 a whole stride further: type 5 for sex 1 uses TEX0 + stride and
        // TEX0 + 1 + stride.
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

// The pieces draw what their records paint: each body part, face, hair
// style and armour piece samples the composite texture of the blit id its
// record gives a texture, within its component's rectangles there, while
// the skeletons and the linked models keep their own textures.
TEST_F(ContentCompositeTest, PaintedPiecesSampleTheirComponentsRectanglesOfTheCompositeTexture) {
    ContentCompositeSet set;
    std::string error;
    ASSERT_TRUE(ContentCompositeBuild(ReadSource(), &set, &error)) << error;
    ASSERT_TRUE(CompositeDataParse(set.data.data(), set.data.size(), &error)) << error;
    std::map<uint32_t, const ContentModel*> models;
    for (const ContentModel& model : set.models)
        models[model.fileId] = &model;
    unsigned count = 0, checked = 0;
    const CompositeItem* items = CompositeDataGetItems(&count);
    for (unsigned id = 1; id < count; ++id) {
        const unsigned type = CompositeItemType(items[id]);
        const unsigned component = ConstCompositeGetComponent(type);
        for (unsigned sex = 0; sex < 2; ++sex) {
            // A sex without geometry of its own falls back to the shared piece, which is then
            // checked once per sex, each time against that sex's rectangles.
            const uint32_t geometry = CompositeItemGeometry(items[id], sex) ? CompositeItemGeometry(items[id], sex)
                                                                             : items[id].file[COMPOSITE_FILE_SHARED_GEOMETRY];
            if (!geometry || type <= 2 || component == 7)
                continue;  // skeletons, and capes (drawn by the cape builder)
            // Stops here for an unknown id, since operator[] would otherwise insert a null pointer
            // and the next line would follow it.
            ASSERT_TRUE(models.count(geometry)) << geometry;
            const ContentModelGeometry& g = models[geometry]->geometry;
            // Base pieces paint the skin texture (faces and body parts) or,
            // for hair, the main one; armour paints the main one.
            const unsigned blit = (type >= 3 && type <= 6) || type == 10 || type == 11 ? 0 : 1;
            ASSERT_EQ(g.layered.size(), 1u) << models[geometry]->name;
            EXPECT_NE(g.blit, 0u) << models[geometry]->name;
            // A shader's blit is stored one higher than the blit id: id 0 is expected as 1 and id
            // 1 as 2.
            EXPECT_EQ(g.layered[0].shaders.at(0).blit, blit + 1) << models[geometry]->name;
            const unsigned texture = blit == 0 ? COMPOSITE_FILE_TEX0 : COMPOSITE_FILE_TEX1;
            EXPECT_NE(items[id].file[texture + sex * COMPOSITE_FILE_SEX_STRIDE], 0u)
                << "record " << id << " paints nothing where its piece samples";
            unsigned rectCount = 0;
            const uint32_t* rects = ConstCompositeGetRects(1, sex, blit, component, &rectCount);
            ASSERT_GT(rectCount, 0u) << type;
            const ConstCompositeDims dims = ConstCompositeGetDims(blit);
            for (const ContentModelVertex& v : g.geosets.at(0).vertices) {
                // Scales the texture coordinates to pixels of the composite texture: on a width of
                // 256, u = 0.25 would give x = 64. The comparison is strict, so a vertex exactly
                // on a rectangle's edge counts as outside; lying in one of the rectangles is
                // enough.
                const float x = v.uv[0][0] * float(dims.width), y = v.uv[0][1] * float(dims.height);
                bool inside = false;
                for (unsigned r = 0; r < rectCount; ++r) {
                    const uint32_t* rect = rects + r * CONST_COMPOSITE_RECT_WORDS;
                    inside |= x > float(rect[0]) && x < float(rect[2]) && y > float(rect[1]) && y < float(rect[3]);
                }
                EXPECT_TRUE(inside) << models[geometry]->name << " samples (" << x << ", " << y << ")";
            }
            ++checked;
        }
    }
    // Guards against a pass with nothing tested, as the skips above could pass over every record.
    // A record counts once for each sex that has geometry.
    EXPECT_GT(checked, 20u);
    for (const ContentModel& model : set.models) {
        if (model.name == "skeleton_m" || model.name == "greatsword") {
            EXPECT_EQ(model.geometry.blit, 0u) << model.name;
        }
    }
    // The environment cube is the one file 296939.
    ASSERT_EQ(set.cubes.size(), 1u);
    EXPECT_EQ(set.cubes[0].first, 296939u);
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
        {"piece p 0x10 5 paint=0:7 box 0 0 0 1 1 1\n",
         "line 1: paint needs a blit id 0 or 1 and a component with rectangles there (paint=B:C)"},
        {"piece p 0x10 5 paint=0:3 box 0 0 0 1 1 1\nrecord r 5 sex0=p texture0=9\n",
         "line 2: piece \"p\" paints component 3, which type 5 does not fill"},
        {"piece p 0x10 5 paint=1:3 box 0 0 0 1 1 1\nrecord r 3 sex0=p texture0=9\n",
         "line 2: piece \"p\" samples blit id 1, which the record paints no texture into"},
        {"cube 296939 6 0xFF000000\n", "line 1: cube needs a file id, a side (a power of two up to 256) and a colour"},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a message left by the one before cannot satisfy the comparison.
        ContentCompositeSet set;
        std::string error;
        EXPECT_FALSE(ContentCompositeBuild(c.text, &set, &error)) << c.text;
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace

// The content kit's characters built from appearance words on the recording
// model layer: for every race and sex, the geometry list the figure is
// combined from and the rectangles each piece paints into the composite
// textures of each blit id.
#include "Game/Composite/CpsPlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Handle.h"
#include "Base/Rtl/LogTestUtil.h"
#include "Game/Composite/CpsApi.h"
#include "Game/Composite/CpsModelOps.h"
#include "Game/Composite/CpsModelOpsTestUtil.h"
#include "Game/Composite/CpsTextureTestUtil.h"
#include "Game/Composite/Data/CpsData.h"
#include "Game/Const/CharData.h"
#include "Tools/Content/ContentComposite.h"

// Rectangles in failure messages (found by argument lookup, so beside the type's namespace).
static void PrintTo(const CompositeRect& r, std::ostream* out) {
    *out << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

namespace {

std::string ReadKitSource() {
    const char* root = getenv("HM_TEST_DATA");
    std::ifstream in(std::string(root ? root : ".") + "/" + CONTENT_COMPOSITE_SOURCE);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

uint32_t Appearance(unsigned race, unsigned sex, unsigned profession, unsigned face, unsigned hairStyle) {
    return CharDataAppearanceSet(COMPOSITE_APP_RACE, race) | CharDataAppearanceSet(COMPOSITE_APP_SEX, sex) |
           CharDataAppearanceSet(COMPOSITE_APP_PROFESSION, profession) |
           CharDataAppearanceSet(COMPOSITE_APP_FACE, face) |
           CharDataAppearanceSet(COMPOSITE_APP_HAIR_STYLE, hairStyle);
}

class CpsPlayerKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_archive.Made());
        TestCompositeRecorderInstall(&m_rec);
        m_log = LogQueueCreate(0);
        ContentCompositeSet set;
        std::string error;
        ASSERT_TRUE(ContentCompositeBuild(ReadKitSource(), &set, &error)) << error;
        ASSERT_TRUE(CompositeDataParse(set.data.data(), set.data.size(), &error)) << error;
        // Every texture and mask the kit's records paint with, and its
        // half-size companion, as one-colour pictures.
        for (uint32_t file : set.textures) {
            ASSERT_TRUE(TestCompositeStore(file, TestCompositePictureFile({512, 512}, 0xFFA08060)));
            ASSERT_TRUE(TestCompositeStore(file + 1, TestCompositePictureFile({256, 256}, 0xFFA08060)));
        }
    }
    void TearDown() override {
        CompositeReset();
        ASSERT_TRUE(TestCompositeSettleTextures());
        EXPECT_TRUE(m_rec.models.empty());
        TestCompositeRecorderInstall(nullptr);
        LogQueueDestroy(m_log);
        CompositeDataClear();
    }

    TestDefaultArchive m_archive{"hm-cps-kit"};
    TestCompositeRecorder m_rec;
    LogQueue* m_log = nullptr;
};

using Rects = std::vector<std::pair<unsigned, CompositeRect>>;  // component, rectangle

// What the base pieces paint, by blit id: into the skin texture the face
// (component 0), legs (3), torso (4), arms (5) and the hands and feet (6,
// two rectangles); into the main texture the hair (2). Nothing paints the
// cape texture until a cape is drawn.
const std::map<unsigned, Rects> kPaintedFull = {
    {0,
     {{0, {0, 0, 128, 128}},
      {3, {256, 0, 384, 128}},
      {4, {384, 0, 512, 128}},
      {5, {0, 128, 128, 256}},
      {6, {128, 128, 256, 192}},
      {6, {256, 192, 384, 256}}}},
    {1, {{2, {256, 0, 384, 128}}}},
};
// At half resolution every coordinate is halved.
const std::map<unsigned, Rects> kPaintedHalf = {
    {0,
     {{0, {0, 0, 64, 64}},
      {3, {128, 0, 192, 64}},
      {4, {192, 0, 256, 64}},
      {5, {0, 64, 64, 128}},
      {6, {64, 64, 128, 96}},
      {6, {128, 96, 192, 128}}}},
    {1, {{2, {128, 0, 192, 64}}}},
};

struct KitCase {
    unsigned race, sex, profession, face, hairStyle, resolution;
    uint32_t skeleton;
    std::vector<uint32_t> geometry;  // face, hair, legs, torso, arms, hands and feet
    const char* substituting;        // the one log line of a combination the kit lacks
};

// The kit's pieces (Content/Composite/composite.txt): skeletons 0x130000
// and 0x130001, the body parts of each sex from 0x130010 and 0x130014, and
// two faces and two hair styles per race and sex from 0x130018.
const KitCase kKitCases[] = {
    {0, 0, 1, 0, 0, 0, 0x130000, {0x130018, 0x13001a, 0x130010, 0x130012, 0x130013, 0x130011}, nullptr},
    {0, 1, 1, 1, 1, 1, 0x130001, {0x13001d, 0x13001f, 0x130014, 0x130016, 0x130017, 0x130015}, nullptr},
    {1, 0, 1, 1, 0, 0, 0x130000, {0x130021, 0x130022, 0x130010, 0x130012, 0x130013, 0x130011}, nullptr},
    {1, 1, 1, 0, 1, 0, 0x130001, {0x130024, 0x130027, 0x130014, 0x130016, 0x130017, 0x130015}, nullptr},
    {2, 0, 1, 0, 1, 1, 0x130000, {0x130028, 0x13002b, 0x130010, 0x130012, 0x130013, 0x130011}, nullptr},
    {2, 1, 1, 1, 0, 0, 0x130001, {0x13002d, 0x13002e, 0x130014, 0x130016, 0x130017, 0x130015}, nullptr},
    {0, 0, 4, 1, 1, 1, 0x130000, {0x130019, 0x13001b, 0x130010, 0x130012, 0x130013, 0x130011}, nullptr},
    {0, 1, 4, 0, 0, 0, 0x130001, {0x13001c, 0x13001e, 0x130014, 0x130016, 0x130017, 0x130015}, nullptr},
    {1, 0, 4, 0, 1, 0, 0x130000, {0x130020, 0x130023, 0x130010, 0x130012, 0x130013, 0x130011}, nullptr},
    {1, 1, 4, 1, 0, 1, 0x130001, {0x130025, 0x130026, 0x130014, 0x130016, 0x130017, 0x130015}, nullptr},
    // A face or hair value past the list's end wraps round.
    {2, 0, 4, 3, 2, 0, 0x130000, {0x130029, 0x13002a, 0x130010, 0x130012, 0x130013, 0x130011}, nullptr},
    {2, 1, 4, 0, 0, 0, 0x130001, {0x13002c, 0x13002e, 0x130014, 0x130016, 0x130017, 0x130015}, nullptr},
    // Profession 0 has no skin colours: built as profession 1 of the same
    // race and sex, said once.
    {1,
     1,
     0,
     1,
     1,
     0,
     0x130001,
     {0x130025, 0x130027, 0x130014, 0x130016, 0x130017, 0x130015},
     "Substituting [race 1, sex 1, profession 1]"},
};

TEST_F(CpsPlayerKitTest, EveryRaceAndSexIsCombinedAndPaintedFromItsAppearanceWord) {
    unsigned substitutions = 0;
    for (const KitCase& c : kKitCases) {
        SCOPED_TRACE(testing::Message()
                     << "race " << c.race << ", sex " << c.sex << ", profession " << c.profession << ", face "
                     << c.face << ", hair " << c.hairStyle << ", resolution " << c.resolution);
        m_rec.combines.clear();
        m_rec.painted.clear();
        HModel model = nullptr;
        HCompositePlayer handle = CompositeCreatePlayer(
            0, c.resolution, Appearance(c.race, c.sex, c.profession, c.face, c.hairStyle), {0, 0, 0}, &model,
            nullptr);
        ASSERT_NE(model, nullptr);
        auto* player = dynamic_cast<CICompositePlayer*>(
            static_cast<CIComposite*>(HandleLookup(HandleRecOf(handle), COMPOSITE_HANDLE_KEY)));
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(TestCompositeModelOf(model).file, c.skeleton);
        EXPECT_TRUE(TestCompositeModelOf(model).composite);
        CompositeUpdate();
        ASSERT_TRUE(TestCompositeSettleTextures());
        EXPECT_FALSE(player->IsDirty());
        ASSERT_EQ(m_rec.combines.size(), 1u);
        EXPECT_EQ(m_rec.combines[0], c.geometry);
        EXPECT_EQ(m_rec.painted, c.resolution ? kPaintedHalf : kPaintedFull);
        // What was told painted is painted: each rectangle's middle has
        // colour, and the rectangle of component 1, which no base piece
        // paints, is still black.
        for (const auto& [blit, rects] : m_rec.painted)
            for (const auto& [component, r] : rects)
                EXPECT_NE(TestCompositeTexel(player->GetCompositeTexture(blit), (r.x0 + r.x1) / 2,
                                             (r.y0 + r.y1) / 2) &
                              0xFFFFFF,
                          0u)
                    << "blit " << blit << ", component " << component;
        const uint32_t s = c.resolution + 1;
        EXPECT_EQ(TestCompositeTexel(player->GetCompositeTexture(0), 448 / s, 192 / s) & 0xFFFFFF, 0u);
        for (const std::string& line : TestLogTake(m_log)) {
            if (line.find("Substituting") == std::string::npos)
                continue;
            ++substitutions;
            EXPECT_TRUE(c.substituting && line.find(c.substituting) != std::string::npos) << line;
        }
        CompositeModel().close(model);
        HandleClose(HandleRecOf(handle));
    }
    EXPECT_EQ(substitutions, 1u);
}

}  // namespace

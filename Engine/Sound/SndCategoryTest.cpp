/*
 * Checks the category table through its public functions: most tests feed profile text to the
 * loader, then look categories up by packed name and compare their fields and current limits. The
 * table, the solo and defaults flags and the free-voice fraction are process-wide, so the fixture
 * resets them around each test. Limits depend on both the loaded band and the last fraction set,
 * which is why some tests step the fraction after loading.
 */
#include "Engine/Sound/SndCategory.h"

#include "Base/Rtl/LogTestUtil.h"
#include "Engine/Sound/SndUtility.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SndCategoryTest : testing::Test {
    LogQueue* log = LogQueueCreate(0);
    void SetUp() override {
        SndFreeCategories();
        // Freeing the table does not reset the fraction, so one left at 0.3 by an earlier test
        // would shrink the limits expected here.
        SndUpdateCategoryLimits(1.0f);
    }
    void TearDown() override {
        SndFreeCategories();
        SndLoadCategories(nullptr);  // back to the defaults
        LogQueueDestroy(log);
    }
    void Load(const std::u16string& text) {
        const std::u16string bom = u"\xFEFF" + text;
        // The profile can be closed straight after loading because categories keep their own
        // copies of the values and the name.
        HProfile profile = ProfileCreate();
        ProfileAddText(profile, bom.c_str(), unsigned(bom.size()));
        SndLoadCategoriesFromProfile(profile);
        ProfileClose(profile);
    }
};

TEST_F(SndCategoryTest, SectionsBecomeCategoriesByPackedName) {
    Load(u"[amb]\r\nVolume=-300\r\nEffects=-2000\r\nMinSounds=2\r\nMaxSounds=6\r\nSoundType=1\r\n"
         u"3DMode=2\r\n[ui]\r\nSoundType=2\r\n");
    EXPECT_FALSE(SndCategoryDefaults());
    SndCategory* amb = SndGetCategory(SndPackName("amb"));
    EXPECT_STREQ(amb->GetName(), "amb");
    EXPECT_EQ(amb->GetVolume(), -300);
    EXPECT_EQ(amb->GetEffects(), -2000);
    EXPECT_EQ(amb->m_minSounds, 2);
    EXPECT_EQ(amb->GetMaxSounds(), 6);
    EXPECT_EQ(amb->GetSoundType(), 1);
    EXPECT_EQ(amb->Get3dMode(), 2);
    SndCategory* ui = SndGetCategory(SndPackName("ui"));
    // A section without an Effects key gets -10000 from the loader, not the field's initial 0.
    EXPECT_EQ(ui->GetEffects(), -10000);
    EXPECT_EQ(ui->m_minSounds, 4);
    EXPECT_EQ(ui->GetMaxSounds(), 8);
    // Unknown keys give the default category, which a loaded file leaves
    // without voices unless it names it.
    SndCategory* other = SndGetCategory(SndPackName("nothere"));
    EXPECT_EQ(other->GetKey(), SND_CATEGORY_DEFAULT_KEY);
    EXPECT_EQ(other->GetMaxSounds(), 0);
}

TEST_F(SndCategoryTest, OutsideValuesAreClamped) {
    Load(u"[bad]\r\nVolume=5000\r\nEffects=-99999\r\nMinSounds=-3\r\nMaxSounds=-1\r\nSoundType=9\r\n3DMode=-1\r\n"
         u"[huge]\r\nMinSounds=2147483647\r\nMaxSounds=2147483647\r\n");
    // Volume is cut to 0 and Effects to -10000; both negative voice counts become 0, while the
    // out-of-range type and mode fall back to 0.
    SndCategory* bad = SndGetCategory(SndPackName("bad"));
    EXPECT_EQ(bad->GetVolume(), 0);
    EXPECT_EQ(bad->GetEffects(), -10000);
    EXPECT_EQ(bad->GetMaxSounds(), 0);
    EXPECT_EQ(bad->GetSoundType(), 0);
    EXPECT_EQ(bad->Get3dMode(), 0);
    // A band wider than the sound heap is cut to it, and stays one as the
    // free voices change.
    SndCategory* huge = SndGetCategory(SndPackName("huge"));
    EXPECT_EQ(huge->GetMaxSounds(), SND_CATEGORY_MAX_VOICES);
    SndUpdateCategoryLimits(0.3f);
    // Minimum and maximum are both 256, so the band has no width and the fraction cannot move the
    // limit.
    EXPECT_EQ(huge->GetMaxSounds(), SND_CATEGORY_MAX_VOICES);
}

TEST_F(SndCategoryTest, LongNamesAreSkippedWithAWarning) {
    Load(u"[eightchr]\r\nVolume=-5\r\n[sevench]\r\nVolume=-7\r\n");
    // Count before any lookup: asking for an unknown key would add the default category to the
    // table.
    EXPECT_EQ(SndCategoryCount(), 1u);
    EXPECT_EQ(SndGetCategory(SndPackName("sevench"))->GetVolume(), -7);
    const auto lines = TestLogTake(log);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Sound: Category name 'eightchr' is longer than seven characters");
}

TEST_F(SndCategoryTest, LimitsFollowTheFreeVoiceFractionWithSlack) {
    Load(u"[band]\r\nMinSounds=4\r\nMaxSounds=12\r\n");
    SndCategory* band = SndGetCategory(SndPackName("band"));
    struct Step {
        float fraction;
        int32_t limit;
    };
    // The target is 4 + 8 * fraction, rounded, and is taken only if it differs from the current
    // limit by more than one. So 0.55 gives 8.4 and stays at 8, 0.2 gives 5.6 and moves to 6, and
    // 0.9 gives 11.2 and jumps from 4 to 11.
    const Step kSteps[] = {{1.0f, 12}, {0.5f, 8}, {0.55f, 8}, {0.2f, 6}, {0.3f, 6}, {0.0f, 4}, {0.9f, 11}};
    for (const Step& step : kSteps) {
        SndUpdateCategoryLimits(step.fraction);
        EXPECT_EQ(band->GetMaxSounds(), step.limit) << step.fraction;
    }
}

TEST_F(SndCategoryTest, SoloSilencesTheOthersAndMuteItself) {
    Load(u"[a]\r\n[b]\r\nSolo=1\r\n[c]\r\nMute=1\r\n");
    // This section is read before the solo one and first gets 8 voices; the pass over the whole
    // table at the end of loading takes them away.
    EXPECT_EQ(SndGetCategory(SndPackName("a"))->GetMaxSounds(), 0);
    EXPECT_EQ(SndGetCategory(SndPackName("b"))->GetMaxSounds(), 8);
    EXPECT_EQ(SndGetCategory(SndPackName("c"))->GetMaxSounds(), 0);
    SndUpdateCategoryLimits(0.5f);
    EXPECT_EQ(SndGetCategory(SndPackName("a"))->GetMaxSounds(), 0);
}

TEST_F(SndCategoryTest, MissingFileLeavesDefaultsOf4_8_12) {
    SndLoadCategories(u"/nonexistent/categories.ini");
    EXPECT_TRUE(SndCategoryDefaults());
    const auto lines = TestLogTake(log);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "Sound: Failed to load category init file /nonexistent/categories.ini");
    // Created by its own key, since a plain lookup of an unknown key would return the default
    // category.
    SndCategory* made = SndGetOrCreateCategory(SndPackName("any"));
    EXPECT_EQ(made->m_minSounds, 4);
    EXPECT_EQ(made->GetMaxSounds(), 8);
    EXPECT_EQ(made->m_maxSounds, 12);
}

// After a file's categories are freed (the sound system's shut-down), a
// category made on demand has voices again.
TEST_F(SndCategoryTest, FreedFileCategoriesLeaveTheDefaults) {
    Load(u"[ui]\r\nMaxSounds=6\r\n");
    EXPECT_FALSE(SndCategoryDefaults());
    SndFreeCategories();
    EXPECT_TRUE(SndCategoryDefaults());
    SndCategory* made = SndGetCategory(SND_CATEGORY_DEFAULT_KEY);
    EXPECT_EQ(made->m_minSounds, 4);
    EXPECT_EQ(made->GetMaxSounds(), 8);
}

TEST_F(SndCategoryTest, PlayingCountUnderflowIsAProgrammingError) {
    SndCategory* category = SndGetOrCreateCategory(1);
    category->AddPlaying();
    category->RemovePlaying();
    // The assertion text contains this name, which the death test matches as a pattern; the
    // failing call runs in a child process, so the count here stays 0.
    EXPECT_DEATH(category->RemovePlaying(), "GetNumPlaying");
}

}  // namespace

#include "Tools/Content/ContentSound.h"

#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Services/Profile.h"
#include "Engine/Sound/SndCategory.h"
#include "Engine/Sound/SndUtility.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

std::string ReadCheckoutSource() {
    const char* root = getenv("HM_TEST_DATA");
    std::ifstream in(std::string(root ? root : ".") + "/" + CONTENT_SOUND_CATEGORY_SOURCE, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ContentSound, CheckoutSourceBecomesTheCategoriesTheClientReads) {
    std::vector<uint8_t> bytes;
    unsigned categories = 0;
    std::string error;
    ASSERT_TRUE(ContentMakeSoundCategories(ReadCheckoutSource(), &bytes, &categories, &error)) << error;
    EXPECT_GE(categories, 2u);
    ASSERT_GE(bytes.size(), 2u);
    EXPECT_EQ(bytes[0], 0xFF);  // UTF-16 little-endian, byte-order mark first
    EXPECT_EQ(bytes[1], 0xFE);
    // Read back as the client does: "default" carries the key that sounds
    // without a category use, "music" the music tracks' key.
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i)
        text[i] = char16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
    HProfile profile = ProfileCreate();
    ProfileAddText(profile, text.data(), unsigned(text.size()));
    SndFreeCategories();
    SndLoadCategoriesFromProfile(profile);
    ProfileClose(profile);
    EXPECT_EQ(SndCategoryCount(), categories);
    EXPECT_GT(SndGetCategory(SND_CATEGORY_DEFAULT_KEY)->GetMaxSounds(), 0);
    EXPECT_STREQ(SndGetCategory(SND_CATEGORY_DEFAULT_KEY)->GetName(), "default");
    EXPECT_STREQ(SndGetCategory(SND_CATEGORY_MUSIC_KEY)->GetName(), "music");
    EXPECT_EQ(SndGetCategory(SND_CATEGORY_MUSIC_KEY)->GetSoundType(), 3);
    SndFreeCategories();
}

TEST(ContentSound, SourcesTheClientWouldMisreadStopTheBuild) {
    struct Case {
        const char* source;
        const char* error;
    };
    const Case kCases[] = {
        {"[default]\nVolume=0\n[toolongname]\n", "category \"toolongname\": a category name has one to seven"},
        {"[default]\n[Fx]\n", "category \"Fx\": a category name is lower-case letters only"},
        {"[default]\n[jaz]\n[kax]\n", "category \"kax\" packs to the key of \"jaz\""},
        {"[default]\nVolum=3\n", "category \"default\": unknown key \"Volum\""},
        {"[default]\nVolume=loud\n", "Volume = \"loud\" is not a number"},
        {"[default]\nVolume=100\n", "Volume = 100 is outside -10000..0"},
        {"[default]\nSoundType=5\n", "SoundType = 5 is outside 0..4"},
        {"[default]\nMinSounds=9\nMaxSounds=3\n", "MinSounds is above MaxSounds"},
        {"[default]\nVolume=1,2\n", "Volume takes one value"},
        {"Volume=1\n[default]\n", "keys before the first category"},
        {"[fx]\n", "no \"default\" category"},
    };
    for (const Case& c : kCases) {
        std::vector<uint8_t> bytes;
        unsigned categories = 0;
        std::string error;
        EXPECT_FALSE(ContentMakeSoundCategories(c.source, &bytes, &categories, &error)) << c.source;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.source << " gave: " << error;
        EXPECT_TRUE(bytes.empty());
    }
}

}  // namespace

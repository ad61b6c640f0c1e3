// The gallery's skill page drawn off screen on an EGL pbuffer at the
// smallest and the largest UI size, each compared with its reference with
// the gallery's tolerance (UiGalleryTestUtil.h). The art comes from the
// content kit's sources, built into an archive of the test's own; the
// skills are the kit's first rows made into each frame kind; frame time
// moves by a fixed 16 ms a step, and the random starts of the animations
// are seeded.
//
// To renew a reference after an intended change of the skill controls' look:
// run the test with HM_UI_GALLERY_SKILLS_DUMP=/tmp/skills, then
// convert /tmp/skills-small.ppm PNG24:Game/Ui/TestData/UiGallerySkillsSmall.png
// convert /tmp/skills-large.ppm PNG24:Game/Ui/TestData/UiGallerySkillsLarge.png
#include "Base/Os/OsInput.h"
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/ExeFile.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Base/Rtl/Rand.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Text/TextTestUtil.h"
#include "Game/Const/ConstKey.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Game/Controls/GmCtlSkImage.h"
#include "Game/Ui/Game/Controls/GmCtlSkOverlays.h"
#include "Game/Ui/Game/Controls/GmGallerySkills.h"
#include "Game/Ui/Game/GmSkHelpers.h"
#include "Game/Ui/UiGalleryTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"
#include "Tools/Content/ContentArchive.h"
#include "Tools/Content/ContentArt.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <thread>

namespace {

constexpr uint32_t kAgent = 100;
constexpr uint32_t kKeyAction = 164;
std::map<uint32_t, ConstSkillData> s_skills;

const ConstSkillData* Skill(uint32_t id) {
    const auto it = s_skills.find(id);
    return it == s_skills.end() ? nullptr : &it->second;
}

// Kit row `row` (its icon and texts) made into a skill of its own.
ConstSkillData& Row(uint32_t id, uint32_t row) {
    const ConstSkillData* kit = ConstSkillGetData(row);
    ConstSkillData& s = s_skills[id];
    s = kit ? *kit : ConstSkillData{};
    s.id = id;
    s.flags &= ~uint32_t(SKILLFLAG_ELITE);
    s.targetFlags = 0;
    s.attackCompat = 0;
    return s;
}

GmGallerySkills MakeSkills() {
    s_skills.clear();
    GmGallerySkills g{};
    // Frame kinds: condition, enchantment, hex, other, plain (untyped
    // style never reaches here, so type 0 is "other"), the tenth
    // profession's enchantment; each plain then elite.
    const struct {
        uint32_t type, profession;
    } kinds[6] = {{8, 1}, {6, 1}, {4, 1}, {14, 1}, {14, 1}, {6, 10}};
    for (uint32_t i = 0; i < 12; ++i) {
        ConstSkillData& s = Row(1 + i, 1 + i);
        s.type = kinds[i / 2].type;
        s.profession = uint8_t(kinds[i / 2].profession);
        if (i % 2)
            s.flags |= SKILLFLAG_ELITE;
        g.kinds[i] = 1 + i;
    }
    Row(20, 20);
    g.plain = 20;
    Row(21, 21).targetFlags = 0x2;
    g.combo = 21;
    Row(22, 22).attackCompat = 0x2;
    g.weapon = 22;
    Row(200, 200);  // the icon comes by id, and the kit's icons stop at row 120
    g.absentIcon = 200;
    g.keyAction = kKeyAction;
    g.agent = kAgent;
    return g;
}

struct Scale {
    int32_t uiSize;
    const char* name;
};

class GmGallerySkillsPictureTest : public UiGalleryDrawTest, public ::testing::WithParamInterface<Scale> {
protected:
    void SetUp() override {
        UiGalleryDrawTest::SetUp();
        std::string error;
        const char* root = getenv("HM_TEST_DATA");
        std::vector<ContentArt> arts;
        ASSERT_TRUE(ContentReadArtSources(root ? root : ".", &arts, &error)) << error;
        ContentFileSet files;
        ContentBlockCache cache;
        for (const ContentArt& art : arts)
            files[art.fileId] = ContentWriteArt(art, &cache);
        ASSERT_TRUE(m_folder.Made());
        const std::string archive = m_folder.Path("Art.dat");
        ASSERT_TRUE(ContentWriteArchive(files, archive, &error)) << error;
        m_archive = std::make_unique<TestDefaultArchiveFile>(archive, FILE_OPEN_READ | FILE_OPEN_READONLY);
        ASSERT_TRUE(m_archive->Made());
        const int32_t extents[2] = {14, 14};
        FrameFontRegister(0, 0, 0, 0, extents, 0, nullptr, nullptr, 0);
        m_world = GmSkWorldDefault();
        m_world.skillData = Skill;
        m_world.controlledAgent = [] { return kAgent; };
        m_world.isObserver = [] { return false; };
        m_world.weaponItemType = [](uint32_t) { return 0u; };
        GmSkWorldSet(&m_world);
        EXPECT_EQ(GmCtlSkImageGetCache(), nullptr) << "an icon cache left by an earlier test";
        for (uint32_t list = 0; list < GM_CTL_SK_LISTS; ++list)
            EXPECT_EQ(GmCtlSkOverlayListReferences(GmCtlSkOverlayList(list)), 0u) << "list " << list;
        GmCtlSkImageCacheAcquire();
        // Key "1" acts as the skill's key action, so its cap shows.
        FrameGetKeyRemapTable(CONST_KEY_BINDINGS, m_keys);
        uint32_t keys[CONST_KEY_BINDINGS];
        std::copy(m_keys, m_keys + CONST_KEY_BINDINGS, keys);
        keys[KEY_0 + 1] = kKeyAction;
        FrameSetKeyRemapTable(CONST_KEY_BINDINGS, keys);
        RandSeed(0, 0);
    }
    void TearDown() override {
        GmGallerySkillsDestroy();
        Draw();
        GmCtlSkImageCacheRelease();
        FrameSetKeyRemapTable(CONST_KEY_BINDINGS, m_keys);
        GmSkWorldSet(nullptr);
        UiGalleryDrawTest::TearDown();
        m_archive.reset();
    }
    TestTempFolder m_folder{"hm-gallery-skills"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
    GmSkWorld m_world{};
    uint32_t m_keys[CONST_KEY_BINDINGS];
};

TEST_P(GmGallerySkillsPictureTest, SkillControlsMatchTheirReferencePicture) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    GmGallerySkillsCreate(MakeSkills());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (FrameTextPendingDecodes() && std::chrono::steady_clock::now() < deadline) {
        TextPump(16);
        std::this_thread::yield();
    }
    ASSERT_EQ(FrameTextPendingDecodes(), 0u);
    // Forty steps of 16 ms: the icons converted and drawn, the texts laid
    // out; the sweeps, the pending mark and the casting bar stand where
    // 0.64 s leave them.
    for (int i = 0; i < 40; ++i)
        Draw();
    if (const char* dump = getenv("HM_UI_GALLERY_SKILLS_DUMP"))
        UiGalleryWritePpm(std::string(dump) + "-" + GetParam().name + ".ppm", m_pixels);
    ImgTestImage reference;
    const std::string file = std::string("UiGallerySkills") + (GetParam().uiSize < 0 ? "Small" : "Large") + ".png";
    ASSERT_TRUE(UiGalleryLoadReference(&reference, file.c_str())) << "no reference picture " << file;
    EXPECT_LE(UiGalleryMismatches(reference, m_pixels.data(), UI_GALLERY_WIDTH), UI_GALLERY_ALLOWED_MISMATCHES)
        << "pixels unlike the reference";
}

INSTANTIATE_TEST_SUITE_P(UiSizes, GmGallerySkillsPictureTest,
                         ::testing::Values(Scale{-1, "small"}, Scale{4, "large"}),
                         [](const ::testing::TestParamInfo<Scale>& p) { return std::string(p.param.name); });

}  // namespace

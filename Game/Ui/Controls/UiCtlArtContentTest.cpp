// The content kit carries every picture the game controls load by file id,
// at the size the controls cut it by.
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Game/Const/ConstSkill.h"
#include "Game/Ui/Controls/UiCtlBtn.h"
#include "Game/Ui/Controls/UiCtlTip.h"
#include "Game/Ui/Controls/UiIcon.h"
#include "Tools/Content/ContentArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>

namespace {

TEST(UiCtlArtContent, EveryControlPictureAtItsSize) {
    const char* root = getenv("HM_TEST_DATA");
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> sizes;
    std::vector<ContentArt> arts;
    std::string error;
    ASSERT_TRUE(ContentReadArtSources(root ? root : ".", &arts, &error)) << error;
    for (const ContentArt& art : arts)
        sizes[art.fileId] = {art.width, art.height};
    struct Expected {
        uint32_t fileId, width, height;
    };
    const Expected kExpected[] = {
        // Buttons, check marks, hover.
        {134702, 32, 32}, {134703, 32, 32}, {134704, 32, 32}, {134705, 32, 32}, {134707, 32, 32},
        {134708, 32, 32}, {134709, 32, 32}, {195338, 32, 32}, {382135, 32, 32}, {382137, 32, 32},
        {UI_CTL_BTN_ART_HOVER, 32, 32}, {UI_CTL_BTN_ART_CHECK, 128, 32},
        // Title, tooltip, drop list, borders.
        {164469, 512, 32}, {UI_CTL_TIP_ART, 32, 32}, {UI_CTL_TIP_ART_TINTED, 32, 32}, {UI_CTL_TIP_ART_CLOSE, 128, 16},
        {134713, 128, 32}, {134715, 128, 32}, {300838, 128, 32}, {134714, 32, 32},
        {144524, 32, 32}, {156340, 32, 32}, {134696, 32, 32}, {134697, 32, 32}, {191395, 32, 32}, {134698, 32, 32},
        // Scroll bars, sliders, edit boxes and their input-mode pictures.
        {134723, 64, 16}, {134724, 64, 16}, {134725, 16, 16}, {134726, 16, 16}, {134727, 16, 16}, {134728, 16, 16},
        {134729, 32, 16}, {205451, 32, 16}, {134730, 32, 32}, {205452, 32, 32},
        {134716, 32, 16}, {134717, 32, 16}, {8959, 128, 128},
        // Bullet, expand button, suggestions, pages, IME button, selection, header strip.
        {108147, 32, 16}, {193142, 32, 32}, {142998, 32, 32}, {134720, 32, 32}, {134721, 32, 32},
        {134722, 32, 32}, {157942, 64, 64}, {164397, 64, 64}, {134732, 128, 32},
        // Bars: fills, frames, flashes, arrows; icon overlays.
        {205419, 256, 16}, {205420, 256, 16}, {205421, 256, 16}, {205422, 256, 16}, {205423, 32, 32},
        {205424, 32, 32}, {205425, 32, 32}, {205437, 32, 32}, {382133, 32, 32}, {382134, 32, 32},
        {205438, 16, 16}, {205439, 16, 16}, {205440, 16, 16}, {205441, 16, 16}, {198583, 16, 16},
        {198581, 16, 16}, {198582, 16, 16}, {205426, 16, 16}, {205427, 16, 16}, {205428, 16, 16},
        {205429, 16, 16}, {205430, 16, 16}, {205431, 16, 16}, {205432, 16, 16}, {205433, 16, 16},
        {205434, 16, 16}, {205435, 16, 16}, {205436, 16, 16}, {31522, 32, 16}, {UI_ICON_OVERLAY_ART, 256, 128},
        // The gold display's coins: platinum, gold.
        {122674, 64, 32},
    };
    // The icons of the first skills, PvP items and PvP unlocks.
    for (uint32_t skill : {0u, 1u, 50u})
        if (const ConstSkillData* data = ConstSkillGetData(skill)) {
            ASSERT_TRUE(sizes.count(data->fileId[0])) << "skill " << skill;
            EXPECT_EQ(sizes[data->fileId[0]].first, 64u);
        }
    for (uint32_t fileId : {310000u, 310020u, 320000u})
        EXPECT_TRUE(sizes.count(fileId)) << fileId;
    for (const Expected& e : kExpected) {
        ASSERT_TRUE(sizes.count(e.fileId)) << e.fileId;
        EXPECT_EQ(sizes[e.fileId].first, e.width) << e.fileId;
        EXPECT_EQ(sizes[e.fileId].second, e.height) << e.fileId;
    }
}

}  // namespace

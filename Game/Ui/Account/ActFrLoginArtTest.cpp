// The login screen's logo by language and its place, and the bottom bar
// that lets clicks through.
#include "Game/Ui/Account/ActFrLoginArt.h"

#include "Base/Rtl/FileId.h"
#include "Engine/Controls/CtlTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameInput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ActFrLoginArt, TheLogoByLanguageAndItsPlace) {
    struct Case {
        uint32_t text, system;
        uint32_t file;
        float offset;
    };
    const Case kCases[] = {
        {0, 0, ACT_LOGO_FILE, 33},           {6, 0, ACT_LOGO_FILE_LANGUAGE_6, 0},
        {0, 6, ACT_LOGO_FILE_LANGUAGE_6, 0}, {7, 6, ACT_LOGO_FILE_LANGUAGE_6, 0},
        {7, 0, ACT_LOGO_FILE_LANGUAGE_7, 26}, {2, 7, ACT_LOGO_FILE_LANGUAGE_7, 26},
        {8, 1, ACT_LOGO_FILE, 33},
    };
    for (const Case& c : kCases) {
        const ActLogoArt art = ActLogoArtFor(c.text, c.system);
        EXPECT_EQ(art.fileId, c.file) << c.text << " " << c.system;
        EXPECT_EQ(art.offset, c.offset) << c.text << " " << c.system;
    }
    // Centred across; its top edge 33 units above the frame's top (frame
    // units grow upwards).
    const MathRect rect = ActLogoRect({1024, 768}, 33);
    EXPECT_EQ(rect.x0, 256.0f);
    EXPECT_EQ(rect.x1, 768.0f);
    EXPECT_EQ(rect.y1, 801.0f);
    EXPECT_EQ(rect.y0, 545.0f);
}

class ActFrLoginBarTest : public CtlTest {};

// The bar draws its art along its width whether or not the art is in the
// archive yet (the texture loader fetches missing art).
TEST_F(ActFrLoginBarTest, TheBarDrawsItsArt) {
    static std::vector<std::u16string> s_loaded;
    s_loaded.clear();
    FrameTextureHooks hooks = FrameTextureHooksGet();
    const FrameTextureHooks saved = hooks;
    hooks.loadArt = [](const char16_t file[], uint32_t) -> HGrTexture {
        s_loaded.emplace_back(file);
        return nullptr;
    };
    FrameSetTextureHooks(&hooks);
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    Make(parent, ActFrLoginBarProc, 0, 2, {0, 0}, {400, 40});
    Pass();
    FrameSetTextureHooks(&saved);
    char16_t path[FILE_ID_MAX_PATH];
    FileIdToPath(ACT_BAR_ART_FILE, path);
    EXPECT_EQ(s_loaded, std::vector<std::u16string>{path});
}

TEST_F(ActFrLoginBarTest, ClicksOnTheBarReachWhatLiesUnderIt) {
    const FrameId parent = MakeParent({0, 0}, {400, 300});
    const FrameId under = Make(parent, nullptr, 0, 1, {0, 0}, {400, 40});
    const FrameId bar = Make(parent, ActFrLoginBarProc, 0, 2, {0, 0}, {400, 40});
    Pass();
    EXPECT_NE(FrameHitTestMouse({200, 20}, FRAME_MOUSE_LEFT, nullptr), bar);
    EXPECT_EQ(FrameHitTestMouse({200, 20}, FRAME_MOUSE_LEFT, nullptr), under);
}

}  // namespace

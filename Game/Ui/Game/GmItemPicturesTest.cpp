// The item presentation drawn by the OpenGL ES device off screen (Mesa's
// software rasteriser) from the kit's art: a sheet of item images
// (quantities 1, 12, 250 and 9999, key labels, the three rarity tints,
// overlays), a picker of 16 dyes on 4 lines, and the doll at whole body and
// at a focus after a drag of 500 units, compared with the stored reference
// Game/Ui/Game/TestData/GmItemPictures.png.
//
// The project's picture tolerance holds.
//
// To renew the reference after an intended change of the look: run the test
// with HM_ITEM_PICTURES_DUMP=/tmp/items.ppm, then
// convert /tmp/items.ppm PNG24:Game/Ui/Game/TestData/GmItemPictures.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Event/Event.h"
#include "Engine/Frame/FrameDraw.h"
#include "Engine/Frame/FrameFont.h"
#include "Engine/Frame/FrameInput.h"
#include "Engine/Frame/FrameParts.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/Gles3/GlDdi.h"
#include "Engine/Gr/GrModel.h"
#include "Engine/Gr/GrTexture.h"
#include "Base/Rtl/Handle.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgFmt.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Model/MdlInstTestUtil.h"
#include "Engine/Model/MdlMaterialSet.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Game/Ui/Game/Controls/GmCtlColorPick.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/GmDoll.h"
#include "Game/Ui/Game/GmItemTestUtil.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Tools/Content/ContentArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Renders one fixed scene of item images, a dye picker and two dolls, and compares the last
// captured frame with a stored picture. SetUp writes the art and the doll's model to a test
// archive, starts the frames on a GL device and then installs process-wide overrides for icons,
// rarity and the doll's model file. TearDown takes those back before it stops the frames.
// BuildScene places everything in pixels of the picture, Draw advances and captures, and
// GmFakeItemWorld supplies the item data.
constexpr uint32_t kWidth = 512;
constexpr uint32_t kHeight = 320;

// Icons: a gem drawn in code, one texture for every item.
HGrTexture s_gem = nullptr;
// Hands out a duplicate of the handle, a reference separate from s_gem, which TearDown closes
// itself. Before MakeGem has run the answer is null.
HGrTexture GemTexture(uint32_t, uint32_t, uint32_t) {
    if (!s_gem)
        return nullptr;
    return HandleFromRec<HGrTexture>(HandleDuplicate(HandleRecOf(s_gem)));
}
// Reports readiness at once, so the picture does not depend on when an icon finishes loading.
bool GemReady(uint32_t, uint32_t, uint32_t) {
    return true;
}
const GmCtlItemImageIcons kGemIcons = {GemTexture, GemReady};

void MakeGem() {
    std::vector<uint32_t> pixels(64 * 64, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 52; ++x) {
            // The distance is the sum of the x and y offsets from (26, 32), which draws a diamond.
            // At (26, 27) it is 5, inside the bright core; at (20, 32) it is 6, on the lighter
            // left half; from 20 on the pixel stays transparent. Columns 52 to 63 are left clear
            // because the image is 52 wide in a texture of 64.
            const int d = std::abs(x - 26) + std::abs(y - 32);
            if (d < 20)
                pixels[size_t(y) * 64 + x] = d < 6 ? 0xFFE0F0FF : (x < 26 ? 0xFF3070D0 : 0xFF2050A0);
        }
    s_gem = FrameTextureHooksGet().createImage(pixels.data(), 64, 64, 48);
}

// Sixteen dyes: the first eight single dyes, then mixes of two.
const uint32_t kDyes[16] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0x23, 0x45, 0x67, 0x89};

class GmItemPicturesTest : public GrRecordTest {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        // A fatal assertion here skips the test body but TearDown still runs, so TearDown has to
        // cope with a setup that stopped part way, for instance with no gem made.
        ASSERT_TRUE(m_archive.Made());
        std::vector<ContentArt> arts;
        std::string error;
        ASSERT_TRUE(ContentParseArtSource(TestReadFile(ImgTestTreePath(CONTENT_ART_SOURCE)), &arts, &error))
            << error;
        for (const ContentArt& art : arts)
            TestModelWriteStream(art.fileId, 0, ContentWriteArt(art));
        const ContentModel figure = TestModelFixture("doll_figure");
        TestModelStore(figure);
        ASSERT_EQ(figure.fileId, GM_DOLL_FIGURE_FILE_ID);
        // Kept in a member so that the pointer passed to GmDollStandInSetModelFile below stays
        // valid until TearDown resets it.
        m_figurePath = MdlTestIdPath(figure.fileId);
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        ModelAddMtlReadyRef(true);
        GmCtlItemImageShowRarity(1);
        MakeGem();
        GmCtlItemImageSetIcons(&kGemIcons);
        GmDollStandInSetModelFile(m_figurePath.c_str());
    }

    void TearDown() override {
        // The overrides outlive the fixture unless they are reset, and would then reach later
        // tests in the same process. The icon callbacks go before the gem is closed, so GemTexture
        // is no longer installed when its handle ends.
        GmDollStandInSetModelFile(nullptr);
        GmCtlItemImageShowRarity(-1);
        GmCtlItemImageSetIcons(nullptr);
        if (s_gem)
            GrTextureClose(s_gem);
        s_gem = nullptr;
        ModelAddMtlReadyRef(false);
        UiGlTestStopFrames();
        GrRecordTest::TearDown();
    }

    void Draw() {
        UiGlTestStep(m_device, 16, 0xFF202830);
        // Overwrites the previous capture, so only the last Draw counts for the comparison.
        m_pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    }

    // Places in pixels of the picture (the UI keeps at least 792 x 536 units).
    void Place(FrameId frame, float x, float y, float w, float h) {
        // UI units per picture pixel, taken from the width and used for both axes. On a screen
        // 1024 units wide it would be 2, and a 52 by 64 image would cover 104 by 128 units.
        const float f = FrameGetScreenSize().x / float(kWidth);
        FrameSetRect(frame, {x * f, y * f}, {w * f, h * f});
    }

    // Creates one 52 by 64 item image under a fresh child code. A key of 0 means no key label is
    // set.
    FrameId Image(uint32_t item, float x, float y, uint32_t styles, uint32_t key = 0) {
        const FrameId frame = FrameCreate(0, 0, ++m_code, GmCtlItemImageProc, 0, nullptr);
        Place(frame, x, y, 52, 64);
        GmCtlItemImageSetStyle(frame, styles);
        GmCtlItemImageSetItem(frame, 0, item, GM_CTL_ITEM_CLIENT);
        if (key)
            GmCtlItemImageSetKey(frame, key);
        return frame;
    }

    void BuildScene() {
        const uint32_t q = GM_CTL_ITEM_IMAGE_QUANTITY;
        const uint32_t quantities[4] = {1, 12, 250, 9999};
        // Columns are 56 pixels apart, so the fourth image starts at 8 + 168 = 176 and ends at
        // 228, short of the picker at 240. The rows at 248, 176, 104 and 32 are 72 apart for
        // images 64 high.
        for (uint32_t i = 0; i < 4; ++i) {
            GmFakeItem item;
            item.quantity = quantities[i];
            m_fake.items[10 + i] = item;
            Image(10 + i, 8 + 56.0f * i, 248, q);
        }
        const uint32_t keys[4] = {49, 53, 48, 32};
        for (uint32_t i = 0; i < 4; ++i) {
            m_fake.items[20 + i] = {};
            Image(20 + i, 8 + 56.0f * i, 176, GM_CTL_ITEM_IMAGE_BADGE, keys[i]);
        }
        const uint32_t rarities[3] = {0x10, 0x400000, 0x20000};
        for (uint32_t i = 0; i < 3; ++i) {
            GmFakeItem item;
            item.data.flags = rarities[i];
            m_fake.items[30 + i] = item;
            Image(30 + i, 8 + 56.0f * i, 104, 0);
        }
        // Item 0 is not in the fake's table, and it takes the fourth column, which the three
        // rarities leave free.
        Image(0, 176, 104, 0);  // an empty slot
        const uint32_t overlays[4] = {GM_CTL_ITEM_IMAGE_OVERLAY_1, GM_CTL_ITEM_IMAGE_FADED, GM_CTL_ITEM_IMAGE_STYLE_4,
                                      GM_CTL_ITEM_IMAGE_BACKGROUND_2 | GM_CTL_ITEM_IMAGE_MARKER};
        for (uint32_t i = 0; i < 4; ++i) {
            m_fake.items[40 + i] = {};
            Image(40 + i, 8 + 56.0f * i, 32, overlays[i]);
        }
        // The picker frame receives this record's address as its creation parameter, so the record
        // is a member and not a local of BuildScene.
        m_picker = {kDyes, 0, 0, 16, 4, 5};
        const FrameId picker =
            FrameCreate(0, 0, ++m_code, GmCtlColorPickProc, reinterpret_cast<uintptr_t>(&m_picker), nullptr);
        Place(picker, 240, 176, 128, 128);
        const FrameId whole = FrameCreate(0, DOLL_STYLE_BACKGROUND, ++m_code, GmDollProc, 0, nullptr);
        Place(whole, 240, 16, 120, 150);
        GmDollSetBackgroundColor(whole, 0xFF304060, true);
        GmDollSetEquipment(whole, 0, 0, 0);
        // The id is kept because the test sets the focus and sends the drag to this doll after the
        // first Draw. The other doll stays as it is built here.
        m_close = FrameCreate(0, 0, ++m_code, GmDollProc, 0, nullptr);
        Place(m_close, 380, 16, 120, 150);
        GmDollSetInput(m_close, true, false, 11);
        GmDollSetEquipment(m_close, 0, 0, 0);
    }

    TestDefaultArchive m_archive{"hm-item-pictures"};
    GmFakeItemWorld m_fake;
    GmCtlColorPickCreateParam m_picker = {};
    std::u16string m_figurePath;
    std::vector<uint32_t> m_pixels;
    uint32_t m_code = 100;
    FrameId m_close = 0;
};

TEST_F(GmItemPicturesTest, ItemsPickerAndDollMatchTheReferencePicture) {
    BuildScene();
    Draw();
    // The close-up: the focus, then a drag of 500 units, springs settled.
    GmDollSetFocus(m_close, 11, true);
    FrameMouseRec drag = {0, 0, 500, 0, 1, 1, 0};
    FrameSendSys(m_close, FRAME_MSG_MOUSE_DELTA, &drag, nullptr);
    for (int i = 0; i < 3; ++i)
        Draw();
    const GmDollState close = GmDollGetState(m_close);
    // These checks come before the picture's, so a doll without a model or draws shows up by name
    // and not just as differing pixels.
    EXPECT_TRUE(close.modelReady);
    EXPECT_GT(close.renders, 0u);
    EXPECT_GT(close.drawnModels, 0u);
    EXPECT_FLOAT_EQ(close.camera.zoom.value, 1.0f);
    EXPECT_NEAR(close.camera.lookAt.value[2], -66.0f, 0.01f) << "framing the head";
    // Written before the comparison, so the new picture can be dumped even when it does not match.
    if (const char* dump = getenv("HM_ITEM_PICTURES_DUMP"))
        ImgTestWritePpm(dump, kWidth, kHeight, m_pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/TestData/GmItemPictures.png", kWidth, kHeight, m_pixels));
}

}  // namespace

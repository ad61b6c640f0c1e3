// The store drawn by the OpenGL ES device off screen (Mesa's software
// rasteriser) at two window sizes over its backdrop (the kit's five models,
// their art and the panel): the start page after the catalogue, the
// upgrades page (its own model and colour, the panel below the top bar),
// and the checkout with one item, placed by the kit's forms. Compared with
// Game/Ui/Store/TestData/StoreStart-WxH.png, StoreUpgrades-WxH.png and
// StoreCheckout-WxH.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_STORE_PICTURES_DUMP=/tmp, then for each picture
// convert /tmp/StoreStart-800x600.ppm PNG24:Game/Ui/Store/TestData/StoreStart-800x600.png
#include "Game/Ui/Store/StoreFrame.h"

#include "Engine/Controls/CtlBtn.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Engine/Model/MdlInst.h"
#include "Engine/Model/MdlTestUtil.h"
#include "Game/Net/Cli/GcApi.h"
#include "Game/Ui/Store/StoreMsg.h"
#include "Game/Ui/Store/StoreNav.h"
#include "Game/Ui/Store/StoreNavBar.h"
#include "Game/Ui/Store/StoreOpenTestUtil.h"
#include "Game/Ui/Store/StoreProductId.h"
#include "Game/Ui/Store/StoreShopCart.h"
#include "Game/Ui/Store/StoreState.h"
#include "Game/Ui/Store/StoreBackdrop.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kClear = 0xFF182028;

// The backdrop's panel and the faces of its models.
constexpr uint32_t kBackdropArt[] = {STORE_BACKDROP_QUAD_FILE, 193160, 193161, 193162, 193163, 193164};

struct Size {
    uint32_t width, height;
};

class StorePagesPictureTest : public GrRecordTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_size = GetParam();
        m_device = UiGlTestStartFrames(m_size.width, m_size.height);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        std::map<uint32_t, std::vector<uint8_t>> models;
        for (unsigned k = 0; k < STORE_BACKDROP_MODELS; ++k) {
            const ContentModel model = TestModelFixture("store_backdrop_" + std::to_string(k));
            ASSERT_EQ(model.fileId, kStoreBackdropModelFiles[k]);
            models[model.fileId] = TestModelBytes(model);
        }
        UiTestLoadKitArtAndForms(m_folder, &m_archive,
                                 {kBackdropArt[0], kBackdropArt[1], kBackdropArt[2], kBackdropArt[3], kBackdropArt[4],
                                  kBackdropArt[5]},
                                 {}, &models);
        ASSERT_FALSE(HasFatalFailure());
        ModelAddMtlReadyRef(true);
        StoreTestQuietShopBegin();
    }
    void TearDown() override {
        StoreTestQuietShopEnd();
        ModelAddMtlReadyRef(false);
        UiGlTestStopFrames();
        FrameFormClearAll();
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    CShopCart* Cart() {
        CShopCart* cart = nullptr;
        FrameBroadcast(STORE_MSG_GET_CART, nullptr, &cart);
        return cart;
    }
    // The store opened on its start page with a priced catalogue.
    FrameId OpenStore() {
        const FrameId parent = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
        return StoreTestOpenWithCatalog(parent, {0, 0x4, 0});
    }
    std::string Name(const char* page) const {
        return std::string(page) + "-" + std::to_string(m_size.width) + "x" + std::to_string(m_size.height);
    }
    void Expect(const char* page) {
        UiGlTestStepWhileTextDecodes(m_device, 100, 20, kClear);
        const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, m_size.width, m_size.height);
        ImgTestDumpWhenAsked("HM_STORE_PICTURES_DUMP", Name(page), m_size.width, m_size.height, pixels.data());
        EXPECT_TRUE(
            ImgTestMatchesReference("Game/Ui/Store/TestData/" + Name(page) + ".png", m_size.width, m_size.height, pixels));
    }

    Size m_size = {};
    HGrDevice m_device = nullptr;
    TestTempFolder m_folder{"hm-store-pictures"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
};

TEST_P(StorePagesPictureTest, StartPage) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    const FrameId store = OpenStore();
    ASSERT_NE(FrameGetChild(store, STORE_CHILD_START_PAGE), 0u);
    Expect("StoreStart");
}

TEST_P(StorePagesPictureTest, UpgradesPage) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    const FrameId store = OpenStore();
    FrameBroadcast(STORE_MSG_SET_CATEGORY, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    ASSERT_NE(FrameGetChild(store, STORE_CHILD_STORE), 0u);
    Expect("StoreUpgrades");
}

TEST_P(StorePagesPictureTest, Checkout) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    const FrameId store = OpenStore();
    // The first item this account may buy.
    uint32_t item = 0;
    while (item < CONST_STORE_OFFERS && Cart()->CanAdd(item) != CART_ADD_OK)
        ++item;
    ASSERT_LT(item, CONST_STORE_OFFERS);
    Cart()->AddItem(item);
    const FrameId nav = FrameGetChild(store, STORE_CHILD_NAV_BAR);
    ASSERT_NE(nav, 0u);
    FrameNotify(FrameGetChild(nav, STORE_NAV_CODE_CHECKOUT), CTL_BTN_NOTIFY_CLICK, 0, nullptr);
    ASSERT_NE(FrameGetChild(store, STORE_CHILD_CHECKOUT), 0u);
    ASSERT_TRUE(FrameIsEnabled(FrameGetChild(store, STORE_CHILD_CHECKOUT)));
    Expect("StoreCheckout");
}

// Once the backdrop stands still the pass puts back the picture the device
// kept of it: the window is the same, to the pixel, as in the pass that drew
// the models and panel, and another page's look draws them again at once.
TEST_P(StorePagesPictureTest, TheKeptBackdropLooksAsDrawn) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    const FrameId store = OpenStore();
    FrameBroadcast(STORE_MSG_SET_CATEGORY, reinterpret_cast<void*>(uintptr_t(1)), nullptr);
    UiGlTestStepWhileTextDecodes(m_device, 100, 5, kClear);
    std::vector<uint32_t> drawn = UiGlTestCapture(m_device, m_size.width, m_size.height);
    // Steps of 100 ms: the springs settle within a few seconds of them.
    unsigned steps = 0;
    for (; steps < 600 && !StoreFramePutKeptBackdrop(store); ++steps) {
        drawn = UiGlTestCapture(m_device, m_size.width, m_size.height);
        UiGlTestStep(m_device, 100, kClear);
    }
    ASSERT_TRUE(StoreFramePutKeptBackdrop(store)) << "the backdrop was never kept";
    const std::vector<uint32_t> kept = UiGlTestCapture(m_device, m_size.width, m_size.height);
    ASSERT_EQ(kept.size(), drawn.size());
    size_t differing = 0;
    for (size_t i = 0; i < kept.size(); ++i)
        differing += (kept[i] & 0xFFFFFF) != (drawn[i] & 0xFFFFFF) ? 1 : 0;
    EXPECT_EQ(differing, 0u) << "after " << steps << " steps";
    // It stays kept while nothing changes, frame after frame at the frame
    // rate's steps (the models' still animations once posed a bit apart now
    // and then, and each such frame drew everything again).
    unsigned drawnAgain = 0;
    for (unsigned frame = 0; frame < 300; ++frame) {
        UiGlTestStep(m_device, 16, kClear);
        drawnAgain += StoreFramePutKeptBackdrop(store) ? 0 : 1;
    }
    EXPECT_EQ(drawnAgain, 0u) << "of 300 frames of a still backdrop";

    // The campaigns page: its colour and its model begin to change.
    FrameBroadcast(STORE_MSG_SET_CATEGORY, reinterpret_cast<void*>(uintptr_t(0)), nullptr);
    ASSERT_NE(FrameGetChild(store, STORE_CHILD_STORE), 0u);
    UiGlTestStep(m_device, 100, kClear);
    EXPECT_FALSE(StoreFramePutKeptBackdrop(store)) << "another look draws the models";
}

INSTANTIATE_TEST_SUITE_P(Sizes, StorePagesPictureTest, ::testing::Values(Size{800, 600}, Size{1280, 720}),
                         [](const ::testing::TestParamInfo<Size>& param) {
                             return std::to_string(param.param.width) + "x" + std::to_string(param.param.height);
                         });

}  // namespace

// The trade window drawn by the OpenGL ES device off screen (Mesa's software
// rasteriser) at the smallest UI size and a larger one, from the kit's art
// and English texts: the partner's prompt, an offer with the partner's
// items and gold, and locked offers side by side, compared with
// Game/Ui/Game/TestData/TradeWindow{Small,Large}.png.
//
// To renew the references after an intended change of the look: run the
// test with HM_TRADE_WINDOW_DUMP=/tmp, then
// convert /tmp/TradeWindowSmall.ppm PNG24:Game/Ui/Game/TestData/TradeWindowSmall.png
// convert /tmp/TradeWindowLarge.ppm PNG24:Game/Ui/Game/TestData/TradeWindowLarge.png
#include "Base/Os/Posix/TempFolderTestUtil.h"
#include "Base/Rtl/Exe/FileTestUtil.h"
#include "Engine/Frame/Frame.h"
#include "Engine/Frame/FrameForm.h"
#include "Engine/Frame/FrameRect.h"
#include "Engine/Frame/FrameSys.h"
#include "Engine/Frame/FrameText.h"
#include "Engine/Gr/GrTestUtil.h"
#include "Engine/Gr/Img/ImgPictureTestUtil.h"
#include "Game/Item/ItemProto.h"
#include "Game/Trade/TradeCli.h"
#include "Game/Ui/Game/Controls/GmCtlItemImage.h"
#include "Game/Ui/Game/GmGold.h"
#include "Game/Ui/Game/Trade/GmTrade.h"
#include "Game/Ui/Game/Trade/GmTradeCart.h"
#include "Game/Ui/UiGlTestUtil.h"
#include "Game/Ui/UiKitTestUtil.h"
#include "Game/Ui/UiTextTestUtil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 1600, kHeight = 800, kClear = 0xFF203040;
constexpr float kPromptWidth = 240, kPromptHeight = 160, kOfferHeight = 420, kGap = 8;

TextCodedString Literal(const char16_t* text) {
    return TextEncode(8, {TextParam::Str(TEXT_PARAM_LITERAL1, text)});
}

const GmTradeWorld kWorld = {
    [](uint32_t) -> const char16_t* { return u"Mirabel Fenwick"; },
    [](uint32_t) { return 0u; },
    [](uint32_t) { return false; },
    [](uint32_t, uint32_t, uint32_t) { return Literal(u"a lantern"); },
    [](uint32_t) { return Literal(u"gold"); },
    [](uint32_t, TextCodedString) {},
    [](uint32_t) {},
};
const GmTradeCartItems kCartItems = {
    [](uint32_t) { return true; },
    [](uint32_t) { return 1u; },
    [](uint32_t code, uint32_t item) { return GmTradeCartDragged{code, item, true, 0, TRADE_CART_NO_BAG_NUMBER}; },
    [](uint32_t, uint32_t) { return Literal(u"Lantern"); },
};
// Items without an icon file show the unknown-item picture.
const GmCtlItemImageIcons kNoIcons = {
    [](uint32_t, uint32_t, uint32_t) -> HGrTexture { return nullptr; },
    [](uint32_t, uint32_t, uint32_t) { return true; },
};
const GmGoldSource kGold = {[] { return 12345u; }, [] { return 0u; }};

void Server(std::initializer_list<uint32_t> words) {
    const std::vector<uint32_t> msg(words);
    TradeCliDispatch(msg.data());
}

struct Size {
    int32_t uiSize;
    const char* name;
};

class GmTradePictureTest : public GrRecordTest, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        GrRecordTest::SetUp();
        m_device = UiGlTestStartFrames(kWidth, kHeight);
        ASSERT_TRUE(m_device) << "no OpenGL ES 3 device on the surfaceless EGL display";
        UiTestLoadKitArtAndForms(m_folder, &m_archive);
        ASSERT_FALSE(HasFatalFailure());
        UiTestRegisterGameFontHeights();
        ItemProtoSetSendTap([](const void*, unsigned) {});
        TradeCliReset();
        GmTradeSetWorld(&kWorld);
        GmTradeCartSetItems(&kCartItems);
        GmCtlItemImageSetIcons(&kNoIcons);
        GmGoldSetSource(&kGold);
    }
    void TearDown() override {
        UiGlTestStopFrames();
        FrameFormClearAll();
        GmGoldSetSource(nullptr);
        GmCtlItemImageSetIcons(nullptr);
        GmTradeCartSetItems(nullptr);
        GmTradeSetWorld(nullptr);
        TradeCliReset();
        TradeCliSetPartnerName(nullptr);
        ItemProtoSetSendTap(nullptr);
        m_archive.reset();
        GrRecordTest::TearDown();
    }
    HGrDevice m_device = nullptr;
    TestTempFolder m_folder{"hm-trade-window"};
    std::unique_ptr<TestDefaultArchiveFile> m_archive;
};

TEST_P(GmTradePictureTest, PromptOfferAndLockedMatchTheirReference) {
    UiTestTexts texts;
    ASSERT_TRUE(texts.Ready()) << "the English texts (HM_TEST_DATA)";
    FrameSetUiSize(GetParam().uiSize);
    const FrameId root = FrameCreate(0, FRAME_STYLE_FILL_PARENT, 1, nullptr, 0, nullptr);
    const MathVec2 screen = FrameGetScreenSize();
    // The prompt on the left, the two offers side by side beside it.
    const float w = (screen.x - kPromptWidth - 4 * kGap) / 2, h = std::min(screen.y - 2 * kGap, kOfferHeight);

    // The partner asked: the prompt alone.
    GmTradeCreate asked = {1, 7};
    const FrameId prompt = FrameCreate(root, 0, 2, GmTradeProc, uintptr_t(&asked), nullptr);
    FrameSetRect(prompt, {kGap, screen.y - kGap - kPromptHeight}, {kPromptWidth, kPromptHeight});

    // An offer: the partner's items and gold complete, one lantern of the
    // player's own, the own offer submitted.
    Server({0x5, 42});
    GmTradeCreate own = {0, 7};
    const FrameId offer = FrameCreate(root, 0, 3, GmTradeProc, uintptr_t(&own), nullptr);
    FrameSetRect(offer, {kPromptWidth + 2 * kGap, screen.y - kGap - h}, {w, h});
    Server({0x4, 61, 1});
    Server({0x4, 62, 3});
    Server({0x3, 2500});
    GmTradeCartItem lantern = {71, 1};
    FrameSend(FrameGetChild(offer, TRADE_CODE_CART_PLAYER), TRADE_CART_MSG_ADD, &lantern, nullptr);
    FrameNotify(FrameGetChild(offer, TRADE_CODE_MODIFY), FRAME_NOTIFY_EX, 0, nullptr);
    Server({0x1, 0});

    // The same offer locked by the server.
    const FrameId locked = FrameCreate(root, 0, 4, GmTradeProc, uintptr_t(&own), nullptr);
    FrameSetRect(locked, {kPromptWidth + w + 3 * kGap, screen.y - kGap - h}, {w, h});
    FrameSend(FrameGetChild(locked, TRADE_CODE_CART_PLAYER), TRADE_CART_MSG_ADD, &lantern, nullptr);
    FrameSend(locked, TRADE_MSG_PARTNER_GOLD, nullptr, nullptr);
    FrameSend(locked, TRADE_MSG_ANSWER_3, nullptr, nullptr);

    UiGlTestStepWhileTextDecodes(m_device, 16, 40, kClear);
    const std::vector<uint32_t> pixels = UiGlTestCapture(m_device, kWidth, kHeight);
    const std::string name = std::string("TradeWindow") + GetParam().name;
    ImgTestDumpWhenAsked("HM_TRADE_WINDOW_DUMP", name, kWidth, kHeight, pixels.data());
    EXPECT_TRUE(ImgTestMatchesReference("Game/Ui/Game/TestData/" + name + ".png", kWidth, kHeight, pixels));
    FrameDestroy(root);
}

INSTANTIATE_TEST_SUITE_P(UiSizes, GmTradePictureTest, ::testing::Values(Size{-1, "Small"}, Size{1, "Large"}),
                         [](const ::testing::TestParamInfo<Size>& p) { return std::string(p.param.name); });

}  // namespace
